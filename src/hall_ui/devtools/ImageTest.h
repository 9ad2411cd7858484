// A texture cut-out test: the left image's sprite cut to 174 x 122, shown on the right image and
// written as "001.png" in the persistent data folder.
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiImage.h"

namespace bingo {

class ImageTest : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> leftImage;
  engine::Ref<engine::Image> rightImage;

  // The part from (startX, startY) of width x height (clamped to the texture, rounded up), each
  // pixel the bilinear blend of the four source pixels around it, indices capped at the last column
  // and row.
  static std::shared_ptr<engine::Texture> ScaleTextureCutOut(const engine::Texture& originalTexture, float startX,
                                                             float startY, float originalWidth, float originalHeight);

  void OnStart() override;

  static void Register();
};

}  // namespace bingo

#endif
