// PackCommand: the command numbers as a read-only table.
#include "network/PackCommand.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindPackCommand(Bindings& b) {
  b.Enum<PackCommand>("PackCommand", {
#define BINGO_PACK_COMMAND_ENTRY(name, number) {#name, PackCommand::name},
                                         BINGO_PACK_COMMANDS(BINGO_PACK_COMMAND_ENTRY)
#undef BINGO_PACK_COMMAND_ENTRY
                                     });
}

}  // namespace bingo::bind
