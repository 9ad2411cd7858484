/*
 * Connects an optional close button to an immediate load of the hall scene, and registers the
 * click as an operation so that it can also be run by name.
 */
#include "room/JieSuan.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scenes.h"

namespace bingo {

void JieSuan::OnStart() {
  if (closeBtn) closeBtn->onClick.Add(this, [this] { BtnClick(); });
}

void JieSuan::BtnClick() { engine::Scenes::Load("1Main"); }

void JieSuan::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("JieSuan")) return;
  registry.Register<JieSuan>("JieSuan", "Behaviour")
      .Field("closeBtn", &JieSuan::closeBtn)
      .Operation("BtnClick", &JieSuan::BtnClick);
}

}  // namespace bingo
