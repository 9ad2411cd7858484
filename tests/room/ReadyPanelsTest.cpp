// The festival badge, the picture counter and the back button in the shipped "Ready" scene: what they
// show for main-line and event levels, the event's rank list opened from the queue or the button (and
// the rank request it sends), and the card-details window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "config/csvBigMapModel.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "room/ReadyHalloweenControl.h"
#include "room/ReadySceneShowPic.h"
#include "room/ReadyShowPets.h"
#include "support/BundleBuilder.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "support/RoomWorld.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;

constexpr int32_t kEvent = 100;

class ReadyPanels : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    engine::Device::SetScreenSize(1080, 1920);  // the room's portrait layout
    // The sample map table: level 3 feeds the festival whose event level is 100.
    auto main = csvBigMapModel::GetBigMapData(3);
    auto event = csvBigMapModel::GetBigMapData(kEvent);
    ASSERT_TRUE(main && event && main->hasHalloween && event->gameType == 1);
    ASSERT_EQ(csvBigMapModel::gameId_halloweenIdDic.Get(3), kEvent);
    ASSERT_EQ(Player::halloweenId_gameIdDic[kEvent], 3);
    Player::guideProgressArr = {"1", "2"};
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    RoomWorld::TearDown();
  }
  void Connect() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  }
  ReadyHalloweenControl* Badge() const { return engine::SceneObject::FindFirst<ReadyHalloweenControl>(true); }
  bool Active(const std::string& path) const {
    engine::SceneObject* o = engine::SceneObject::FindGlobal(path, true);
    return o && o->ActiveInHierarchy();
  }

  std::unique_ptr<devserver::HallServer> server;
};

TEST_F(ReadyPanels, TheBadgeTheTipAndTheRankListFollowTheLevel) {
  struct Case {
    const char* label;
    int32_t gameId;
    std::optional<int32_t> progress;
    bool settlement;
    bool badge;
    std::string progressText;
    std::string tip;
    bool rankButton;
    bool rankWindow;
  };
  const std::string tip = "When the progress bar reaches 100%, the Halloween Party level will open";
  const Case cases[] = {
      {"a main-line level without a festival", 4, std::nullopt, false, false, "0%", "", false, false},
      {"a festival level with its progress capped", 3, 150, false, true, "100%", tip, false, false},
      {"a festival level without a known progress", 3, std::nullopt, false, true, "0%", tip, false, false},
      {"a festival level at 0 after a round", 3, 0, true, true, "0%", tip, false, false},
      {"the event level entered from the hall", kEvent, std::nullopt, false, false, "0%", "", true, false},
      {"the event level after a round", kEvent, std::nullopt, true, false, "0%", "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mid->Stop();
    mid->DestroyAllAndHidden();
    Player::gameId = c.gameId;
    Player::gameId_HalloweenProgressDic.clear();
    if (c.progress) Player::gameId_HalloweenProgressDic[c.gameId] = *c.progress;
    Player::hasGetSettlement = c.settlement;
    ASSERT_TRUE(EnterReady());
    engine::Runtime::RunFor(0.5);
    EXPECT_EQ(Active("Canvas/ReadyHalloweenControl/HalloweenBg"), c.badge);
    EXPECT_EQ(TextOf("Canvas/ReadyHalloweenControl/HalloweenBg/ProgressText"), c.progressText);
    EXPECT_EQ(TextOf("Canvas/ReadyHalloweenControl/TipsBg/TipsText"), c.tip);
    EXPECT_EQ(Active("Canvas/ReadyHalloweenControl/RankListBtn"), c.rankButton);
    EXPECT_EQ(WindowsOnScreen(*mid) == "RankUIDisplay", c.rankWindow) << WindowsOnScreen(*mid);
  }
  // The badge's tap shows the tip and a second hides it.
  Player::gameId = 3;
  Player::hasGetSettlement = false;
  mid->Stop();
  mid->DestroyAllAndHidden();
  ASSERT_TRUE(EnterReady());
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyHalloweenControl/HalloweenBg"));
  EXPECT_TRUE(Active("Canvas/ReadyHalloweenControl/TipsBg"));
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyHalloweenControl/HalloweenBg"));
  EXPECT_FALSE(Active("Canvas/ReadyHalloweenControl/TipsBg"));
}

TEST_F(ReadyPanels, TheRankButtonOpensTheWindowAndTheRequestReachesTheServer) {
  Connect();
  Player::gameId = kEvent;
  ASSERT_TRUE(EnterReady());
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::UiDriver::WhyNotTappable("Canvas/ReadyHalloweenControl/RankListBtn"), "");
  EXPECT_FALSE(ABManager::DicContainsAB(ABName::UIRankList));
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyHalloweenControl/RankListBtn"));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return WindowsOnScreen(*mid) == "RankUIDisplay"; }));
  EXPECT_TRUE(ABManager::DicContainsAB(ABName::UIRankList));  // loaded once, kept
  ASSERT_TRUE(server->WaitForReceived(167, 1, 3s));
  // Opened again from the cache (the window on screen covers the button): a second window and a
  // second request.
  Badge()->ShowRankList();
  EXPECT_EQ(WindowsOnScreen(*mid), "RankUIDisplay,RankUIDisplay");
  ASSERT_TRUE(server->WaitForReceived(167, 2, 3s));
}

