/*
 * Exercises the driver that finds UI objects by path and taps, types, selects or presses them,
 * including the reasons it gives when it can't. Each test builds a small canvas, acts through the
 * driver and reads the result from recorded events, the log, component state or the tree dump. A
 * tap hits whatever lies on top at that point, so the position, size and creation order of objects
 * matter. Immediate-mode buttons are pressed by label and respond in a later pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Device.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

class UiDriverTest : public testsupport::UiWorld {};

TEST_F(UiDriverTest, TapOnACoveredButtonNamesTheCover) {
  auto* canvas = MakeCanvas("Canvas");
  MakeButton("Play", canvas, {0, 0}, {200, 100});
  // Created after the button and larger than it, the popup lies on top and takes the hit.
  MakeImage("Popup", canvas, {0, 0}, {600, 400});
  EXPECT_FALSE(UiDriver::Tap("Canvas/Play"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(log.Contains("\"Canvas/Play\" failed: covered by Canvas/Popup"));
}

TEST_F(UiDriverTest, TapFailuresSayWhy) {
  auto* canvas = MakeCanvas("Canvas");
  MakeButton("Hidden", canvas, {0, 0}, {200, 100})->Object().SetActive(false);
  MakeButton("Far", canvas, {2000, 0}, {200, 100});
  struct Row {
    const char* path;
    const char* reason;
  };
  // The last row names a copy that doesn't exist: there is one "Hidden", so index 1 isn't found,
  // which differs from finding an inactive object.
  for (Row row : {Row{"Canvas/Hidden", "not active"}, Row{"Canvas/Far", "off screen"},
                  Row{"Canvas/Missing", "not found"}, Row{"Canvas/Hidden[1]", "not found"}}) {
    SCOPED_TRACE(row.path);
    EXPECT_FALSE(UiDriver::Tap(row.path));
    // Asks for the reason without tapping; the failed tap logs the same words.
    EXPECT_EQ(UiDriver::WhyNotTappable(row.path), row.reason);
    EXPECT_TRUE(log.Contains(std::string("\"") + row.path + "\" failed: " + row.reason));
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(UiDriverTest, IndexedSegmentPicksTheCopy) {
  auto* canvas = MakeCanvas("Canvas");
  auto* list = MakeRect("List", canvas, {0, 0}, {1000, 200});
  for (int i = 0; i < 4; ++i) {
    // Centres at -300, -100, 100 and 300 with a width of 150 keep the copies apart, so none covers
    // another.
    auto* b = MakeButton("Item", list, {-300.0f + 200.0f * static_cast<float>(i), 0}, {150, 100});
    b->onClick.Add([this, i] { events.push_back("item " + std::to_string(i)); });
  }
  EXPECT_EQ(UiDriver::Find("Canvas/List/Item[2]"), list->Child(2));
  // A segment without an index means the first match. An index past the last match gives null, for
  // a root object too.
  EXPECT_EQ(UiDriver::Find("Canvas/List/Item"), list->Child(0));
  EXPECT_EQ(UiDriver::Find("Canvas[1]/List"), nullptr);
  EXPECT_TRUE(UiDriver::Tap("Canvas/List/Item[2]"));
  // The listener added by MakeButton comes first, as it was there before the one added here.
  EXPECT_EQ(events, (std::vector<std::string>{"Item.click", "item 2"}));
}

TEST_F(UiDriverTest, TapWhenReadyWaitsForTheButton) {
  auto* canvas = MakeCanvas("Canvas");
  auto* b = MakeButton("Later", canvas, {0, 0}, {200, 100});
  b->Object().SetActive(false);
  Ref<SceneObject> target(&b->Object());
  // Scheduled on the canvas, which stays active, for five frames of 1/30 s. The callback keeps its
  // own copy of the reference, because it runs later from inside TapWhenReady.
  canvas->Get<Canvas>()->CallLater(5.0 / 30.0, [target] { target->SetActive(true); });
  int64_t start = Time::FrameCount();
  EXPECT_TRUE(UiDriver::TapWhenReady("Canvas/Later", 20));
  EXPECT_EQ(events, std::vector<std::string>{"Later.click"});
  // At least the five frames of waiting, with up to two more for noticing the button and tapping
  // it.
  EXPECT_GE(Time::FrameCount() - start, 5);
  EXPECT_LE(Time::FrameCount() - start, 7);

  b->Object().SetActive(false);
  // Nothing activates the button this time, so the wait gives up at its limit and logs the last
  // reason.
  EXPECT_FALSE(UiDriver::TapWhenReady("Canvas/Later", 3));
  EXPECT_TRUE(log.Contains("not active after 3 frames"));
}

TEST_F(UiDriverTest, PhoneIdentitiesTapWithTouches) {
  struct Row {
    const char* platform;
    int touches;
  };
  for (Row row : {Row{"android", 1}, Row{"win", 0}}) {
    SCOPED_TRACE(row.platform);
    Device::SetPlatform(std::string(row.platform));
    // The reset follows the platform change, and the canvas is built anew, so each row taps its
    // own button under its own platform.
    Runtime::Reset();
    events.clear();
    auto* canvas = MakeCanvas("Canvas");
    MakeButton("B", canvas, {0, 0}, {200, 100});
    EXPECT_TRUE(UiDriver::Tap("Canvas/B"));
    EXPECT_EQ(events, std::vector<std::string>{"B.click"});
    EXPECT_EQ(Input::TouchCount(), row.touches);  // listed in the frame it ended
  }
  // The platform is static state, so it is cleared for the tests that follow.
  Device::SetPlatform(std::nullopt);
}

// Draws a scroll area, a label and a button anew in each pass. The scroll position returned by
// BeginScroll is stored for the next pass, and Button returns true in the pass that receives the
// press.
class ConsolePass : public GuiBehaviour {
 public:
  int cleared = 0;
  Vector2 scroll{0, 40};
  void OnGuiPass() override {
    scroll = Gui::BeginScroll(scroll, {0, 0, 400, 300});
    Gui::Label("line one", GuiStyle{20});
    Gui::EndScroll();
    if (Gui::Button("Clear")) ++cleared;
  }
};

TEST_F(UiDriverTest, PressGuiReportsOnePressInTheNextPass) {
  auto* o = SceneObject::Create("Console");
  auto* pass = o->Add<ConsolePass>();
  Runtime::RunFrames(1);
  EXPECT_EQ(pass->cleared, 0);
  UiDriver::PressGui("Clear");
  UiDriver::PressGui("Unknown");
  // PressGui just leaves a request; the counter can't change until a pass runs. A label that no
  // button carries has no effect.
  EXPECT_EQ(pass->cleared, 0);
  Runtime::RunFrames(1);
  EXPECT_EQ(pass->cleared, 1);
  Runtime::RunFrames(2);
  // One request is used up by one pass, so two more frames add nothing.
  EXPECT_EQ(pass->cleared, 1);
  EXPECT_EQ(pass->Describe(), "scroll(0,40) label \"line one\" end button \"Clear\"");
  EXPECT_NE(TreeDump::Text().find("Console scroll(0,40)"), std::string::npos) << TreeDump::Text();
  // An inactive object gets no pass, so the press finds no button to count it.
  o->SetActive(false);
  UiDriver::PressGui("Clear");
  Runtime::RunFrames(1);
  EXPECT_EQ(pass->cleared, 1);
}

TEST_F(UiDriverTest, TypeAndSelect) {
  auto* canvas = MakeCanvas("Canvas");
  auto* fieldObject = MakeImage("Field", canvas, {0, 0}, {400, 60});
  auto* text = MakeRect("Text", &fieldObject->Object(), {0, 0}, {380, 50})->Add<Text>();
  auto* hint = MakeRect("Placeholder", &fieldObject->Object(), {0, 0}, {380, 50})->Add<Text>();
  auto* field = fieldObject->Object().Add<InputField>();
  field->textComponent = Ref<Text>(text);
  field->placeholder = Ref<Graphic>(hint);
  field->characterLimit = 5;
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add([&](std::string s) { changes.push_back(s); });
  field->onEndEdit.Add([&](std::string s) { ends.push_back(s); });

  // The limit counts characters, not bytes: "héllo" is five characters but six bytes in UTF-8.
  // What follows is dropped without an event, and the newline ends the edit of this single-line
  // field.
  EXPECT_TRUE(UiDriver::Type("Canvas/Field", "héllo world\n"));
  EXPECT_EQ(field->GetText(), "héllo");
  EXPECT_EQ(text->GetText(), "héllo");
  EXPECT_FALSE(hint->Enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"h", "hé", "hél", "héll", "héllo"}));
  EXPECT_EQ(ends, std::vector<std::string>{"héllo"});
  EXPECT_EQ(field->Describe(), "input \"héllo\"");
  field->SetText("");
  EXPECT_TRUE(hint->Enabled());
  field->SetText("");
  // Five typed characters and one clearing make six.
  EXPECT_EQ(changes.size(), 6u);  // no event without a change

  // In this mode a newline becomes part of the text, and a limit of 0 means none. The backspace
  // removes the "b" before "c" is typed.
  field->lineType = LineType::MultiLineNewline;
  field->characterLimit = 0;
  UiDriver::Type("Canvas/Field", "a\nb\bc");
  EXPECT_EQ(field->GetText(), "a\nc");
  field->interactable = false;
  EXPECT_FALSE(UiDriver::Type("Canvas/Field", "x"));

  auto* dd = MakeRect("Choice", canvas, {0, 200}, {300, 60})->Add<Dropdown>();
  auto* caption = MakeRect("Label", &dd->Object(), {0, 0}, {300, 60})->Add<Text>();
  dd->captionText = Ref<Text>(caption);
  std::vector<int> picked;
  dd->onValueChanged.Add([&](int v) { picked.push_back(v); });
  dd->ClearOptions();
  dd->AddOptions({"English", "Español", "Deutsch"});
  // Filling the emptied list shows the first option without firing onValueChanged, as the picked
  // list below holds just the 2.
  EXPECT_EQ(caption->GetText(), "English");
  EXPECT_TRUE(UiDriver::Select("Canvas/Choice", 2));
  // Three options have the indices 0 to 2, so 3 is refused and leaves the choice and the event
  // list alone.
  EXPECT_FALSE(UiDriver::Select("Canvas/Choice", 3));
  EXPECT_EQ(picked, std::vector<int>{2});
  EXPECT_EQ(caption->GetText(), "Deutsch");
  EXPECT_EQ(dd->Describe(), "dropdown \"Deutsch\"");
}

// A small canvas from a template, a tap by path and the result read in the tree dump.
TEST_F(UiDriverTest, TemplateCanvasTappedByPathShowsInTheDump) {
  // Used for both the button and its label: centred in the parent, 300 by 120.
  json rect = {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {300, 120}}};
  json tree = {
      {"name", "Menu"},
      {"transform", {{"rect", {{"sizeDelta", {1920, 1080}}}}}},
      {"components", {{{"type", "Canvas"}, {"fields", {{"scaleMode", "ReferenceSize"}}}}, {{"type", "HitTester"}}}},
      {"children",
       {{{"name", "Start"},
         {"transform", {{"rect", rect}}},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", {{"asset", "btn"}, {"kind", "sprite"}}}}}},
           {{"type", "Button"}}}},
         {"children",
          {{{"name", "Label"},
            {"transform", {{"rect", rect}}},
            {"components", {{{"type", "Text"}, {"fields", {{"text", "Start"}, {"fontSize", 30}}}}}}}}}}}}};
  testsupport::BundleBuilder content("resources");
  content.PictureSprite("btn", 30, 12).AddTemplate("Menu", tree);
  // The bundle has to be in place before Load, which looks up the template by name.
  SetBuiltin(content);
  auto tmpl = Resources::Load<TemplateAsset>("Menu");
  ASSERT_TRUE(tmpl);
  SceneObject* menu = Clone(*tmpl);
  ASSERT_TRUE(menu);
  auto* button = menu->Find("Start")->Get<Button>();
  ASSERT_TRUE(button);
  // Changes the label from inside the click, so the dump proves that the tap reached the button.
  button->onClick.Add([&] { menu->Find("Start/Label")->Get<Text>()->SetText("Started\nok"); });
  EXPECT_TRUE(UiDriver::Tap("Menu(Clone)/Start"));
  // The clone's root is named "Menu(Clone)", which the path above has to use. The dump writes a
  // line break in a text as a backslash and n, keeping each label on one line.
  std::string dump = TreeDump::Text();
  EXPECT_NE(dump.find("Start sprite=btn [Button]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Label \"Started\\nok\""), std::string::npos) << dump;
}

}  // namespace
