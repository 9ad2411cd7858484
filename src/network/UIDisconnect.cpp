/*
 * Runs the disconnect panel as a small state machine over begainRecon and countDownTime. A button
 * click or the network event enters OnReconnect, which sets both, hides the panel and shows the
 * progress view. OnFrame then counts the guard down and, when it ends, enables the button again
 * and hides the progress view. OnStart and OnDestroy pair the event registration through
 * registered_.
 */
#include "network/UIDisconnect.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/ReconnectionUI.h"

namespace bingo {

namespace {

PackageEventHandler ReconnectHandler(UIDisconnect* owner, void (UIDisconnect::*method)(const std::shared_ptr<Package>&)) {
  return PackageEventHandler::Of(owner, "OnReconnect", method);
}

engine::Button* ButtonOf(const engine::Ref<engine::SceneObject>& object) {
  return object ? object->Get<engine::Button>() : nullptr;
}

}  // namespace

void UIDisconnect::OnStart() {
  if (auto* quit = ButtonOf(quitBtn)) quit->onClick.Add(this, [this] { OnQuit(); });
  if (auto* reconnect = ButtonOf(recBtn)) reconnect->onClick.Add(this, [this] { OnReconnect(); });
  // OnDestroy builds its handler from the same owner, name and method, so a change here must be
  // made there as well.
  NetEventHandler::AddNetEvent(PackCommand::CC_ReconnectBtnClick, ReconnectHandler(this, &UIDisconnect::ReconnectBtnClick));
  registered_ = true;
}

void UIDisconnect::OnDestroy() {
  // The panel can be destroyed before OnStart ran, and then there is no event to remove.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_ReconnectBtnClick, ReconnectHandler(this, &UIDisconnect::ReconnectBtnClick));
  registered_ = false;
}

void UIDisconnect::ReconnectBtnClick(const std::shared_ptr<Package>&) { OnReconnect(); }

void UIDisconnect::SetReconnectEnabled(bool enabled) {
  auto* button = ButtonOf(recBtn);
  if (!button) return;
  button->SetEnabled(enabled);
  // Enabling also makes the button interactable; disabling leaves that flag as it was.
  if (enabled) button->interactable = true;
}

void UIDisconnect::OnReconnect() {
  // A second click or network event during the guard ends here, so one guard period starts at most
  // one reconnect.
  if (begainRecon) return;
  begainRecon = true;
  countDownTime = kGuard;
  SetReconnectEnabled(false);
  // Without an open hall connection nothing is sent, yet the guard and the progress view below
  // still start.
  if (NetLobby::hallNetHasOpen && NetLobby::Instance) NetLobby::Instance->ReConnect();
  Object().SetActive(false);
  UiHooks::ShowProgressUI();
}

void UIDisconnect::OnFrame() {
  // Runs only while the panel is shown, so the guard stands still while it is hidden.
  countDownTime -= static_cast<float>(engine::Time::UnscaledDelta());
  // The countdown also runs below zero while idle, which does no harm because OnReconnect sets it
  // afresh.
  if (!begainRecon) return;
  if (countDownTime <= 0) {
    countDownTime = 0;
    begainRecon = false;
  }
  // The clamp above makes an ended guard exactly 0, so this comparison is exact: 0.3 left keeps
  // the button disabled, while -0.01 became 0 and passes on.
  if (countDownTime != 0) {
    SetReconnectEnabled(false);
    return;
  }
  SetReconnectEnabled(true);
  UiHooks::HiddenProgressUI();
  // If the lobby still flags a disconnection once the guard is over, the overlay is asked to show
  // the disconnect panel again.
  if (NetLobby::Instance && NetLobby::Instance->bDisconnectionWithLogin) UiHooks::ShowDisconnect();
}

void UIDisconnect::OnQuit() {
  if (engine::Runtime::QuitRequested()) return;
  UiHooks::LoadHallScene();
  engine::Log::Info("OnQuit");
}

void UIDisconnect::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // The hall connection's two dialogs register together.
  ReconnectionUI::Register();
  if (registry.Find("UIDisconnect")) return;
  registry.Register<UIDisconnect>("UIDisconnect", "Behaviour")
      .Field("quitBtn", &UIDisconnect::quitBtn)
      .Field("recBtn", &UIDisconnect::recBtn)
      .Field("countDownTime", &UIDisconnect::countDownTime)
      .Field("begainRecon", &UIDisconnect::begainRecon)
      .Operation("OnReconnect", &UIDisconnect::OnReconnect)
      .Operation("OnQuit", &UIDisconnect::OnQuit);
  registry.RegisterEnum<DisconnUIType>(
      {{"QuiteAndReconnectType", static_cast<int64_t>(DisconnUIType::QuiteAndReconnectType)},
       {"ReconnectType", static_cast<int64_t>(DisconnUIType::ReconnectType)}});
}

}  // namespace bingo
