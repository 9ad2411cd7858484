/*
 * Manages a widget's material and its effective opacity. The shared material_ is only read here;
 * the first parameter write, or a call to MaterialInstance, copies it into instance_, which
 * answers parameter reads from then on.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  // Dropping the copy also drops the parameters written to it; the next write copies the new
  // material.
  instance_.reset();
}

Material& Graphic::MaterialInstance() {
  if (!instance_) {
    // A snapshot: later changes to the shared material's own parameters do not show in a copy
    // already made.
    instance_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    if (material_) instance_->name = material_->name + " (Instance)";
  }
  return *instance_;
}

void Graphic::SetMaterialFloat(std::string_view name, float value) {
  MaterialInstance().floats[std::string(name)] = value;
}

void Graphic::SetMaterialVector(std::string_view name, Vector4 value) {
  MaterialInstance().vectors[std::string(name)] = value;
}

float Graphic::GetMaterialFloat(std::string_view name, float fallback) const {
  // Once a copy exists the shared material is not asked, even for a name the copy lacks.
  if (instance_) return instance_->GetFloat(name, fallback);
  return material_ ? material_->GetFloat(name, fallback) : fallback;
}

Vector4 Graphic::GetMaterialVector(std::string_view name, Vector4 fallback) const {
  if (instance_) return instance_->GetVector(name, fallback);
  return material_ ? material_->GetVector(name, fallback) : fallback;
}

// A colour alpha of 0.5 under groups of 0.5 and 0.8 gives 0.2.
float Graphic::EffectiveAlpha() const { return color_.a * CanvasGroup::AlphaAt(Object()); }

Canvas* Graphic::GetCanvas() const { return Object().GetInParents<Canvas>(); }

void Graphic::Register() {
  ComponentRegistry::Instance()
      .Register<Graphic>("Graphic", "Component")
      .Property<engine::Color>("color", [](const Graphic& g) { return g.GetColor(); },
                               [](Graphic& g, engine::Color c) { g.SetColor(c); })
      .Property<std::shared_ptr<Material>>("material", [](const Graphic& g) { return g.GetMaterial(); },
                                           [](Graphic& g, std::shared_ptr<Material> m) { g.SetMaterial(std::move(m)); })
      .Property<bool>("hitTarget", [](const Graphic& g) { return g.HitTarget(); },
                      [](Graphic& g, bool on) { g.SetHitTarget(on); });
}

}  // namespace engine
