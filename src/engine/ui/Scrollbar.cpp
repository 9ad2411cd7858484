/*
 * Holds a value and a handle size within 0..1 and reports value changes. Script properties use the
 * same setters as C++ callers, so a script write can fire the event too. The setters drop NaN
 * first, because std::clamp would pass it through.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TreeDump.h"

namespace engine {

void Scrollbar::SetValueWithoutNotify(float v) {
  if (!std::isnan(v)) value_ = std::clamp(v, 0.0f, 1.0f);
}

void Scrollbar::SetValue(float v) {
  if (std::isnan(v)) return;
  float c = std::clamp(v, 0.0f, 1.0f);
  // Compared after clamping: 1.5 on a bar already at 1 fires nothing. This also ends the echo when
  // two linked objects set each other.
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  if (!std::isnan(s)) size_ = std::clamp(s, 0.0f, 1.0f);
}

std::string Scrollbar::Describe() const { return "scrollbar " + TreeDump::Number(value_); }

void Scrollbar::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<ScrollbarDirection>({{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  r.Register<Scrollbar>("Scrollbar", "Component")
      .Field("direction", &Scrollbar::direction)
      .Field("interactable", &Scrollbar::interactable)
      .Property<float>("value", [](const Scrollbar& s) { return s.Value(); }, [](Scrollbar& s, float v) { s.SetValue(v); })
      .Property<float>("size", [](const Scrollbar& s) { return s.Size(); }, [](Scrollbar& s, float v) { s.SetSize(v); });
}

}  // namespace engine
