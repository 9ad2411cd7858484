/*
 * The tap and the queued action are two separate steps with the pop-up queue between them.
 * BtnClick checks the gate and adds an entry carrying a function; OpenSettingView runs later,
 * checks again and clones the window under blackBg. Once it has the queue, it must either show a
 * window or call CloseAndShowNext, or the queue would wait on an entry that shows nothing.
 */
#include "hall_ui/ShowSetting.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"

namespace bingo {

namespace {

// A player who has earned nothing yet opens the settings only in the hall.
bool Gated() {
  // All three conditions must hold: level 1 with 1 exp passes, and so does a new player in the
  // hall.
  return Player::level == 1 && Player::exp == 0 && Player::currentScene != PlayerCurrentScene::PlayerAtHallScene;
}

void OpenSettingView() {
  engine::Log::Info(std::string("ShowSettingView level>1:") + (Player::level > 1 ? "True" : "False") +
                    " exp!=0:" + (Player::exp != 0 ? "True" : "False") +
                    " roundNumForGame:" + std::to_string(Player::roundNumForGame));
  auto* mid = MidCanvasControl::Instance.Get();
  if (!mid) return;
  if (Gated()) {
    engine::Log::Info("ShowSettingView: not for a new player outside the hall; the queue goes on");
    mid->CloseAndShowNext();
    return;
  }
  hall_links::PlayHallAudio(1, "Click_effect", false);
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(ShowSetting::kTemplate);
  // Covers a missing background as well as a missing template, as the window needs both.
  if (!prefab || !mid->blackBg) {
    engine::Log::Error("ShowSettingView: no \"UISetting\" template; the queue goes on");
    mid->CloseAndShowNext();
    return;
  }
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal);
  // Activating the background also marks the screen as taken, which BtnClick reads before it
  // starts the queue.
  mid->blackBg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

}  // namespace

void ShowSetting::BtnClick() {
  // Played before the gate, so a refused tap still clicks.
  hall_links::PlayHallAudio(1, "Click_effect", false);
  if (Gated()) return;
  auto* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("ShowSetting: no pop-up layer");
    return;
  }
  // The action needs nothing of this button, which a scene change may destroy before it runs.
  mid->AddPush(ABName::None, "", "", 0, nullptr, [] { OpenSettingView(); }, false, true, 3, true);
  // With a window already up the entry waits behind it; a missing background counts as nothing
  // showing.
  if (!(mid->blackBg && mid->blackBg->ActiveSelf())) mid->ShowPush();
}

// Runs the action at once without adding an entry, yet a refusal still calls CloseAndShowNext, so
// it expects to be called as the queue's current entry.
void ShowSetting::ShowSettingView() { OpenSettingView(); }

void ShowSetting::OnStart() {
  if (auto* button = Object().Get<engine::Button>())
    button->onClick.Add(this, [this] { BtnClick(); });
  else
    engine::Log::Warning("ShowSetting: \"" + Object().Name() + "\" has no button");
}

void ShowSetting::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowSetting")) return;
  registry.Register<ShowSetting>("ShowSetting", "Behaviour")
      .Operation("BtnClick", &ShowSetting::BtnClick)
      .Operation("ShowSettingView", &ShowSetting::ShowSettingView);
}

}  // namespace bingo
