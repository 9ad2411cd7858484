// The hall connection's reply handlers. Each reads from the body start (another handler of the same
// command may have read the message before) and first checks that the whole body arrived: a reply
// shorter than its body is logged with its command and changes nothing.
#include <cstdint>
#include <functional>

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Scenes.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "network/TA.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

// Walks a received body without reading it, so that a handler can refuse a short reply before it
// changes anything.
class BodyWalk {
 public:
  // Starts at the package's current cursor, so that must be set first. It keeps a raw pointer into
  // the buffer: the package must outlive the walk and not grow meanwhile.
  explicit BodyWalk(const Package& pack)
      : data_(pack.m_Buffer.m_Buffer.data()), end_(pack.m_Buffer.GetDataCount()), at_(pack.m_iPosition) {}

  // A failure sticks: after one refused step every later one fails too, so a shape can list its
  // steps and leave the verdict to Ok. Comparing with the bytes left, instead of adding to the
  // cursor first, keeps a huge count from overflowing. With the end at 20 and the cursor at 12,
  // Skip(8) passes and Skip(9) fails without moving.
  bool Skip(int64_t count) {
    if (!ok_ || count < 0 || count > end_ - at_) return ok_ = false;
    at_ += count;
    return true;
  }
  // A string is a two-byte length and then its bytes: 00 03 followed by three bytes skips 5.
  bool SkipString() {
    int64_t length = 0;
    return Peek(2, &length) && Skip(2 + length);
  }
  // A big-endian count at the cursor, read past; false when it is missing.
  bool Count(int width, int64_t* value) {
    if (!Peek(width, value) || !Skip(width)) return false;
    // Peek builds an unsigned number, so FF FF FF FF arrives as 4294967295; the casts turn it into
    // -1, which lets CountedList see a negative count. Narrower counts stay unsigned.
    if (width == 4) *value = static_cast<int32_t>(static_cast<uint32_t>(*value));
    return true;
  }
  bool Ok() const { return ok_; }

 private:
  bool Peek(int width, int64_t* value) {
    if (!ok_ || width > end_ - at_) return ok_ = false;
    uint64_t v = 0;
    // The first byte ends up highest: 00 00 01 2C gives 300. The cursor does not move here.
    for (int i = 0; i < width; ++i) v = (v << 8) | data_[at_ + i];
    *value = static_cast<int64_t>(v);
    return true;
  }

  const uint8_t* data_;
  int64_t end_;
  int64_t at_;
  bool ok_ = true;
};

// Resets the cursor to the body start and checks the body's shape; logs a short one.
bool WholeBody(Package& pack, const std::function<void(BodyWalk&)>& shape) {
  // The walk advances its own position only, so after a successful check the package still stands
  // at the body start, ready for the handler's reads.
  pack.Reset();
  BodyWalk walk(pack);
  shape(walk);
  if (walk.Ok()) return true;
  engine::Log::Warning("reply " + PackCommandText(pack.msgid) + " is shorter than its body (" +
                       std::to_string(pack.m_Buffer.GetDataCount() - Package::kBodyStart) +
                       " body bytes); nothing applied");
  return false;
}

// A list of count entries of entryBytes each; a negative count is no list.
void CountedList(BodyWalk& walk, int countWidth, int64_t entryBytes) {
  int64_t count = 0;
  if (!walk.Count(countWidth, &count)) return;
  if (count < 0) {
    // Skip refuses a negative count, which marks the whole walk as failed.
    walk.Skip(-1);
    return;
  }
  // The product is taken in 64 bits, so even the largest 32-bit count cannot wrap into a small
  // size. A count larger than the body holds is refused here, before a handler loops over it.
  walk.Skip(count * entryBytes);
}

// The reward windows of reply 274.
constexpr const char* kAdvBundle = "UI/Adv/adv.respak";
constexpr int32_t kRewardQueueType = 3;

}  // namespace

