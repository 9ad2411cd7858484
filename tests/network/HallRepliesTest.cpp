// The hall connection's reply handlers, each fed through the connection's own queue: what each
// writes into the player state, the hooks and events it reaches, and the short replies that change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HallSessionWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SdkScript.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;

// Every test starts with a session already open, so Deliver has a live lobby to queue on, and with
// a listener that adds the name of each activated scene to loaded. The heard list read here
// belongs to the base world and is filled through Listen.
class HallReplies : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2);
    // The built-in scene has no roots; it is there so that the hall reload expected by
    // BindingReply has something to activate.
    builtin.AddScene("1Main", json{{"scene", "1Main"}, {"roots", json::array()}});
    SetBuiltin(builtin);
    // An ASSERT inside OpenSession returns only from OpenSession. This wrapper makes SetUp stop as
    // well, before the listener is added. Because the listener comes after the session, scenes
    // activated while it opens are not recorded.
    ASSERT_NO_FATAL_FAILURE(OpenSession());
    sceneListener_ = engine::Scenes::AddActivatedListener([this](const std::string& name) { loaded.push_back(name); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to go before the fixture does. Removing it
    // ahead of the base teardown also keeps loaded untouched by whatever that teardown activates.
    engine::Scenes::RemoveActivatedListener(sceneListener_);
    HallSessionWorld::TearDown();
  }

  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> names;
    // The recorder holds other calls of the same SDK too; only TrackEvent carries the name wanted
    // here, and the names keep the order in which they were sent.
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent") names.push_back(call["args"]["name"]);
    return names;
  }
  int Heard(PackCommand command) const {
    int n = 0;
    // The comparison adds 1 or 0. A message posted by a handler is still queued when Deliver
    // returns, which is why tests run a frame before asking.
    for (const auto& p : heard) n += p->msgid == command;
    return n;
  }

  std::vector<std::string> loaded;

 private:
  int sceneListener_ = -1;
};

// Builds a packet in the client's form: the constructor sets the command and body appends the
// fields in wire order. Deliver then turns it into the received form, so a body function writes no
// header.
Package Reply(PackCommand command, const std::function<void(Package&)>& body) {
  Package p(command);
  body(p);
  return p;
}

TEST_F(HallReplies, TestEditReplacesLevelTicketsAndItems) {
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  Player::ticket = 100;
  // The old counts add up to 4 + 1 = 5, the value expected in oldItenNum. The new itemNum is 2,
  // the number of pairs in the reply and not their sum of 7.
  Player::itemDict = {{1, 4}, {9, 1}};
  Deliver(Reply(PackCommand::SC_TestEdit_Ret, [](Package& p) {
    // Wire order is level 12, experience 340, tickets 2500, a pair count of 2, then the pairs (3,
    // 7) and (5, 0).
    for (int32_t v : {12, 340, 2500, 2, 3, 7, 5, 0}) p.Write(v);
  }));
  EXPECT_EQ(Player::level, 12);
  EXPECT_EQ(Player::exp, 340);
  EXPECT_EQ(Player::ticket, 2500);
  EXPECT_EQ(Player::oldTicketNum, 100);
  EXPECT_EQ(Player::oldItenNum, 5);
  // Items 1 and 9 are gone because the reply replaces the whole map, and item 5 stays in it
  // although its count is zero.
  EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{3, 7}, {5, 0}}));
  EXPECT_EQ(Player::itemNum, 2);
  // The handler posts the refresh while Deliver's last frame runs, so it takes one more frame to
  // reach the listener.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Heard(PackCommand::CC_RefreshUserInfoShowUI), 1);
}

