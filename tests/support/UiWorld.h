// The engine world with the widget layer installed, a 1920x1080 screen and builders for small
// canvases: rect objects, images and buttons that record their clicks into the shared event list.
#pragma once

#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "support/EngineWorld.h"

namespace engine {
class Button;
class Canvas;
class Image;
class SceneObject;
}  // namespace engine

namespace testsupport {

class UiWorld : public EngineWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A root overlay canvas with a hit tester at a constant scale.
  engine::SceneObject* MakeCanvas(const std::string& name, float scale = 1);
  // A rect centred on its parent's centre, offset by pos.
  engine::SceneObject* MakeRect(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                                engine::Vector2 size);
  engine::Image* MakeImage(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                           engine::Vector2 size);
  // An image with a button whose clicks add "<name>.click" to events.
  engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                             engine::Vector2 size);
  // Screen point of a canvas-local position on a canvas of the given scale centred on the screen.
  static engine::Vector2 ScreenAt(engine::Vector2 local, float scale = 1) {
    return {960 + local.x * scale, 540 + local.y * scale};
  }

  std::vector<std::string> events;
};

}  // namespace testsupport
