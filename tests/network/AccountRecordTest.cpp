// The account record as the login reply carries it: every field into the player state and the root
// object's hall fields, the first record's collections, the later records, the clock-dependent first
// hall entry, the table rows written in place, the hooks it reaches and the lobby address check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HallSessionWorld.h"
#include "config/csvMod_Activity.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/ProductAnalyticsSdk.h"
#include "sdk/SdkScript.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;

// The record's fields in the order the server writes them.
struct Record {
  // The defaults form a complete first login, and a test changes only the fields it is about.
  // Mostly distinct values make swapped fields show up. The declared types matter too: they choose
  // how wide Write makes a field, so changing one shifts everything after it.
  int64_t pid = 9001;
  std::string name = "Ruth";
  int16_t level = 7;
  int32_t exp = 1234;
  int16_t vipLevel = 3;
  int32_t vipPoint = 450;
  int32_t ticket = 5000;
  int32_t lottery = 12;
  // Above 32767 on purpose: read as a signed 16-bit number it would come out as -25536.
  uint16_t passNumber = 40000;
  std::vector<std::pair<int16_t, int16_t>> items{{1, 3}, {2, 5}};
  std::string iconFBId = "fb-avatar-1";
  int32_t iconId = 4;
  int32_t stats[7] = {11, 12, 13, 14, 15, 16, 17};
  std::string firstLogin = "2026-01-02 03:04:05";
  uint8_t novice = 1;
  int32_t dailyAward = 3600;
  int16_t adsClick = 2;
  std::string lobbyHost = "127.0.0.1";
  uint16_t lobbyPort = 47001;
  // Any value other than 1 leaves fields 28 to 37 out of the reply.
  uint8_t extension = 1;
  int16_t profile[5] = {21, 22, 23, 24, 25};
  double lastPrice = 4.99;
  std::vector<int16_t> consume{3, 1, 2};
  std::vector<int16_t> recommend;
  std::vector<std::pair<int16_t, int32_t>> entries;
  std::vector<std::tuple<int16_t, int16_t, int16_t>> activities;  // value, activity id, days
  double totalRecharge = 19.5;
  int16_t holiday = 5;
  int16_t mallOpen = 1;
  int32_t mallTime = 7200;
  std::string gift;
  // Not zero, so a reader that forgets to step over this field would take 77 for petRound instead
  // of 3.
  int16_t reserved = 77;
  int16_t petRound = 3;

  // Sends the bits of the double lowest byte first, using shifts so the host's byte order does not
  // matter. For example 19.5 is 0x4033800000000000 and goes out as 00 00 00 00 00 80 33 40.
  void WriteDouble(Package& p, double v) const {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) p.Write(static_cast<uint8_t>(bits >> (8 * i)));
  }

  // The login reply; stopAfter cuts the record after that many fields.
  Package Reply(int stopAfter = 44) const {
    Package p(PackCommand::SC_Login_Ret);
    // Field numbers follow the write order, so the cut always leaves a prefix of the record.
    // Reply(26) ends right after the lobby port.
    auto field = [&](int n) { return n <= stopAfter; };
    if (field(1)) p.Write(pid);
    if (field(2)) p.Write(name);
    if (field(3)) p.Write(level);
    if (field(4)) p.Write(exp);
    if (field(5)) p.Write(vipLevel);
    if (field(6)) p.Write(vipPoint);
    if (field(7)) p.Write(ticket);
    if (field(8)) p.Write(lottery);
    if (field(9)) p.Write(passNumber);
    // The item count and the items are two fields, so stopping after 10 leaves a count with no
    // pairs behind it. The lists from field 34 on keep count and content in one field and use a
    // signed count.
    if (field(10)) p.Write(static_cast<uint16_t>(items.size()));
    if (field(11))
      for (auto [id, count] : items) {
        p.Write(id);
        p.Write(count);
      }
    if (field(12)) p.Write(iconFBId);
    if (field(13)) p.Write(iconId);
    // Covers fields 14 to 20, one for each total.
    for (int i = 0; i < 7; ++i)
      if (field(14 + i)) p.Write(stats[i]);
    if (field(21)) p.Write(firstLogin);
    if (field(22)) p.Write(novice);
    if (field(23)) p.Write(dailyAward);
    if (field(24)) p.Write(adsClick);
    if (field(25)) p.Write(lobbyHost);
    if (field(26)) p.Write(lobbyPort);
    if (field(27)) p.Write(extension);
    // Nothing marks the gap when the block is left out: field 38 then follows field 27 directly,
    // and a reader has to decide from the extension byte alone.
    if (extension == 1) {
      // Covers fields 28 to 32.
      for (int i = 0; i < 5; ++i)
        if (field(28 + i)) p.Write(profile[i]);
      if (field(33)) WriteDouble(p, lastPrice);
      if (field(34)) {
        p.Write(static_cast<int16_t>(consume.size()));
        for (int16_t v : consume) p.Write(v);
      }
      if (field(35)) {
        p.Write(static_cast<int16_t>(recommend.size()));
        for (int16_t v : recommend) p.Write(v);
      }
      if (field(36)) {
        p.Write(static_cast<int16_t>(entries.size()));
        for (auto [id, countDown] : entries) {
          p.Write(id);
          p.Write(countDown);
        }
      }
      if (field(37)) {
        p.Write(static_cast<int16_t>(activities.size()));
        for (auto [value, id, days] : activities) {
          p.Write(value);
          p.Write(id);
          p.Write(days);
        }
      }
    }
    if (field(38)) WriteDouble(p, totalRecharge);
    if (field(39)) p.Write(holiday);
    if (field(40)) p.Write(mallOpen);
    if (field(41)) p.Write(mallTime);
    if (field(42)) p.Write(gift);
    if (field(43)) p.Write(reserved);
    if (field(44)) p.Write(petRound);
    return p;
  }
};

