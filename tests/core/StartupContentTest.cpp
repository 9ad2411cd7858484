// The shipped start-up content: the scenes "Splash" and "0Loading" and the template "BigUpdateModel"
// build without a logged problem, wire their fields and place the templates they refer to.
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreFixture.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "core/TestAudio1.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetLobby.h"
#include "resources/GoToGoogleUpdate.h"

namespace {

using namespace bingo;

// Loads the content from the source tree, so a broken reference in a shipped scene or template
// fails here.
class StartupContent : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    GameManager::RegisterStartupComponents();
    // The scene brings its own root object.
    engine::Destroy(root);
    engine::Runtime::RunFrames(1);
    engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
    // The folder has just been changed, so the resources are read again before anything is loaded
    // from it.
    engine::Resources::Reload();
  }
  // Problems the template and scene builder logs while the scene is made.
  void LoadWithoutProblems(const std::string& scene) {
    // Only entries added after this point are looked at, which leaves out what the set-up logged.
    const size_t before = log.Entries().size();
    ASSERT_TRUE(engine::Scenes::Load(scene));
    engine::Runtime::RunFrames(1);
    auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i) {
      const auto& e = entries[i];
      // Among warnings and errors, only texts naming a scene or a template count as builder
      // problems. Other warnings raised while the scene starts do not fail the test.
      if (e.type != engine::LogType::Warning && e.type != engine::LogType::Error) continue;
      EXPECT_EQ(e.message.find("scene \""), std::string::npos) << e.message;
      EXPECT_EQ(e.message.find("template \""), std::string::npos) << e.message;
    }
  }
};

TEST_F(StartupContent, TheSplashSceneWiresItsScreen) {
  LoadWithoutProblems("Splash");
  auto* splash = engine::SceneObject::FindFirst<TestAudio1>();
  ASSERT_NE(splash, nullptr);
  // Each field is a reference filled in from the scene data. One missing link makes the whole
  // condition false.
  EXPECT_TRUE(splash->loadImg && splash->percentText && splash->statuText && splash->filePrecentText &&
              splash->starImageObj && splash->LoadUI);
  // The progress bar must start empty, before any loading has moved it.
  EXPECT_FLOAT_EQ(splash->loadImg->FillAmount(), 0.0f);
}

TEST_F(StartupContent, TheLoadingSceneHoldsTheRootTheConnectionTheCanvasesTheLoaderAndTheLoginPanel) {
  LoadWithoutProblems("0Loading");
  // The fixture destroyed its own root, so this instance can only have come from the scene.
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->Object().GetAll<engine::AudioSource>().size(), 4u);
  EXPECT_TRUE(NetLobby::Instance);
  EXPECT_TRUE(MidCanvasControl::Instance);
  EXPECT_TRUE(TopUI::Instance);
  EXPECT_TRUE(GuideCanvasControl::Instance);
  EXPECT_TRUE(AchievementCanvasControl::Instance);
  auto* loader = engine::SceneObject::FindFirst<LoadManager>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->loadImg && loader->percentText && loader->statuText && loader->filePrecentText &&
              loader->starImageObj && loader->LoadUI && loader->LoginUI);
  // The check above lets the test go on after a failure, so this one stops it before the panel is
  // dereferenced.
  ASSERT_TRUE(loader->LoginUI);
  // The login panel is part of the scene from the start but hidden.
  EXPECT_FALSE(loader->LoginUI->ActiveSelf());
  EXPECT_EQ(loader->LoginUI->Name(), "LoginUI");
  EXPECT_EQ(loader->Object().Parent()->Name(), "LoadCanvas");
}

TEST_F(StartupContent, TheStoreWindowsButtonOpensTheStorePage) {
  auto model = engine::Resources::Load<engine::TemplateAsset>("BigUpdateModel");
  ASSERT_NE(model, nullptr);
  // The canvas name is the first part of the path tapped below. Clone adds "(Clone)" to the
  // template's name, which gives "Canvas/BigUpdateModel(Clone)/sureBtn".
  auto* canvas = MakeCanvas("Canvas");
  const size_t before = log.Entries().size();
  // Unlike the scene check, no warning of any kind is accepted between the saved log size and the
  // end of the cloning.
  engine::SceneObject* window = engine::Clone(model, canvas);
  ASSERT_NE(window, nullptr);
  auto entries = log.Entries();
  for (size_t i = before; i < entries.size(); ++i)
    EXPECT_NE(entries[i].type, engine::LogType::Warning) << entries[i].message;
  auto* store = window->GetInChildren<GoToGoogleUpdate>();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->sureBtn);
  // The component logs its application id once a frame has run, and the button is tapped only
  // after that.
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(log.Contains("GoToGoogleUpdate application id: com.plomar.starloom"));
  engine::UiDriver::Tap("Canvas/BigUpdateModel(Clone)/sureBtn");
  // One tap must open exactly one address. The size is asserted first because the next line reads
  // element 0.
  ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Device::OpenedUrls()[0], "market://details?id=com.plomar.starloom");
}

}  // namespace
