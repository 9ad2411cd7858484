// The image widget (the picture codecs live in Image.h). It takes hits whatever its alpha, so a fully
// transparent dim background still blocks the widgets below it.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"

namespace engine {

// Integer values are what scripts pass; keep the order.
enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic, public LayoutSource {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fill_; }
  // Clamped to 0..1, so an exact 1 is always reachable.
  void SetFillAmount(float amount);

  // The rect takes the sprite's pixel size; without a sprite nothing changes.
  void SetNativeSize();

  // The sprite's size (0 without a sprite).
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }

  std::string Describe() const override;
  static void Register();

 private:
  std::shared_ptr<Sprite> sprite_;
  float fill_ = 1;
};

}  // namespace engine