void NetLobby::GetTestEditRetMessage(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) {
        // Level, exp and ticket take 12 bytes, then comes the count with 8 bytes an item; two
        // items make 12 + 4 + 16 = 32 bytes.
        w.Skip(12);
        CountedList(w, 4, 8);
      }))
    return;
  const int32_t level = pack->ReadInt();
  const int32_t exp = pack->ReadInt();
  const int32_t ticket = pack->ReadInt();
  const int32_t n = pack->ReadInt();
  // The old total must be taken before the items are cleared.
  Player::oldItenNum = Player::GetItemTotalCount();
  Player::itemDict.clear();
  for (int32_t i = 0; i < n; ++i) {
    int32_t id = pack->ReadInt();
    int32_t count = pack->ReadInt();
    Player::AddItem(id, count);
  }
  Player::level = level;
  Player::exp = exp;
  Player::oldTicketNum = Player::ticket;
  Player::ticket = ticket;
  // The number of entries in the reply, not the sum of their counts.
  Player::itemNum = n;
  RefreshClientUserInfoUI();
}

void NetLobby::Command_Puzzle(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) { CountedList(w, 4, 6); })) return;
  const int32_t n = pack->ReadInt();
  // Progress is replaced as a whole, so a game missing from the reply loses its entry here, unlike
  // its picture count below.
  Player::gameId_HalloweenProgressDic.clear();
  for (int32_t i = 0; i < n; ++i) {
    int16_t gameId = pack->ReadShort();
    uint8_t count = pack->ReadByte();
    pack->ReadByte();  // not used
    int16_t progress = pack->ReadShort();
    // A game this reply leaves out keeps its earlier count.
    Player::AddPicNum(gameId, count);
    Player::gameId_HalloweenProgressDic[gameId] = progress;
  }
  // Set even when the list is empty: it says that an answer came, not that there are pictures.
  Player::hasGetPictrueCountFromServer = true;
  PushEmpty(PackCommand::CC_RefreshHallMapPicProgress);
}

void NetLobby::GetUserCompensateRet(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) { w.Skip(4); })) return;
  const int32_t ticket = pack->ReadInt();
  engine::Log::Info("GetUserCompensateRet ticket before:" + std::to_string(Player::ticket) +
                    "  after:" + std::to_string(ticket));
  // The reply carries the new total, not an amount to add; the previous one is kept before it is
  // overwritten.
  Player::oldTicketNum = Player::ticket;
  Player::ticket = ticket;
  engine::Prefs::SetInt(PrefsKeys::kCompensate, 0);
}

void NetLobby::TouristFBLoginRet(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  engine::Log::Info("收到 TouristFBLoginRet");
  // The record after result 1 follows the codec's rule for short records; the other outcome's two
  // texts must both be there.
  if (!WholeBody(*pack, [](BodyWalk& w) {
        int64_t result = 0;
        // Result 1 ends the check with success, whatever the length of the record behind it.
        if (!w.Count(1, &result) || result == 1) return;
        if (w.SkipString()) w.SkipString();
      }))
    return;
  const uint8_t result = pack->ReadByte();
  if (result == 1) {
    // The result byte has been read, so the cursor stands on the record's first field, as
    // ReadUserInfo expects. If that throws, none of the steps below run.
    ReadUserInfo(pack);
  } else {
    // Read only to bring the cursor to the name.
    pack->ReadString();
    Player::name = pack->ReadString();
    // The id is bound to another account: the guest key goes, the next guest login makes a new one.
    engine::Prefs::DeleteKey(PrefsKeys::kAccount);
  }
  // Must follow ReadUserInfo, which sets the account id; the other outcome leaves the id as it
  // was.
  TA::Login(std::to_string(Player::pid));
  RefreshClientUserInfoUI();
  SendEmpty(PackCommand::CS_Puzzle);
  if (Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) engine::Scenes::Load("1Main");
}

void NetLobby::Command_DailyTaskFinish(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) { w.Skip(4); })) return;
  const int16_t value = pack->ReadShort();
  const int16_t task = pack->ReadShort();
  Player::task_type = task;
  if (value == 5) RecordPush::SF_Custom("finish_task");
  // A task is marked here only once its animation was shown. In any other scene just the flag is
  // raised, so a later reply for the same task can still show it in the hall or ready scene.
  if (!Player::taskCompleted.contains(task)) {
    const auto scene = Player::currentScene;
    if (scene == PlayerCurrentScene::PlayerAtHallScene || scene == PlayerCurrentScene::PlayerAtReadyScene) {
      UiHooks::ShowDailyProgressWithDownAnimation();
      Player::taskCompleted[task] = value;
    } else {
      Player::hasDailyTaskToShow = true;
    }
  }
  Player::userOverNum = value;
}

