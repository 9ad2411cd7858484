/*
 * Drives events, toggles, sliders, scrollbars and buttons the way a user or caller would, then
 * compares what their listeners recorded. The event tests run without a scene, while the control
 * tests build objects in the shared UI world and tap or press them by path. Button clicks arrive
 * in the world's own event list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/base/Event.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

class ControlsTest : public testsupport::UiWorld {};

TEST(EventTest, InvokeRunsOverASnapshot) {
  Event<int> e;
  std::vector<std::string> calls;
  int selfId = 0;
  // The id exists once Add returns, so the lambda captures the variable by reference and reads it
  // when invoked.
  selfId = e.Add([&](int v) {
    calls.push_back("self " + std::to_string(v));
    e.Remove(selfId);  // removing itself while running
    e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  int second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
  e.Add([&](int) { e.Remove(second); });
  e.Invoke(1);
  e.Invoke(2);
  // The late listener joins from the next invoke; "second" still ran in the first (it was in the
  // snapshot and removed after it ran).
  EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1", "late 2"}));
  // Four listeners were added and two removed, which leaves the remover and the late one. Removing
  // "second" again in the second invoke changes nothing.
  EXPECT_EQ(e.Count(), 2);
  e.RemoveAll();
  e.Invoke(3);
  EXPECT_EQ(e.Count(), 0);
}

TEST(EventTest, ListenerRemovedByAnEarlierOneDoesNotRun) {
  Event<> e;
  int ran = 0;
  int victim = 0;
  // The victim id is still 0 here and is filled in before Invoke. A removed listener is skipped
  // even though the snapshot was taken earlier.
  e.Add([&] { e.Remove(victim); });
  victim = e.Add([&] { ++ran; });
  e.Invoke();
  EXPECT_EQ(ran, 0);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
  auto* canvas = MakeCanvas("Canvas");
  auto* box = MakeImage("Box", canvas, {0, 0}, {80, 80});
  auto* mark = MakeImage("Mark", &box->Object(), {0, 0}, {60, 60});
  mark->SetHitTarget(false);
  auto* toggle = box->Object().Add<Toggle>();
  toggle->graphic = Ref<Graphic>(mark);
  std::vector<bool> seen;
  toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
  // Hides the mark without reaching the listener, so the first recorded value comes from the first
  // tap.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->Enabled());
  EXPECT_TRUE(UiDriver::Tap("Canvas/Box"));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->Enabled());
  UiDriver::Tap("Canvas/Box");
  toggle->interactable = false;
  UiDriver::Tap("Canvas/Box");
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, SliderAndScrollbarClampTheirValues) {
  auto* o = SceneObject::Create("Controls", nullptr, true);
  auto* slider = o->Add<Slider>();
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });
  slider->SetMaxValue(10);
  struct Row {
    float in, out;
  };
  for (Row r : {Row{4.5f, 4.5f}, Row{12, 10}, Row{-1, 0}}) {
    slider->SetValue(r.in);
    EXPECT_FLOAT_EQ(slider->Value(), r.out) << r.in;
  }
  slider->wholeNumbers = true;
  // With whole numbers 6.6 becomes 7, and 7 of 10 normalizes to 0.7.
  slider->SetValue(6.6f);
  EXPECT_FLOAT_EQ(slider->Value(), 7);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);
  slider->SetValue(7.2f);  // rounds to the same value: no event
  EXPECT_EQ(values, (std::vector<float>{4.5f, 10, 0, 7}));
  // Lowering the maximum pulls the current 7 down to 5.
  slider->SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider->Value(), 5);

  auto* bar = o->Add<Scrollbar>();
  for (Row r : {Row{0.4f, 0.4f}, Row{1.2f, 1}, Row{-0.5f, 0}}) {
    bar->SetValue(r.in);
    EXPECT_FLOAT_EQ(bar->Value(), r.out) << r.in;
  }
}

TEST_F(ControlsTest, ButtonPressedStateFollowsThePointer) {
  auto* canvas = MakeCanvas("Canvas");
  auto* b = MakeButton("B", canvas, {0, 0}, {200, 100});
  EXPECT_TRUE(UiDriver::Press("Canvas/B"));
  EXPECT_TRUE(b->IsPressed());
  // A press alone is no click; the click comes with the release.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(UiDriver::Release("Canvas/B"));
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(events, std::vector<std::string>{"B.click"});
}

}  // namespace
