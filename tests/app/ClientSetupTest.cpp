// The client's start-up registration: after it, templates carry the components of every layer and a
// new script state sees the classes and tables of every layer.
#include <gtest/gtest.h>

#include <string>

#include "app/ClientSetup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "scripting/ScriptEnv.h"
#include "support/ScriptFixture.h"

namespace {

// Registers everything on top of the script world before each test, so the tests below look only
// at the results.
class ClientSetup : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    // Registration runs twice, so each test also shows that a repeated call leaves the registries
    // usable.
    app::RegisterAll();
    app::RegisterAll();
  }
};

// One or more types of each layer, including those whose registration sits in a static initialiser.
constexpr const char* kComponentTypes[] = {
    // engine
    "Image", "Button", "Canvas", "AudioSource", "AnimationPlayer",
    // config, network
    "LoadJsonManager", "NetLobby", "NetToSever", "UIDisconnect", "ReconnectionUI", "TA", "InitFireBase",
    // scripting
    "LuaBehaviour", "LuaBehaviourEx", "LuaBehaviourWWW", "LuaBehaviourCustomStart", "LuaAction",
    // core
    "GameManager", "GameBGMusic", "UIFade", "WriteLog", "InputFieldScaler2", "CustomFontImportor",
    // hall_ui
    "MidCanvasControl", "TopUI", "GuideCanvasControl", "IronManager", "UISettings", "EvaluateModelControl",
    "AchievementCanvasControl", "PopUpWindowClose",
    // resources
    "CheckActiveManager",
};

TEST_F(ClientSetup, EveryLayersComponentTypesAreRegistered) {
  const auto& registry = engine::ComponentRegistry::Instance();
  // Looks types up by name, as a template names them. A missing type does not end the loop, so one
  // run lists all that are absent.
  for (const char* type : kComponentTypes) EXPECT_NE(registry.Find(type), nullptr) << type;
}

TEST_F(ClientSetup, ATemplateWithComponentsOfSeveralLayersBuildsWhole) {
  // Six components drawn from the engine, config, core, scripting and hall_ui groups of the list
  // above.
  const char* tree = R"({"name": "Mixed", "components": [
      {"type": "AudioSource"}, {"type": "AnimationPlayer"}, {"type": "LoadJsonManager"},
      {"type": "GameBGMusic"}, {"type": "LuaAction"}, {"type": "EvaluateModelControl"}]})";
  auto asset = engine::TemplateAsset::Parse("Mixed", tree);
  ASSERT_TRUE(asset);
  engine::SceneObject* copy = engine::Clone(asset);
  ASSERT_NE(copy, nullptr);
  // The log is checked besides the count, so that a type the registry does not know is reported by
  // its cause.
  EXPECT_FALSE(log.Contains("unknown component type"));
  // One component for each of the six entries in the tree; a change to the tree must change this
  // number too.
  EXPECT_EQ(copy->GetAll<engine::Component>().size(), 6u);
}

TEST_F(ClientSetup, ANewStateSeesTheBindingsOfEveryLayer) {
  // The reset comes after SetUp's registration and RegisterAll is not called again, so the
  // bindings must reach a state made anew.
  bingo::ScriptEnv::Shared().Reset();
  const char* globals[] = {"SceneObject", "Transform",   "Button",      "Package",          "NetEventHandler",
                           "NetToSever",  "LuaBehaviour", "ABName",     "GameManager",      "Helper",
                           "TopUI",       "UISettings",   "MidCanvasControl", "GuideCanvasControl"};
  for (const char* name : globals) {
    SCOPED_TRACE(name);
    // In Lua, type of an undefined global gives "nil" and raises no error, so a missing name fails
    // its own check and the loop goes on.
    EXPECT_NE(Eval<std::string>("type(" + std::string(name) + ")"), "nil");
  }
  // These are members, so the table before the dot must exist as well: indexing a nil global is an
  // error in Lua.
  const char* functions[] = {"LuaCallVelk.GetAssetFromAB", "LuaCallVelk.AddLuaBehaviourCustomStart",
                             "GameManager.CurrentDomain_UnhandledException"};
  for (const char* name : functions) {
    SCOPED_TRACE(name);
    EXPECT_NE(Eval<std::string>("type(" + std::string(name) + ")"), "nil");
  }
  // The class table is there, but registration alone must not create a GameManager.
  EXPECT_TRUE(Eval<bool>("GameManager.Instance == nil"));
}

}  // namespace
