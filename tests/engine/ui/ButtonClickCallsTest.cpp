// Clicks bound in templates: a button's onClickCalls run the named operations of components of the
// same tree, checked once when the file is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

// A component with an operation that takes an argument, which a click binding cannot call.
class Counter : public Component {
 public:
  // The int parameter is the point of this operation. It registers without complaint, yet a click
  // binding that names it is rejected with the same log text as an unknown operation.
  void Add(int amount) { total += amount; }
  int total = 0;
};

// Each test builds a template with Panel, clones it, presses the button of the copy and reads the
// outcome from two places: the journal for what ran, the log for what was reported.
class ButtonClickCallsTest : public testsupport::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    auto& registry = ComponentRegistry::Instance();
    // SetUp runs before every test but the registry instance is shared between them, so the type
    // is registered only when the name is not yet there.
    if (!registry.Find("ClickCallsCounter")) registry.Register<Counter>("ClickCallsCounter").Operation("Add", &Counter::Add);
  }

  static json Rect(float x, float y) {
    return {{"rect", {{"anchoredPosition", {x, y}}, {"sizeDelta", {100, 60}}}}};
  }
  // A target needs both the object's name and a component type, so a call can fail to resolve for
  // either reason. There is no place for an argument.
  static json Call(const std::string& ref, const std::string& type, const std::string& operation) {
    return {{"target", {{"ref", ref}, {"component", type}}}, {"operation", operation}};
  }
  // A panel whose button "Bar/Btn" calls what it is given; "Left" and "Right" carry recorders.
  static std::shared_ptr<TemplateAsset> Panel(const json& calls) {
    // Only "Right" carries ClickCallsCounter. The bad-call table relies on this: "Add" on "Right"
    // finds its target and fails on the operation, while the same call on "Left" already fails on
    // the target.
    json tree = {
        {"name", "Panel"},
        {"transform", Rect(0, 0)},
        {"components", {{{"type", "Canvas"}}, {{"type", "HitTester"}}}},
        {"children",
         {{{"name", "Left"}, {"components", {{{"type", "RecordingBehaviour"}, {"fields", {{"label", "left"}}}}}}},
          {{"name", "Right"},
           {"components",
            {{{"type", "RecordingBehaviour"}, {"fields", {{"label", "right"}}}}, {{"type", "ClickCallsCounter"}}}}},
          {{"name", "Bar"},
           {"transform", Rect(0, 0)},
           {"children",
            {{{"name", "Btn"},
              {"transform", Rect(0, 0)},
              {"components",
               {{{"type", "Image"}},
                {{"type", "Button"}, {"fields", {{"onClickCalls", calls}, {"interactable", true}}}}}}}}}}}}};
    return std::make_shared<TemplateAsset>("Panel", tree);
  }
  // Keeps journal order and cuts each line at the '@', so a line starting "right.Mark@" becomes
  // "right.Mark". Other journal entries are left out.
  std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    for (const auto& line : journal.Lines())
      if (line.find(".Mark@") != std::string::npos || line.find(".Click@") != std::string::npos)
        marks.push_back(line.substr(0, line.find('@')));
    return marks;
  }
};

TEST_F(ButtonClickCallsTest, ATapRunsTheBoundOperationsInOrderBeforeTheCodeListeners) {
  // "Right" is listed first although "Left" comes first in the tree, so the expected order can
  // only come from the list of calls.
  auto prefab = Panel({Call("Right", "RecordingBehaviour", "Mark"), Call("Left", "RecordingBehaviour", "Mark")});
  SceneObject* panel = Clone(prefab);
  ASSERT_TRUE(panel);
  auto* button = panel->Find("Bar/Btn")->Get<Button>();
  ASSERT_EQ(button->onClickCalls.size(), 2u);
  EXPECT_EQ(button->onClickCalls[0].target.Get(), panel->Find("Right")->Get<testsupport::RecordingBehaviour>())
      << "the copy's calls point at the copy's components";
  button->onClick.Add([this] { journal.Add("code", "Click"); });
  Runtime::RunFrames(1);

  // The path uses the copy's name, "Panel(Clone)", whereas load messages name the template's own
  // path, "Panel/Bar/Btn".
  ASSERT_TRUE(UiDriver::Tap("Panel(Clone)/Bar/Btn"));
  EXPECT_EQ(Marks(), (std::vector<std::string>{"right.Mark", "left.Mark", "code.Click"}));
  EXPECT_FALSE(log.Contains("onClickCalls"));
}

TEST_F(ButtonClickCallsTest, ABadCallIsLoggedOnceWithItsPathAndTheRestOfTheCopyWorks) {
  struct Case {
    const char* name;
    json bad;
    const char* logged;  // a text of the one line about the call
  };
  // Each row breaks one call in a different way. The last names an existing object without the
  // component, and is reported as an unresolved ref, not as a missing operation.
  const Case cases[] = {
      {"unknown operation", Call("Left", "RecordingBehaviour", "Vanish"), "has no operation \"Vanish\""},
      {"operation with an argument", Call("Right", "ClickCallsCounter", "Add"), "has no operation \"Add\""},
      {"reference that does not resolve", Call("Nowhere", "RecordingBehaviour", "Mark"), "unresolved ref \"Nowhere\""},
      {"component missing on the object", Call("Left", "ClickCallsCounter", "Add"), "unresolved ref \"Left\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    journal.Clear();
    // A new template per case, cloned twice: a message logged per copy would give a count of 2.
    auto prefab = Panel({c.bad, Call("Right", "RecordingBehaviour", "Mark")});
    SceneObject* first = Clone(prefab);
    SceneObject* second = Clone(prefab);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(log.Count(c.logged), 1) << "once for the template, not once per copy";
    EXPECT_EQ(log.Count("template \"Panel\""), 1);
    EXPECT_EQ(log.Count("Panel/Bar/Btn"), 1) << "the line names the button's object path";
    auto* button = first->Find("Bar/Btn")->Get<Button>();
    ASSERT_EQ(button->onClickCalls.size(), 1u) << "the bad call is dropped";
    EXPECT_TRUE(button->interactable) << "the other fields are still set";
    button->Press();
    // The good call came second in the list, so this shows that dropping the first entry does not
    // stop or displace the ones after it.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"right.Mark"}));
    DestroyNow(first);
    DestroyNow(second);
  }
}

TEST_F(ButtonClickCallsTest, ACallWhoseTargetDiedIsSkipped) {
  auto prefab = Panel({Call("Left", "RecordingBehaviour", "Mark"), Call("Right", "RecordingBehaviour", "Mark")});
  SceneObject* panel = Clone(prefab);
  auto* button = panel->Find("Bar/Btn")->Get<Button>();
  // Destroy only marks the object here; the first press comes before the frame that completes the
  // removal, the second after it.
  Destroy(panel->Find("Left"));
  button->Press();
  EXPECT_EQ(Marks(), (std::vector<std::string>{"right.Mark"})) << "marked for destruction: already dead for calls";
  Runtime::RunFrames(1);
  // The dead call keeps its place at index 0 with an empty target; entries are not removed when
  // their target goes.
  ASSERT_FALSE(button->onClickCalls[0].target);
  button->Press();
  // The journal is not cleared between the presses, so the second press adds one more entry to the
  // first.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"right.Mark", "right.Mark"}));
  EXPECT_EQ(log.Count("operation"), 0) << "a dead target is skipped without a line";
}

}  // namespace
