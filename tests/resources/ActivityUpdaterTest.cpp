// The activity pack updater's single-instance rule and its shipped template "ActiveProgressModel".
#include <gtest/gtest.h>

#include <filesystem>

#include "ResourcesWorld.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "resources/CheckActiveManager.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/ScriptEnv.h"

namespace {

using bingo::CheckActiveManager;
using engine::SceneObject;

// Checks who holds CheckActiveManager's static Instance, how the shipped template wires its
// widgets, and what scripts see of it. The fixture installs the UI system and registers the
// component before each test, and it resets the component's static state on both sides so that no
// Instance carries over between tests. The tests create the component by hand or by cloning the
// template, then read Instance from C++ or from a script.
class ActivityUpdater : public resourcestest::ResourcesWorld {
 protected:
  void SetUp() override {
    ResourcesWorld::SetUp();
    engine::UiSystem::Install();
    CheckActiveManager::Register();
    CheckActiveManager::ResetForTests();
  }
  void TearDown() override {
    CheckActiveManager::ResetForTests();
    ResourcesWorld::TearDown();
  }
};

TEST_F(ActivityUpdater, TheFirstBecomesTheInstanceAndSurvivesALaterCopyDestroysItself) {
  SceneObject* first = SceneObject::Create("First");
  auto* updater = first->Add<CheckActiveManager>();
  EXPECT_EQ(CheckActiveManager::Instance.Get(), updater);
  EXPECT_TRUE(first->IsSurvivor());

  SceneObject::Create("Second")->Add<CheckActiveManager>();
  // The test lets one frame pass before the lookup, so it asks only that the duplicate is gone by
  // then, not at once.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(SceneObject::FindGlobal("Second"), nullptr);
  EXPECT_EQ(CheckActiveManager::Instance.Get(), updater);

  // Once the holder is destroyed, Instance must read as empty; if it still counted as taken,
  // "Third" would be treated as a duplicate.
  engine::Destroy(first);
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(CheckActiveManager::Instance);
  auto* next = SceneObject::Create("Third")->Add<CheckActiveManager>();
  EXPECT_EQ(CheckActiveManager::Instance.Get(), next) << "a copy made after the loss takes over";
}

TEST_F(ActivityUpdater, TheShippedTemplateBuildsQuietlyAndWiresItsWidgets) {
  engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
  engine::Resources::Reload();
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("ActiveProgressModel");
  ASSERT_TRUE(prefab);
  // Drops whatever the load logged, so the loop below judges only what Clone writes.
  log.Clear();
  SceneObject* copy = engine::Clone(prefab);
  for (const auto& entry : log.Entries()) {
    EXPECT_NE(entry.type, engine::LogType::Warning) << entry.message;
    EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
  }
  ASSERT_TRUE(CheckActiveManager::Instance);
  EXPECT_EQ(&CheckActiveManager::Instance->Object(), copy);
  ASSERT_TRUE(CheckActiveManager::Instance->progressImg);
  ASSERT_TRUE(CheckActiveManager::Instance->progressText);
  EXPECT_EQ(CheckActiveManager::Instance->progressImg->Object().Parent(), copy);
  EXPECT_EQ(CheckActiveManager::Instance->progressText->GetText(), "0%");
}

TEST_F(ActivityUpdater, ScriptsSeeTheLiveInstance) {
  bingo::RegisterResourcesBindings();
  auto& env = bingo::ScriptEnv::Shared();
  // Runs before any component exists: an empty Instance has to reach Lua as a real nil, because a
  // userdata around a null pointer would not compare equal to nil.
  auto none = env.DoString("assert(CheckActiveManager.Instance == nil)", "t", "t");
  EXPECT_TRUE(none.ok) << none.error;
  SceneObject::Create("Updater")->Add<CheckActiveManager>();
  auto live = env.DoString("assert(CheckActiveManager.Instance.name == 'Updater')", "t", "t");
  EXPECT_TRUE(live.ok) << live.error;
}

}  // namespace
