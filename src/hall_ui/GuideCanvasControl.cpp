/*
 * Keeps one guide layer alive across scenes and routes targets to its mask. The first instance
 * created claims Instance and installs the SetGuideTarget hook, through which other layers reach
 * SetTarget without knowing this class. The target is stored in the mask's Guide, where
 * MyPassEvent reads it together with isReadyToClickNext.
 */
#include "hall_ui/GuideCanvasControl.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/Guide.h"
#include "engine/ui/Text.h"
#include "network/UiHooks.h"

namespace bingo {

void GuideCanvasControl::SetTarget(engine::SceneObject* target) {
  if (!target) return;
  if (!blackBg) {
    engine::Log::Warning("GuideCanvasControl.SetTarget: no mask; the target is ignored");
    return;
  }
  auto* guide = blackBg->Get<Guide>();
  // A layer built without the hole's component still keeps its target.
  if (!guide) guide = blackBg->Add<Guide>();
  guide->target = target;
}

engine::SceneObject* GuideCanvasControl::GetTarget() const {
  auto* guide = blackBg ? blackBg->Get<Guide>() : nullptr;
  return guide ? guide->target.Get() : nullptr;
}

// Each part is optional and checked on its own, so a layer without a character or bubble still
// gets its mask hidden. The target stays set.
void GuideCanvasControl::HiddenAndResetNpcModelPos() {
  if (blackBg) blackBg->SetActive(false);
  if (NPCModel && NPCPos0) NPCModel->GetTransform().SetPosition(NPCPos0->GetTransform().Position());
  if (NPCSayKuangImage) NPCSayKuangImage->SetActive(false);
  if (SayText) {
    if (auto* text = SayText->Get<engine::Text>()) text->SetText("");
  }
}

void GuideCanvasControl::OnCreate() {
  // A second copy destroys its own object and leaves Instance and the hook to the first; its
  // OnDestroy then stops at the same comparison.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  isReadyToClickNext = true;
  engine::MarkSurvivor(&Object());
  // The hook captures nothing and looks Instance up on each call, so it does nothing once the
  // layer is gone.
  UiHooks::Current().SetGuideTarget = [](engine::Ref<engine::SceneObject> target) {
    if (Instance) Instance->SetTarget(target.Get());
  };
}

void GuideCanvasControl::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance = nullptr;
  UiHooks::Current().SetGuideTarget = nullptr;
}

void GuideCanvasControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("GuideCanvasControl")) return;
  registry.Register<GuideCanvasControl>("GuideCanvasControl", "Behaviour")
      .Field("blackBg", &GuideCanvasControl::blackBg)
      .Field("NPCModel", &GuideCanvasControl::NPCModel)
      .Field("NPCSayKuangImage", &GuideCanvasControl::NPCSayKuangImage)
      .Field("SayText", &GuideCanvasControl::SayText)
      .Field("NPCPos0", &GuideCanvasControl::NPCPos0)
      .Field("NPCPos1", &GuideCanvasControl::NPCPos1)
      .Field("NPCPos2", &GuideCanvasControl::NPCPos2)
      .Field("NPCPos4", &GuideCanvasControl::NPCPos4)
      .Field("NPCPos5", &GuideCanvasControl::NPCPos5)
      .Field("isReadyToClickNext", &GuideCanvasControl::isReadyToClickNext)
      .Operation("HiddenAndResetNpcModelPos", &GuideCanvasControl::HiddenAndResetNpcModelPos);
}

// Clears just the reference: the layer's object lives on, and an installed hook finds no Instance
// and does nothing.
void GuideCanvasControl::ResetForTests() { Instance = nullptr; }

}  // namespace bingo
