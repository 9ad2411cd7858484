// The map-point functions on the scripts' LuaCallVelk table. Reward lists cross as copies, as the map
// table's own bindings hand them out.
#include "hall_map/LuaCallVelkMap.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

namespace {
using Rewards = std::vector<std::map<std::string, std::int32_t>>;

std::optional<Rewards> Copy(const std::optional<std::vector<BigMapReward>>& rewards) {
  if (!rewards) return std::nullopt;
  return RewardListForScripts(*rewards);
}
}  // namespace

void BindLuaCallVelkMap(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("HandleGamePoint", &LuaCallVelk::HandleGamePoint)
      .Function("RefreshHallMapPicProgressFromPlayerData", &LuaCallVelk::RefreshHallMapPicProgressFromPlayerData)
      .Function("HandlePointObj", &LuaCallVelk::HandlePointObj)
      .Function("CreatePinTuImage", &LuaCallVelk::CreatePinTuImage)
      .Function("GetRowProgressRewardArr",
                [](std::int32_t gameId, std::int32_t row) { return Copy(LuaCallVelk::GetRowProgressRewardArr(gameId, row)); })
      .Function("GetCompleteRewardArr",
                [](std::int32_t gameId) { return Copy(LuaCallVelk::GetCompleteRewardArr(gameId)); })
      .Function("GetFinshRow", &LuaCallVelk::GetFinshRow);
}

}  // namespace bingo::bind
