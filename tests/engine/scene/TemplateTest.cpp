/*
 * Builds component trees from JSON templates, clones them and checks the copies. Holder has one
 * registered field for each kind of value a template can set, and RegisterHolder makes it known to
 * the registry before a test parses a tree that names it. From there a test goes through Make or a
 * bundle to a TemplateAsset, then through Clone to a live object whose refs, values and creation
 * calls are compared with the JSON. Other tests copy a live object, feed in faulty content, or use
 * the registry directly by name. The registry outlives a single test, while the objects and the
 * log come from the EngineWorld fixture.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/EngineWorld.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::TemplateAsset;
using nlohmann::json;
using testsupport::RecordingBehaviour;

// The numbers are repeated in RegisterEnum below and have to stay equal to these; templates name
// the members by string.
enum class Mode { Idle = 0, Running = 1, Done = 2 };

// A record that holds a ref, used as a list element, so that refs nested inside a list of records
// are tested too.
struct Injection {
  std::string name;
  Ref<SceneObject> value;
};

// The defaults matter to the tests: a rejected field must leave count at 7, and the operations
// test computes from 7 and 1.5.
class Holder : public engine::Component {
 public:
  Ref<SceneObject> target;
  Ref<Holder> other;
  int count = 7;
  float speed = 1.5f;
  std::string title = "default";
  engine::Vector3 offset;
  engine::Color tint;
  Mode mode = Mode::Idle;
  std::vector<int> list;
  std::vector<Injection> injections;
  std::shared_ptr<engine::TextAsset> text;
  // Tells whether target was already set when OnCreate ran. It is not registered as a field, so a
  // template can't set it; OnCreate is its one writer.
  bool sawTargetAtCreate = false;
  void OnCreate() override { sawTargetAtCreate = static_cast<bool>(target); }
  void AddCount(int n) { count += n; }
  void Rename(std::string t) { title = std::move(t); }
  void Scale(float f) { speed *= f; }
};

// Adds nothing of its own, so an operation found on it must come from RecordingBehaviour through
// the base name given at registration.
class DerivedRecorder : public RecordingBehaviour {};

void RegisterHolder() {
  // SetUp runs for each test, but the registry is one instance for the process and throws
  // std::logic_error when a type is registered twice. The once flag keeps the second test from
  // failing there.
  static std::once_flag once;
  std::call_once(once, [] {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<DerivedRecorder>("DerivedRecorder", "RecordingBehaviour");
    reg.RegisterEnum<Mode>({{"Idle", 0}, {"Running", 1}, {"Done", 2}});
    reg.RegisterRecord<Injection>("Injection").Field("name", &Injection::name).Field("value", &Injection::value);
    reg.Register<Holder>("Holder")
        .Field("target", &Holder::target)
        .Field("other", &Holder::other)
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("title", &Holder::title)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Field("mode", &Holder::mode)
        .Field("list", &Holder::list)
        .Field("injections", &Holder::injections)
        .Field("text", &Holder::text)
        .Operation("AddCount", &Holder::AddCount)
        .Operation("Rename", &Holder::Rename)
        .Operation("Scale", &Holder::Scale);
  });
}

class Templates : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    RegisterHolder();
  }
  // Without a source the template belongs to no bundle. The asset's name is "Panel" whatever name
  // the tree gives its root.
  static std::shared_ptr<TemplateAsset> Make(const json& tree, std::weak_ptr<engine::AssetSource> src = {}) {
    return std::make_shared<TemplateAsset>("Panel", tree, src);
  }
};

// Ref paths start at the object that holds the component, so "Row/Button" goes down from Panel and
// an empty path means Panel itself. Adding "component" makes the ref point at that component and
// not at the object.
const json kPanel = json::parse(R"({
  "name": "Panel", "active": true, "tag": "",
  "transform": {"position": [1, 2, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
  "components": [{"type": "Holder", "enabled": true, "fields": {
      "target": {"ref": "Row/Button"},
      "other": {"ref": "", "component": "Holder"},
      "count": 3, "speed": 2.25, "title": "hello",
      "offset": [1, 2, 3], "tint": [1, 0, 0, 0.5], "mode": "Running", "list": [4, 5, 6],
      "injections": [{"name": "btn", "value": {"ref": "Row/Button"}}]}}],
  "children": [{"name": "Row", "children": [
      {"name": "Button", "transform": {"rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
       "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [40, 20]}}}]}]
})");

TEST_F(Templates, CopyRefsPointIntoTheCopyAndFieldsAreSetBeforeCreation) {
  auto tmpl = Make(kPanel);
  SceneObject* a = engine::Clone(tmpl);
  SceneObject* b = engine::Clone(tmpl);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "Panel(Clone)");
  // Expected targets are looked up inside the copy being checked, so a ref left pointing at the
  // template or at the other copy fails here.
  for (SceneObject* copy : {a, b}) {
    auto* h = copy->Get<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->target.Get(), copy->Find("Row/Button"));
    EXPECT_EQ(h->other.Get(), h);
    ASSERT_EQ(h->injections.size(), 1u);
    EXPECT_EQ(h->injections[0].name, "btn");
    EXPECT_EQ(h->injections[0].value.Get(), copy->Find("Row/Button"));
    // The target was resolved before OnCreate ran, so components may use their refs in OnCreate.
    EXPECT_TRUE(h->sawTargetAtCreate);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->speed, 2.25f);
    EXPECT_EQ(h->title, "hello");
    EXPECT_EQ(h->offset, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(h->tint, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(h->mode, Mode::Running);
    EXPECT_EQ(h->list, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(copy->Find("Row/Button")->GetTransform().HasUiRect());
  }
  EXPECT_NE(a->Get<Holder>()->target, b->Get<Holder>()->target);
  // The template's own root is in no scene and never updated.
  SceneObject* root = tmpl->Root();
  EXPECT_FALSE(root->InWorld());
  // The root's target is set by the template as well, so false here means that its OnCreate did
  // not run.
  EXPECT_FALSE(root->Get<Holder>()->sawTargetAtCreate);
  // Even a search that includes inactive objects misses the root; the copies are in the world
  // under the name "Panel(Clone)".
  EXPECT_EQ(SceneObject::FindGlobal("Panel", true), nullptr);
}

TEST_F(Templates, CopyOfALiveObjectKeepsRefsThatPointOutside) {
  auto* outside = SceneObject::Create("Outside");
  auto* src = SceneObject::Create("Src");
  auto* inner = SceneObject::Create("Inner", src);
  auto* h = src->Add<Holder>();
  h->target = Ref<SceneObject>(outside);
  // One ref into the copied subtree and one out of it: the first must move to the copy's own
  // Inner, the second must stay as it is.
  h->injections = {{"in", Ref<SceneObject>(inner)}, {"out", Ref<SceneObject>(outside)}};
  h->SetEnabled(false);
  // Outside serves both as ref target and as the new parent. Being the parent does not make it
  // part of the copied subtree, so refs to it are left alone.
  auto* copy = engine::Clone(*src, outside);
  auto* ch = copy->Get<Holder>();
  EXPECT_EQ(ch->target.Get(), outside);
  EXPECT_EQ(ch->injections[0].value.Get(), copy->FindChild("Inner"));
  EXPECT_EQ(ch->injections[1].value.Get(), outside);
  EXPECT_FALSE(ch->Enabled());
  EXPECT_EQ(copy->Parent(), outside);
}

TEST_F(Templates, CreationRunsDepthFirstBeforeCloneReturns) {
  // Each object gets OnCreate and OnEnable before its children get theirs, and b's child c comes
  // before b's sibling would. The inactive d gets neither call. No frame is run, so the whole
  // journal is written inside Clone.
  json tree = json::parse(R"({"name": "a",
    "components": [{"type": "RecordingBehaviour", "fields": {"label": "a"}}],
    "children": [
      {"name": "b", "components": [{"type": "RecordingBehaviour", "fields": {"label": "b"}}],
       "children": [{"name": "c", "components": [{"type": "RecordingBehaviour", "fields": {"label": "c"}}]}]},
      {"name": "d", "active": false, "components": [{"type": "RecordingBehaviour", "fields": {"label": "d"}}]}]})");
  auto tmpl = Make(tree);
  engine::Clone(tmpl);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a.OnCreate@0", "a.OnEnable@0", "b.OnCreate@0", "b.OnEnable@0",
                                               "c.OnCreate@0", "c.OnEnable@0"}));
}

// name becomes the suffix of the test's name, so googletest needs it to be unique and made of
// letters and digits; logged is a part of the expected message.
struct BadCase {
  std::string name;
  json tree;
  std::string logged;
};

// Deriving from Templates keeps its SetUp, without which "Holder" would be an unknown type in each
// case.
class BadTemplateContent : public Templates, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplateContent, IsLoggedAndTheRestStillBuilds) {
  auto tmpl = Make(GetParam().tree);
  SceneObject* copy = engine::Clone(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
  auto* h = copy->Get<Holder>();
  ASSERT_NE(h, nullptr);
  // Two cases give count a bad value, "three" and 2.5. Neither is stored, and 2.5 is not cut down
  // to 2.
  EXPECT_EQ(h->count, 7);  // the default stays
  EXPECT_EQ(h->title, "kept");
}

// Puts an unknown component ahead of the Holder in each case, so the Holder must be built after a
// failure. The valid title shows that one bad field does not stop the others; a badField with its
// own "title" would replace it. nlohmann reads a braced list of string-keyed pairs as an object,
// so one brace level more or less changes the tree's shape.
json HolderWith(json badField) {
  json fields = {{"title", "kept"}};
  fields.update(badField);
  return {{"name", "P"},
          {"components", {{{"type", "NoSuchWidget"}}, {{"type", "Holder"}, {"fields", fields}}}},
          {"children", {{{"name", "Kid"}}}}};
}

// The last two cases differ in what is missing: "Nope" names no object, while "Kid" exists in the
// tree but carries no Holder.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateContent,
    ::testing::Values(BadCase{"UnknownType", HolderWith(json::object()), "unknown component type \"NoSuchWidget\""},
                      BadCase{"UnknownField", HolderWith({{"colour", 1}}), "unknown field \"colour\""},
                      BadCase{"WrongTypeInt", HolderWith({{"count", "three"}}), "field \"count\" of Holder"},
                      BadCase{"FloatForInt", HolderWith({{"count", 2.5}}), "expected an integer"},
                      BadCase{"WrongArray", HolderWith({{"list", {1, "x"}}}), "field \"list\""},
                      BadCase{"UnknownEnumMember", HolderWith({{"mode", "Flying"}}), "unknown member \"Flying\""},
                      BadCase{"UnresolvedRef", HolderWith({{"target", {{"ref", "Nope"}}}}), "unresolved ref \"Nope\""},
                      BadCase{"RefToMissingComponent", HolderWith({{"other", {{"ref", "Kid"}}}}),
                              "unresolved ref \"Kid\" (no Holder)"}),
    [](const auto& info) { return info.param.name; });

// Parse reports failure by a null result and a text in error. One string serves all three calls,
// so each failure has to write its own message over the last.
TEST_F(Templates, SyntaxErrorFailsTheLoadWithAClearError) {
  std::string error;
  EXPECT_EQ(TemplateAsset::Parse("broken", "{\"name\": \"x\", ", {}, &error), nullptr);
  EXPECT_NE(error.find("template \"broken\": JSON syntax error"), std::string::npos) << error;
  EXPECT_EQ(TemplateAsset::Parse("array", "[1, 2]", {}, &error), nullptr);
  EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
  EXPECT_EQ(engine::SceneAsset::Parse("noRoots", "{\"scene\": \"x\"}", {}, &error), nullptr);
  EXPECT_NE(error.find("\"roots\""), std::string::npos) << error;
}

TEST_F(Templates, AssetRefsResolveInTheSameBundleFirstThenBuiltIn) {
  // "greeting" exists in both places with different texts, "only" just in the built-in ones. The
  // first shows the order of the search, the second the fallback.
  SetBuiltin(testsupport::BundleBuilder("resources").AddText("greeting", "builtin hello").AddText("only", "builtin only"));
  json tree = json::parse(R"({"name": "T",
    "components": [{"type": "Holder", "fields": {"text": {"asset": "greeting", "kind": "text"}}}],
    "children": [{"name": "U",
      "components": [{"type": "Holder", "fields": {"text": {"asset": "only", "kind": "text"}}}]}]})");
  auto path = WriteBundle(testsupport::BundleBuilder("ui").AddTemplate("T", tree).AddText("greeting", "bundle hello"),
                          "ui.respak");
  auto bundle = engine::Bundle::Open(path);
  ASSERT_NE(bundle, nullptr);
  // Loading through the bundle, unlike Make without a source, ties the template to the bundle
  // where its asset refs are looked up first.
  auto tmpl = bundle->Load<TemplateAsset>("T");
  ASSERT_NE(tmpl, nullptr);
  SceneObject* copy = engine::Clone(tmpl);
  ASSERT_NE(copy->Get<Holder>()->text, nullptr);
  EXPECT_EQ(copy->Get<Holder>()->text->text, "bundle hello");
  ASSERT_NE(copy->FindChild("U")->Get<Holder>()->text, nullptr);
  EXPECT_EQ(copy->FindChild("U")->Get<Holder>()->text->text, "builtin only");
}

TEST_F(Templates, RegistryServesAddByNameFieldsAndOperations) {
  auto& reg = engine::ComponentRegistry::Instance();
  auto* o = SceneObject::Create("o");
  auto* c = o->AddByName("Holder");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(reg.SetField(*c, "title", engine::FieldValue(std::string("by name"))));
  // The value's type has to match the field: an integer is refused for a string, and the title set
  // before stays.
  EXPECT_FALSE(reg.SetField(*c, "title", engine::FieldValue(int64_t{1})));
  EXPECT_EQ(std::get<std::string>(reg.GetField(*c, "title")->v), "by name");
  // Holder registers no "enabled" field, so setting it works only because the lookup goes on to
  // the base class.
  EXPECT_TRUE(reg.SetField(*c, "enabled", engine::FieldValue(false)));  // a base-class field
  EXPECT_FALSE(c->Enabled());
  EXPECT_EQ(o->AddByName("NoSuchWidget"), nullptr);
  EXPECT_TRUE(log.Contains("unknown component type \"NoSuchWidget\""));
  EXPECT_THROW(reg.Register<Holder>("Holder"), std::logic_error);
  // Named operations with one argument, as animation events call them.
  auto* h = static_cast<Holder*>(c);
  // The arguments go to AddCount(int), Rename(std::string) and Scale(float), so a string_view is
  // accepted for a std::string parameter. Starting from the defaults, count becomes 7 + 5 = 12 and
  // speed 1.5 x 2 = 3.
  EXPECT_TRUE(h->InvokeNamed("AddCount", 5));
  EXPECT_TRUE(h->InvokeNamed("Rename", std::string_view("renamed")));
  EXPECT_TRUE(h->InvokeNamed("Scale", 2.0f));
  EXPECT_EQ(h->count, 12);
  EXPECT_EQ(h->title, "renamed");
  EXPECT_EQ(h->speed, 3.0f);
  // The lookup follows the base chain: "enabled" lives on Component, "Mark" only on its own class.
  EXPECT_FALSE(h->InvokeNamed("Mark"));
  auto* derived = o->Add<DerivedRecorder>();
  derived->label = "derived";
  EXPECT_TRUE(derived->InvokeNamed("Mark"));
  EXPECT_EQ(journal.Of("derived"), (std::vector<std::string>{"Mark@0"}));
  // Recording behaviours inherit the base chain: Behaviour, then Component.
  const auto* info = reg.Find("RecordingBehaviour");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(reg.IsA(*info, "Component"));
  EXPECT_NE(reg.FindOperation(*info, "Mark"), nullptr);
}

}  // namespace
