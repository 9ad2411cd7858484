// The top overlay without a server: the reachability watch, the panel layouts and the busy overlay's
// idempotent switches.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "hall_ui/TopUI.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "support/HallUiWorld.h"

namespace {

using bingo::DisconnUIType;
using bingo::GameManagerStatics;
using bingo::GameNetStatu;
using bingo::TopUI;
using engine::Reachability;

class TopOverlayTest : public testsupport::HallUiWorld {
 protected:
  // The frame lets the overlay start, so the tests find it with its error handler already
  // registered.
  void SetUp() override {
    HallUiWorld::SetUp();
    top = MakeTopUI();
    engine::Runtime::RunFrames(1);
  }

  // `heard` holds only commands the test has asked for, so call Listen() for a command first;
  // otherwise a count of 0 proves nothing.
  int Heard(bingo::PackCommand command) const {
    int n = 0;
    for (const auto& pack : heard)
      if (pack->msgid == command) ++n;
    return n;
  }

  engine::Vector3 Pos(const engine::Ref<engine::SceneObject>& o) const { return o->GetTransform().Position(); }

  TopUI* top = nullptr;
};

TEST_F(TopOverlayTest, BusyOverlaySwitchesAreIdempotent) {
  top->ShowProgressUI();
  top->ShowProgressUI();
  EXPECT_TRUE(top->progressBg->ActiveSelf());
  // One hide undoes two shows: the switch keeps no count, so callers need not pair their calls.
  top->HiddenProgressUI();
  EXPECT_FALSE(top->progressBg->ActiveSelf());
  top->HiddenProgressUI();
  EXPECT_FALSE(top->progressBg->ActiveSelf());
}

TEST_F(TopOverlayTest, DisconnectLayouts) {
  // With a single choice the quit button goes and the reconnect button moves to the middle. With
  // both, it moves aside to the right-hand mark.
  top->SetDisconnectType(DisconnUIType::ReconnectType);
  EXPECT_FALSE(top->quiteBtn->ActiveSelf());
  EXPECT_EQ(Pos(top->reconnBtn), Pos(top->MidBtnPos));

  top->SetDisconnectType(DisconnUIType::QuiteAndReconnectType);
  EXPECT_TRUE(top->quiteBtn->ActiveSelf());
  EXPECT_EQ(Pos(top->reconnBtn), Pos(top->RightBtnPos));

  // Any other value leaves the panel as it is.
  top->SetDisconnectType(static_cast<DisconnUIType>(7));
  EXPECT_TRUE(top->quiteBtn->ActiveSelf());
  EXPECT_EQ(Pos(top->reconnBtn), Pos(top->RightBtnPos));
}

// The second overlay must give way within its first frame without touching the handler for 400.
// Two handlers would handle one error twice, and a removal by the loser would leave the survivor
// with none.
TEST_F(TopOverlayTest, FirstOverlayStaysAndOwnsTheErrorHandler) {
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(400), 1u);
  auto* second = MakeTopUI();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(TopUI::Instance.Get(), top);
  EXPECT_TRUE(top->Object().IsSurvivor());
  (void)second;
  EXPECT_EQ(engine::SceneObject::FindAll<TopUI>().size(), 1u);
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(400), 1u);

  // Destruction takes effect with the frame that follows, and only then are the handler and the
  // static instance checked.
  engine::Destroy(&top->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(400), 0u);
  EXPECT_FALSE(TopUI::Instance);
}

// The three flags act independently: gameScene picks the button layout, hallHasOpened decides
// whether the return posts a reconnect, and buttonEnabled decides whether the loss opens the
// panel.
struct WatchCase {
  std::string label;
  bool gameScene;
  bool hallHasOpened;
  bool buttonEnabled;
};

