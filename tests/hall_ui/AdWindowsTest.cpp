// The rewarded-video button of the hall and the ready room, the watch-more window and the reward
// windows, with the shipped window templates.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallAdsControl.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/UIadvertising.h"
#include "hall_ui/UIadvertising2.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;

// The templates are read from the source tree and not copied into the test, so a change to the
// shipped layout is tested as it is. A missing or malformed file makes the parse throw, which
// fails the test.
nlohmann::json ContentJson(const std::string& relative) {
  std::ifstream in(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// A message as the hall connection hands it to its handlers.
std::shared_ptr<Package> Received(PackCommand command, int16_t value) {
  // The message is written, turned into bytes and built again from them, so handlers read it
  // through the same decoding as a message from the network.
  Package out(command);
  out.WriteShort(value);
  auto bytes = out.GetBuffer();
  return std::make_shared<Package>(bytes, static_cast<int>(bytes.size()));
}

class AdWindows : public testsupport::HallUiWorld {
 protected:
  // The built-in resources are in place before the canvas and the manager are made, and the
  // closing frame runs the start-up of both.
  void SetUp() override {
    HallUiWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .AddTemplate("WATCH_MORE", ContentJson("resources/templates/WATCH_MORE.json"))
        .AddTemplate("AdButton", ContentJson("resources/templates/AdButton.json"))
        .AddTemplate("Friends_UI", nlohmann::json{{"name", "Friends_UI"}})
        .AddSpriteSize("Reward/ticket", 64, 64)
        .AddSpriteSize("Reward/item", 64, 64);
    SetBuiltin(builtin);
    mid = MakeMidCanvas();
    ads = engine::SceneObject::Create("IronManager")->Add<IronManager>();
    engine::Runtime::RunFrames(1);
  }
  // The scene is reset while the server object still exists, and the base class comes last.
  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    HallUiWorld::TearDown();
  }

  // As a helper with assertions, this returns early on a failure without ending the test that
  // called it. The listener is set before connecting so that the open message is caught.
  void Connect() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    auto* lobby = MakeLobby();
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); })) << "the hall connection opens";
  }
  // The shipped ad button on a canvas of its own.
  HallAdsControl* MakeAdButton() {
    // The canvas name is part of the path the tap tests use, "Canvas/AdButton(Clone)/AdBtn", so
    // the two must change together.
    auto* canvas = MakeCanvas("Canvas");
    auto prefab = engine::Resources::Load<engine::TemplateAsset>("AdButton");
    auto* copy = engine::Clone(prefab, canvas);
    // The copy's components start with this frame; before it the control has not been set up.
    engine::Runtime::RunFrames(1);
    return copy->Get<HallAdsControl>();
  }
  // The watch-more window as reply 274's queued action opens it, with another window queued after.
  engine::SceneObject* OpenWatchMore() {
    // This entry names no template and carries an action instead, which opens the window through
    // the registered manager. The manager must therefore be live when the queue is shown.
    mid->AddPush(ABName::None, "", "", 0, nullptr, [] { IronManager::instanse->ShowUIadvertising(); }, false, true, 3,
                 true);
    // The second entry shows whether the queue moves on: its action puts a plain "Next" rectangle
    // on the background, which tests look for once the first window has closed.
    mid->AddPush(ABName::None, "", "next", 0, nullptr, [this] {
      MakeRect("Next", mid->blackBg.Get(), {0, 0}, {100, 100});
      mid->blackBg->SetActive(true);
    }, false, true, 3, true);
    mid->ShowPush();
    engine::Runtime::RunFrames(1);
    // The result is null when the window could not be opened, so tests that use it check it first.
    return mid->blackBg->FindChild("WATCH_MORE(Clone)");
  }
  std::vector<std::string> Shows() {
    std::vector<std::string> out;
    for (const auto& call : SdkCalls("ads"))
      if (call["call"] == "ShowRewardedVideo") out.push_back(call["args"]["placement"]);
    return out;
  }

  MidCanvasControl* mid = nullptr;
  IronManager* ads = nullptr;
  std::unique_ptr<devserver::HallServer> server;
};

