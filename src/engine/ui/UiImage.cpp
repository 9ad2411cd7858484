/*
 * Holds a widget's sprite and fill fraction, reports the sprite's size to layout, and makes the
 * image's settings reachable through the component registry. Script and template writes to the
 * sprite and fill go through the same setters as C++ callers, so the fill limits hold either way.
 * Sizing to the sprite is a separate step, so a caller that wants it calls SetNativeSize after
 * SetSprite.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeDump.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
}

void Image::SetFillAmount(float amount) {
  // std::clamp would let a NaN through, since both of its comparisons are false, so NaN is dropped
  // and the old fill stays.
  if (std::isnan(amount)) return;
  fill_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  Transform& t = GetTransform();
  if (!t.HasUiRect()) t.SetUiRect();
  // Anchors that stretch would turn the size delta into a margin, so the size is set through them.
  Vector2 size = sprite_->NativeSize();
  // Only the difference is added to the size delta, which holds for any anchors. With full stretch
  // in a 200 wide parent, current is 200 and delta 0; a 64 wide sprite gives 0 + (64 - 200) =
  // -136, and the rect ends up 64 wide.
  Vector2 current = t.Size();
  Vector2 delta = t.SizeDelta();
  t.SetSizeDelta({delta.x + (size.x - current.x), delta.y + (size.y - current.y)});
}

float Image::PreferredWidth() const { return sprite_ ? sprite_->NativeSize().x : 0; }
float Image::PreferredHeight() const { return sprite_ ? sprite_->NativeSize().y : 0; }

std::string Image::Describe() const {
  std::string out = "sprite=" + (sprite_ ? sprite_->name : std::string("none"));
  if (type == ImageType::Filled && fill_ != 1) out += " fill=" + TreeDump::Number(fill_);
  float a = EffectiveAlpha();
  if (a != 1) out += " alpha=" + TreeDump::Number(a);
  return out;
}

void Image::Register() {
  auto& r = ComponentRegistry::Instance();
  // These numbers must match the enum values in the header.
  r.RegisterEnum<ImageType>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  r.RegisterEnum<FillMethod>(
      {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
  r.Register<Image>("Image", "Graphic")
      .Property<std::shared_ptr<Sprite>>("sprite", [](const Image& i) { return i.GetSprite(); },
                                         [](Image& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Property<float>("fillAmount", [](const Image& i) { return i.FillAmount(); },
                       [](Image& i, float f) { i.SetFillAmount(f); })
      .Operation("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
