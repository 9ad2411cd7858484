// Room: the counts of the current room.
#include "network/Player.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindRoom(Bindings& b) {
  b.Table("Room").Field("bingoNum", &Room::bingoNum).Field("playerNum", &Room::playerNum).Field("cardNum", &Room::cardNum);
}

}  // namespace bingo::bind