// The first five fields are the inputs of the button's rule. `before` is the state the button is
// put in, and `after` the one it must have a frame later.
struct VisibilityCase {
  const char* name;
  bool ad2BelowCount;
  bool roundInterval;
  PlayerCurrentScene scene;
  bool ready;
  bool coolingDown;
  bool before;
  bool after;
};

class AdButtonVisibility : public AdWindows, public ::testing::WithParamInterface<VisibilityCase> {};

// While the second ad count is below the total, or the round flag is set, the button in the hall
// and the ready room is shown exactly when a video is ready and no cool-down runs. With neither,
// it hides.
TEST_P(AdButtonVisibility, FollowsCountsFlagSceneAndTheLastPoll) {
  const VisibilityCase& c = GetParam();
  auto* control = MakeAdButton();
  ASSERT_TRUE(control && control->AdBtn);
  Player::RewardVideoCount = 10;
  // 5 is below the total of 10 and 10 is not, which covers the limit itself: equal counts do not
  // qualify.
  Player::RewardVideo_Ad2_Count = c.ad2BelowCount ? 5 : 10;
  Player::IsShowBtnForRewardVideo_RoundInterval2 = c.roundInterval;
  Player::currentScene = c.scene;
  IronManager::IsRewardReady = c.ready;
  // Both placements cool down, so the row works for whichever scene it names.
  if (c.coolingDown) {
    ads->ResetCountDownTime("Reward_main", 60);
    ads->ResetCountDownTime("Reward_room", 60);
  }
  // The state is set after the control has started, so the single frame below is what decides the
  // result.
  control->AdBtn->SetActive(c.before);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(control->AdBtn->ActiveSelf(), c.after);
}

