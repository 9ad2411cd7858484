// The map table for scripts: its rows (BigMapModel, shared with the table) and the static maps and
// lookups. Reward lists go out as copies; the per-mark and per-row maps as read-only live views.
#include "config/csvBigMapModel.h"

#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

namespace {
using Rewards = std::vector<std::map<std::string, std::int32_t>>;

// Keeps "no list" apart from "a list with no entries": an unset optional stays unset, while an
// empty vector still goes through RewardListForScripts. The test must come first, since
// dereferencing an unset optional is undefined behaviour.
std::optional<Rewards> Copy(const std::optional<std::vector<BigMapReward>>& rewards) {
  if (!rewards) return std::nullopt;
  return RewardListForScripts(*rewards);
}
}  // namespace

// Fields go out in three ways: plain members by member pointer, the maps inside a row by const
// reference, and reward lists converted to name-to-number maps. Choose the same way for a new
// field of the same kind, or scripts will see a snapshot where they expect live data, or the
// reverse.
void BindCsvBigMapModel(Bindings& b) {
  using M = BigMapModel;
  // The explicit const auto& return on the Dic getters matters: with a deduced return type the
  // lambda would drop the reference and copy the whole map on each read. Complete_rewardArr is
  // converted anew on each read, so changing the result in a script leaves the row as it was.
  b.Class<M>("BigMapModel")
      .Property("Id", &M::Id)
      .Property("Name", &M::Name)
      .Property("Number", &M::Number)
      .Property("Map_Type", &M::Map_Type)
      .Property("Ball_Type", &M::Ball_Type)
      .Property("Level_unlock", &M::Level_unlock)
      .Property("Level_unlock2", &M::Level_unlock2)
      .Property("gameType", &M::gameType)
      .Property("hasHalloween", &M::hasHalloween)
      .Property("halloweenId", &M::halloweenId)
      .Property("Ticket_cost", &M::Ticket_cost)
      .Property("Extra_cost", &M::Extra_cost)
      .Property("Server_Type", &M::Server_Type)
      .Property("Opening_item", &M::Opening_item)
      .Property("Puzzlecard", &M::Puzzlecard)
      .Property("Mark_exp", &M::Mark_exp)
      .Property("Mark_score", &M::Mark_score)
      .Property("Scale", &M::Scale)
      .Property("Progress_rewards", &M::Progress_rewards)
      .Property("Complete_rewards", &M::Complete_rewards)
      .Property("Picture_rewards", &M::Picture_rewards)
      .Property("Ticket_rewards", &M::Ticket_rewards)
      .Property("Ticket_rewardsStr", &M::Ticket_rewardsStr)
      .Property("Event_id", &M::Event_id)
      .Property("Card_pos", &M::Card_pos)
      .Property("Switch", &M::Switch)
      .Property("IconAnimationABPath", &M::IconAnimationABPath)
      .Property("AniPicCount", &M::AniPicCount)
      .Property("IconAndSuoLueABPath", &M::IconAndSuoLueABPath)
      .Property("Play_type", &M::Play_type)
      .Property("RowsAndColumns", &M::RowsAndColumns)
      .ReadOnly("Mark_expDic", [](M& m) -> const auto& { return m.Mark_expDic; })
      .ReadOnly("Mark_scoreDic", [](M& m) -> const auto& { return m.Mark_scoreDic; })
      .ReadOnly("Ticket_costDic", [](M& m) -> const auto& { return m.Ticket_costDic; })
      .ReadOnly("Complete_rewardArr", [](M& m) { return RewardListForScripts(m.Complete_rewardArr); });

  using T = csvBigMapModel;
  // Both holidayArr and GetHolidayArr return by value, so each use yields a separate copy. The two
  // reward lookups are wrapped in Copy to carry a missing list through as an unset optional.
  // GetPicRowsAndColumns has two overloads, so its bare address would be ambiguous; each Sig picks
  // one by parameter types, either a row with an integer or a single integer.
  b.Table("csvBigMapModel")
      .ReadOnlyField("dict", &T::dict)
      .ReadOnlyField("name", &T::name)
      .ReadOnlyField("scaleID", &T::scaleID)
      .ReadOnlyField("gameId_halloweenIdDic", &T::gameId_halloweenIdDic)
      .Property("holidayArr", [] { return T::holidayArr; })
      .Function("GetBigMapData", &T::GetBigMapData)
      .Function("GetBigMapDataWithUnlockLevel", &T::GetBigMapDataWithUnlockLevel)
      .Function("GetModelWithNumber", &T::GetModelWithNumber)
      .Function("GetLastOpenGameId", &T::GetLastOpenGameId)
      .Function("GetLastOpenGameId2", &T::GetLastOpenGameId2)
      .Function("GetNearestActiveModelWithMainLineModel", &T::GetNearestActiveModelWithMainLineModel)
      .Function("GetNearestActiveModel", &T::GetNearestActiveModel)
      .Function("GetRowProgressRewardArr",
                [](std::int32_t gameId, std::int32_t row) { return Copy(T::GetRowProgressRewardArr(gameId, row)); })
      .Function("GetCompleteRewardArr", [](std::int32_t gameId) { return Copy(T::GetCompleteRewardArr(gameId)); })
      .Function("GetBigMapCount", &T::GetBigMapCount)
      .Function("GetEvent_id", &T::GetEvent_id)
      .Function("GetHolidayArr", [] { return T::holidayArr; })
      .Function("GetCard_pos", &T::GetCard_pos)
      .Function("Getcard_sum", &T::Getcard_sum)
      .Overloads("GetPicRowsAndColumns",
                 Sig<const std::shared_ptr<BigMapModel>&, std::int32_t>(&T::GetPicRowsAndColumns),
                 Sig<std::int32_t>(&T::GetPicRowsAndColumns));
}

}  // namespace bingo::bind
