/*
 * One instance drives the toast, the progress cover and the disconnect panel. Other code reaches
 * it through the functions in UiHooks, which OnCreate fills and OnDestroy empties, and server
 * errors reach it as packets. On each frame WatchReachability compares the device's network state
 * with two values in GameManagerStatics, which tell the first frame of a loss from the later ones
 * and from the return of the network. The parts of the panel are optional references, so each step
 * tests its own.
 */
#include "hall_ui/TopUI.h"

#include "engine/ui/Button.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/base/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"

namespace bingo {

namespace {

PackageEventHandler ErrorHandler(TopUI* owner) {
  return PackageEventHandler::Of(owner, "ErrorPackage", &TopUI::ErrorPackage);
}

}  // namespace

void TopUI::ShowMessage(std::string error) {
  if (!error_text) {
    engine::Log::Warning("TopUI: no toast text for \"" + error + "\"");
    return;
  }
  error_text->SetText(std::move(error));
  if (UIError) UIError->SetActive(true);
  // The toast's backdrop is the image on the text's parent object; without one the text fades
  // alone.
  engine::SceneObject* parent = error_text->Object().Parent();
  engine::Image* image = parent ? parent->Get<engine::Image>() : nullptr;

  // An earlier toast's hide must not fire into this one.
  engine::Tweens::KillTarget(error_text.Get(), false);
  if (image) engine::Tweens::KillTarget(image, false);

  // A fade that was cut short leaves its alpha partway, so both start again from full.
  error_text->SetAlpha(1);
  if (image) image->SetAlpha(1);
  // The end of the text's fade closes the panel; the image's fade has no say in it. The panel
  // reference is copied into the callback, so it does not need this object.
  engine::Tweens::Fade(*error_text, 0, kTextFade).OnComplete([panel = UIError] {
    if (panel) panel->SetActive(false);
  });
  if (image) engine::Tweens::Fade(*image, 0, kImageFade);
}

void TopUI::ErrorPackage(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  // Called before the toast, so it happens even when ShowMessage has no text to write into.
  if (NetToSever::Instance) NetToSever::Instance->EndNetToSever();
  ShowMessage(pack->ReadString());
}

void TopUI::ShowDisconnect() {
  if (disconnUI) disconnUI->Object().SetActive(true);
}

void TopUI::HideDisconnect() {
  if (disconnUI) disconnUI->Object().SetActive(false);
}

void TopUI::SetDisconnectType(bingo::DisconnUIType type) {
  switch (type) {
    case bingo::DisconnUIType::ReconnectType:
      if (quiteBtn) quiteBtn->SetActive(false);
      // With the quit button hidden, the reconnect button moves to the middle mark; the other type
      // shows both and moves it to the right mark. Calling this again with the same type changes
      // nothing.
      if (reconnBtn && MidBtnPos) reconnBtn->GetTransform().SetPosition(MidBtnPos->GetTransform().Position());
      break;
    case bingo::DisconnUIType::QuiteAndReconnectType:
      if (quiteBtn) quiteBtn->SetActive(true);
      if (reconnBtn && RightBtnPos) reconnBtn->GetTransform().SetPosition(RightBtnPos->GetTransform().Position());
      break;
    default:
      break;
  }
}

void TopUI::ShowProgressUI() {
  if (progressBg && !progressBg->ActiveSelf()) progressBg->SetActive(true);
}

void TopUI::HiddenProgressUI() {
  if (progressBg && progressBg->ActiveSelf()) progressBg->SetActive(false);
}

void TopUI::OnFrame() { WatchReachability(); }

void TopUI::WatchReachability() {
  if (engine::Device::InternetReachability() != engine::Reachability::NotReachable) {
    // True on the first reachable frame after a loss. Setting NetOk straight away keeps the
    // reconnect from being repeated on the next frame.
    if (GameManagerStatics::GameNetStatu == GameNetStatu::CorvaneNetDisconnection) {
      GameManagerStatics::GameNetStatu = GameNetStatu::NetOk;
      // A hall connection that was never opened is not reconnected.
      if (NetLobby::hallNetHasOpen && NetLobby::Instance) NetLobby::Instance->ReconnectBtnClick();
    }
    // Cleared on every reachable frame, so the next loss is reported again.
    GameManagerStatics::NetHasDisreconnecFromCorvane = false;
    return;
  }

  GameManagerStatics::GameNetStatu = GameNetStatu::CorvaneNetDisconnection;
  // Reports a loss once: on its first frame the flag is false and the call is made, then the flag
  // is set and later frames skip it until the network returns.
  if (!GameManagerStatics::NetHasDisreconnecFromCorvane && NetLobby::Instance)
    NetLobby::Instance->PushLocalThatNetDisconnection();
  GameManagerStatics::NetHasDisreconnecFromCorvane = true;

  if (disconnUI) {
    engine::SceneObject& panel = disconnUI->Object();
    for (int i = 0; i < panel.ChildCount(); ++i) {
      engine::SceneObject* child = panel.Child(i);
      // Only direct children of the panel are searched, by exact name, so renaming or nesting
      // "Btn_reconn" stops the panel from being shown here.
      if (!child || child->Name() != "Btn_reconn") continue;
      auto* button = child->Get<engine::Button>();
      if (!button || !button->Enabled()) continue;
      // Re-shown every frame of the loss while the button is enabled: closing the panel has no
      // effect until the network returns or a reconnect starts (which disables the button).
      HiddenProgressUI();
      panel.SetActive(true);
    }
  }
  // Chosen anew on every frame of the loss, so the layout follows a scene change. Quitting is
  // offered only in a game scene.
  SetDisconnectType(Player::currentScene == PlayerCurrentScene::PlayerAtGameScene
                        ? bingo::DisconnUIType::QuiteAndReconnectType
                        : bingo::DisconnUIType::ReconnectType);
}

void TopUI::OnCreate() {
  // A second copy destroys its whole object and leaves before it registers anything, so the first
  // one keeps the packet handler and the hooks.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
  NetEventHandler::AddNetEvent(PackCommand::SC_Error_Ret, ErrorHandler(this));
  registered_ = true;

  // The hooks capture nothing and look up Instance at each call, so a call made when there is no
  // instance does nothing.
  auto& h = UiHooks::Current();
  h.ShowProgressUI = [] {
    if (Instance) Instance->ShowProgressUI();
  };
  h.HiddenProgressUI = [] {
    if (Instance) Instance->HiddenProgressUI();
  };
  h.ShowDisconnect = [] {
    if (Instance) Instance->ShowDisconnect();
  };
  h.SetDisconnectType = [](bingo::DisconnUIType type) {
    if (Instance) Instance->SetDisconnectType(type);
  };
  h.ShowMessage = [](const std::string& text) {
    if (Instance) Instance->ShowMessage(text);
  };
  h.HideDisconnect = [] {
    if (Instance) Instance->HideDisconnect();
  };
}

void TopUI::OnDestroy() {
  // Kept apart from the Instance test below: after ResetForTests this component is no longer the
  // instance, but its packet handler must still be removed.
  if (registered_) {
    NetEventHandler::RomoveNetEvent(PackCommand::SC_Error_Ret, ErrorHandler(this));
    registered_ = false;
  }
  // A copy that is not the instance must not clear hooks that serve the one still alive.
  if (Instance.Get() != this) return;
  Instance = nullptr;
  auto& h = UiHooks::Current();
  h.ShowProgressUI = nullptr;
  h.HiddenProgressUI = nullptr;
  h.ShowDisconnect = nullptr;
  h.SetDisconnectType = nullptr;
  h.ShowMessage = nullptr;
  h.HideDisconnect = nullptr;
}

void TopUI::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("TopUI")) return;
  // Registers UIDisconnect along with TopUI; the guard above skips both when TopUI is already
  // known.
  UIDisconnect::Register();
  registry.Register<TopUI>("TopUI", "Behaviour")
      .Field("error_text", &TopUI::error_text)
      .Field("UIError", &TopUI::UIError)
      .Field("disconnUI", &TopUI::disconnUI)
      .Field("quiteBtn", &TopUI::quiteBtn)
      .Field("reconnBtn", &TopUI::reconnBtn)
      .Field("MidBtnPos", &TopUI::MidBtnPos)
      .Field("RightBtnPos", &TopUI::RightBtnPos)
      .Field("progressBg", &TopUI::progressBg)
      .Field("DisconnUIType", &TopUI::DisconnUIType)
      .Operation("ShowMessage", &TopUI::ShowMessage)
      .Operation("ShowDisconnect", &TopUI::ShowDisconnect)
      .Operation("HideDisconnect", &TopUI::HideDisconnect)
      .Operation("ShowProgressUI", &TopUI::ShowProgressUI)
      .Operation("HiddenProgressUI", &TopUI::HiddenProgressUI);
}

// Clears only the pointer. The hooks stay set but do nothing, as each tests Instance first.
void TopUI::ResetForTests() { Instance = nullptr; }

}  // namespace bingo
