// Screens wider than 16:9: x and y of the local scale shrink by (16/9) / (width / height).
#pragma once

#include "engine/scene/Component.h"

namespace bingo {

class AutoScale : public engine::Behaviour {
 public:
  bool hasChange = false;

  void OnCreate() override;
  void OnEnable() override;
  // Applies the factor again to the current scale.
  void RefreshAutoScale();

 private:
  void Apply();
};

}  // namespace bingo