// The table and the caller share the same row object, so a test can see what the record handler
// writes into the table through the returned pointer.
std::shared_ptr<SystemUIBtnModel> AddButton(int32_t id, float countDown = 0) {
  auto row = std::make_shared<SystemUIBtnModel>();
  row->Id = id;
  row->countDownTime = countDown;
  csvSystemUIBtnModel::dict.Set(id, row);
  return row;
}

// sysId is the id of a button row and ties the activity to that button. AddActivity(40, 8) makes a
// record entry for activity 40 act on the row from AddButton(8).
void AddActivity(int32_t id, int32_t sysId) {
  auto row = std::make_shared<ActivityModel>();
  row->Id = id;
  row->sysId = sysId;
  csvMod_Activity::dict.Set(id, row);
}

// Opens a session before each test and listens for the refresh message, so a test only has to
// build a Record and deliver it.
class AccountRecord : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    // A fatal assertion inside OpenSession returns only from that function. This wrapper also ends
    // SetUp, so nothing goes on without a session.
    ASSERT_NO_FATAL_FAILURE(OpenSession());
    Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  }
  // The attribution events sent, by name, with their values.
  std::vector<std::pair<std::string, nlohmann::json>> Events() const {
    // Other calls to the attribution SDK are left out, and the order of the events is kept.
    std::vector<std::pair<std::string, nlohmann::json>> events;
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent") events.emplace_back(call["args"]["name"], call["args"]["values"]);
    return events;
  }
  int EventCount(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& [event, values] : Events()) n += event == name;
    return n;
  }
};