class NetworkWatchTest : public TopOverlayTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(NetworkWatchTest, LossAndReturn) {
  const WatchCase& c = GetParam();
  // The posts need a lobby as well as a loss; LossWithoutHallConnectionPostsNothing covers its
  // absence.
  MakeLobby();
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_NetDisconnection));
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_ReconnectBtnClick));
  bingo::Player::currentScene = c.gameScene ? bingo::PlayerCurrentScene::PlayerAtGameScene
                                            : bingo::PlayerCurrentScene::PlayerAtHallScene;
  bingo::NetLobby::hallNetHasOpen = c.hallHasOpened;
  top->disconnUI->Object().Find("Btn_reconn")->Get<engine::Button>()->SetEnabled(c.buttonEnabled);
  // The busy overlay is shown first so that the loss has something to hide. It goes exactly where
  // the panel opens and stays where the reconnect button is disabled.
  top->ShowProgressUI();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);

  engine::Device::SetInternetReachability(Reachability::NotReachable);
  // Five frames offline and still one post: the watch reports the change of state, not the state
  // itself.
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::CorvaneNetDisconnection);
  EXPECT_TRUE(GameManagerStatics::NetHasDisreconnecFromCorvane);
  EXPECT_EQ(Heard(bingo::PackCommand::CC_NetDisconnection), 1);
  engine::SceneObject& panel = top->disconnUI->Object();
  EXPECT_EQ(panel.ActiveSelf(), c.buttonEnabled);
  EXPECT_EQ(top->progressBg->ActiveSelf(), !c.buttonEnabled);
  EXPECT_EQ(top->quiteBtn->ActiveSelf(), c.gameScene);
  EXPECT_EQ(Pos(top->reconnBtn), Pos(c.gameScene ? top->RightBtnPos : top->MidBtnPos));

  // Closing the panel during the loss lasts only while the button is disabled.
  panel.SetActive(false);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(panel.ActiveSelf(), c.buttonEnabled);
  EXPECT_EQ(Heard(bingo::PackCommand::CC_NetDisconnection), 1);

  engine::Device::SetInternetReachability(Reachability::ReachableViaCarrierDataNetwork);
  engine::Runtime::RunFrames(4);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);
  EXPECT_FALSE(GameManagerStatics::NetHasDisreconnecFromCorvane);
  // The return is posted as a reconnect only if a hall connection had been open before; otherwise
  // there is nothing to resume. The state goes back to NetOk either way.
  EXPECT_EQ(Heard(bingo::PackCommand::CC_ReconnectBtnClick), c.hallHasOpened ? 1 : 0);
  EXPECT_EQ(Heard(bingo::PackCommand::CC_NetDisconnection), 1);

  // A second loss is reported again, once.
  engine::Device::SetInternetReachability(Reachability::NotReachable);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Heard(bingo::PackCommand::CC_NetDisconnection), 2);
}

// Five of the eight combinations, with each flag seen both ways. The label becomes part of the
// test's name, so it may hold only letters and digits and must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, NetworkWatchTest,
                         ::testing::Values(WatchCase{"HallOpenedButtonEnabled", false, true, true},
                                           WatchCase{"HallOpenedButtonDisabled", false, true, false},
                                           WatchCase{"HallNeverOpened", false, false, true},
                                           WatchCase{"GameSceneOpenedButtonEnabled", true, true, true},
                                           WatchCase{"GameSceneNeverOpenedButtonDisabled", true, false, false}),
                         [](const auto& info) { return info.param.label; });

// Without a hall connection a loss and a return post nothing, not even later when a connection
// comes; the next loss with the connection there is posted once.
TEST_F(TopOverlayTest, LossWithoutHallConnectionPostsNothing) {
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_NetDisconnection));
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_ReconnectBtnClick));
  // Set by hand, so that the missing lobby is the only thing left to hold the posts back.
  bingo::NetLobby::hallNetHasOpen = true;
  engine::Device::SetInternetReachability(Reachability::NotReachable);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::CorvaneNetDisconnection);
  EXPECT_TRUE(GameManagerStatics::NetHasDisreconnecFromCorvane);
  engine::Device::SetInternetReachability(Reachability::ReachableViaCarrierDataNetwork);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::NetOk);

  // A loss or return queued earlier would come out in these frames, now that there is a lobby to
  // post through.
  MakeLobby();
  engine::Runtime::RunFrames(3);
  EXPECT_TRUE(heard.empty()) << heard.size() << " posted";

  // The counter-check: without a post that does arrive, the silence above could be a listener that
  // hears nothing. No reconnect follows, as the network stays away.
  engine::Device::SetInternetReachability(Reachability::NotReachable);
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Heard(bingo::PackCommand::CC_NetDisconnection), 1) << "the listener hears a real post";
  EXPECT_EQ(Heard(bingo::PackCommand::CC_ReconnectBtnClick), 0);
}

}  // namespace