using S = PlayerCurrentScene;
// `before` is the opposite of `after` wherever a change is due, so a control that did nothing
// would fail. The two "Keeps" rows check the game scene, where a count below the total leaves the
// button alone while the flag by itself hides it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdButtonVisibility,
    ::testing::Values(
        VisibilityCase{"FewerLeftHallReady", true, false, S::PlayerAtHallScene, true, false, false, true},
        VisibilityCase{"FewerLeftHallNotReady", true, false, S::PlayerAtHallScene, false, false, true, false},
        VisibilityCase{"FewerLeftHallCoolingDown", true, false, S::PlayerAtHallScene, true, true, true, false},
        VisibilityCase{"FewerLeftRoomReady", true, true, S::PlayerAtReadyScene, true, false, false, true},
        VisibilityCase{"FewerLeftRoomNotReady", true, true, S::PlayerAtReadyScene, false, false, true, false},
        VisibilityCase{"FewerLeftGameKeepsShown", true, false, S::PlayerAtGameScene, false, false, true, true},
        VisibilityCase{"FewerLeftGameKeepsHidden", true, true, S::PlayerAtGameScene, true, false, false, false},
        VisibilityCase{"FlagHallReady", false, true, S::PlayerAtHallScene, true, false, false, true},
        VisibilityCase{"FlagHallNotReady", false, true, S::PlayerAtHallScene, false, false, true, false},
        VisibilityCase{"FlagRoomReady", false, true, S::PlayerAtReadyScene, true, false, false, true},
        VisibilityCase{"FlagRoomCoolingDown", false, true, S::PlayerAtReadyScene, true, true, true, false},
        VisibilityCase{"FlagGameHides", false, true, S::PlayerAtGameScene, true, false, true, false},
        VisibilityCase{"NeitherHallHides", false, false, S::PlayerAtHallScene, true, false, true, false},
        VisibilityCase{"NeitherRoomHides", false, false, S::PlayerAtReadyScene, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `count` is the number of videos set as the total, `available` what the SDK answers, and `shown`
// the placement that must be played.
struct TapCase {
  const char* name;
  int32_t count;
  bool available;
  PlayerCurrentScene scene;
  const char* shown;  // "" for none
};

class AdButtonTap : public AdWindows, public ::testing::WithParamInterface<TapCase> {};

// The scene picks the placement: the hall plays "Reward_main" and the ready room "Reward_room". In
// the game scene, with none left or with no video ready, nothing is played.
TEST_P(AdButtonTap, ShowsTheScenesVideoAndStartsItsCoolDown) {
  const TapCase& c = GetParam();
  auto* control = MakeAdButton();
  control->AdBtn->SetActive(true);
  Player::RewardVideoCount = c.count;
  Player::RewardVideo_Ad2_Count = c.count + 1;  // the button keeps itself as it is set
  Player::RewardVideo_Ad1_interval1 = 30;
  Player::ad_video_type = 0;
  Player::currentScene = c.scene;
  // Two answers are scripted because readiness may be asked more than once in a tap. The empty
  // script falls back to the default, which is no video.
  ASSERT_TRUE(sdk::Script::SetJson(c.available ? R"({"ads.rewardedAvailable": [true, true]})" : "{}"));
  sdk::CallRecord::Clear();
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/AdButton(Clone)/AdBtn"));
  // The type is set to 1 by the tap itself, including in the rows where no video is shown.
  EXPECT_EQ(Player::ad_video_type, 1);
  const std::string shown = c.shown;
  EXPECT_EQ(Shows(), shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown});
  for (const char* placement : {"Reward_main", "Reward_room"}) {
    auto it = IronManager::countDownTimeDic.find(placement);
    // The limit of 29 leaves room for frames that pass during the tap, which take a little off the
    // 30. Unlike the daily video, a tap that shows nothing must not start a cool-down.
    bool set = it != IronManager::countDownTimeDic.end() && it->second > 29;
    EXPECT_EQ(set, shown == placement) << placement;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdButtonTap,
    ::testing::Values(TapCase{"HallWithAVideo", 3, true, S::PlayerAtHallScene, "Reward_main"},
                      TapCase{"RoomWithAVideo", 3, true, S::PlayerAtReadyScene, "Reward_room"},
                      TapCase{"GameWithAVideo", 3, true, S::PlayerAtGameScene, ""},
                      TapCase{"HallWithoutAVideo", 3, false, S::PlayerAtHallScene, ""},
                      TapCase{"NoneLeft", 0, true, S::PlayerAtHallScene, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The control listens for the message with the number of videos left and stores it in the player's
// data.
TEST_F(AdWindows, TheButtonAndTheWindowKeepTheVideosLeftFrom157) {
  auto* control = MakeAdButton();
  (void)control;
  NetEventHandler::DispatchEvent(Received(PackCommand::SC_AdsVideoNum_Ret, 4));
  EXPECT_EQ(Player::daily_ads_click, 4);
  engine::Destroy(&control->Object());
  engine::Runtime::RunFrames(1);
  // The control must take its handler off when it is destroyed; otherwise the next such message
  // would be delivered to a dead object.
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_AdsVideoNum_Ret)), 0u);
}

// `left` goes into daily_ads_click and `task` into task_type, both before the window opens,
// because the window reads them as it starts.
struct WatchStartCase {
  const char* name;
  int32_t left;
  int32_t task;
  bool offered;
};

class WatchMoreStart : public AdWindows, public ::testing::WithParamInterface<WatchStartCase> {};

// The offer needs at least one video left and a task type other than 7. Three left with task 7 is
// therefore not offered.
TEST_P(WatchMoreStart, OffersAnotherVideoWhileSomeAreLeft) {
  const WatchStartCase& c = GetParam();
  Player::daily_ads_click = c.left;
  Player::task_type = c.task;
  auto* window = OpenWatchMore();
  ASSERT_TRUE(window);
  auto* control = window->Get<UIadvertising>();
  EXPECT_EQ(control->Image_WATCH->ActiveSelf(), c.offered);
  EXPECT_EQ(control->isWatch, c.offered);
  EXPECT_EQ(control->getBG, mid->blackBg);
  // The task type is used once: the window sets it back to 0 whether or not it made an offer, so
  // it does not affect the next window.
  EXPECT_EQ(Player::task_type, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchMoreStart,
                         ::testing::Values(WatchStartCase{"SomeLeft", 3, 2, true},
                                           WatchStartCase{"NoneLeft", 0, 2, false},
                                           WatchStartCase{"TaskSeven", 3, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window draws the manager's count-down, but leaves the template's text and colour alone until
// bFristAd is false.
TEST_F(AdWindows, TheWatchMoreCountDownGreysTheOfferOnlyAfterAVideo) {
  Player::daily_ads_click = 2;
  auto* window = OpenWatchMore();
  auto* control = window->Get<UIadvertising>();
  const engine::Color templateColour = control->watchMore->GetColor();
  EXPECT_EQ(control->watchMoreColor, templateColour);
  // A marker text is set, so that any write by the window would show.
  control->Text_time->SetText("template");
  ads->countDownTime = 7.5f;
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(control->Text_time->GetText(), "template") << "before the first video the template's look stays";
  EXPECT_EQ(control->watchMore->GetColor(), templateColour);

  IronManager::bFristAd = false;
  // The count-down is set again because the frame before has already taken some time off it.
  ads->countDownTime = 7.5f;
  engine::Runtime::RunFrames(1);
  // 7.5 less the length of one frame is shown as whole seconds, "7s".
  EXPECT_EQ(control->Text_time->GetText(), "7s");
  EXPECT_EQ(control->watchMore->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(control->isTime);
  // Eight seconds outlast the 7.5. At zero the text empties, the remembered template colour
  // returns and isTime turns true.
  engine::Runtime::RunFor(8);
  EXPECT_EQ(control->Text_time->GetText(), "");
  EXPECT_EQ(control->watchMore->GetColor(), templateColour);
  EXPECT_TRUE(control->isTime);
}

// The reply closes the window whatever number it brings; the number decides only whether the offer
// is still visible until then.
TEST_F(AdWindows, Reply157ClosesTheWatchMoreWindowAndTheNextWindowShows) {
  Player::daily_ads_click = 2;
  auto* window = OpenWatchMore();
  ASSERT_TRUE(window);
  auto* control = window->Get<UIadvertising>();
  NetEventHandler::DispatchEvent(Received(PackCommand::SC_AdsVideoNum_Ret, 2));  // the count unchanged
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Player::daily_ads_click, 2);
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
  // The closed window's entry has left the queue and the one for "Next" remains while it is on
  // screen.
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
  (void)control;

  // Without videos left, the offer hides before the window closes.
  mid->Stop();
  // The queue is emptied so that the second half starts with the same two entries as the first.
  mid->DestroyAllAndHidden();
  window = OpenWatchMore();
  control = window->Get<UIadvertising>();
  ASSERT_TRUE(control->Image_WATCH->ActiveSelf());
  NetEventHandler::DispatchEvent(Received(PackCommand::SC_AdsVideoNum_Ret, 0));
  // Checked before a frame runs: the handler hides the offer at once, while the window itself is
  // still there to be looked at.
  EXPECT_FALSE(control->Image_WATCH->ActiveSelf());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
}

// The granted amounts and which of the two rows the reward window must show for them.
struct RowCase {
  const char* name;
  int32_t tickets;
  int32_t items;
  bool ticketRow;
  bool itemRow;
};

class RewardRows : public AdWindows, public ::testing::WithParamInterface<RowCase> {};

// A row is visible when its amount is above zero, so one window can show tickets, items or both.
TEST_P(RewardRows, ShowTheGrantedAmounts) {
  const RowCase& c = GetParam();
  // The shipped template is packed into a bundle at the path that the queue entry below names.
  testsupport::BundleBuilder("adv")
      .AddTemplate("Adv_2", ContentJson("bundles/UI/Adv/adv.respak/Adv_2.json"))
      .AddSpriteSize("Reward/ticket", 64, 64)
      .AddSpriteSize("Reward/item", 64, 64)
      .WriteTo(persistent / "UI/Adv/adv.respak");
  // The amounts are set before the window opens, because it fills its rows when it starts.
  Player::get_ticketForRewardVideo = c.tickets;
  Player::get_item_numForRewardVideo = c.items;
  mid->AddPush(ABName::None, "UI/Adv/adv.respak", "Adv_2", -1, nullptr, nullptr, false, true, 3, true);
  mid->ShowPush();
  engine::Runtime::RunFrames(1);
  auto* window = mid->blackBg->FindChild("Adv_2(Clone)");
  ASSERT_TRUE(window);
  // The rows are found by position: child 0 is for tickets and child 1 for items, and the second
  // child of each holds the amount. A new order in the template would break this.
  auto* rows = window->FindChild("GrayBg");
  EXPECT_EQ(rows->Child(0)->ActiveSelf(), c.ticketRow);
  EXPECT_EQ(rows->Child(1)->ActiveSelf(), c.itemRow);
  if (c.ticketRow) {
    // 50 tickets read "x50".
    EXPECT_EQ(rows->Child(0)->Child(1)->Get<engine::Text>()->GetText(), "x" + std::to_string(c.tickets));
  }
  if (c.itemRow) {
    EXPECT_EQ(rows->Child(1)->Child(1)->Get<engine::Text>()->GetText(), "x" + std::to_string(c.items));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardRows,
                         ::testing::Values(RowCase{"Tickets", 50, 0, true, false}, RowCase{"Items", 0, 3, false, true},
                                           RowCase{"Both", 5, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the window is what claims the reward: the amounts are cleared, the request goes out, the
// user info is refreshed and the queue moves on.
TEST_F(AdWindows, CollectClaimsTheRewardAndTheNextWindowShows) {
  Connect();
  Listen(static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI));
  Player::CurrentUseRewardPlaceId = "Reward_main";
  Player::get_ticketForRewardVideo = 5;
  Player::daily_ads_click = 1;
  auto* window = OpenWatchMore();
  ASSERT_TRUE(window);
  // `heard` still holds the message of the opened connection, which would satisfy the last check
  // by itself.
  heard.clear();
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/WATCH_MORE(Clone)/Btn_close"));
  // The amounts are cleared with the tap, before the server has answered, so they cannot be shown
  // a second time.
  EXPECT_EQ(Player::get_ticketForRewardVideo, 0);
  EXPECT_EQ(Player::get_item_numForRewardVideo, 0);
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_GetVideoReward), 1, 3s));
  auto frames = server->Received();
  bool claimed = false;
  for (const auto& f : frames) claimed |= f.command == static_cast<int32_t>(PackCommand::CS_GetVideoReward);
  EXPECT_TRUE(claimed);
  // The closing and the refresh are spread over the following frames, so these run before the
  // screen is looked at.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
  ASSERT_FALSE(heard.empty()) << "1004 refreshes the user info";

  // The watch button the template binds does nothing.
  mid->Stop();
  mid->DestroyAllAndHidden();
  window = OpenWatchMore();
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/WATCH_MORE(Clone)/Image_WATCH/watchMore"));
  EXPECT_TRUE(window->ActiveSelf());
  // Both entries are still queued, so the tap on the watch button neither closed the window nor
  // moved the queue on.
  EXPECT_EQ(mid->pushPrefabArr.size(), 2u);
}

// A window that fails to open must not block the queue, or the windows behind it would never
// appear.
TEST_F(AdWindows, TheWatchMoreWindowWithoutItsTemplateHandsTheQueueOn) {
  testsupport::BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  // This replaces the resources from SetUp with a set that has the sound but no templates.
  SetBuiltin(builtin);
  OpenWatchMore();
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
  EXPECT_TRUE(log.Contains("no \"WATCH_MORE\" template"));
}

// The friends window opens on the same background beside the first one, and collecting has to
// remove both before "Next" is alone on screen.
TEST_F(AdWindows, TheFriendsWindowOpensFromTheWatchMoreWindow) {
  Player::daily_ads_click = 1;
  auto* window = OpenWatchMore();
  window->Get<UIadvertising>()->ShowUIadvertising();
  EXPECT_NE(mid->blackBg->FindChild("Friends_UI(Clone)"), nullptr);
  window->Get<UIadvertising>()->OnSoundButton_COllect();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
}

}  // namespace
