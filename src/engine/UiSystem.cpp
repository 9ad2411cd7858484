/*
 * Wires the UI into the engine: Install registers the component types and hooks input, layout and
 * immediate-mode drawing into their frame phases. It also gives TreeDump the Offscreen test, which
 * projects an object's corners to the screen. ResetForTests clears the input and GUI state and
 * then goes through Install again.
 */
#include "engine/UiSystem.h"

#include <algorithm>
#include <mutex>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/Graphic.h"
#include "engine/Gui.h"
#include "engine/HitTester.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Layout.h"
#include "engine/PointerListener.h"
#include "engine/PointerRouter.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/ScrollPanel.h"
#include "engine/Scrollbar.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/TreeDump.h"
#include "engine/UiImage.h"
#include "engine/UiMath.h"

namespace engine {

namespace {

// Roots are fitted before pending layouts are applied, so layout works from this frame's root
// sizes.
void LayoutPhase() {
  Canvas::FitRoots();
  Layout::ApplyPending();
}

}  // namespace

void UiSystem::Install() {
  static std::once_flag once;
  // Runs once per process, so repeated Install calls do not add the phase hooks twice. The
  // TreeDump test below is outside and is set again on each call.
  std::call_once(once, [] {
    Graphic::Register();
    Image::Register();
    Text::Register();
    CanvasGroup::Register();
    Canvas::Register();
    HitTester::Register();
    Camera::Register();
    LayoutElement::Register();
    LayoutGroup::Register();
    Button::Register();
    PointerListener::Register();
    Dropdown::Register();
    InputField::Register();
    Toggle::Register();
    Slider::Register();
    Scrollbar::Register();
    ScrollPanel::Register();
    Runtime::AddPhaseHook(FramePhase::Input, "ui.input", Input::BeginFrame);
    Runtime::AddPhaseHook(FramePhase::Layout, "ui.layout", LayoutPhase);
    Runtime::AddPhaseHook(FramePhase::ImmediateMode, "ui.gui", Gui::RunPass);
  });
  TreeDump::SetOffscreenTest([](const SceneObject& o) { return Offscreen(o); });
}

void UiSystem::ResetForTests() {
  Input::Reset();
  Gui::Reset();
  Install();
}

bool UiSystem::Offscreen(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  if (!t.HasUiRect()) return false;
  Camera* camera = UiMath::CameraFor(t);
  auto corners = t.WorldCorners();
  // Starts inverted, so the first corner replaces all four bounds.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const auto& c : corners) {
    Vector2 s = UiMath::WorldToScreen(camera, c);
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // Compares the bounding box, and touching an edge counts as outside: at width 1280, minX 1280 is
  // offscreen and 1279 is not. A rotated rectangle can miss the screen while its box still
  // overlaps it.
  return maxX <= 0 || minX >= w || maxY <= 0 || minY >= h;
}

}  // namespace engine
