// The hall connection's two dialogs: the disconnect panel's reconnect guard, its quit button and its
// reconnect event, and the reconnection dialog from its built-in template. Taps go through the UI
// driver; recording hook members stand in for the top overlay, the pop-up queue and the scene jumps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "HallSessionWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/TopUI.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/ReconnectionUI.h"
#include "network/UIDisconnect.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;

class HallDialogs : public testsupport::HallSessionWorld {
 protected:
  void SetUp() override {
    HallSessionWorld::SetUp();
    canvas = MakeCanvas("TopCanvas");
    panel = MakeRect("Disconnect", canvas, {0, 0}, {800, 500});
    auto* quit = MakeButton("Btn_quit", panel, {-150, -50}, {200, 80});
    reconnect = MakeButton("Btn_reconn", panel, {150, -50}, {200, 80});
    dialog = panel->Add<UIDisconnect>();
    dialog->quitBtn = &quit->Object();
    dialog->recBtn = &reconnect->Object();
    panel->SetActive(false);
    hooks.disconnectPanel = panel;
  }

  void Show() {
    UiHooks::ShowDisconnect();
    engine::Runtime::RunFrames(1);
  }
  void Tap(const std::string& button) {
    ASSERT_TRUE(engine::UiDriver::Tap("TopCanvas/Disconnect/" + button)) << engine::UiDriver::WhyNotTappable("TopCanvas/Disconnect/" + button);
    engine::Runtime::RunFrames(1);
  }
  void RunFor(double seconds) {
    const double end = engine::Time::UnscaledNow() + seconds;
    while (engine::Time::UnscaledNow() < end - 1e-9) engine::Runtime::RunFrames(1);
  }

  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Button* reconnect = nullptr;
  UIDisconnect* dialog = nullptr;
};

TEST_F(HallDialogs, TwoReconnectPressesWithinTheGuardStartOneReconnect) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  Show();
  Tap("Btn_reconn");
  EXPECT_TRUE(dialog->begainRecon);
  EXPECT_FALSE(reconnect->Enabled()) << "what the top overlay's watch reads";
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(hooks.Count("ShowProgressUI"), 1);

  Show();  // shown again during the guard: the button stays disabled, the event is ignored
  EXPECT_TRUE(engine::UiDriver::Tap("TopCanvas/Disconnect/Btn_reconn"));
  engine::Runtime::RunFrames(1);
  lobby->ReconnectBtnClick();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("HallNetReConnect"), 1);

  // The one reconnect opens again and logs in by itself.
  ASSERT_TRUE(PumpUntilReceived(static_cast<int32_t>(PackCommand::CS_Login), 1, 5s));
  EXPECT_EQ(server->CountReceived(static_cast<int32_t>(PackCommand::CS_Login)), 1u);
  EXPECT_EQ(hooks.Count("ShowProgressUI"), 1);
}

TEST_F(HallDialogs, TheGuardStandsStillWhileTheDialogIsHiddenAndReopensItAtItsEnd) {
  for (bool stillDisconnected : {true, false}) {
    SCOPED_TRACE(stillDisconnected ? "still disconnected" : "logged in meanwhile");
    lobby = lobby ? lobby : MakeLobby();
    Show();
    Tap("Btn_reconn");
    ASSERT_TRUE(dialog->begainRecon);
    lobby->bDisconnectionWithLogin = stillDisconnected;
    hooks.Clear();

    RunFor(20);
    EXPECT_FLOAT_EQ(dialog->countDownTime, UIDisconnect::kGuard) << "hidden: the guard does not run";
    EXPECT_FALSE(reconnect->Enabled());

    Show();
    RunFor(5);
    EXPECT_NEAR(dialog->countDownTime, 5.0f, 0.1f);
    EXPECT_FALSE(reconnect->Enabled());
    EXPECT_EQ(hooks.Count("HiddenProgressUI"), 0);

    hooks.Clear();
    RunFor(5.1);
    EXPECT_FALSE(dialog->begainRecon);
    EXPECT_LE(dialog->countDownTime, 0.0f);
    EXPECT_TRUE(reconnect->Enabled());
    EXPECT_TRUE(reconnect->interactable);
    EXPECT_EQ(hooks.Count("HiddenProgressUI"), 1);
    EXPECT_EQ(hooks.Count("ShowDisconnect"), stillDisconnected ? 1 : 0);
    panel->SetActive(false);
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(HallDialogs, TheReconnectEventReachesTheDialogOnceItWasShown) {
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  lobby->ReconnectBtnClick();
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(dialog->begainRecon);
  EXPECT_TRUE(log.Contains("CC_ReconnectBtnClick")) << "no listener yet";

  Show();
  lobby->ReconnectBtnClick();
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(dialog->begainRecon);
  EXPECT_FALSE(panel->ActiveSelf());

  engine::Destroy(panel);
  engine::Runtime::RunFrames(1);
  log.Clear();
  lobby->ReconnectBtnClick();
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(log.Contains("CC_ReconnectBtnClick")) << "removed with the dialog";
}

TEST_F(HallDialogs, QuitGoesBackToTheHallButTheApplicationQuittingDoesNot) {
  Show();
  Tap("Btn_quit");
  EXPECT_EQ(hooks.Count("LoadHallScene"), 1);
  EXPECT_TRUE(log.Contains("OnQuit"));
  engine::Runtime::Quit();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(hooks.Count("LoadHallScene"), 1);
}

TEST_F(HallDialogs, TheTopOverlayHidesThePanelThroughTheHook) {
  TopUI* top = MakeTopUI();
  engine::Runtime::RunFrames(1);
  UiHooks::ShowDisconnect();
  EXPECT_TRUE(top->disconnUI->Object().ActiveSelf());
  UiHooks::HideDisconnect();
  EXPECT_FALSE(top->disconnUI->Object().ActiveSelf());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(HallDialogs, TheReconnectionDialogFromItsBuiltInTemplate) {
  auto asset = engine::TemplateAsset::Parse(
      "ReconnectionUI", ReadFile(std::string(BINGO_SOURCE_DIR) + "/content/resources/templates/ReconnectionUI.json"));
  ASSERT_TRUE(asset);
  for (bool queueShowing : {false, true}) {
    SCOPED_TRACE(queueShowing ? "over the pop-up queue" : "alone");
    hooks.Clear();
    hooks.blackBg = queueShowing ? canvas : nullptr;
    engine::SceneObject* copy = engine::Clone(asset, canvas);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Get<ReconnectionUI>(), nullptr);
    engine::Runtime::RunFrames(1);
    const std::string name = copy->Name();
    engine::Ref<engine::SceneObject> held = copy;
    const std::string path = "TopCanvas/" + name + "/Button";
    ASSERT_TRUE(engine::UiDriver::Tap(path)) << engine::UiDriver::WhyNotTappable(path);
    engine::Runtime::RunFrames(2);
    EXPECT_FALSE(held) << "the dialog is destroyed";
    EXPECT_EQ(hooks.Count("CloseAndShowNext"), queueShowing ? 1 : 0);
    EXPECT_EQ(hooks.Count("LoadReadyScene"), 1);
  }
  EXPECT_NE(engine::ComponentRegistry::Instance().Find("ReconnectionUI"), nullptr);
}

}  // namespace
}  // namespace bingo
