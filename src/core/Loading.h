// The plain loading screen: the bar fills 0.005 a frame and the hall scene loads once it is full.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace bingo {

class Loading : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> loadImg;
  engine::Ref<engine::Text> percentText;
  bool bNeedUpdate = false;
  bool hasPushScene = false;

  static constexpr const char* kHallScene = "1Main";

  void OnStart() override;
  void OnFrame() override;

  static void Register();
};

}  // namespace bingo
