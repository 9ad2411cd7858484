// Slider for scripts: value, range and change listeners.
#include "engine/ui/Slider.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/EventHandles.h"

namespace bingo {

// Lets scripts read and move a slider and listen for its changes. Value, range and normalized
// value go through the slider's getters and setters, while wholeNumbers and interactable are bound
// straight to the fields, so writing those two runs no setter.
void BindSlider(Bindings& b) {
  using engine::Slider;
  // The float here is the type of the event's argument and has to match that of onValueChanged,
  // whose handle EventOf builds below.
  BindEventRef<float>(b, "SliderEvent");
  b.Class<Slider, engine::Component>("Slider")
      .Property("value", [](Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValue(v); })
      .Property("minValue", [](Slider& s) { return s.MinValue(); }, [](Slider& s, float v) { s.SetMinValue(v); })
      .Property("maxValue", [](Slider& s) { return s.MaxValue(); }, [](Slider& s, float v) { s.SetMaxValue(v); })
      .Property("normalizedValue", [](Slider& s) { return s.NormalizedValue(); },
                [](Slider& s, float v) { s.SetNormalizedValue(v); })
      .Property("wholeNumbers", &Slider::wholeNumbers)
      .Property("interactable", &Slider::interactable)
      .ReadOnly("onValueChanged", [](Slider& s) { return EventOf(s, s.onValueChanged); });
}

}  // namespace bingo
