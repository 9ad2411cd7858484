/*
 * Opens the pet window on a tap, fetching its resource pack first if needed. BtnClick hands
 * DownLoadManager three callbacks, of which only EndWithOutDownLoad opens the window; the ones for
 * a finished or failed download do nothing. All three are wrapped by Weakly, so none runs on a
 * destroyed button.
 */
#include "hall_ui/HallPetControl.h"

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "network/Player.h"
#include "resources/DownLoadManager.h"

namespace bingo {

namespace {

// The download outlives the button (a scene change, a rebuild of the hall): the callbacks reach the
// button only while it lives.
std::function<void()> Weakly(engine::Ref<HallPetControl> button, void (HallPetControl::*call)(), const char* what) {
  // The life check happens when the callback runs, not when it is made. The text in what is held
  // as a bare pointer, so it must outlive the callback, as the string literals passed below do.
  return [button, call, what] {
    HallPetControl* live = button.Get();
    if (!live) {
      engine::Log::Info(std::string("HallPetControl: the pet button is gone; ") + what + " is dropped");
      return;
    }
    (live->*call)();
  };
}

}  // namespace

void HallPetControl::BtnClick() {
  auto* manager = DownLoadManager::Instance.Get();
  if (!manager) {
    engine::Log::Warning("HallPetControl: no download manager for the pet pack");
    return;
  }
  // The callbacks get a Ref instead of this, which would dangle if the hall were rebuilt during
  // the download.
  engine::Ref<HallPetControl> self(this);
  manager->DownLoadPetAB(Player::CurrentPetCardRound, &GetTransform(), {0, 0}, true,
                         Weakly(self, &HallPetControl::DownLoadEnd, "the download's end"),
                         Weakly(self, &HallPetControl::DownLoadFail, "the download's failure"),
                         Weakly(self, &HallPetControl::EndWithOutDownLoad, "the pet window"));
}

// A finished download opens nothing: the next tap finds the pack local.
void HallPetControl::DownLoadEnd() {}

// After a failure the window stays closed, and another tap starts over through BtnClick.
void HallPetControl::DownLoadFail() {}

void HallPetControl::EndWithOutDownLoad() {
  // Checked here and not in BtnClick, since the callback may come later, when the root object
  // could be gone.
  if (!GameManager::Instance) {
    engine::Log::Warning("HallPetControl: no root object to open the pet window");
    return;
  }
  GameManager::Instance->ShowPrefabClick(ABName::UIPetPrefab, kBundlePath, kTemplate);
}

void HallPetControl::OnStart() {
  // The button is expected on this component's own object; without one, BtnClick can still be run
  // as a registered operation.
  if (auto* button = Object().Get<engine::Button>())
    button->onClick.Add(this, [this] { BtnClick(); });
  else
    engine::Log::Warning("HallPetControl: \"" + Object().Name() + "\" has no button");
}

void HallPetControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallPetControl")) return;
  registry.Register<HallPetControl>("HallPetControl", "Behaviour")
      .Operation("BtnClick", &HallPetControl::BtnClick)
      .Operation("DownLoadEnd", &HallPetControl::DownLoadEnd)
      .Operation("DownLoadFail", &HallPetControl::DownLoadFail)
      .Operation("EndWithOutDownLoad", &HallPetControl::EndWithOutDownLoad);
}

}  // namespace bingo