TEST_F(AccountRecord, AFullFirstRecordLandsInEveryField) {
  auto row6 = AddButton(6);
  auto row7 = AddButton(7, 55);
  auto row8 = AddButton(8);
  AddActivity(40, 8);
  // State from before the record, needed for the "old" values: 77 becomes oldTicketNum, and the
  // item counts 2 + 4 give oldItenNum 6. The new item map must replace this one, so item 3 has to
  // be gone afterwards.
  Player::ticket = 77;
  Player::itemDict = {{1, 2}, {3, 4}};
  Record r;
  r.recommend = {6, 99};
  // Three cases: 120 overwrites the row's count-down, 0 leaves the 55 of row 7 alone, and 99 has
  // no row in the table.
  r.entries = {{6, 120}, {7, 0}, {99, 30}};
  // Activity 40 leads through its row to button 8, which gets 2 as its day number. Activity 41 is
  // not in the table, so it reaches the dictionary but adds no button.
  r.activities = {{3, 40, 2}, {4, 41, 9}};
  r.gift = "A welcome gift";
  Deliver(r.Reply());

  EXPECT_EQ(Player::pid, 9001);
  EXPECT_EQ(Player::name, "Ruth");
  EXPECT_EQ(Player::level, 7);
  EXPECT_EQ(Player::exp, 1234);
  EXPECT_EQ(Player::vipLevel, 3);
  EXPECT_EQ(Player::vipPoint, 450);
  EXPECT_EQ(Player::ticket, 5000);
  EXPECT_EQ(Player::oldTicketNum, 77);
  EXPECT_EQ(Player::lottery, 12);
  EXPECT_EQ(Player::userPassNumber, 40000);
  EXPECT_EQ(Player::oldItenNum, 6) << "the item total before the record";
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{1, 3}, {2, 5}}));
  EXPECT_EQ(Player::iconFBId, "fb-avatar-1");
  EXPECT_EQ(Player::iconId, 4);
  EXPECT_EQ(std::vector<int32_t>({Player::total_bingos, Player::total_cards, Player::total_puzzle,
                                  Player::total_excellent_mark, Player::total_use_powerup, Player::total_open_chest,
                                  Player::total_send_gift}),
            std::vector<int32_t>({11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(Player::frist_login_time, "2026-01-02 03:04:05");
  EXPECT_TRUE(Player::bNovice_gift);
  EXPECT_EQ(Player::daily_award_time, 3600);
  EXPECT_EQ(Player::daily_ads_click, 2);
  EXPECT_EQ(Player::lobby_cache_host, "127.0.0.1");
  EXPECT_EQ(Player::lobby_cache_port, 47001);
  EXPECT_EQ(lobby->host, "127.0.0.1");
  EXPECT_EQ(lobby->port, 47001);
  EXPECT_TRUE(Player::hasOverGuide);
  EXPECT_EQ(std::vector<int32_t>({Player::LoginIntervalEarlyWarning, Player::WarningOfConsumptionInterval,
                                  Player::userConsumptionAmountGrade, Player::userConsumptionFrequencyGrade,
                                  Player::userWorth}),
            std::vector<int32_t>({21, 22, 23, 24, 25}));
  EXPECT_DOUBLE_EQ(Player::lastConsumePrice, 4.99);
  EXPECT_EQ(GameManagerStatics::consumeArr, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_DOUBLE_EQ(Player::totalRechargeNum, 19.5);
  EXPECT_EQ(GameManagerStatics::hallHolidayId, 5);
  EXPECT_EQ(GameManagerStatics::isDiscountMallOpen, 1);
  EXPECT_FLOAT_EQ(GameManagerStatics::discountMallOpenTime, 7200);
  EXPECT_EQ(Player::Gift, "A welcome gift");
  EXPECT_EQ(Player::CurrentPetCardRound, 3);

  // Hall entries: the first value, every listed id, and the button of each known activity.
  EXPECT_EQ(GameManagerStatics::hallEntryIdArr, (std::vector<int32_t>{1, 6, 7, 99, 8}));
  // Only listed entries with a table row get in: 99 has none, and row 8 came through an activity,
  // which adds an id but no model.
  ASSERT_EQ(GameManagerStatics::hallEntryModelArr.size(), 2u);
  EXPECT_EQ(GameManagerStatics::hallEntryModelArr[0], row6) << "the table's own row";
  EXPECT_EQ(GameManagerStatics::hallEntryModelArr[1], row7);
  EXPECT_FLOAT_EQ(row6->countDownTime, 120);
  EXPECT_FLOAT_EQ(row7->countDownTime, 55) << "a count-down below 1 leaves the row's";
  EXPECT_EQ(row8->dayNum, 2);
  EXPECT_EQ(GameManagerStatics::hallLimitedTimeActiveDic, (std::map<int32_t, int32_t>{{40, 3}, {41, 4}}));

  // The hooks: each recommendation (null for an unknown id), then the gift window.
  ASSERT_EQ(hooks.recommended.size(), 2u);
  EXPECT_EQ(hooks.recommended[0], row6);
  EXPECT_EQ(hooks.recommended[1], nullptr);
  EXPECT_TRUE(log.Contains("对应系统界面配置表的ID :99"));
  ASSERT_EQ(hooks.pushes.size(), 1u);
  const auto& gift = hooks.pushes[0];
  EXPECT_EQ(gift.abName, 0);
  EXPECT_EQ(gift.localPath, "UI/UIGIFT/uigift.respak");
  EXPECT_EQ(gift.prefabName, "GIFT");
  EXPECT_EQ(gift.msgId, 0);
  EXPECT_FALSE(gift.hasPack);
  EXPECT_FALSE(gift.doSth);
  EXPECT_FALSE(gift.insertToFirst);
  EXPECT_TRUE(gift.showBlackBgAlph);
  EXPECT_EQ(gift.type, 1);
  EXPECT_TRUE(gift.isClearBgBeforeShow);
  EXPECT_EQ(hooks.Count("ShowPush"), 0) << "queued, not shown";

  // After every record: 1004 and the ad tuning request; the login reply's own steps.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(heard.size(), 1u);
  // The request has to travel to the test server, so its arrival is waited for rather than checked
  // at once.
  EXPECT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_GetAdsSource), 1));
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kHasGetForTab), 1);
  EXPECT_EQ(EventCount("1FristLoginCompleted"), 1);
  EXPECT_EQ(EventCount("af_login"), 1);
  bool analyticsLogin = false, usage = false;
  // One matching call among those recorded is enough, so the flags are gathered with |= and not
  // overwritten by later calls.
  for (const auto& call : SdkCalls("productAnalytics"))
    analyticsLogin |= call["call"] == "Login" && call["args"]["accountId"] == "9001";
  for (const auto& call : SdkCalls("usageAnalytics"))
    usage |= call["call"] == "RegisterUser" && call["args"].dump().find("9001") != std::string::npos;
  EXPECT_TRUE(analyticsLogin);
  EXPECT_TRUE(usage) << "a phone platform registers the user";
  EXPECT_EQ(hooks.Count("HideDisconnect"), 1);
}

