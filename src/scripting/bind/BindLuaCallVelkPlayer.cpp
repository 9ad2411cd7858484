// LuaCallVelk's operations on the player state: the chosen card count and the entry into a ready room.
#include "network/LuaCallVelkPlayer.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindLuaCallVelkPlayer(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("GetUserChooseCardNum", [] { return LuaCallVelk::GetUserChooseCardNum(); })
      .Function("AddEnterTheGame", [](int32_t gameId) { LuaCallVelk::AddEnterTheGame(gameId); });
}

}  // namespace bingo::bind
