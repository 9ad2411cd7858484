// Screens with a notch (2:1 and wider): the object moves 60 units to the right, once.
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class LiuHaiAuto : public engine::Behaviour {
 public:
  bool hasChange = false;

  // The notch rule of the script API: width / height of at least 2.
  static bool IsLiuHai();
  void OnStart() override;
};

}  // namespace bingo
