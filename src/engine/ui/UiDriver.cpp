/*
 * Drives the user interface by object path, as a user would, and reports whether each action could
 * be done. Pointer actions look up the object, check that its centre can be hit, inject mouse or
 * touch input there and run frames so that it is handled. Typing and selecting act directly on the
 * component and run no frame. Failures are logged with their reason and return false.
 */
#include "engine/ui/UiDriver.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/base/Log.h"
#include "engine/ui/PointerRouter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiMath.h"

namespace engine {

namespace {

// Begin, move and end must use the same finger id to form one touch.
constexpr int kFinger = 0;

// "name[k]" -> name and k; a plain name -> k = 0.
std::pair<std::string_view, int> Segment(std::string_view s) {
  // "Row[2]" gives "Row" and 2. If the brackets hold no plain non-negative number, as in "Row[x]",
  // the whole text is taken as the name with index 0. The returned view points into the path.
  if (s.size() >= 3 && s.back() == ']') {
    size_t open = s.rfind('[');
    if (open != std::string_view::npos && open + 1 < s.size() - 1) {
      int k = 0;
      const char* b = s.data() + open + 1;
      const char* e = s.data() + s.size() - 1;
      auto [ptr, ec] = std::from_chars(b, e, k);
      if (ec == std::errc() && ptr == e && k >= 0) return {s.substr(0, open), k};
    }
  }
  return {s, 0};
}

std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // The "<=" keeps an empty last part, so "A/" gives "A" and "", and an empty path gives one empty
  // part.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

void Fail(std::string_view op, std::string_view path, std::string_view why) {
  Log::Error("UiDriver: " + std::string(op) + " \"" + std::string(path) + "\" failed: " + std::string(why));
}

void Step(int frames = 1) {
  // Frames are not started from inside a frame. An action called there injects its input and
  // returns without running a frame for it.
  if (!Runtime::InFrame()) Runtime::RunFrames(frames);
}

void Down(Vector2 p) {
  if (Device::IsMobile()) {
    Input::Inject::TouchBegin(kFinger, p);
  } else {
    // Moves the mouse to the point before pressing; a touch carries its own position from the
    // start.
    Input::Inject::PointerMove(p);
    Input::Inject::PointerDown(0, p);
  }
}

void MoveTo(Vector2 p) {
  if (Device::IsMobile())
    Input::Inject::TouchMove(kFinger, p);
  else
    Input::Inject::PointerMove(p);
}

void Up(Vector2 p) {
  if (Device::IsMobile())
    Input::Inject::TouchEnd(kFinger, p);
  else
    Input::Inject::PointerUp(0, p);
}

// The reason, or empty with the point to aim at.
std::string Check(std::string_view path, Vector2& point) {
  SceneObject* o = UiDriver::Find(path);
  if (!o) return "not found";
  if (!o->ActiveInHierarchy() || o->IsMarkedForDestroy()) return "not active";
  auto centre = UiDriver::ScreenCentre(*o);
  if (!centre) return "off screen";
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (centre->x < 0 || centre->y < 0 || centre->x > w || centre->y > h) return "off screen";
  // Tests what a pointer at the centre would really reach. A hit on a descendant counts, such as
  // the label inside a button; an object in front from elsewhere in the tree is reported as
  // covering it.
  auto hits = PointerRouter::HitList(*centre);
  if (hits.empty()) return "nothing to hit";
  SceneObject* top = hits.front().object.Get();
  if (top != o && !(top && top->IsDescendantOf(*o))) return "covered by " + (top ? top->Path() : std::string("?"));
  point = *centre;
  return {};
}

}  // namespace

SceneObject* UiDriver::Find(std::string_view path) {
  auto parts = Split(path);
  // A leading slash makes the first part empty, so such a path finds nothing.
  if (parts.empty() || parts[0].empty()) return nullptr;
  auto [rootName, rootIndex] = Segment(parts[0]);
  SceneObject* current = nullptr;
  int seen = 0;
  SceneObject::ForEachInWorld(
      [&](SceneObject& o) {
        // The walk is not stopped once a match is found, so later objects are skipped here. Only
        // roots with the right name are counted: "Panel[1]" is the second root called "Panel".
        if (current || o.Parent() || o.Name() != rootName) return;
        if (seen++ == rootIndex) current = &o;
      },
      true);
  for (size_t i = 1; current && i < parts.size(); ++i) {
    auto [name, index] = Segment(parts[i]);
    SceneObject* next = nullptr;
    int k = 0;
    for (int c = 0; c < current->ChildCount(); ++c) {
      SceneObject* child = current->Child(c);
      // k advances only on a matching name, so the index counts same-named siblings and not child
      // positions.
      if (child->Name() == name && k++ == index) {
        next = child;
        break;
      }
    }
    current = next;
  }
  return current;
}

std::optional<Vector2> UiDriver::ScreenCentre(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  Camera* camera = UiMath::CameraFor(t);
  Vector3 world;
  if (t.HasUiRect()) {
    auto corners = t.WorldCorners();
    // The midpoint of two opposite corners is the centre even when the rect is rotated or its
    // pivot lies elsewhere.
    world = (corners[0] + corners[2]) * 0.5f;
  } else {
    world = t.Position();
  }
  return UiMath::WorldToScreen(camera, world);
}

std::string UiDriver::WhyNotTappable(std::string_view path) {
  Vector2 p;
  return Check(path, p);
}

bool UiDriver::Tap(std::string_view path) {
  Vector2 p;
  std::string why = Check(path, p);
  if (!why.empty()) return Fail("tap", path, why), false;
  // Press and lift are both injected before the single step, unlike Press, which leaves the
  // pointer down until Release.
  Down(p);
  Up(p);
  Step();
  return true;
}

bool UiDriver::Press(std::string_view path) {
  Vector2 p;
  std::string why = Check(path, p);
  if (!why.empty()) return Fail("press", path, why), false;
  Down(p);
  Step();
  return true;
}

bool UiDriver::Release(std::string_view path) {
  // Does not use Check, so the pointer can be lifted even if the object has since been covered. It
  // is lifted at the object's present centre, which may have moved since the press.
  SceneObject* o = Find(path);
  auto centre = o ? ScreenCentre(*o) : std::nullopt;
  if (!centre) return Fail("release", path, o ? "off screen" : "not found"), false;
  Up(*centre);
  Step();
  return true;
}

bool UiDriver::Drag(std::string_view path, Vector2 delta, int frames) {
  Vector2 p;
  std::string why = Check(path, p);
  if (!why.empty()) return Fail("drag", path, why), false;
  frames = std::max(1, frames);
  Down(p);
  // The press gets a frame of its own before the movement starts. A drag takes frames + 2 steps in
  // all.
  Step();
  for (int i = 1; i <= frames; ++i) {
    // Each position is computed from the start, so rounding does not build up and the last one is
    // the full delta. With 4 frames and a delta of 100, the offsets are 25, 50, 75 and 100.
    float f = static_cast<float>(i) / static_cast<float>(frames);
    MoveTo(p + delta * f);
    Step();
  }
  Up(p + delta);
  Step();
  return true;
}

bool UiDriver::Wheel(std::string_view path, float notches) {
  Vector2 p;
  std::string why = Check(path, p);
  if (!why.empty()) return Fail("wheel", path, why), false;
  // The pointer is put over the object first, so that the wheel applies there.
  Input::Inject::PointerMove(p);
  Input::Inject::Wheel(notches);
  Step();
  return true;
}

bool UiDriver::Type(std::string_view path, std::string_view text) {
  SceneObject* o = Find(path);
  if (!o) return Fail("type into", path, "not found"), false;
  if (!o->ActiveInHierarchy()) return Fail("type into", path, "not active"), false;
  InputField* field = o->Get<InputField>();
  if (!field) return Fail("type into", path, "no input field"), false;
  if (!field->interactable || !field->Enabled()) return Fail("type into", path, "not interactable"), false;
  // Goes straight to the field, so it works even when the field is covered or off screen.
  field->Type(std::string(text));
  return true;
}

bool UiDriver::Select(std::string_view path, int index) {
  SceneObject* o = Find(path);
  if (!o) return Fail("select on", path, "not found"), false;
  Dropdown* d = o->Get<Dropdown>();
  if (!d) return Fail("select on", path, "no drop-down"), false;
  if (!o->ActiveInHierarchy() || !d->interactable || !d->Enabled()) return Fail("select on", path, "not active"), false;
  // The index is zero-based; it is checked before SetValue so that a bad one leaves the selection
  // alone.
  if (index < 0 || index >= static_cast<int>(d->options.size()))
    return Fail("select on", path, "no option " + std::to_string(index)), false;
  d->SetValue(index);
  return true;
}

void UiDriver::PressGui(std::string caption) { Gui::QueuePress(std::move(caption)); }

bool UiDriver::TapWhenReady(std::string_view path, int frameLimit) {
  std::string why;
  // The first check comes before a frame is run, so an object that is ready is tapped at once, and
  // a limit of 0 still checks once.
  for (int frame = 0; frame <= frameLimit; ++frame) {
    why = WhyNotTappable(path);
    if (why.empty()) return Tap(path);
    // Inside a frame no further frame can be run, so waiting would only repeat the same result.
    if (Runtime::InFrame()) break;
    Runtime::RunFrames(1);
  }
  Fail("tap", path, why + " after " + std::to_string(frameLimit) + " frames");
  return false;
}

}  // namespace engine
