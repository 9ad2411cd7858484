// The base of every drawn widget (Image, Text): a colour, an optional shared material and the
// hit-target flag. Nothing is drawn; the state is what a renderer, the hit test and the dump read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"

namespace engine {

class Canvas;

class Graphic : public Component {
 public:
  engine::Color GetColor() const { return color_; }
  void SetColor(engine::Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  // Null means the default material.
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m);
  // This graphic's own copy of its material (or of an empty default), made on first use, so that
  // parameter writes never reach the shared asset.
  Material& MaterialInstance();
  void SetMaterialFloat(std::string_view name, float value);
  void SetMaterialVector(std::string_view name, Vector4 value);
  float GetMaterialFloat(std::string_view name, float fallback = 0) const;
  Vector4 GetMaterialVector(std::string_view name, Vector4 fallback = {}) const;

  bool HitTarget() const { return hitTarget_; }
  void SetHitTarget(bool on) { hitTarget_ = on; }

  // The colour's alpha times the alpha of every canvas group above (up to one that ignores its
  // parents).
  float EffectiveAlpha() const;
  // The nearest canvas above (this object included); null outside any canvas.
  Canvas* GetCanvas() const;

  static void Register();

 protected:
  engine::Color color_{1, 1, 1, 1};
  std::shared_ptr<Material> material_;
  std::shared_ptr<Material> instance_;
  bool hitTarget_ = true;
};

}  // namespace engine