TEST_F(HallReplies, PuzzleReplyKeepsUnlistedCountsAndPostsTheMapRefresh) {
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshHallMapPicProgress));
  Player::pictureCountDict = {{1, 4}, {2, 6}};
  Player::gameId_HalloweenProgressDic = {{1, 50}};
  // A record count of zero is a valid reply. It empties the progress map but leaves the picture
  // counts alone, and it still marks the counts as fetched.
  Deliver(Reply(PackCommand::SC_Puzzle_Ret, [](Package& p) { p.Write(int32_t{0}); }));
  EXPECT_TRUE(Player::gameId_HalloweenProgressDic.empty());
  EXPECT_EQ(Player::pictureCountDict, (std::map<int32_t, int32_t>{{1, 4}, {2, 6}}));
  EXPECT_TRUE(Player::hasGetPictrueCountFromServer);
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(Heard(PackCommand::CC_RefreshHallMapPicProgress), 1);

  Deliver(Reply(PackCommand::SC_Puzzle_Ret, [](Package& p) {
    p.Write(int32_t{2});
    // A record is a 16-bit game, an 8-bit count, one byte that reaches neither map, and a 16-bit
    // progress. The count 250 only survives when that byte is read as unsigned; a signed read
    // would give -6.
    for (auto [game, count, progress] : {std::tuple{2, 9, 30}, std::tuple{7, 250, 100}}) {
      p.Write(static_cast<int16_t>(game));
      p.Write(static_cast<uint8_t>(count));
      p.Write(uint8_t{0xEE});
      p.Write(static_cast<int16_t>(progress));
    }
  }));
  // Game 1 is not listed and keeps 4, game 2 goes from 6 to 9 and game 7 is added. The progress
  // map, by contrast, holds just the two games of this reply.
  EXPECT_EQ(Player::pictureCountDict, (std::map<int32_t, int32_t>{{1, 4}, {2, 9}, {7, 250}}));
  EXPECT_EQ(Player::gameId_HalloweenProgressDic, (std::map<int32_t, int32_t>{{2, 30}, {7, 100}}));
}

TEST_F(HallReplies, CompensateReplySetsTicketsAndClearsTheBalanceBeforeLaterHandlers) {
  Player::ticket = 40;
  // The reply carries the new ticket total, not an amount to add: 40 tickets become 100, where
  // adding would give 140. The stored balance of 60 has to drop to 0 in the same step.
  engine::Prefs::SetInt(PrefsKeys::kCompensate, 60);
  int32_t seenByLater = -1;
  // Added after the session has opened, so this handler sits behind the connection's own and sees
  // the ticket count that one has already written.
  NetEventHandler::AddNetEvent(PackCommand::SC_UserCompensate_Ret,
                               PackageEventHandler{{this, "hallMap"}, [&](const auto&) { seenByLater = Player::ticket; }});
  Deliver(Reply(PackCommand::SC_UserCompensate_Ret, [](Package& p) { p.Write(int32_t{100}); }));
  EXPECT_EQ(Player::ticket, 100);
  EXPECT_EQ(Player::oldTicketNum, 40);
  // The default of -1 tells a stored zero apart from a key that was deleted.
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0);
  EXPECT_EQ(seenByLater, 100) << "the connection's handler runs first";
  // Removal matches on the key of owner and name, so the callback may be null. It must happen
  // before the test returns, because the handler refers to the local seenByLater.
  NetEventHandler::RomoveNetEvent(PackCommand::SC_UserCompensate_Ret, PackageEventHandler{{this, "hallMap"}, nullptr});
}

// One outcome of binding a guest account. A result of 1 means bound and any other value takes the
// second path; scene decides only whether the hall is loaded again.
struct BindingCase {
  const char* label;
  uint8_t result;
  PlayerCurrentScene scene;
};

class BindingReply : public HallReplies, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingReply, BothOutcomesAndTheHallReload) {
  const BindingCase& c = GetParam();
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  Player::pid = 555;
  Player::name = "Before";
  Player::currentScene = c.scene;
  engine::Prefs::SetString(PrefsKeys::kAccount, "guest-555");
  // Drops the SDK calls made while the session opened, so the Login looked for below can only come
  // from this reply.
  sdk::CallRecord::Clear();

