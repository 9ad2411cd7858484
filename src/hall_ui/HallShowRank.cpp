/*
 * Turns a click on this object's button into a rank window entry on the shared pop-up queue.
 * OnStart binds the click to ShowRankList, which needs a live MidCanvasControl and otherwise logs
 * a warning and drops the tap.
 */
#include "hall_ui/HallShowRank.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"

namespace bingo {

void HallShowRank::ShowRankList() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  auto* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("HallShowRank: no pop-up layer for the rank list");
    return;
  }
  mid->AddPush(ABName::UIRankList, kBundlePath, kTemplate, -1, nullptr, nullptr, false, true, 3, true);
  // A null blackBg counts as nothing on screen, so ShowPush runs then too; with an active one the
  // entry stays queued.
  if (!(mid->blackBg && mid->blackBg->ActiveSelf())) mid->ShowPush();
}

void HallShowRank::OnStart() {
  if (auto* button = Object().Get<engine::Button>())
    button->onClick.Add(this, [this] { ShowRankList(); });
  else
    engine::Log::Warning("HallShowRank: \"" + Object().Name() + "\" has no button");
}

void HallShowRank::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallShowRank")) return;
  registry.Register<HallShowRank>("HallShowRank", "Behaviour").Operation("ShowRankList", &HallShowRank::ShowRankList);
}

}  // namespace bingo
