// The progress views of the pack jobs: texts set only when they change (each change also goes to the
// play log as a "download" line naming the pack), fills, and the parking place under the pop-up layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/MathTypes.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace bingo {

class PackView {
 public:
  static constexpr float kParkX = -10000;

  static void SetText(engine::Text* text, std::string_view label, const std::string& value);
  static void SetFill(engine::Image* image, float amount);
  // "{0:N1}%" of the percent.
  static std::string Percent(float percent);
  // SetText of Percent(percent), formatted only when its tenths change: *lastTenths keeps the tenths
  // shown last (a value with the same rounded tenths formats the same).
  static void SetPercent(engine::Text* text, std::string_view label, float percent, int64_t* lastTenths);
  // Under the pop-up layer's own object at (-10000, 0), off screen; stays where it is when there is no
  // pop-up layer (logged).
  static void Park(engine::SceneObject* view);
  static void ShowUnder(engine::SceneObject* view, engine::SceneObject* parent, engine::Vector2 localPos);
};

}  // namespace bingo
