// The immediate-mode pass: in its phase every enabled component on an active object that implements
// GuiHandler gets OnGuiPass() and calls the controls below. Headless, each pass records its controls
// for the tree dump, and a button reports a press only when the driver asked for one before the pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

struct GuiStyle {
  int fontSize = 14;
  engine::Color color{1, 1, 1, 1};
  bool richText = false;
  bool wordWrap = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

// Implemented by components; the pass finds them through a registry kept by this base, so it costs
// nothing per object without a pass.
class GuiHandler {
 public:
  GuiHandler();
  virtual ~GuiHandler();
  GuiHandler(const GuiHandler&) = delete;
  GuiHandler& operator=(const GuiHandler&) = delete;
  virtual void OnGuiPass() = 0;
};

// A behaviour with an immediate-mode pass whose dump line lists the controls of its last pass.
class GuiBehaviour : public Behaviour, public GuiHandler {
 public:
  std::string Describe() const override;
};

class Gui {
 public:
  // The caller keeps the position; headless it comes back unchanged.
  static Vector2 BeginScroll(Vector2 position, Rect rect);
  static void EndScroll();
  // True in the pass after UiDriver::PressGui(caption), once.
  static bool Button(std::string_view caption);
  static void Label(std::string_view text, const GuiStyle& style = {});

  // Makes the button of that caption report a press in the next pass.
  static void QueuePress(std::string caption);
  // The controls the component recorded in its last pass: `scroll(x,y)`, `button "caption"`,
  // `label "text"`, `end`.
  static std::vector<std::string> Controls(const Component& component);
  static std::string Describe(const Component& component);

  // The phase step.
  static void RunPass();
  static void Reset();
};

}  // namespace engine
