#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/NewBehaviourScript.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace bingo {

void NewBehaviourScript::OnStart() {
  engine::SceneObject* image = Object().FindChild("Image");
  engine::SceneObject* target = Object().FindChild("Image (1)");
  engine::SceneObject* container = Object().FindChild("Container");
  if (!image || !target || !container) {
    engine::Log::Warning("NewBehaviourScript: needs the children \"Image\", \"Image (1)\" and \"Container\"");
    return;
  }
  engine::SceneObject* copy = engine::Clone(*image, container, engine::Placement::KeepWorld);
  copy->GetTransform().SetPosition(image->GetTransform().Position());
  copy->SetActive(true);
  engine::Vector3 to = container->GetTransform().InverseTransformPoint(target->GetTransform().Position());
  engine::Tweens::MoveLocal(copy->GetTransform(), to, 1.0f);
}

void NewBehaviourScript::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("NewBehaviourScript")) return;
  registry.Register<NewBehaviourScript>("NewBehaviourScript", "Behaviour");
}

}  // namespace bingo

#endif
