// Template entries in scenes and templates: {"template": name} places a copy of that template, with
// its own references, and may override the copy's name, active flag and transform.
#include <gtest/gtest.h>

#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "support/EngineWorld.h"

namespace {

using engine::SceneObject;
using nlohmann::json;
using testsupport::RecordingBehaviour;

// Fixture for the three tests below. EngineWorld supplies SetBuiltin, WriteBundle and the captured
// log; Canvas builds the template that the first two tests store in one or two places and tell
// apart by label.
class TemplateReferences : public testsupport::EngineWorld {
 protected:
  // "Canvas": a root whose recorder points at its own child "Panel".
  static json Canvas(const std::string& label) {
    // The label is spliced into the JSON text unescaped, so a quote or backslash in it would break
    // the parse. The scale of 2 differs from the default of 1, which lets a test see whether the
    // template's own transform survived an override.
    return json::parse(R"({"name": "Canvas", "transform": {"scale": [2, 2, 2]},
      "components": [{"type": "RecordingBehaviour", "fields": {"label": ")" + label + R"(", "peer": {"ref": "Panel"}}}],
      "children": [{"name": "Panel"}]})");
  }
};

TEST_F(TemplateReferences, AScenePlacesACopyWithItsOwnRefsAndTheOverrides) {
  SetBuiltin(testsupport::BundleBuilder("resources")
                 .AddTemplate("Canvas", Canvas("builtin"))
                 .AddScene("Main", json::parse(R"({"scene": "Main", "roots": [
                    {"template": "Canvas", "name": "Top", "active": false, "transform": {"position": [1, 2, 3]}},
                    {"template": "Canvas"},
                    {"name": "Watcher", "components": [{"type": "RecordingBehaviour",
                      "fields": {"label": "watcher", "peer": {"ref": "Top/Panel"}}}]}]})")));
  engine::Resources::Reload();
  ASSERT_TRUE(engine::Scenes::Load("Main"));
  engine::Runtime::RunFrames(1);
  // Top was placed inactive, so the lookup passes true to find inactive objects as well; the
  // active Watcher is found further down without it.
  SceneObject* top = SceneObject::FindGlobal("Top", true);
  SceneObject* plain = SceneObject::FindGlobal("Canvas", true);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(top->ActiveSelf());
  EXPECT_TRUE(plain->ActiveSelf());
  EXPECT_EQ(top->GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
  // Overrides merge key by key: the entry gives a position but no scale, so the scale of 2 still
  // comes from the template.
  EXPECT_EQ(top->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));  // the template's own value stays
  // Each copy's ref points at its own child; the scene's ref reaches into a placed copy by path.
  EXPECT_EQ(top->Get<RecordingBehaviour>()->peer.Get(), top->FindChild("Panel"));
  EXPECT_EQ(plain->Get<RecordingBehaviour>()->peer.Get(), plain->FindChild("Panel"));
  // The path uses the overriding name, so the ref can resolve only once the copy has been placed
  // and renamed. It also reaches into an inactive object.
  EXPECT_EQ(SceneObject::FindGlobal("Watcher")->Get<RecordingBehaviour>()->peer.Get(), top->FindChild("Panel"));
}

TEST_F(TemplateReferences, TheFilesOwnBundleComesBeforeTheBuiltInResources) {
  // Both places hold a "Canvas" and differ in its label, so the label on the finished copy tells
  // which one was used.
  SetBuiltin(testsupport::BundleBuilder("resources").AddTemplate("Canvas", Canvas("builtin")).AddTemplate(
      "OnlyBuiltin", json::parse(R"({"name": "OnlyBuiltin"})")));
  engine::Resources::Reload();
  auto path = WriteBundle(testsupport::BundleBuilder("ui")
                              .AddTemplate("Canvas", Canvas("bundle"))
                              .AddTemplate("Window", json::parse(R"({"name": "Window", "children": [
                                 {"template": "Canvas"}, {"template": "OnlyBuiltin", "name": "Extra"}]})")),
                          "ui.respak");
  auto bundle = engine::Bundle::Open(path);
  ASSERT_NE(bundle, nullptr);
  SceneObject* window = engine::Clone(bundle->Load<engine::TemplateAsset>("Window"));
  ASSERT_NE(window, nullptr);
  // A nested copy without a name override keeps the template's name, with no "(Clone)" suffix.
  ASSERT_NE(window->FindChild("Canvas"), nullptr);
  EXPECT_EQ(window->FindChild("Canvas")->Get<RecordingBehaviour>()->label, "bundle");
  // "OnlyBuiltin" is absent from the ui bundle, so finding it as "Extra" shows the fallback to the
  // built-in resources.
  EXPECT_NE(window->FindChild("Extra"), nullptr);
}

TEST_F(TemplateReferences, AnUnknownTemplateOrACycleIsLoggedAndAnEmptyObjectStandsIn) {
  // A places B and B places A, so expanding them without a check for cycles would never end.
  SetBuiltin(testsupport::BundleBuilder("resources")
                 .AddTemplate("A", json::parse(R"({"name": "A", "children": [{"template": "B"}]})"))
                 .AddTemplate("B", json::parse(R"({"name": "B", "children": [{"template": "A", "name": "again"}]})"))
                 .AddTemplate("Holder", json::parse(R"({"name": "Holder", "children": [
                    {"template": "Missing", "name": "gap", "active": false}, {"name": "kept"}]})")));
  engine::Resources::Reload();
  SceneObject* holder = engine::Clone(engine::Resources::Load<engine::TemplateAsset>("Holder"));
  ASSERT_NE(holder, nullptr);
  SceneObject* gap = holder->FindChild("gap");
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(gap->ChildCount(), 0);
  EXPECT_FALSE(gap->ActiveSelf());
  EXPECT_NE(holder->FindChild("kept"), nullptr);
  EXPECT_TRUE(log.Contains("unknown template \"Missing\""));

  SceneObject* a = engine::Clone(engine::Resources::Load<engine::TemplateAsset>("A"));
  ASSERT_NE(a, nullptr);
  // A holds B, whose copy of A stops at the cycle.
  SceneObject* again = a->Find("B/again");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ChildCount(), 0);
  // The path in the message starts below the template's root, hence "B/again" and not "A/B/again".
  EXPECT_TRUE(log.Contains("template \"A\" at B/again contains itself"));
}

}  // namespace
