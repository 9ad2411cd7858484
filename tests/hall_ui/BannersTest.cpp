// The banner layer against the development hall server: achievements reported during a round and
// shown on the next screen, the slide, the day's last challenge and its award window, and the daily
// strips.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "config/TableRegistry.h"
#include "config/csvAchievementModel.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/PopUpWindowClose.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;

// A file that cannot be opened makes the parse throw, so a wrong path ends the test here instead
// of giving an empty template.
nlohmann::json ContentJson(const std::string& relative) {
  std::ifstream in(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// The server is not started in SetUp, only by Connect, so tests that hand messages straight to the
// handlers run without a connection. TearDown copes with both, since resetting an empty pointer
// does nothing.
class Banners : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    TableRegistry::ResetAll();
    std::filesystem::create_directories(persistent / "config");
    // The table is read below from a path under the persistent directory, so the real content file
    // has to be copied there first. copy_file throws if the target exists, so each test needs a
    // directory without one.
    std::filesystem::copy_file(std::filesystem::path(BINGO_SOURCE_DIR) / "content/tables/Mod_Achievement.csv",
                               persistent / "config/Mod_Achievement.csv");
    csvAchievementModel::ReadFromCSV("/config/Mod_Achievement.csv");
    // The sprite names must match what the copied achievement table leads to: id 101 needs
    // Achievement_1 and 2001, id 203 needs Achievement_2 and 4100.
    testsupport::BundleBuilder("achievement")
        .AddSpriteSize("Achievement_1", 64, 64)
        .AddSpriteSize("Achievement_2", 64, 64)
        .WriteTo(persistent / "Common/Achievement/achievement.respak");
    testsupport::BundleBuilder("icon")
        .AddSpriteSize("2001", 64, 64)
        .AddSpriteSize("4100", 64, 64)
        .WriteTo(persistent / "Common/Icon/icon.respak");

    mid = MakeMidCanvas();
    auto* canvas = MakeCanvas("AchievementCanvas");
    canvas->SetActive(false);  // fields first, as the template sets them
    banners = canvas->Add<AchievementCanvasControl>();
    auto* banner = MakeRect("AchievementObjModel", canvas, {0, 400}, {300, 120});
    banners->AchievementObjModel = banner;
    banners->leftIconImage = MakeImage("leftIcon", banner, {-100, 0}, {90, 90});
    banners->midText = MakeRect("midText", banner, {0, 0}, {120, 60})->Add<engine::Text>();
    banners->rightIconImage = MakeImage("rightIcon", banner, {100, 10}, {60, 60});
    banners->numText = MakeRect("numText", banner, {100, -40}, {100, 30})->Add<engine::Text>();
    // The daily strips use these two places: they come to rest at showPos, and defaultPos lies 300
    // above it. The sliding achievement banner has its own object and does not rest at either.
    banners->defaultPos = MakeRect("defaultPos", canvas, {0, 700}, {10, 10});
    banners->showPos = MakeRect("showPos", canvas, {0, 400}, {10, 10});
    canvas->SetActive(true);
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    TableRegistry::ResetAll();
    HallUiWorld::TearDown();
  }

  void Connect() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby = MakeLobby();
    // Listening has to start before the connection is made, or the opening message could pass
    // unheard and the wait below would run out.
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); })) << "the hall connection opens";
    // The client sees its socket open before the server has taken the connection in.
    ASSERT_TRUE(server->WaitForConnections(1, std::chrono::seconds(2)));
  }
  // The id goes out as a four-byte body to connection 0, the first one the server took in, so
  // Connect must have run before.
  void SendAchievement(int32_t id) {
    Package pack(PackCommand::SC_Achievement_Ret);
    pack.Write(id);
    ASSERT_TRUE(server->SendFrame(0, pack));
  }
  float BannerX() const { return banners->AchievementObjModel->GetTransform().Position().x; }

  std::unique_ptr<devserver::HallServer> server;
  NetLobby* lobby = nullptr;
  MidCanvasControl* mid = nullptr;
  AchievementCanvasControl* banners = nullptr;
};