void NetLobby::GetAdsSourcRet(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) { w.Skip(16 * 2); })) return;
  // The list order is the wire order. A field added here also needs the 16 in the check above
  // raised, or a short reply would pass.
  for (int32_t* field : {&Player::InterstitialAdCount, &Player::RewardVideoCount, &Player::RewardVideoCountForMuchBingo,
                         &Player::InterstitialAdPercentOfDailyReward, &Player::InterstitialAdPercentOfBackToMainScene,
                         &Player::InterstitialAdPercentOfGameEnd, &Player::InterstitialAdDistance,
                         &Player::InterstitialAdPercentOfHiddenPackage, &Player::RewardVideoAdPercentAfterMuchBingo_First,
                         &Player::RewardVideoAdPercentAfterMuchBingo_Other,
                         &Player::RewardVideoAdPercentAfterGetLevelUpReward, &Player::RewardVideoAdPercentAfterGetPicReward,
                         &Player::RewardVideo_Ad1_Count, &Player::RewardVideo_Ad1_interval1, &Player::RewardVideo_Ad2_Count,
                         &Player::RewardVideo_RoundInterval2}) {
    *field = pack->ReadShort();
  }
}

void NetLobby::VideoRewardWillGetInfoRet(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) {
        if (w.SkipString()) w.Skip(4);
      }))
    return;
  const std::string placement = pack->ReadString();
  Player::get_ticketForRewardVideo = pack->ReadShort();
  Player::get_item_numForRewardVideo = pack->ReadShort();
  engine::Log::Info("VideoRewardWillGetInfoRet placement:" + placement +
                    "  ticket:" + std::to_string(Player::get_ticketForRewardVideo) +
                    "  item:" + std::to_string(Player::get_item_numForRewardVideo));
  // One positive reward is enough to go on: ticket 0 with item 3 opens a window, 0 with 0 does
  // not. The stored numbers are updated either way.
  if (Player::get_ticketForRewardVideo < 1 && Player::get_item_numForRewardVideo < 1) return;

  std::string prefab;
  std::function<void()> action;
  // These three placements have no level condition; the ones below need level 2 and otherwise end
  // without a window.
  if (placement == "Reward_daily" || placement == "Reward_main" || placement == "Reward_room") {
    action = [] { UiHooks::ShowUIadvertising(); };
  } else if (Player::level >= 2 && placement == "Reward_bingo") {
    prefab = "Adv_2";
  } else if (Player::level >= 2 && placement == "Reward_level") {
    prefab = "Adv_3";
  } else if (Player::level >= 2 && placement == "Reward_part") {
    prefab = "Adv_4";
  } else {
    return;
  }
  if (action) {
    UiHooks::AddPush(0, "", "", 0, nullptr, std::move(action), false, true, kRewardQueueType, true);
  } else {
    UiHooks::AddPush(0, kAdvBundle, prefab, -1, nullptr, nullptr, false, true, kRewardQueueType, true);
  }
  // While the black background is active the window just stays queued.
  if (!UiHooks::BlackBgActive()) UiHooks::ShowPush();
}

void NetLobby::ShowAdAndReduceTimesRet(const std::shared_ptr<Package>& pack) {
  if (!pack || !WholeBody(*pack, [](BodyWalk& w) { w.Skip(3 * 2); })) return;
  // The same three counters that open reply 270, in the same order; the new values replace the old
  // ones and the other ad settings stay.
  Player::InterstitialAdCount = pack->ReadShort();
  Player::RewardVideoCount = pack->ReadShort();
  Player::RewardVideoCountForMuchBingo = pack->ReadShort();
  engine::Log::Info("ShowAdAndReduceTimesRet InterstitialAdCount:" + std::to_string(Player::InterstitialAdCount) +
                    "  RewardVideoCount:" + std::to_string(Player::RewardVideoCount) +
                    "  RewardVideoCountForMuchBingo:" + std::to_string(Player::RewardVideoCountForMuchBingo));
}

}  // namespace bingo