  Package reply(PackCommand::SC_TouristFBLogin_Ret);
  // The result byte decides the layout of the rest: an account record after 1, two strings after
  // anything else.
  reply.Write(c.result);
  if (c.result == 1) {
    // The account record of the bound account, as the server writes it.
    reply.Write(int64_t{777});
    reply.Write(std::string("Bound"));
    reply.Write(int16_t{3});
    for (int i = 0; i < 2; ++i) reply.Write(int32_t{0});  // experience, VIP level and points below
  } else {
    // The first string leaves no trace in the checked state, while the second becomes the player's
    // name. The id stays 555 because this layout carries none.
    reply.Write(std::string("ignored"));
    reply.Write(std::string("Other Name"));
  }
  Deliver(reply);

  if (c.result == 1) {
    EXPECT_EQ(Player::pid, 777);
    EXPECT_EQ(Player::name, "Bound");
    // A successful binding leaves the stored guest account in place. In the other branch the key
    // itself has to be gone, hence HasKey and not a comparison with an empty string.
    EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kAccount), "guest-555");
  } else {
    EXPECT_EQ(Player::pid, 555) << "the earlier login's account";
    EXPECT_EQ(Player::name, "Other Name");
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKeys::kAccount));
  }
  bool taLogin = false;
  // The analytics login takes the id as text, and it must be the id in force after the reply: 777
  // when bound, otherwise the old 555.
  for (const auto& call : SdkCalls("productAnalytics"))
    taLogin |= call["call"] == "Login" && call["args"]["accountId"] == (c.result == 1 ? "777" : "555");
  EXPECT_TRUE(taLogin);
  // Both outcomes make the client ask for the puzzle counts again, with an empty body. The request
  // crosses a socket, so frames run until the server has it.
  EXPECT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_Puzzle), 1));
  EXPECT_EQ(ReceivedBodies(static_cast<int32_t>(PackCommand::CS_Puzzle))[0], testsupport::Bytes{});
  // Messages leave the queue one per frame. The bound case posts two refreshes, one from the
  // record and one from the handler, and the reload must also have happened before loaded is
  // compared.
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Heard(PackCommand::CC_RefreshUserInfoShowUI), c.result == 1 ? 2 : 1) << "the record's own 1004 too";
  const bool inHall = c.scene == PlayerCurrentScene::PlayerAtHallScene;
  EXPECT_EQ(loaded, inHall ? std::vector<std::string>{"1Main"} : std::vector<std::string>{});
}

// Result 2 shows that the test is for 1 and not for non-zero. The labels become test names, so
// they must be unique and contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BindingReply,
                         ::testing::Values(BindingCase{"BoundInHall", 1, PlayerCurrentScene::PlayerAtHallScene},
                                           BindingCase{"BoundInReadyRoom", 1, PlayerCurrentScene::PlayerAtReadyScene},
                                           BindingCase{"TakenInHall", 0, PlayerCurrentScene::PlayerAtHallScene},
                                           BindingCase{"TakenInGame", 0, PlayerCurrentScene::PlayerAtGameScene},
                                           BindingCase{"OtherResultInLoad", 2, PlayerCurrentScene::PlayerAtLoadScene}),
                         [](const auto& info) { return std::string(info.param.label); });