TEST_F(Banners, TheLastAchievementOfARoundShowsOnTheNextScreen) {
  Connect();
  // The scene decides what happens to an arriving id: during a game it is only kept in
  // Player::achievementArr, so it must be set before the first id is sent.
  Player::currentScene = PlayerCurrentScene::PlayerAtGameScene;
  for (int32_t id : {101, 102, 203}) SendAchievement(id);
  // The ids come over a real socket, so the test pumps until all three are in before comparing
  // their order.
  ASSERT_TRUE(testsupport::PumpUntil([] { return Player::achievementArr.size() == 3; }));
  EXPECT_EQ(Player::achievementArr, (std::vector<int32_t>{101, 102, 203}));
  EXPECT_EQ(banners->midText->GetText(), "") << "nothing shows during the round";

  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  banners->ShowUserAchievement();  // what the ready room does when it starts
  EXPECT_TRUE(Player::achievementArr.empty());
  ASSERT_TRUE(banners->leftIconImage->GetSprite());
  // Only the last id, 203, reaches the banner. 101 and 102 are dropped with it when the list is
  // emptied, so no second banner follows.
  EXPECT_EQ(banners->leftIconImage->GetSprite()->name, "Achievement_2");
  EXPECT_EQ(banners->midText->GetText(), "Grand Collector");
  ASSERT_TRUE(banners->rightIconImage->GetSprite());
  EXPECT_EQ(banners->rightIconImage->GetSprite()->name, "4100");
  EXPECT_EQ(banners->numText->GetText(), "x5");

  // An id without a record still slides the banner, with what it showed before.
  engine::Runtime::RunFor(4.1);
  // A whole slide takes four seconds, so after the 4.1 just run the banner is back and this reads
  // its rest place.
  const float rest = BannerX();
  SendAchievement(999);
  ASSERT_TRUE(testsupport::PumpUntil([] { return !Player::achievementArr.empty(); }));
  banners->ShowUserAchievement();
  EXPECT_TRUE(Player::achievementArr.empty());
  EXPECT_EQ(banners->midText->GetText(), "Grand Collector");
  EXPECT_TRUE(log.Contains("no achievement record for id 999"));
  engine::Runtime::RunFor(1.0);
  // The texts alone could not show that anything happened, since they keep the old record's
  // values; the move to the left proves that the slide ran.
  EXPECT_LT(BannerX(), rest);
}

TEST_F(Banners, TheSlideGoesOutRestsAndComesBackAndASecondSlideStartsFromTheRest) {
  // The slide distance is scaled by screen width, so the size is fixed before the first slide to
  // make the 450 below hold.
  engine::Device::SetScreenSize(1920, 1080);
  Player::achievementArr = {101};
  const float rest = BannerX();
  banners->ShowUserAchievement();
  EXPECT_EQ(banners->leftIconImage->GetSprite()->name, "Achievement_1");
  EXPECT_EQ(banners->rightIconImage->GetSprite()->name, "2001");
  EXPECT_EQ(banners->numText->GetText(), "x1");
  // The slide is one second out, two at rest and one back. The checks fall at 1.0, 3.0, 3.5 and
  // 4.0 seconds: fully out, still out, on the way back, and home.
  engine::Runtime::RunFor(1.0);
  EXPECT_FLOAT_EQ(BannerX(), rest - 450);  // 300 wide x 1920 / 1280
  engine::Runtime::RunFor(2.0);
  EXPECT_FLOAT_EQ(BannerX(), rest - 450);
  engine::Runtime::RunFor(0.5);
  EXPECT_GT(BannerX(), rest - 450);
  engine::Runtime::RunFor(0.5);
  EXPECT_FLOAT_EQ(BannerX(), rest);

  // A slide during a slide: the first ends at the rest place, and the second goes from there.
  Player::achievementArr = {102};
  banners->ShowUserAchievement();
  // Stops in the middle of the way out, so the second slide begins while the banner is away from
  // its rest place.
  engine::Runtime::RunFor(0.5);
  Player::achievementArr = {103};
  banners->ShowUserAchievement();
  // Checked before any frame runs: the jump home happens inside the call. Starting from the
  // half-way point would carry the second slide past rest - 450 and bring it back to the wrong
  // place.
  EXPECT_FLOAT_EQ(BannerX(), rest);
  engine::Runtime::RunFor(1.0);
  EXPECT_FLOAT_EQ(BannerX(), rest - 450);
  engine::Runtime::RunFor(3.0);
  EXPECT_FLOAT_EQ(BannerX(), rest);
}

