// A drop-down: option texts, the chosen index and a caption text that shows it. No pop-up list is
// built; the driver (or a script) selects an option.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"

namespace engine {

class Text;

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  bool interactable = true;
  Event<int> onValueChanged;

  int Value() const { return value_; }
  // Clamped to the options; fires onValueChanged when it changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  // The caption takes the chosen option's text (empty without options).
  void RefreshShownValue();
  std::string Caption() const;

  void OnCreate() override { RefreshShownValue(); }
  std::string Describe() const override;
  static void Register();

 private:
  int Clamp(int index) const;
  int value_ = 0;
};

}  // namespace engine
