/*
 * Turns a command number into its log text by expanding BINGO_PACK_COMMANDS into a switch, with
 * decimal digits for a number that has no case.
 */
#include "network/PackCommand.h"

namespace bingo {

const char* PackCommandName(int32_t command) {
  switch (command) {
#define BINGO_PACK_COMMAND_CASE(name, number) \
  case number:                                \
    return #name;
    BINGO_PACK_COMMANDS(BINGO_PACK_COMMAND_CASE)
#undef BINGO_PACK_COMMAND_CASE
    default:
      return nullptr;
  }
}

std::string PackCommandText(int32_t command) {
  const char* name = PackCommandName(command);
  return name ? std::string(name) : std::to_string(command);
}

}  // namespace bingo