struct DailyCase {
  const char* name;
  int16_t value;
  PlayerCurrentScene scene;
  bool otherWindowShowing;
  // A window on screen keeps its entry until it closes, so an award that shows counts as 1, and
  // one waiting behind another window makes 2.
  size_t queued;     // entries in the queue afterwards
  bool awardShown;
};

// Joins the fixture's helpers with the parameter, so that the TEST_P body can use Connect and mid
// as well as GetParam.
class BannersDaily : public Banners, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(BannersDaily, TheFifthChallengeQueuesTheAwardWindow) {
  const DailyCase& c = GetParam();
  // Written before connecting, so the window's template is on disk by the time the fifth challenge
  // arrives. The templates are the real content files, since the close button's path and binding
  // come from them.
  testsupport::BundleBuilder("uidailyaward")
      .AddTemplate("AwardChallengeUI", ContentJson("bundles/UI/UIDailyAward/uidailyaward.respak/AwardChallengeUI.json"))
      .AddTemplate("UItop_chcShow", ContentJson("bundles/UI/UIDailyAward/uidailyaward.respak/UItop_chcShow.json"))
      .AddSpriteSize("Award/chest", 96, 96)
      .WriteTo(persistent / AchievementCanvasControl::kDailyAwardBundle);
  Connect();
  Player::currentScene = c.scene;
  Player::taskCompleted[9] = 1;  // the hall connection's own strip stays out of the way
  // This window is queued and shown before the message is sent, so the award finds the background
  // in use and has to wait although the scene is the hall.
  if (c.otherWindowShowing) {
    mid->AddPush(ABName::None, "", "other", 0, nullptr, [this] {
      MakeRect("Other", mid->blackBg.Get(), {0, 0}, {100, 100});
      mid->blackBg->SetActive(true);
    }, false, true, 3, true);
    mid->ShowPush();
  }
  ASSERT_TRUE(server->PushDailyTask(0, c.value, 9));
  // Type 9 serves as the sign that the message was taken in. A further frame runs before the queue
  // and the screen are read.
  ASSERT_TRUE(testsupport::PumpUntil([] { return Player::task_type == 9; }));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(mid->pushPrefabArr.size(), c.queued);
  // Compares two truths, so the waiting cases also prove that the award is absent from the screen,
  // not merely queued.
  EXPECT_EQ(WindowsOnScreen(*mid).find("AwardChallengeUI") != std::string::npos, c.awardShown)
      << WindowsOnScreen(*mid);
  if (c.awardShown) {
    EXPECT_FLOAT_EQ(mid->blackBg->Get<engine::Image>()->Alpha(), 0) << "a transparent background";
    // Its close button, bound in the template, hands the queue on.
    ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/AwardChallengeUI(Clone)/CloseBtn"));
    // Closing gets one frame to finish. After it the award's entry is gone and, with nothing left
    // to show, the background is switched off.
    engine::Runtime::RunFrames(1);
    EXPECT_FALSE(mid->blackBg->ActiveSelf());
    EXPECT_TRUE(mid->pushPrefabArr.empty());
  }
}

