// LuaCallVelk's operations on the player state: the chosen card count, the entry into a ready room, the
// round's ranks, the pets won and the festival queries.
#include "network/LuaCallVelkPlayer.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindLuaCallVelkPlayer(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("GetUserChooseCardNum", [] { return LuaCallVelk::GetUserChooseCardNum(); })
      .Function("AddEnterTheGame", [](int32_t gameId) { LuaCallVelk::AddEnterTheGame(gameId); })
      .Function("GetBingoRank", []() -> std::map<int32_t, int32_t>& { return LuaCallVelk::GetBingoRank(); })
      .Function("GetLastRank", [] { return LuaCallVelk::GetLastRank(); })
      .Function("AddPetToArr", [](int32_t petId) { LuaCallVelk::AddPetToArr(petId); })
      .Function("ShowOpenHalloweenProgress", [] { return LuaCallVelk::ShowOpenHalloweenProgress(); })
      .Function("ShowHalloweenScore", [] { return LuaCallVelk::ShowHalloweenScore(); });
}

}  // namespace bingo::bind
