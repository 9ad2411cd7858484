// The root object's per-frame work (the activity updater and the hall count-downs), its queries and
// its small operations for scripts.
#include <cmath>
#include <string>

#include "config/ReadTableHandle.h"
#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "resources/CheckActiveManager.h"

namespace bingo {

// Does nothing while an updater exists, so it can run often. The two failures, a template that
// does not load and a copy that sets no Instance, share one flag: whichever comes first logs its
// error, and later ones stay quiet until ResetForTests clears the flag.
void GameManager::RespawnActivityUpdater() {
  if (CheckActiveManager::Instance) return;
  auto updater = engine::Resources::Load<engine::TemplateAsset>(kActiveProgressModel);
  if (!updater) {
    if (!loggedMissingUpdater_) {
      loggedMissingUpdater_ = true;
      engine::Log::Error(std::string("the built-in template ") + kActiveProgressModel +
                         " is missing: no activity pack updater");
    }
    return;
  }
  // The copy's updater makes itself Instance when it is created, so one copy is made per loss.
  engine::SceneObject* copy = engine::Clone(updater);
  if (CheckActiveManager::Instance) return;
  // A template without the updater would otherwise be copied again in every frame.
  engine::Destroy(copy);
  if (!loggedMissingUpdater_) {
    loggedMissingUpdater_ = true;
    engine::Log::Error(std::string("the built-in template ") + kActiveProgressModel +
                       " does not carry the activity pack updater");
  }
}

// A count-down is not clamped: 0.01 less a delta of 0.02 ends at -0.01 and stays there, because
// the test lets only values above zero run on.
void GameManager::CountDownHallTimers(float delta) {
  for (const auto& entry : hallEntryModelArr)
    if (entry && entry->countDownTime > 0) entry->countDownTime -= delta;
  if (discountMallOpenTime > 0) discountMallOpenTime -= delta;
}

// Without a connection the request is dropped rather than queued, so the caller has to ask again
// once the hall is connected.
void GameManager::RefreshPlayerInfo() {
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Warning("RefreshPlayerInfo: no hall connection, the user info is not requested");
    return;
  }
  lobby->GetUserInfo();
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the wait. An empty action is skipped.
engine::Routine GameManager::WaitAndDo(float waitTime, std::function<void()> action) {
  co_await engine::Wait(waitTime);
  if (action) action();
}

void GameManager::WaitAndDoSthWithStartCoroutine(float waitTime, std::function<void()> action) {
  StartRoutine(WaitAndDo(waitTime, std::move(action)));
}

// The first entry with this id and a non-zero time decides; one at exactly 0 is passed over for a
// later entry with the same id. The time is rounded down, so 12.7 gives 12 and 0.6 gives 0, the
// same answer as for an unknown id.
int32_t GameManager::GetHallEntryModelCountDownTimeWithId(int32_t systemUIId) {
  for (const auto& entry : hallEntryModelArr) {
    if (!entry || entry->Id != systemUIId || entry->countDownTime == 0) continue;
    return static_cast<int32_t>(std::floor(entry->countDownTime));
  }
  return 0;
}

// A picture counts as complete once its count reaches rows times columns: with 3 and 4, a count of
// 12 or more qualifies and 11 does not. Ids without a table row, or without exactly two sizes, are
// left out.
int32_t GameManager::GetNumWhichGamePointGetAllPic() {
  int32_t complete = 0;
  for (const auto& [gameId, count] : Player::pictureCountDict) {
    auto row = csvBigMapModel::GetBigMapData(gameId);
    if (!row || row->RowsAndColumns.size() != 2) continue;
    // Widened before the multiplication, so large table values cannot overflow 32 bits.
    const int64_t pieces = int64_t{row->RowsAndColumns[0]} * row->RowsAndColumns[1];
    if (count >= pieces) ++complete;
  }
  return complete;
}

engine::Routine GameManager::Close() { co_await engine::Wait(0.04); }

void GameManager::InitGame() {}

#if defined(BINGO_DEV_TOOLS)
engine::Routine GameManager::startGame() {
  const std::string url = engine::Settings::Current().devTableServer + "/config/ABTable.csv";
  ReadTableHandle& reader = ReadTableHandle::Instance;
  co_await reader.DownLoadTableAndRead(url);
  if (!reader.lastReadOk) co_return;
  const CsvRows rows = reader.table;
  // The row at index 1 is read below, so a table with fewer than two rows ends here; a null table
  // is logged as 0 rows.
  if (!rows || rows->size() < 2) {
    engine::Log::Warning("startGame: " + url + " has " + std::to_string(rows ? rows->size() : 0) +
                         " rows, the second one is needed");
    co_return;
  }
  const CsvRow row = (*rows)[1];
  auto cell = [&row](std::string_view column) { return std::string(row.Get(column).value_or("")); };
  const std::string id = cell("Id");
  engine::Log::Info("startGame: " + HostUrl + "/" + GetPlatformName() + "/Game/Game_" + id +
                    " RootAssetName:" + cell("RootAssetName") + " SceneName:" + cell("SceneName"));
}
#endif

}  // namespace bingo
