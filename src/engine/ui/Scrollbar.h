// A scroll bar's state: a value clamped to 0..1, the handle size and a direction. A scroll panel
// links to it in both directions.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"

namespace engine {

// Integer values are what scripts pass; keep the order.
enum class ScrollbarDirection : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Component {
 public:
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  bool interactable = true;
  Event<float> onValueChanged;

  float Value() const { return value_; }
  // Clamped to 0..1; fires onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float Size() const { return size_; }
  void SetSize(float s);

  std::string Describe() const override;
  static void Register();

 private:
  float value_ = 0;
  float size_ = 0.2f;
};

}  // namespace engine