TEST_F(AccountRecord, WithoutTheExtensionField38FollowsField27) {
  AddButton(6);
  // A marker that differs from the record's 21, so a profile read despite the missing block would
  // show.
  Player::LoginIntervalEarlyWarning = 90;
  Record r;
  r.extension = 0;
  r.entries = {{6, 10}};
  r.holiday = 12;
  r.gift = "";
  r.petRound = 8;
  Deliver(r.Reply());
  EXPECT_EQ(Player::LoginIntervalEarlyWarning, 90);
  // The first value depends on dailyAward, field 23, so it is added even without the block. Entry
  // 6 was never written to the packet.
  EXPECT_EQ(GameManagerStatics::hallEntryIdArr, (std::vector<int32_t>{1}));
  EXPECT_TRUE(GameManagerStatics::consumeArr.empty());
  EXPECT_DOUBLE_EQ(Player::totalRechargeNum, 19.5);
  EXPECT_EQ(GameManagerStatics::hallHolidayId, 12);
  EXPECT_EQ(Player::CurrentPetCardRound, 8);
  EXPECT_TRUE(hooks.pushes.empty()) << "no gift text, no gift window";
}

TEST_F(AccountRecord, ALaterRecordUpdatesTheProfileAndKeepsTheFirstRecordsCollections) {
  auto row6 = AddButton(6);
  auto row9 = AddButton(9);
  // The activity points at the same button as the entry, which makes a duplicate id.
  AddActivity(40, 6);
  Record first;
  first.recommend = {6};
  first.entries = {{6, 100}};
  first.activities = {{1, 40, 3}};
  Deliver(first.Reply());
  // A copy, not a reference, so the comparison after the second record is against the old content.
  const auto ids = GameManagerStatics::hallEntryIdArr;
  // 1 from the time left, 6 from the entry and 6 again from activity 40: duplicates are kept.
  ASSERT_EQ(ids, (std::vector<int32_t>{1, 6, 6}));

  Record later = first;
  later.name = "Ruth B";
  // The five values go from 21..25 to 121..125. The array is part of the copied struct, so first
  // keeps its own.
  for (int16_t& v : later.profile) v += 100;
  later.lastPrice = 9.99;
  later.consume = {8};
  later.recommend = {9};
  later.entries = {{9, 500}};
  later.activities = {{2, 40, 7}};
  later.holiday = 33;
  later.petRound = 4;
  Deliver(later.Reply());

  EXPECT_EQ(Player::name, "Ruth B");
  EXPECT_EQ(Player::LoginIntervalEarlyWarning, 121);
  EXPECT_EQ(Player::userWorth, 125);
  EXPECT_DOUBLE_EQ(Player::lastConsumePrice, 9.99);
  EXPECT_EQ(GameManagerStatics::hallEntryIdArr, ids);
  EXPECT_EQ(GameManagerStatics::consumeArr, (std::vector<int32_t>{3, 1, 2}));
  ASSERT_EQ(GameManagerStatics::hallEntryModelArr.size(), 1u);
  EXPECT_EQ(GameManagerStatics::hallEntryModelArr[0], row6);
  // Row 9 is in the table, so the 500 was left out because the record is a later one, not because
  // the id is unknown.
  EXPECT_FLOAT_EQ(row9->countDownTime, 0);
  // Still the values of the first record; the second one carried 7 days and value 2 for the same
  // activity.
  EXPECT_EQ(row6->dayNum, 3);
  EXPECT_EQ(GameManagerStatics::hallLimitedTimeActiveDic, (std::map<int32_t, int32_t>{{40, 1}}));
  EXPECT_EQ(hooks.recommended.size(), 1u) << "recommendations come with the first record only";
  EXPECT_EQ(GameManagerStatics::hallHolidayId, 33) << "the fields after the skipped lists are read in place";
  EXPECT_EQ(Player::CurrentPetCardRound, 4);
}