// A task not yet known is shown at once in the hall and the ready room and stored as completed.
// While loading or in a game it only raises hasDailyTaskToShow and is not stored, and a task
// already known does neither.
TEST_F(HallReplies, DailyTaskByKnownTaskSceneAndValue) {
  struct Row {
    const char* label;
    bool known;
    PlayerCurrentScene scene;
    int16_t value;
    bool banner;
    bool flagged;
  };
  const Row rows[] = {
      {"new in hall", false, PlayerCurrentScene::PlayerAtHallScene, 3, true, false},
      {"new in ready room, fifth", false, PlayerCurrentScene::PlayerAtReadyScene, 5, true, false},
      {"new while loading", false, PlayerCurrentScene::PlayerAtLoadScene, 2, false, true},
      {"new in game, fifth", false, PlayerCurrentScene::PlayerAtGameScene, 5, false, true},
      {"known in hall, fifth", true, PlayerCurrentScene::PlayerAtHallScene, 5, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    hooks.Clear();
    sdk::CallRecord::Clear();
    // Known means that task 4 is already in the map with value 1, a number no row sends, so an
    // overwrite would show.
    Player::taskCompleted = row.known ? std::map<int32_t, int32_t>{{4, 1}} : std::map<int32_t, int32_t>{};
    Player::hasDailyTaskToShow = false;
    Player::currentScene = row.scene;
    Deliver(Reply(PackCommand::SC_DailyTaskFinish_Ret, [&](Package& p) {
      // The value comes first on the wire and the task type second.
      p.Write(row.value);
      p.Write(int16_t{4});
    }));
    EXPECT_EQ(Player::task_type, 4);
    EXPECT_EQ(Player::userOverNum, row.value);
    EXPECT_EQ(hooks.Count("ShowDailyProgressWithDownAnimation"), row.banner ? 1 : 0);
    EXPECT_EQ(Player::hasDailyTaskToShow, row.flagged);
    // A known task keeps its 1, a task with a banner stores the value sent, and -1 stands for
    // absent. New in hall with value 3 gives 3; new while loading with value 2 gives -1.
    const int32_t expected = row.known ? 1 : row.banner ? row.value : -1;
    auto it = Player::taskCompleted.find(4);
    EXPECT_EQ(it == Player::taskCompleted.end() ? -1 : it->second, expected);
    const auto events = AttributionEvents();
    // The event depends on the value alone: the three rows with 5 send it, including the one whose
    // task is known and the one in a game.
    EXPECT_EQ(std::count(events.begin(), events.end(), "finish_task"), row.value == 5 ? 1 : 0);
  }
}

TEST_F(HallReplies, AdTuningTakesSixteenValuesInOrder) {
  Deliver(Reply(PackCommand::SC_GetAdsSource_Ret, [](Package& p) {
    // The values 11, 22 up to 176 are all different, so two fields read in the wrong order cannot
    // cancel out. The product is an int, and the cast keeps the written field at 16 bits.
    for (int16_t v = 1; v <= 16; ++v) p.Write(static_cast<int16_t>(v * 11));
  }));
  // This list is in wire order. A field moved in the reply has to move here too.
  const std::vector<int32_t> read = {
      Player::InterstitialAdCount, Player::RewardVideoCount, Player::RewardVideoCountForMuchBingo,
      Player::InterstitialAdPercentOfDailyReward, Player::InterstitialAdPercentOfBackToMainScene,
      Player::InterstitialAdPercentOfGameEnd, Player::InterstitialAdDistance, Player::InterstitialAdPercentOfHiddenPackage,
      Player::RewardVideoAdPercentAfterMuchBingo_First, Player::RewardVideoAdPercentAfterMuchBingo_Other,
      Player::RewardVideoAdPercentAfterGetLevelUpReward, Player::RewardVideoAdPercentAfterGetPicReward,
      Player::RewardVideo_Ad1_Count, Player::RewardVideo_Ad1_interval1, Player::RewardVideo_Ad2_Count,
      Player::RewardVideo_RoundInterval2};
  std::vector<int32_t> expected;
  for (int32_t v = 1; v <= 16; ++v) expected.push_back(v * 11);
  EXPECT_EQ(read, expected);
}

TEST_F(HallReplies, RewardInfoQueuesTheWindowOfItsPlacement) {
  struct Row {
    std::string placement;
    int32_t level;
    int16_t tickets, items;
    std::string prefab;  // "" with action: the local action; "-": nothing queued
    bool action;
  };
  // An offer needs a listed placement and a positive ticket or item count; one of the two is
  // enough, while 0/0 and -3/0 queue nothing. Reward_bingo and Reward_part also depend on the
  // level: queued at 2, not at 1.
  const std::vector<Row> rows = {
      {"Reward_daily", 1, 5, 0, "", true},       {"Reward_main", 1, 0, 1, "", true},
      {"Reward_room", 9, 1, 0, "", true},        {"Reward_bingo", 2, 5, 0, "Adv_2", false},
      {"Reward_level", 3, 0, 2, "Adv_3", false}, {"Reward_part", 2, 1, 0, "Adv_4", false},
      {"Reward_bingo", 1, 5, 0, "-", false},     {"Reward_part", 1, 5, 5, "-", false},
      {"Reward_daily", 5, 0, 0, "-", false},     {"Reward_bingo", 5, -3, 0, "-", false},
      {"Reward_other", 5, 5, 5, "-", false},
  };
  for (bool backgroundShown : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.placement + " level " + std::to_string(row.level) + " " + std::to_string(row.tickets) + "/" +
                   std::to_string(row.items) + (backgroundShown ? " over a window" : ""));
      hooks.Clear();
      // Clear does not touch this flag, so it is set for every row. With the background up, the
      // window is queued but ShowPush is not called, since a window is already showing.
      hooks.blackBgActive = backgroundShown;
      Player::level = row.level;
      Deliver(Reply(PackCommand::SC_VideoRewardWillGetInfo_Ret, [&](Package& p) {
        p.Write(row.placement);
        p.Write(row.tickets);
        p.Write(row.items);
      }));
      // The amounts are stored before it is decided whether to queue, so they are checked even for
      // rows that show nothing, such as -3 tickets.
      EXPECT_EQ(Player::get_ticketForRewardVideo, row.tickets);
      EXPECT_EQ(Player::get_item_numForRewardVideo, row.items);
      if (row.prefab == "-") {
        EXPECT_TRUE(hooks.pushes.empty());
        EXPECT_EQ(hooks.Count("ShowPush"), 0);
        continue;
      }
      ASSERT_EQ(hooks.pushes.size(), 1u);
      const auto& push = hooks.pushes[0];
      EXPECT_EQ(push.abName, 0);
      EXPECT_EQ(push.localPath, row.action ? "" : "UI/Adv/adv.respak");
      EXPECT_EQ(push.prefabName, row.prefab);
      // An entry that runs an action has message id 0 and no path or prefab; an entry that loads a
      // prefab has -1.
      EXPECT_EQ(push.msgId, row.action ? 0 : -1);
      EXPECT_FALSE(push.hasPack);
      EXPECT_EQ(static_cast<bool>(push.doSth), row.action);
      EXPECT_FALSE(push.insertToFirst);
      EXPECT_TRUE(push.showBlackBgAlph);
      EXPECT_EQ(push.type, 3);
      EXPECT_TRUE(push.isClearBgBeforeShow);
      EXPECT_EQ(hooks.Count("ShowPush"), backgroundShown ? 0 : 1);
      if (push.doSth) {
        // Runs the stored action by hand, as the recorder only keeps it. A count of exactly 1
        // afterwards also proves that queuing did not run it.
        push.doSth();
        EXPECT_EQ(hooks.Count("ShowUIadvertising"), 1) << "the action is the reward offer window";
      }
    }
  }
}

