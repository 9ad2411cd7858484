/*
 * Wires the widgets into the engine and answers whether an object's rect is off the screen.
 * Install does the registrations and phase hooks behind a once flag, after which the hooks drive
 * input, layout and immediate mode without further calls. Offscreen is both a public query and the
 * test handed to the tree dump.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <mutex>

#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/PointerRouter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMath.h"

namespace engine {

namespace {

void LayoutPhase() {
  // Root canvases are fitted first, so the pending layouts run against rects that are already
  // fitted.
  Canvas::FitRoots();
  Layout::ApplyPending();
}

}  // namespace

void UiSystem::Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Image names Graphic as its base when it registers, so Graphic goes ahead of it; keep a base
    // before the types built on it.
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
  // This sits outside the once block, so every Install call sets the test again.
  TreeDump::SetOffscreenTest([](const SceneObject& o) { return Offscreen(o); });
}

void UiSystem::ResetForTests() {
  Input::Reset();
  Gui::Reset();
  Install();
}

bool UiSystem::Offscreen(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  // Without a UI rect there are no corners to judge, so the object is not reported as off screen.
  if (!t.HasUiRect()) return false;
  Camera* camera = UiMath::CameraFor(t);
  auto corners = t.WorldCorners();
  // The extremes start inverted, so the first corner replaces all four.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const auto& c : corners) {
    Vector2 s = UiMath::WorldToScreen(camera, c);
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // Touching an edge from outside counts as off screen: on a 1280 wide screen a rect starting at x
  // = 1280 is off, one starting at 1279 is not.
  return maxX <= 0 || minX >= w || maxY <= 0 || minY >= h;
}

}  // namespace engine
