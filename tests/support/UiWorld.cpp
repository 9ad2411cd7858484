/*
 * Gives each widget test a 1920x1080 screen and builds small canvases for it. MakeButton builds on
 * MakeImage and that on MakeRect, so all three share one centred placement; clicks end up in the
 * fixture's events list.
 */
#include "support/UiWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Device.h"
#include "engine/ui/HitTester.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace testsupport {

// The base world comes up first and goes down last, with the widget layer reset inside it at both
// ends.
void UiWorld::SetUp() {
  EngineWorld::SetUp();
  // Has to come before the runtime reset, which reads the size.
  engine::Device::SetScreenSize(1920, 1080);
  engine::Runtime::Reset();  // takes the screen size at once
  engine::UiSystem::ResetForTests();
}

void UiWorld::TearDown() {
  engine::UiSystem::ResetForTests();
  EngineWorld::TearDown();
}

engine::SceneObject* UiWorld::MakeCanvas(const std::string& name, float scale) {
  auto* o = engine::SceneObject::Create(name, nullptr, true);
  auto* canvas = o->Add<engine::Canvas>();
  canvas->scaleFactor = scale;
  canvas->FitToScreen();
  o->Add<engine::HitTester>();
  return o;
}

engine::SceneObject* UiWorld::MakeRect(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                                       engine::Vector2 size) {
  auto* o = engine::SceneObject::Create(name, parent, true);
  auto& t = o->GetTransform();
  // With both anchors and the pivot at 0.5, pos is the offset between the two centres.
  t.SetAnchorMin({0.5f, 0.5f});
  t.SetAnchorMax({0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(pos);
  return o;
}

engine::Image* UiWorld::MakeImage(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                                  engine::Vector2 size) {
  return MakeRect(name, parent, pos, size)->Add<engine::Image>();
}

engine::Button* UiWorld::MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 pos,
                                    engine::Vector2 size) {
  auto* image = MakeImage(name, parent, pos, size);
  auto* button = image->Object().Add<engine::Button>();
  // The handler copies name but keeps a pointer to the fixture, so the button must not be clicked
  // after the fixture is gone.
  button->onClick.Add([this, name] { events.push_back(name + ".click"); });
  return button;
}

}  // namespace testsupport