TEST_F(HallReplies, AdCountsAfterAShownAd) {
  Deliver(Reply(PackCommand::SC_ShowAdAndReduceTimes_Ret, [](Package& p) {
    // The elements are spelled as int16_t because plain numbers would be ints and write four bytes
    // each. The last one shows that zero is stored like any other count.
    for (int16_t v : {int16_t{4}, int16_t{9}, int16_t{0}}) p.Write(v);
  }));
  EXPECT_EQ(Player::InterstitialAdCount, 4);
  EXPECT_EQ(Player::RewardVideoCount, 9);
  EXPECT_EQ(Player::RewardVideoCountForMuchBingo, 0);
  EXPECT_TRUE(log.Contains("RewardVideoCount:9"));
}

// A reply shorter than its body: one line naming the command, nothing applied.
TEST_F(HallReplies, AShortReplyAppliesNothing) {
  struct Row {
    PackCommand command;
    std::function<void(Package&)> body;
  };
  const std::vector<Row> rows = {
      {PackCommand::SC_TestEdit_Ret, [](Package& p) { for (int32_t v : {9, 9, 9, 2, 1, 1}) p.Write(v); }},
      {PackCommand::SC_TestEdit_Ret, [](Package& p) { for (int32_t v : {9, 9, 9, -1}) p.Write(v); }},
      {PackCommand::SC_Puzzle_Ret, [](Package& p) {
         // Two records are announced and only one is written. That record is complete, yet it must
         // not be applied, so a handler has to read the whole body before it changes anything.
         p.Write(int32_t{2});
         p.Write(int16_t{1});
         p.Write(uint8_t{1});
         p.Write(uint8_t{0});
         p.Write(int16_t{1});
       }},
      {PackCommand::SC_UserCompensate_Ret, [](Package& p) { p.Write(int16_t{9}); }},
      {PackCommand::SC_TouristFBLogin_Ret, [](Package& p) {
         // The second string is missing, so neither the name nor the stored account may change.
         p.Write(uint8_t{0});
         p.Write(std::string("only one"));
       }},
      {PackCommand::SC_DailyTaskFinish_Ret, [](Package& p) { p.Write(int16_t{5}); }},
      {PackCommand::SC_GetAdsSource_Ret, [](Package& p) { for (int i = 0; i < 15; ++i) p.Write(int16_t{1}); }},
      {PackCommand::SC_VideoRewardWillGetInfo_Ret, [](Package& p) {
         p.Write(std::string("Reward_daily"));
         p.Write(int16_t{5});
       }},
      {PackCommand::SC_VideoRewardWillGetInfo_Ret, [](Package& p) { p.Write(uint16_t{40}); }},
      {PackCommand::SC_ShowAdAndReduceTimes_Ret, [](Package& p) { p.Write(int16_t{1}); p.Write(int16_t{1}); }},
  };
  Player::level = 3;
  Player::exp = 4;
  Player::ticket = 50;
  Player::name = "Kept";
  Player::itemDict = {{1, 1}};
  Player::pictureCountDict = {{1, 2}};
  Player::gameId_HalloweenProgressDic = {{1, 3}};
  engine::Prefs::SetInt(PrefsKeys::kCompensate, 8);
  engine::Prefs::SetString(PrefsKeys::kAccount, "guest-kept");
  // The state above is set once and shared by the rows, so a partial write in one row also fails
  // the rows after it.
  for (const Row& row : rows) {
    SCOPED_TRACE(PackCommandText(row.command));
    log.Clear();
    hooks.Clear();
    Deliver(Reply(row.command, row.body));
    EXPECT_EQ(log.Count(PackCommandText(row.command) + " is shorter than its body"), 1);
    EXPECT_EQ(Player::level, 3);
    EXPECT_EQ(Player::exp, 4);
    EXPECT_EQ(Player::ticket, 50);
    EXPECT_EQ(Player::name, "Kept");
    EXPECT_EQ(Player::itemDict, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_EQ(Player::pictureCountDict, (std::map<int32_t, int32_t>{{1, 2}}));
    EXPECT_EQ(Player::gameId_HalloweenProgressDic, (std::map<int32_t, int32_t>{{1, 3}}));
    // Not even the flag may be set by the short puzzle reply; otherwise the counts would pass for
    // fetched.
    EXPECT_FALSE(Player::hasGetPictrueCountFromServer);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate), 8);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kAccount), "guest-kept");
    EXPECT_EQ(Player::task_type, 0);
    // This and the zeros around it are what the fields hold while no reply has been applied.
    EXPECT_EQ(Player::InterstitialAdCount, 100);
    EXPECT_EQ(Player::get_ticketForRewardVideo, 0);
    EXPECT_TRUE(hooks.calls.empty());
  }
  // The short binding reply must not trigger the puzzle request that follows a complete one.
  EXPECT_EQ(server->CountReceived(static_cast<int32_t>(PackCommand::CS_Puzzle)), 0u);
}

}  // namespace
}  // namespace bingo
