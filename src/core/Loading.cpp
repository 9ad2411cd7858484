/*
 * Shows a loading bar while an update downloads, then opens the hall scene. OnStart runs the check
 * once and raises bNeedUpdate; until that flag is set, OnFrame returns at once and the bar stays
 * still. The bar counts frames, not downloaded data.
 */
#include "core/Loading.h"

#include <string>

#include "core/GameUpdate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace bingo {

void Loading::OnStart() {
  if (GameUpdate::CheckUpdate()) {
    if (engine::Text* text = percentText.Get()) text->SetText("");
    bNeedUpdate = true;
    GameUpdate::Download();
  }
}

void Loading::OnFrame() {
  if (!bNeedUpdate) return;
  engine::Image* bar = loadImg.Get();
  if (!bar) return;
  bar->SetFillAmount(bar->FillAmount() + 0.005f);
  if (bar->FillAmount() >= 1.0f) {
    bar->SetFillAmount(1.0f);
    // Frames keep coming after the bar is full, so the flag limits the load to one request.
    if (!hasPushScene) {
      hasPushScene = true;
      engine::Scenes::Load(kHallScene);
    }
  }
  // The cast drops the fraction: a fill of 0.379 shows "37%".
  if (engine::Text* text = percentText.Get()) text->SetText(std::to_string(static_cast<int>(bar->FillAmount() * 100)) + "%");
}

void Loading::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("Loading")) return;
  registry.Register<Loading>("Loading", "Behaviour")
      .Field("loadImg", &Loading::loadImg)
      .Field("percentText", &Loading::percentText);
}

}  // namespace bingo