TEST_F(ReadyPanels, AFailingRankBundleSendsNothingAndLeavesNoDimmedScreen) {
  Connect();
  RemovePersistentFile("UI/UIRank/uirank.respak");
  // Opened by its button: the background goes away again.
  Player::gameId = kEvent;
  ASSERT_TRUE(EnterReady());
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyHalloweenControl/RankListBtn"));
  engine::Runtime::RunFrames(5);
  EXPECT_TRUE(log.Contains("cannot load UI/UIRank/uirank.respak"));
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  // Opened as a queue entry after a round: the queue goes on to the next window.
  bool nextShown = false;
  Player::hasGetSettlement = true;
  mid->Stop();
  ASSERT_TRUE(EnterReady());
  mid->AddPush(ABName::None, "", "Next", 0, nullptr, [&] { nextShown = true; }, false, true, 3, true);
  engine::Runtime::RunFrames(5);
  EXPECT_TRUE(nextShown);
  EXPECT_TRUE(mid->pushPrefabArr.size() == 1 && mid->pushPrefabArr[0]->prefabName == "Next");
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server->CountReceived(167), 0u);
}

TEST_F(ReadyPanels, ThePictureCounterShowsOwnedOverPieces) {
  const int32_t* pieces = csvBigMapModel::scaleID.Find(1);
  ASSERT_TRUE(pieces);
  Player::gameId = 1;
  Player::pictureCountDict[1] = 3;
  ASSERT_TRUE(EnterReady());
  EXPECT_EQ(TextOf("Canvas/ReadySceneShowPic/ShowPicBtn/NumberText"), "3/" + std::to_string(*pieces));
  Player::pictureCountDict.clear();
  ASSERT_TRUE(EnterReady());
  EXPECT_EQ(TextOf("Canvas/ReadySceneShowPic/ShowPicBtn/NumberText"), "0/" + std::to_string(*pieces));
  // A level the map table has no piece count for keeps the text and names the level.
  Player::gameId = 77;
  ASSERT_TRUE(EnterReady());
  EXPECT_EQ(TextOf("Canvas/ReadySceneShowPic/ShowPicBtn/NumberText"), "0/0");
  EXPECT_TRUE(log.Contains("level 77 has no piece count in the map table"));
}

TEST_F(ReadyPanels, TheCounterOpensTheCardDetailsWindowThroughTheQueue) {
  Player::gameId = 1;
  ASSERT_TRUE(EnterReady());
  engine::Runtime::RunFor(0.5);
  mid->Stop();
  mid->DestroyAllAndHidden();
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadySceneShowPic/ShowPicBtn"));
  EXPECT_EQ(WindowsOnScreen(*mid), "CardDetials");
  engine::SceneObject* window = mid->blackBg->Child(0);
  EXPECT_EQ(window->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_FLOAT_EQ(window->GetTransform().LocalScale().x, 0.3f);  // popping in
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->type, 3);
  // Without the window the queue goes on.
  mid->CloseAndShowNext();
  RemovePersistentFile("UI/UIUserInfo/uiuserinfo.respak");
  ABManager::ResetForTests();
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadySceneShowPic/ShowPicBtn"));
  EXPECT_TRUE(log.Contains("no window \"CardDetials\""));
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
}

TEST_F(ReadyPanels, PetsWonInTheLastRoundShowAsAWindowOfTheArrival) {
  Player::gameId = 1;
  for (int32_t id = 1; id <= 7; ++id) Player::GetPetArrInJieSuan.push_back(40 + id);
  ASSERT_TRUE(EnterReady());
  // The round clock's arrival shows the queue; the pets' window is one of its entries.
  auto* pets = engine::SceneObject::FindFirst<ReadyShowPets>(true);
  ASSERT_TRUE(pets);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return pets->petModel->Parent() == mid->blackBg.Get(); }, 3000ms));
  EXPECT_TRUE(Player::GetPetArrInJieSuan.empty());
  ASSERT_EQ(pets->showModelArr.size(), 2u);
  EXPECT_EQ(pets->showModelArr[1]->ChildCount(), 1);
  EXPECT_EQ(pets->showModelArr[1]->Child(0)->Name(), "47");
  engine::Runtime::RunFor(2);  // the full page has risen and gone
  ASSERT_EQ(pets->showModelArr.size(), 1u);
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas(Clone)/blackBg/PetPanel/CloseBtn"));
  EXPECT_FALSE(pets->petModel->ActiveSelf());
  EXPECT_EQ(pets->petModel->Parent(), &pets->Object());
  // A second visit finds nothing to show.
  ASSERT_TRUE(EnterReady());
  for (const auto& entry : mid->pushPrefabArr) EXPECT_NE(entry->localPath, "ShowPet");
}

TEST_F(ReadyPanels, TheBackButtonPlaysTheClickAndLandsInTheHall) {
  Player::gameId = 1;
  ASSERT_TRUE(EnterReady());
  engine::Runtime::RunFor(0.5);
  mid->Stop();
  mid->DestroyAllAndHidden();
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/BackToHall/BackBtn"));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  ASSERT_TRUE(Channel(1)->clip);
  EXPECT_EQ(Channel(1)->clip->name, "Audio/Hall/Click_effect");
}

}  // namespace
}  // namespace bingo
