// A minimal slider: a value clamped to [min, max], rounded when whole numbers are asked for.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"

namespace engine {

class Slider : public Component {
 public:
  bool wholeNumbers = false;
  bool interactable = true;
  Event<float> onValueChanged;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between min and max.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  std::string Describe() const override;
  static void Register();

 private:
  float Clamp(float v) const;
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace engine