TEST_F(AccountRecord, TheFirstHallEntryValueByTheTimeLeftBelowADay) {
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
  // With the clock frozen, the target time can be compared exactly and no second passes between
  // delivery and check.
  engine::Clock::FreezeNow(now);
  // The value is 1 when a positive time has something left over after whole days. 90000 is one day
  // and 3600 seconds, so 1; 86400 and 172800 are whole days, so 0; a negative time gives 0 as
  // well.
  const std::vector<std::pair<int32_t, int32_t>> table = {
      {0, 0}, {1, 1}, {59, 1}, {3600, 1}, {86399, 1}, {86400, 0}, {90000, 1}, {172800, 0}, {-30, 0}};
  for (auto [seconds, value] : table) {
    SCOPED_TRACE(seconds);
    // A later record leaves a filled list alone. Without this the 0 from the first row would stay
    // and the row {1, 1} would fail.
    GameManagerStatics::hallEntryIdArr.clear();
    Record r;
    r.dailyAward = seconds;
    Deliver(r.Reply());
    ASSERT_FALSE(GameManagerStatics::hallEntryIdArr.empty());
    EXPECT_EQ(GameManagerStatics::hallEntryIdArr[0], value);
    EXPECT_EQ(Player::TargetAwardTime, now + std::chrono::seconds(seconds));
  }
}

TEST_F(AccountRecord, TheTutorialFlag) {
  struct Row {
    int16_t level;
    int32_t exp;
    bool before;
    bool after;
  };
  // A level above 1 or any experience sets the flag, while level 1 with no experience leaves it as
  // it was. The last row shows that such a record does not clear a flag already set.
  for (Row row : {Row{1, 0, false, false}, Row{2, 0, false, true}, Row{1, 1, false, true}, Row{1, 0, true, true}}) {
    SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.exp));
    // The flag outlives a record, so each row sets its own starting value instead of inheriting
    // the previous result.
    Player::hasOverGuide = row.before;
    Record r;
    r.level = row.level;
    r.exp = row.exp;
    Deliver(r.Reply());
    EXPECT_EQ(Player::hasOverGuide, row.after);
  }
}

TEST_F(AccountRecord, RegistrationEventOnlyForANewPlayer) {
  struct Row {
    int16_t level;
    int32_t exp;
    std::vector<std::string> guide;
    bool sent;
  };
  // Asked from the SDK instead of written as a literal, so the comparison holds whatever id this
  // run uses.
  const std::string distinct = sdk::ProductAnalytics::Instance().DistinctId("");
  // The event needs level 1, no experience and no "1" in the guide progress. The list {"2", "3"}
  // shows that progress as such does not stop it; only the entry "1" does.
  for (const Row& row : {Row{1, 0, {}, true}, Row{1, 0, {"2", "3"}, true}, Row{1, 0, {"1"}, false},
                         Row{2, 0, {}, false}, Row{1, 5, {}, false}}) {
    SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.exp) + "/" + std::to_string(row.guide.size()));
    // Recorded calls pile up over the rows. Without clearing, the second row would find two
    // registration events.
    sdk::CallRecord::Clear();
    Player::guideProgressArr = row.guide;
    Record r;
    r.level = row.level;
    r.exp = row.exp;
    Deliver(r.Reply());
    std::vector<nlohmann::json> sent;
    for (const auto& [name, values] : Events())
      if (name == "ta_registration") sent.push_back(values);
    ASSERT_EQ(sent.size(), row.sent ? 1u : 0u);
    if (row.sent) {
      // The account id is expected as text, not as a number. The nested braces build a JSON object
      // because each inner pair starts with a string.
      EXPECT_EQ(sent[0], (nlohmann::json{{"ta_account_id", "9001"}, {"ta_distinct_id", distinct}}));
    }
  }
}