// Four against five tests the count, the three scenes test where the award may show, and the last
// case tests a busy screen. The names become part of the test names, so they must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannersDaily,
    ::testing::Values(DailyCase{"FourInTheHall", 4, PlayerCurrentScene::PlayerAtHallScene, false, 0, false},
                      DailyCase{"FiveInTheHall", 5, PlayerCurrentScene::PlayerAtHallScene, false, 1, true},
                      DailyCase{"FiveInTheReadyRoom", 5, PlayerCurrentScene::PlayerAtReadyScene, false, 1, true},
                      DailyCase{"FiveInAGameWaits", 5, PlayerCurrentScene::PlayerAtGameScene, false, 1, false},
                      DailyCase{"FiveBehindAnotherWindowWaits", 5, PlayerCurrentScene::PlayerAtHallScene, true, 2,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Banners, AnAwardWindowWithoutItsBundleHandsTheQueueOn) {
  auto pack = std::make_shared<Package>(PackCommand::SC_DailyTaskFinish_Ret);
  // The body is two shorts, first the count of 5 that earns the award, then the type.
  pack->WriteShort(5);
  pack->WriteShort(2);
  // Built again from the finished bytes, so the handler reads the message from its start as it
  // would one from the network.
  auto received = std::make_shared<Package>(pack->GetBuffer(), static_cast<int>(pack->GetBuffer().size()));
  Player::currentScene = PlayerCurrentScene::PlayerAtGameScene;  // queued, not shown
  banners->GetChangleProgressFromDayChangle(received);
  // Queued behind the award to have something to hand on to; in the game scene neither window
  // opens by itself.
  mid->AddPush(ABName::None, "", "next", 0, nullptr, [this] {
    MakeRect("Next", mid->blackBg.Get(), {0, 0}, {100, 100});
    mid->blackBg->SetActive(true);
  }, false, true, 3, true);
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u);
  // One call is enough: the award finds no template, logs it and gives way, and the next window
  // opens at once. The one entry left is that window's own, which stays while it is on screen.
  mid->ShowPush();
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_TRUE(log.Contains("no \"AwardChallengeUI\""));
}

TEST_F(Banners, DailyStripsRiseAndGoAndTheListEmptiesAtOnce) {
  testsupport::BundleBuilder("uidailyaward")
      .AddTemplate("UItop_chcShow", ContentJson("bundles/UI/UIDailyAward/uidailyaward.respak/UItop_chcShow.json"))
      .AddSpriteSize("Award/chest", 96, 96)
      .WriteTo(persistent / AchievementCanvasControl::kDailyAwardBundle);
  banners->ShowDailyProgressWithDownAnimation();
  banners->ShowDailyProgressWithDownAnimation();
  ASSERT_EQ(AchievementCanvasControl::showObjArr.size(), 2u);
  // Handles are taken now because hiding empties the list. They do not keep the strips alive, so
  // they can later tell when the objects are gone.
  auto first = AchievementCanvasControl::showObjArr[0];
  auto second = AchievementCanvasControl::showObjArr[1];
  engine::Runtime::RunFor(1.1);
  EXPECT_EQ(first->GetTransform().Position(), banners->showPos->GetTransform().Position());

  banners->HiddenDailyProgressWithUpAnimation();
  // The list empties before the strips have left, so strips shown meanwhile would not be mixed
  // with those going away.
  EXPECT_TRUE(AchievementCanvasControl::showObjArr.empty());
  engine::Runtime::RunFor(0.5);
  // Halfway through leaving, the strips must still exist; the ASSERT also guards the position read
  // that follows.
  ASSERT_TRUE(first && second);
  EXPECT_GT(first->GetTransform().Position().y, banners->showPos->GetTransform().Position().y);
  engine::Runtime::RunFor(0.6);
  // In all 1.1 seconds have passed since hiding began, so the way up is over and both handles must
  // have turned false.
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(Banners, MessagesShorterThanTheirBodyChangeNothing) {
  // Writes the body one byte at a time, so a message can end in the middle of a field, then
  // rebuilds it from its bytes as received.
  auto bare = [](PackCommand command, std::vector<uint8_t> body) {
    Package out(command);
    for (uint8_t b : body) out.Write(b);
    auto bytes = out.GetBuffer();
    return std::make_shared<Package>(bytes, static_cast<int>(bytes.size()));
  };
  // The id needs four bytes and gets three. Nothing may be stored, not even an id made from the
  // bytes that did arrive.
  banners->UserGetAchievement(bare(PackCommand::SC_Achievement_Ret, {0, 0, 7}));
  EXPECT_TRUE(Player::achievementArr.empty());
  EXPECT_TRUE(log.Contains("UserGetAchievement: SC_Achievement_Ret has 3 body bytes, fewer than its 4; ignored"));
  // In the hall an award could show at once, so an empty queue here is due to the short message
  // and not to the scene.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  banners->GetChangleProgressFromDayChangle(bare(PackCommand::SC_DailyTaskFinish_Ret, {0}));
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

}  // namespace
