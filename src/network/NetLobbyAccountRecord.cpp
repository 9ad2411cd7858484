// The account record: the player's whole state as the hall server sends it after a login (reply 101,
// and reply 153 after a successful binding), read field by field and spread over the player state
// and the root object's hall fields. Reads follow the codec: a record shorter than its fields reads
// zeros within the packet's capacity (an older server sends fewer trailing fields), and a read past
// it throws, so that the steps after it do not run.
#include <algorithm>
#include <chrono>
#include <map>

#include "config/csvMod_Activity.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "network/GameManagerStatics.h"
#include "network/LobbyAddress.h"
#include "network/LuaCallVelkState.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "network/UiHooks.h"
#include "sdk/ProductAnalyticsSdk.h"

namespace bingo {

namespace {

// The gift window of a record whose gift text is not empty: type 1, so it comes before the windows
// queued later with type 3.
constexpr const char* kGiftBundle = "UI/UIGIFT/uigift.respak";
constexpr const char* kGiftTemplate = "GIFT";
constexpr int32_t kGiftQueueType = 1;

// 1 when the time left has a positive hours, minutes or seconds part; whole days are not looked at.
int32_t FirstHallEntryValue(std::chrono::system_clock::duration left) {
  return LuaCallVelk::IsFreeBonusDue(left) ? 0 : 1;
}

// Fields 28 to 33, the consumption profile.
void ReadConsumptionProfile(Package& pack) {
  Player::LoginIntervalEarlyWarning = pack.ReadShort();
  Player::WarningOfConsumptionInterval = pack.ReadShort();
  Player::userConsumptionAmountGrade = pack.ReadShort();
  Player::userConsumptionFrequencyGrade = pack.ReadShort();
  Player::userWorth = pack.ReadShort();
  Player::lastConsumePrice = pack.ReadFloat();
}

// Fields 34 to 37 of a later record: read past, the first record's collections stay.
void SkipHallCollections(Package& pack) {
  for (int16_t c = pack.ReadShort(), i = 0; i < c; ++i) pack.ReadShort();
  for (int16_t r = pack.ReadShort(), i = 0; i < r; ++i) pack.ReadShort();
  for (int16_t h = pack.ReadShort(), i = 0; i < h; ++i) {
    pack.ReadShort();
    pack.ReadInt();
  }
  for (int16_t a = pack.ReadShort(), i = 0; i < a; ++i) {
    pack.ReadShort();
    pack.ReadShort();
    pack.ReadShort();
  }
}

// Fields 34 to 37 of the first record of the run.
void ApplyHallCollections(Package& pack) {
  GameManagerStatics::consumeArr.clear();
  for (int16_t c = pack.ReadShort(), i = 0; i < c; ++i) GameManagerStatics::consumeArr.push_back(pack.ReadShort());

  for (int16_t r = pack.ReadShort(), i = 0; i < r; ++i) {
    int16_t id = pack.ReadShort();
    engine::Log::Info("对应系统界面配置表的ID :" + std::to_string(id));
    UiHooks::AddRecommendModel(csvSystemUIBtnModel::GetItemData(id));
  }

  for (int16_t h = pack.ReadShort(), i = 0; i < h; ++i) {
    int16_t id = pack.ReadShort();
    int32_t countDown = pack.ReadInt();
    GameManagerStatics::hallEntryIdArr.push_back(id);
    if (auto row = csvSystemUIBtnModel::GetItemData(id)) {
      if (countDown >= 1) row->countDownTime = static_cast<float>(countDown);
      GameManagerStatics::hallEntryModelArr.push_back(row);
    }
  }

  GameManagerStatics::hallLimitedTimeActiveDic.clear();
  for (int16_t a = pack.ReadShort(), i = 0; i < a; ++i) {
    int16_t value = pack.ReadShort();
    int16_t activityId = pack.ReadShort();
    int16_t dayCount = pack.ReadShort();
    GameManagerStatics::hallLimitedTimeActiveDic[activityId] = value;
    auto activity = csvMod_Activity::GetItemData(activityId);
    auto button = activity ? csvSystemUIBtnModel::GetItemData(activity->sysId) : nullptr;
    if (!button) continue;
    GameManagerStatics::hallEntryIdArr.push_back(button->Id);
    if (dayCount >= 1) button->dayNum = dayCount;
  }
}

}  // namespace

void NetLobby::ReadUserInfo(const std::shared_ptr<Package>& packet) {
  if (!packet) return;
  Package& pack = *packet;
  engine::Log::Info("收到消息：Command_Login2");
  if (engine::Prefs::GetInt(PrefsKeys::kHasGetForTab) != 1) {
    RecordPush::SF_Custom("1FristLoginCompleted");
    engine::Prefs::SetInt(PrefsKeys::kHasGetForTab, 1);
  }

  // Fields 1 to 9; the account id, tickets, lottery and pass number are applied after field 26.
  const int64_t pid = pack.ReadLong();
  Player::name = pack.ReadString();
  Player::level = pack.ReadShort();
  Player::exp = pack.ReadInt();
  Player::vipLevel = pack.ReadShort();
  Player::vipPoint = pack.ReadInt();
  const int32_t ticket = pack.ReadInt();
  const int32_t lottery = pack.ReadInt();
  const uint16_t passNumber = pack.ReadUShort();

  // Fields 10 and 11; a repeated item id keeps its last count.
  Player::oldItenNum = Player::GetItemTotalCount();
  Player::itemDict.clear();
  for (uint16_t n = pack.ReadUShort(), i = 0; i < n; ++i) {
    int16_t id = pack.ReadShort();
    int16_t count = pack.ReadShort();
    Player::AddItem(id, count);
  }

  // Fields 12 to 26.
  std::string iconFBId = pack.ReadString();
  const int32_t iconId = pack.ReadInt();
  Player::total_bingos = pack.ReadInt();
  Player::total_cards = pack.ReadInt();
  Player::total_puzzle = pack.ReadInt();
  Player::total_excellent_mark = pack.ReadInt();
  Player::total_use_powerup = pack.ReadInt();
  Player::total_open_chest = pack.ReadInt();
  Player::total_send_gift = pack.ReadInt();
  Player::frist_login_time = pack.ReadString();
  Player::bNovice_gift = pack.ReadByte() == 1;
  Player::daily_award_time = pack.ReadInt();
  Player::TargetAwardTime = engine::Clock::Now() + std::chrono::seconds(Player::daily_award_time);
  Player::daily_ads_click = pack.ReadShort();
  std::string lobbyHost = pack.ReadString();
  const uint16_t lobbyPort = pack.ReadUShort();
  Player::lobby_cache_host = lobbyHost;
  Player::lobby_cache_port = lobbyPort;
  // The server chooses the next address; one that could not name a hall server keeps the last one.
  if (IsUsableLobbyAddress(lobbyHost, lobbyPort)) {
    host = std::move(lobbyHost);
    port = lobbyPort;
  } else {
    engine::Log::Warning("account record: refused the lobby address \"" + lobbyHost + "\" port " +
                         std::to_string(lobbyPort) + "; keeping " + host + ":" + std::to_string(port));
  }

  Player::pid = pid;
  Player::oldTicketNum = Player::ticket;
  Player::ticket = ticket;
  Player::lottery = lottery;
  Player::userPassNumber = passNumber;
  Player::iconFBId = std::move(iconFBId);
  Player::iconId = iconId;

  if (Player::level > 1 || Player::exp >= 1) Player::hasOverGuide = true;

  // Field 27 says whether fields 28 to 37 follow.
  const bool extension = pack.ReadByte() == 1;
  const auto left = Player::TargetAwardTime - engine::Clock::Now();
  if (GameManagerStatics::hallEntryIdArr.empty()) {
    // The first record of the run; later ones (after a reconnect) keep its hall collections.
    GameManagerStatics::hallEntryIdArr.push_back(FirstHallEntryValue(left));
    if (extension) {
      ReadConsumptionProfile(pack);
      ApplyHallCollections(pack);
    }
  } else if (extension) {
    ReadConsumptionProfile(pack);
    SkipHallCollections(pack);
  }

  // Fields 38 to 44.
  Player::totalRechargeNum = pack.ReadFloat();
  GameManagerStatics::hallHolidayId = pack.ReadShort();
  GameManagerStatics::isDiscountMallOpen = pack.ReadShort();
  GameManagerStatics::discountMallOpenTime = static_cast<float>(pack.ReadInt());
  Player::Gift = pack.ReadString();
  pack.ReadShort();  // reserved
  Player::CurrentPetCardRound = pack.ReadShort();
  if (!Player::Gift.empty()) {
    UiHooks::AddPush(0, kGiftBundle, kGiftTemplate, 0, nullptr, nullptr, false, true, kGiftQueueType, true);
  }

  RefreshClientUserInfoUI();
  SendGetAdsSourceMsg();

  const auto& guide = Player::guideProgressArr;
  if (Player::level == 1 && Player::exp == 0 && std::find(guide.begin(), guide.end(), "1") == guide.end()) {
    RecordPush::SF_Custom("ta_registration", {{"ta_account_id", std::to_string(Player::pid)},
                                              {"ta_distinct_id", sdk::ProductAnalytics::Instance().DistinctId("")}});
  }
}

}  // namespace bingo
