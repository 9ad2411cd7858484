/*
 * Checks scene loading, the survival of marked objects across loads, and the text dump of the
 * resulting tree. Scenes are written as JSON, packed into built-in resources or a bundle file,
 * requested through Scenes and brought in by Runtime::RunFrames: a request only takes effect at
 * the end of a frame. The recorder components journal their hooks with frame numbers, which shows
 * when the old scene went and the new one came. The dump tests register two small components of
 * their own and compare the printed tree with the expected text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/scene/TreeDump.h"
#include "support/EngineWorld.h"

namespace {

using engine::Routine;
using engine::Runtime;
using engine::SceneObject;
using engine::Scenes;
using nlohmann::json;
using testsupport::RecordingBehaviour;

// The double braces around the label matter: a list made up of name and value pairs becomes a JSON
// object, whereas a single pair on its own would become a two-element array.
json Recorder(const std::string& label) {
  return {{"type", "RecordingBehaviour"}, {"fields", {{"label", label}}}};
}

json Node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Keeper is a root of its own, so a test can mark it as a survivor without taking World and Unit
// along.
const json kSceneA = {{"scene", "A"},
                      {"roots", {Node("World", {Recorder("w")}, {Node("Unit", {Recorder("u")})}),
                                 Node("Keeper", {Recorder("k")})}}};
const json kSceneB = {{"scene", "B"}, {"roots", {Node("Fresh", {Recorder("f")})}}};

// Shows that the coroutine frame holding it was destroyed. The flag must outlive that frame,
// because the destructor writes to it.
struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

// Never finishes by itself, so the guard's flag can rise only when the routine is stopped and its
// frame freed. Both pointers are copied into the frame; what they point to has to live as long as
// the routine.
Routine Ticker(int* ticks, bool* guard) {
  Guard g{guard};
  for (;;) {
    co_await engine::NextFrame();
    ++*ticks;
  }
}

class SceneLoads : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    SetBuiltin(testsupport::BundleBuilder("resources").AddScene("A", kSceneA).AddScene("B", kSceneB));
    listener = Scenes::AddActivatedListener([this](const std::string& n) { activated.push_back(n); });
  }
  // Keeps the journal lines that begin with the hook's name, so "OnDestroy" matches "OnDestroy@4"
  // whatever the frame.
  std::vector<std::string> OnlyHooks(const std::string& label, const std::string& hook) {
    std::vector<std::string> out;
    for (auto& l : journal.Of(label))
      if (l.rfind(hook, 0) == 0) out.push_back(l);
    return out;
  }
  int listener = 0;
  std::vector<std::string> activated;
};

TEST_F(SceneLoads, LoadAtOnceDestroysTheOldSceneAndKeepsSurvivors) {
  ASSERT_TRUE(Scenes::Load("A"));
  Runtime::RunFrames(1);
  EXPECT_EQ(Scenes::CurrentName(), "A");
  // The objects appear at the end of frame 1, too late for that frame's other phases; only the
  // creation and enable hooks have run.
  EXPECT_EQ(journal.Of("u"), (std::vector<std::string>{"OnCreate@1", "OnEnable@1"}));
  auto* keeper = SceneObject::FindGlobal("Keeper");
  auto* unit = SceneObject::FindGlobal("World/Unit");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(unit, nullptr);
  engine::MarkSurvivor(keeper);
  int unitTicks = 0, keeperTicks = 0;
  bool unitGuard = false, keeperGuard = false;
  unit->Get<RecordingBehaviour>()->StartRoutine(Ticker(&unitTicks, &unitGuard));
  keeper->Get<RecordingBehaviour>()->StartRoutine(Ticker(&keeperTicks, &keeperGuard));
  Runtime::RunFrames(2);
  // The request changes nothing yet. In frame 4 Unit's routine still ticks a third time, after
  // frames 2 and 3, and only then does the scene change destroy it.
  ASSERT_TRUE(Scenes::Load("B"));
  Runtime::RunFrames(1);
  // Destroy steps and the new scene's creation in the same end-of-frame step.
  EXPECT_EQ(OnlyHooks("u", "OnDestroy"), (std::vector<std::string>{"OnDestroy@4"}));
  EXPECT_EQ(OnlyHooks("w", "OnDestroy"), (std::vector<std::string>{"OnDestroy@4"}));
  EXPECT_EQ(OnlyHooks("f", "OnCreate"), (std::vector<std::string>{"OnCreate@4"}));
  EXPECT_TRUE(unitGuard);
  EXPECT_EQ(unitTicks, 3);
  Runtime::RunFrames(2);
  EXPECT_FALSE(keeperGuard);
  // The survivor's routine runs straight through the change: frames 2 to 6 make 5 ticks.
  EXPECT_EQ(keeperTicks, 5);
  EXPECT_TRUE(OnlyHooks("k", "OnDestroy").empty());
  EXPECT_EQ(SceneObject::FindGlobal("World"), nullptr);
  EXPECT_NE(SceneObject::FindGlobal("Fresh"), nullptr);
  EXPECT_EQ(activated, (std::vector<std::string>{"A", "B"}));
  // The survivor's routine refers to this test's locals: it ends here, not in the fixture's reset
  // after they are gone.
  engine::Destroy(keeper);
  Runtime::RunFrames(1);
  EXPECT_TRUE(keeperGuard);
  // Still 5, because Destroy stops the routine before it could tick in the following frame.
  EXPECT_EQ(keeperTicks, 5);
}

// The second argument holds the load back: it prepares, stops at 0.9 and is not done, while scene
// A keeps receiving its frame hooks. Frame 1 loads A, frames 2 to 7 pass on hold, and after
// AllowActivation the exchange happens at the end of frame 8.
TEST_F(SceneLoads, HeldBackgroundLoadKeepsTheOldSceneRunningAtNinetyPercent) {
  Scenes::Load("A");
  Runtime::RunFrames(1);
  auto load = Scenes::LoadInBackground("B", true);
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  size_t framesBefore = OnlyHooks("w", "OnFrame").size();
  Runtime::RunFrames(5);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(Scenes::CurrentName(), "A");
  EXPECT_EQ(OnlyHooks("w", "OnFrame").size(), framesBefore + 5);
  load->AllowActivation();
  Runtime::RunFrames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(Scenes::CurrentName(), "B");
  EXPECT_EQ(OnlyHooks("f", "OnCreate"), (std::vector<std::string>{"OnCreate@8"}));
  EXPECT_EQ(OnlyHooks("w", "OnDestroy"), (std::vector<std::string>{"OnDestroy@8"}));
}

TEST_F(SceneLoads, BackgroundLoadIsAwaitableAndPreparationFramesCanBeSet) {
  Scenes::SetPreparationFrames(3);
  auto* root = SceneObject::Create("Root");
  // The owner has to survive the load it waits for; otherwise the scene change would destroy it
  // together with its routine.
  engine::MarkSurvivor(root);
  auto* owner = root->Add<RecordingBehaviour>("root");
  std::vector<std::string> steps;
  auto body = [&]() -> Routine {
    auto load = Scenes::LoadInBackground("B");
    co_await load;
    steps.push_back("loaded@" + std::to_string(engine::Time::FrameCount()) + " " + Scenes::CurrentName());
  };
  owner->StartRoutine(body());
  Runtime::RunFrames(5);
  // The load begins in frame 0 and, with 3 preparation frames, creates its objects at the end of
  // frame 3. That is too late for the waiting routine in the same frame, so it resumes in frame 4.
  EXPECT_EQ(steps, (std::vector<std::string>{"loaded@4 B"}));
  EXPECT_EQ(OnlyHooks("f", "OnCreate"), (std::vector<std::string>{"OnCreate@3"}));
}

TEST_F(SceneLoads, SceneFromAnOpenBundleSurvivesClosingItRightAfterTheStart) {
  json level = {{"scene", "Level"}, {"roots", {Node("Board", {Recorder("board")}, {Node("Cell", json::array())})}}};
  auto path = WriteBundle(testsupport::BundleBuilder("level").AddScene("Level", level), "level.respak");
  auto bundle = engine::Bundle::Open(path);
  ASSERT_NE(bundle, nullptr);
  auto load = Scenes::LoadInBackground("Level");
  // Closes the bundle and drops the handle before any frame has run, so from here on the load must
  // do without the open bundle.
  bundle->Close(true);
  bundle.reset();
  Runtime::RunFrames(2);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_EQ(Scenes::CurrentName(), "Level");
  EXPECT_NE(SceneObject::FindGlobal("Board/Cell"), nullptr);
}

// Both sources offer a scene called "A"; the object that turns up tells which of them was used.
TEST_F(SceneLoads, BuiltInResourcesComeBeforeBundles) {
  json other = {{"scene", "A"}, {"roots", {Node("FromBundle", json::array())}}};
  auto bundle = engine::Bundle::Open(WriteBundle(testsupport::BundleBuilder("dup").AddScene("A", other), "dup.respak"));
  ASSERT_NE(bundle, nullptr);
  Scenes::Load("A");
  Runtime::RunFrames(1);
  EXPECT_NE(SceneObject::FindGlobal("World"), nullptr);
  EXPECT_EQ(SceneObject::FindGlobal("FromBundle"), nullptr);
}

TEST_F(SceneLoads, SurvivalFollowsTheRoot) {
  Scenes::Load("A");
  Runtime::RunFrames(1);
  auto* layer = SceneObject::Create("Layer");
  auto* layerChild = SceneObject::Create("Slot", layer);
  engine::MarkSurvivor(layerChild);  // marks its root
  EXPECT_TRUE(layer->IsSurvivor());
  auto* parkedInScene = MakeRecorder("ParkedInScene", "inScene");
  auto* parkedInSurvivor = MakeRecorder("ParkedInSurvivor", "inSurvivor");
  engine::MarkSurvivor(parkedInScene);
  engine::MarkSurvivor(parkedInSurvivor);
  // Under World the object loses its own mark: survival is decided by the root, and World is not a
  // survivor. The other one moves below Layer, which is marked, and so stays.
  parkedInScene->GetTransform().SetParent(SceneObject::FindGlobal("World"), false);
  parkedInSurvivor->GetTransform().SetParent(layerChild, false);
  EXPECT_FALSE(parkedInScene->IsSurvivor());
  // A Ref turns false when its object is destroyed, so it can be tested after the load, when the
  // raw pointer to parkedInScene must no longer be used.
  engine::Ref<SceneObject> inScene(parkedInScene), inSurvivor(parkedInSurvivor);
  Scenes::Load("B");
  Runtime::RunFrames(1);
  EXPECT_FALSE(inScene);
  EXPECT_TRUE(inSurvivor);
  EXPECT_EQ(SceneObject::FindGlobal("Layer/Slot/ParkedInSurvivor"), parkedInSurvivor);
}

// The second request replaces the first, so nothing of A is ever created. The failed request for
// an unknown name leaves the pending B in place.
TEST_F(SceneLoads, LastRequestInAFrameWinsAndUnknownNamesChangeNothing) {
  Scenes::Load("A");
  Scenes::Load("B");
  EXPECT_FALSE(Scenes::Load("Missing"));
  EXPECT_TRUE(log.Contains("no scene \"Missing\""));
  Runtime::RunFrames(1);
  EXPECT_EQ(Scenes::CurrentName(), "B");
  EXPECT_TRUE(journal.Of("w").empty());
  auto failed = Scenes::LoadInBackground("Missing");
  // A load that cannot start counts as done at once, so waiting for it does not hang; Failed()
  // tells it from a success.
  EXPECT_TRUE(failed->IsDone());
  EXPECT_TRUE(failed->Failed());
  Runtime::RunFrames(1);
  EXPECT_EQ(Scenes::CurrentName(), "B");
}

// ---------------------------------------------------------------------------------------------

class Label : public engine::Component {
 public:
  std::string text;
  // The dump prints this text after the object's name, as in: Title "Hello".
  std::string Describe() const override { return "\"" + text + "\""; }
};

class Picture : public engine::Component {
 public:
  std::string sprite;
  float fill = 1;
  // Leaves out a fill of exactly 1, so only a changed value is printed: 0.33333 appears as
  // fill=0.333.
  std::string Describe() const override {
    return "sprite=" + sprite + (fill != 1 ? " fill=" + engine::TreeDump::Number(fill) : "");
  }
};

// The registry is shared by the whole process and more than one test calls this, so call_once
// keeps the types from being registered twice. The names given here, not the class names, are what
// the JSON uses as "type".
void RegisterDumpComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<Label>("DumpLabel").Field("text", &Label::text);
    reg.Register<Picture>("DumpPicture").Field("sprite", &Picture::sprite).Field("fill", &Picture::fill);
  });
}

using TreeDumpText = testsupport::EngineWorld;

TEST_F(TreeDumpText, PrintsActiveObjectsOfTheSceneThenTheSurvivors) {
  RegisterDumpComponents();
  json dump = json::parse(R"({"scene": "Dump", "roots": [
    {"name": "Canvas", "transform": {"rect": {"sizeDelta": [1280, 720]}}, "children": [
      {"name": "Title", "components": [{"type": "DumpLabel", "fields": {"text": "Hello"}}]},
      {"name": "Icon", "components": [{"type": "DumpPicture", "fields": {"sprite": "coin", "fill": 0.33333}}]},
      {"name": "Hidden", "active": false, "children": [
        {"name": "Deep", "components": [{"type": "DumpLabel", "fields": {"text": "secret"}}]}]},
      {"name": "Far", "transform": {"rect": {"anchoredPosition": [5000, 0], "sizeDelta": [10, 10]}}}]}]})");
  SetBuiltin(testsupport::BundleBuilder("resources").AddScene("Dump", dump));
  // Describes a 1280 by 720 view centred on the origin. An object is offscreen only when its
  // rectangle lies wholly past one edge: corner 0 holds the lower bounds, corner 2 the upper. Far,
  // placed 5000 to the side and 10 wide, is past the limit of 640.
  engine::TreeDump::SetOffscreenTest([](const SceneObject& o) {
    auto c = o.GetTransform().WorldCorners();
    return c[0].x > 640 || c[2].x < -640 || c[0].y > 360 || c[2].y < -360;
  });
  Scenes::Load("Dump");
  Runtime::RunFrames(1);
  auto* root = SceneObject::Create("Root");
  engine::MarkSurvivor(root);
  SceneObject::Create("Toast", root)->Add<Label>()->text = "Saved";
  // Hidden is left out along with everything below it, whereas Far is printed and merely marked as
  // offscreen.
  EXPECT_EQ(engine::TreeDump::Text(),
            "scene \"Dump\"\n"
            "  Canvas\n"
            "    Title \"Hello\"\n"
            "    Icon sprite=coin fill=0.333\n"
            "    Far offscreen\n"
            "survivors\n"
            "  Root\n"
            "    Toast \"Saved\"\n");
  // With true, inactive objects are printed as well. Deep is marked inactive although its own flag
  // was never cleared, because its parent is.
  std::string all = engine::TreeDump::Text(true);
  EXPECT_NE(all.find("    Hidden inactive\n      Deep inactive \"secret\"\n"), std::string::npos) << all;
}

// Values are rounded, not cut: 1234.5678 gives 1234.568. A negative number that rounds to zero
// loses its sign, so -0.0001 prints as 0 and not -0.
TEST(TreeDumpNumber, AtMostThreeDecimalsNoTrailingZeros) {
  const std::pair<double, const char*> cases[] = {
      {1.0, "1"}, {0.1234, "0.123"}, {2.5, "2.5"}, {-0.0001, "0"}, {1234.5678, "1234.568"}, {-3.1, "-3.1"}, {100, "100"}};
  for (auto& [v, text] : cases) EXPECT_EQ(engine::TreeDump::Number(v), text) << v;
}

}  // namespace

namespace {

// The whole road a newcomer takes: write a scene and a template, pack them, load, run, read the dump.
TEST_F(TreeDumpText, SceneAndTemplateFromABundleEndToEnd) {
  RegisterDumpComponents();
  json scene = json::parse(R"({"scene": "Shop", "roots": [
    {"name": "Canvas", "components": [{"type": "DumpLabel", "fields": {"text": "Shop"}}],
     "children": [{"name": "List"}]}]})");
  json item = json::parse(R"({"name": "Item", "children": [
    {"name": "Price", "components": [{"type": "DumpLabel", "fields": {"text": "100"}}]}]})");
  auto path = WriteBundle(testsupport::BundleBuilder("shop").AddScene("Shop", scene).AddTemplate("Item", item),
                          "shop.respak");
  auto bundle = engine::Bundle::Open(path);
  ASSERT_NE(bundle, nullptr);
  // The scene comes from the bundle file, which is opened first so that its name can be found.
  ASSERT_TRUE(Scenes::Load("Shop"));
  Runtime::RunFrames(1);
  auto tmpl = bundle->Load<engine::TemplateAsset>("Item");
  ASSERT_NE(tmpl, nullptr);
  auto* list = SceneObject::FindGlobal("Canvas/List");
  for (int i = 0; i < 2; ++i) engine::Clone(tmpl, list);
  // Both copies are called Item(Clone) at first; renaming the second replaces the whole name,
  // suffix included, and lets the dump tell them apart.
  list->Child(1)->SetName("Item2");
  Runtime::RunFrames(1);
  // Each clone brings its own Price child. The survivors heading is printed even when nothing
  // stands under it.
  EXPECT_EQ(engine::TreeDump::Text(),
            "scene \"Shop\"\n"
            "  Canvas \"Shop\"\n"
            "    List\n"
            "      Item(Clone)\n"
            "        Price \"100\"\n"
            "      Item2\n"
            "        Price \"100\"\n"
            "survivors\n");
}

}  // namespace
