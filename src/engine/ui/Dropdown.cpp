/*
 * Holds option texts and a chosen index, and mirrors the choice into a caption text. Both setters
 * clamp the index, but only SetValue notifies listeners. Code that edits the public options
 * directly must call RefreshShownValue for the caption to follow.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

int Dropdown::Clamp(int index) const {
  // Without options the upper bound would be -1, and std::clamp must not get bounds in reverse
  // order.
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamp(index);
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  int v = Clamp(index);
  // Compared after clamping: with three options and value 2, SetValue(9) changes nothing and fires
  // nothing.
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  onValueChanged.Invoke(value_);
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  RefreshShownValue();
}

std::string Dropdown::Caption() const {
  if (options.empty()) return {};
  // Clamped again because options may have shrunk since value_ was set.
  return options[static_cast<size_t>(Clamp(value_))];
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.Get()) t->SetText(Caption());
}

std::string Dropdown::Describe() const { return "dropdown \"" + Caption() + "\""; }

void Dropdown::Register() {
  ComponentRegistry::Instance()
      .Register<Dropdown>("Dropdown", "Component")
      .Field("options", &Dropdown::options)
      .Field("captionText", &Dropdown::captionText)
      .Field("interactable", &Dropdown::interactable)
      .Property<int>("value", [](const Dropdown& d) { return d.Value(); }, [](Dropdown& d, int v) { d.SetValue(v); })
      .Operation("RefreshShownValue", &Dropdown::RefreshShownValue)
      .Operation("ClearOptions", &Dropdown::ClearOptions);
}

}  // namespace engine
