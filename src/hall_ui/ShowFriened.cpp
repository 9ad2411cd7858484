/*
 * A tap adds an entry to MidCanvasControl that names no bundle or template and carries a function
 * instead; when its turn comes, that function loads the window and clones it under the black
 * background. Whether that background is active is the shared sign that a window is up: the tap
 * reads it and the function sets it. User-info packets are handled from OnStart to OnDestroy and
 * end in a log line.
 */
#include "hall_ui/ShowFriened.h"

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/PrefsKeys.h"

namespace bingo {

namespace {

PackageEventHandler RefreshHandler(ShowFriened* self) {
  // Built anew for adding and for removing, so that owner, name and method are the same in both
  // calls.
  return PackageEventHandler::Of(self, "RefreshUserUI", &ShowFriened::RefreshUserUI);
}

}  // namespace

void ShowFriened::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
  // Lets OnDestroy skip the removal when OnStart never ran.
  registered_ = true;
  if (auto* button = Object().Get<engine::Button>()) button->onClick.Add(this, [this] { BtnClick(); });
  Show();
}

void ShowFriened::OnDestroy() {
  if (registered_) NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshUserInfoShowUI, RefreshHandler(this));
  registered_ = false;
}

void ShowFriened::Show() { engine::Log::Info("UserFBId:" + engine::Prefs::GetString(PrefsKeys::kUserFBId)); }

void ShowFriened::RefreshUserUI(const std::shared_ptr<Package>&) { Show(); }

void ShowFriened::BtnClick() {
  MidCanvasControl* queue = MidCanvasControl::Instance.Get();
  if (!queue) {
    engine::Log::Error("ShowFriened: no pop-up queue, the friends window is not opened");
    return;
  }
  queue->AddPush(ABName::None, "", "", 0, nullptr, [] { ShowSettingView(); }, false, true, 3, true);
  engine::SceneObject* bg = queue->GetBlackBg().Get();
  // While another window is up the entry just waits its turn. A missing background counts as
  // nothing showing, so ShowPush is still called, and ShowSettingView makes its own check.
  if (!bg || !bg->ActiveSelf()) queue->ShowPush();
}

void ShowFriened::ShowSettingView() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  MidCanvasControl* queue = MidCanvasControl::Instance.Get();
  engine::SceneObject* bg = queue ? queue->GetBlackBg().Get() : nullptr;
  // Background and template are both checked before anything is built, so a failure leaves the
  // background as it was.
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("Friends_UI");
  if (!bg || !prefab) {
    engine::Log::Error(std::string("ShowFriened: ") + (bg ? "no template \"Friends_UI\"" : "no dimmed background") +
                       "; the entry is closed");
    // The entry is the queue's head: closing it keeps the queue from waiting on a window that never came.
    if (queue) queue->CloseAndShowNext();
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, bg, engine::Placement::KeepLocal);
  bg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

void ShowFriened::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowFriened")) return;
  registry.Register<ShowFriened>("ShowFriened", "Behaviour")
      .Field("giftImageObj", &ShowFriened::giftImageObj)
      .Operation("BtnClick", &ShowFriened::BtnClick)
      .Operation("Show", &ShowFriened::Show);
}

}  // namespace bingo
