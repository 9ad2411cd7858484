/*
 * Keeps a number between two bounds and reports its changes. Value writes go through Clamp, and
 * moving a bound sends the current value through SetValue again, so that can fire the event as
 * well. The normalised form maps 0..1 onto the min-to-max span.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TreeDump.h"

namespace engine {

float Slider::Clamp(float v) const {
  if (std::isnan(v)) return value_;
  // The bounds may be in reverse order, for instance while a script sets min before max;
  // std::clamp needs lo <= hi.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

void Slider::SetValue(float v) {
  float c = Clamp(v);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

// Equal bounds would divide by zero, so they give 0. With 10..20, a value of 15 gives 0.5.
float Slider::NormalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

std::string Slider::Describe() const { return "slider " + TreeDump::Number(value_); }

void Slider::Register() {
  ComponentRegistry::Instance()
      .Register<Slider>("Slider", "Component")
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Property<float>("minValue", [](const Slider& s) { return s.MinValue(); }, [](Slider& s, float v) { s.SetMinValue(v); })
      .Property<float>("maxValue", [](const Slider& s) { return s.MaxValue(); }, [](Slider& s, float v) { s.SetMaxValue(v); })
      .Property<float>("value", [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); });
}

}  // namespace engine