TEST_F(AccountRecord, TheLobbyAddressChangesTheTargetOnlyWhenValid) {
  struct Row {
    std::string host;
    uint16_t port;
    bool taken;
  };
  // The refused hosts cover empty text, illegal characters, an underscore, a hyphen at either end
  // of a label, an empty label, a label of 64 characters where DNS allows 63, and dotted numbers
  // with three parts or a part above 255. The last row has a good host and fails on port 0 alone;
  // 65535 is the highest port and passes.
  const std::vector<Row> table = {
      {"hall-2.example-net.com", 5000, true},
      {"10.0.0.7", 47010, true},
      {"localhost", 65535, true},
      {"", 5000, false},
      {"bad host!", 5000, false},
      {"hall_2.example.com", 5000, false},
      {"-hall.example.com", 5000, false},
      {"hall-.example.com", 5000, false},
      {"hall..example.com", 5000, false},
      {std::string(64, 'a') + ".com", 5000, false},
      {"10.0.0", 5000, false},
      {"300.1.2.3", 5000, false},
      {"10.0.0.7", 0, false},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.host + ":" + std::to_string(row.port));
    // A known target is put back for each row. A refused address must leave exactly this, not what
    // an earlier row installed.
    lobby->host = "previous.example";
    lobby->port = 4000;
    // The refusal is counted per row, so lines from earlier rows must not remain.
    log.Clear();
    Record r;
    r.lobbyHost = row.host;
    r.lobbyPort = row.port;
    Deliver(r.Reply());
    EXPECT_EQ(Player::lobby_cache_host, row.host) << "kept as sent";
    EXPECT_EQ(Player::lobby_cache_port, row.port);
    EXPECT_EQ(lobby->host, row.taken ? row.host : "previous.example");
    EXPECT_EQ(lobby->port, row.taken ? row.port : 4000);
    EXPECT_EQ(log.Count("refused the lobby address"), row.taken ? 0 : 1);
    EXPECT_EQ(Player::pid, 9001) << "the rest of the record applies";
  }
}

TEST_F(AccountRecord, ARecordCutShortReadsZerosWithinTheCapacityAndStopsPastIt) {
  Record r;
  r.extension = 1;
  // The award time is field 23 and lies before the cut, so the hall list still gets its leading 1.
  // The extension byte is not sent and reads as 0, which skips the block, and the later fields
  // then read as zero or empty text.
  Deliver(r.Reply(26));  // an older server: nothing after the lobby port
  EXPECT_EQ(Player::pid, 9001);
  EXPECT_EQ(GameManagerStatics::hallEntryIdArr, (std::vector<int32_t>{1}));
  EXPECT_EQ(GameManagerStatics::hallHolidayId, 0);
  EXPECT_EQ(Player::CurrentPetCardRound, 0);
  EXPECT_TRUE(Player::Gift.empty());

  // An item count that runs past the packet's capacity: the steps after the failing read do not run.
  Player::ResetForTests();
  // Written by hand because Reply takes the count from the items it holds. This count promises
  // 65535 pairs of 4 bytes, 262140 bytes in all, and none follow.
  Package broken(PackCommand::SC_Login_Ret);
  broken.Write(int64_t{42});
  broken.Write(std::string("Cut"));
  broken.Write(int16_t{1});   // level
  broken.Write(int32_t{0});   // experience
  broken.Write(int16_t{0});   // VIP level
  broken.Write(int32_t{0});   // VIP points
  broken.Write(int32_t{10});  // tickets
  broken.Write(int32_t{0});   // lottery
  broken.Write(uint16_t{0});  // pass number
  broken.Write(uint16_t{0xFFFF});  // items
  Deliver(broken);
  // The name is stored as soon as it is read, while the id 42, read before it, is held back. A
  // record that breaks off in the items therefore leaves the new name beside the reset id.
  EXPECT_EQ(Player::name, "Cut");
  EXPECT_EQ(Player::pid, -1) << "the account id is applied only after field 26";
  // The failed read ends in a log line naming the command and does not escape from Deliver.
  EXPECT_TRUE(log.Contains("error while handling SC_Login_Ret"));
}

}  // namespace
}  // namespace bingo
