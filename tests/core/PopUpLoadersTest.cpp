// The root object's pop-up loaders: a window from a cached bundle opens in the same frame under the
// shown dimmed background with the pop-in; a bundle that must be read opens after the read and is
// cached by its name or path; missing templates, unreadable files and escaping paths open nothing. The
// icon animation lands on a level point's first "IconButton", and the dimmed background empties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "core/CoreFixture.h"
#include "core/bind/CoreBindings.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "hall_ui/MidCanvasControl.h"
#include "resources/ABManager.h"
#include "scripting/LuaFunction.h"
#include "scripting/ScriptEnv.h"

namespace {

using bingo::ABManager;
using bingo::ABName;
using engine::SceneObject;

// The tests expect a bundle at this path to be cached under ABName::UIPetPrefab, while the path
// below has no such name and is cached under the path itself.
constexpr const char* kPetPath = "UI/UIPet/uipet.respak";
constexpr const char* kOwnPath = "UI/Owner/owner.respak";

// The anchored position is deliberately not zero: ExpectOpened looks for (40, 20) again, which
// shows that moving the copy under the background kept its local placement.
nlohmann::json Window(const std::string& name) {
  return {{"name", name},
          {"transform", {{"scale", {1, 1, 1}}, {"rect", {{"anchoredPosition", {40, 20}}, {"sizeDelta", {600, 400}}}}}},
          {"components", nlohmann::json::array({{{"type", "Image"}}})}};
}

class PopUpLoaders : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    mid = MakeMidCanvas();
    // One frame passes with the canvas in place before the play log is emptied, so Clicks counts
    // only what the test itself causes.
    engine::Runtime::RunFrames(1);
    engine::Audio::ClearPlayLog();
  }

  // Both templates go into one file, so a test can open two different windows from a single
  // bundle. The path is relative to the persistent folder, the same form the loaders are given.
  std::filesystem::path WriteWindows(const std::string& relative) {
    testsupport::BundleBuilder b(std::filesystem::path(relative).stem().string());
    b.AddTemplate("Pet", Window("Pet")).AddTemplate("Puzzle", Window("Puzzle"));
    std::filesystem::create_directories((persistent / relative).parent_path());
    return b.WriteTo(persistent / relative);
  }

  std::shared_ptr<engine::Bundle> OpenWindows(const std::string& relative) {
    return engine::Bundle::Open(WriteWindows(relative));
  }

  SceneObject* Bg() const { return mid->blackBg.Get(); }
  int Clicks() const {
    int n = 0;
    // The comparison adds 1 for a matching clip and 0 otherwise.
    for (const auto& play : engine::Audio::PlayLog()) n += play.clip == "Audio/Hall/Click_effect";
    return n;
  }
  // The window opened on the background: its copy, at its template's local place, popping in.
  void ExpectOpened(const std::string& name) {
    // Call this in the frame the window opens. The scale check expects the first value of the
    // pop-in, 0.3, and later frames move it towards 1. A failed assertion leaves only this helper.
    ASSERT_TRUE(Bg()->ActiveSelf());
    SceneObject* copy = Bg()->FindChild(name + "(Clone)");
    ASSERT_TRUE(copy) << name;
    EXPECT_EQ(copy->GetTransform().AnchoredPosition(), engine::Vector2(40, 20)) << "local placement kept";
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 0.3f, 1e-4) << "the pop-in starts";
  }

  bingo::MidCanvasControl* mid = nullptr;
};

TEST_F(PopUpLoaders, CachedBundlesOpenInTheSameFrame) {
  // Saved under its name in advance, so ShowPet needs no read and the window is checked without
  // running a frame.
  ABManager::SaveAB(ABName::UIPetPrefab, OpenWindows(kPetPath));
  gm->ShowPet();
  ExpectOpened("Pet");
  EXPECT_EQ(Clicks(), 1);
  // By 0.8 seconds the pop-in has finished, so the scale has gone from 0.3 to 1.
  engine::Runtime::RunFor(0.8);
  EXPECT_NEAR(Bg()->FindChild("Pet(Clone)")->GetTransform().LocalScale().x, 1.0f, 1e-3);

  engine::DestroyChildren(Bg());
  Bg()->SetActive(false);
  // Destroyed children leave their parent only when a frame runs, so the first window would still
  // be there without this.
  engine::Runtime::RunFrames(1);
  // With ABName::None the bundle is looked up by path, so it has to be saved in the path-keyed
  // cache.
  ABManager::SaveAddMoreAB(kOwnPath, OpenWindows(kOwnPath));
  gm->ShowPrefabClick(ABName::None, kOwnPath, "Puzzle");
  ExpectOpened("Puzzle");
}

TEST_F(PopUpLoaders, AMissIsReadThenCachedUnderItsNameOrItsPath) {
  // The flag fixed says which cache must hold the bundle afterwards: true for the one keyed by
  // name, false for the one keyed by path.
  struct Case {
    const char* name;
    ABName abName;
    std::string path;
    bool fixed;
  };
  // The second case passes UserInfo with the pet path. The bundle must still end up under
  // UIPetPrefab, because the path and not the passed name decides the key.
  for (const Case& c : {Case{"fixed path", ABName::UIPetPrefab, kPetPath, true},
                        Case{"fixed path under another name", ABName::UserInfo, kPetPath, true},
                        Case{"other path", ABName::None, kOwnPath, false}}) {
    SCOPED_TRACE(c.name);
    // Emptying the caches makes each case a miss; otherwise the second case would find the pet
    // bundle cached by the first.
    ABManager::ResetForTests();
    engine::DestroyChildren(Bg());
    Bg()->SetActive(false);
    engine::Runtime::RunFrames(1);
    WriteWindows(c.path);
    engine::Audio::ClearPlayLog();
    log.Clear();

    gm->ShowPrefabClick(c.abName, c.path, "Pet");
    EXPECT_EQ(Clicks(), 1) << "only the click at once";
    // The read has not completed within the call, so the background stays hidden and empty while
    // the click has already sounded.
    EXPECT_FALSE(Bg()->ActiveSelf());
    EXPECT_EQ(Bg()->ChildCount(), 0);
    // The line is matched literally and carries the name as passed. In the second case it says
    // UserInfo although the bundle is cached under UIPetPrefab.
    EXPECT_EQ(Logged("1173行 abName：" + std::string(bingo::ABNameText(c.abName)) + "  localPath:" + c.path +
                        "  prefabName:Pet"),
              1);
    // Opened in the frame the read completes, the pop-in just begun.
    for (int frame = 0; frame < 10 && !Bg()->ActiveSelf(); ++frame) engine::Runtime::RunFrames(1);
    ExpectOpened("Pet");
    if (c.fixed) {
      EXPECT_TRUE(ABManager::GetABWithABName(ABName::UIPetPrefab)) << "the key comes from the path";
      EXPECT_FALSE(ABManager::GetABFromAddMoreDic(c.path));
    } else {
      EXPECT_TRUE(ABManager::GetABFromAddMoreDic(c.path));
    }
    // Still one click: finishing the read and opening the window play no second sound.
    EXPECT_EQ(Clicks(), 1);
  }
}

// Both calls miss the cache because no frame runs between them, so each starts its own read.
// Whichever bundle comes second must be closed and its window taken from the cached one.
TEST_F(PopUpLoaders, ASecondTapDuringTheReadUsesTheFirstBundleAndClosesItsOwn) {
  WriteWindows(kOwnPath);
  gm->ShowPrefabClick(ABName::None, kOwnPath, "Pet");
  gm->ShowPrefabClick(ABName::None, kOwnPath, "Puzzle");
  engine::Runtime::RunFrames(3);
  auto cached = ABManager::GetABFromAddMoreDic(kOwnPath);
  ASSERT_TRUE(cached);
  EXPECT_FALSE(cached->IsClosed());
  int open = 0;
  // Counts open bundles by file name in the label, which also catches a copy that is open but in
  // no cache.
  for (const auto& ab : engine::Bundle::AllOpen()) open += ab->Label().find("owner.respak") != std::string::npos;
  EXPECT_EQ(open, 1) << "the second copy was closed";
  EXPECT_TRUE(Bg()->FindChild("Pet(Clone)"));
  EXPECT_TRUE(Bg()->FindChild("Puzzle(Clone)"));
}

TEST_F(PopUpLoaders, NothingOpensWithoutTheTemplateTheFileOrASafePath) {
  struct Case {
    const char* name;
    std::string path, prefab;
    bool cache;
    std::string logged;
    bool cachedAfter;  // a bundle that was read stays cached even without the template
  };
  WriteWindows(kOwnPath);
  // The log text tells the failures apart, since all of them leave the background hidden. The
  // absolute path names a valid bundle that exists, so it can only fail by being refused for its
  // form, and the escaping path must be refused rather than reported as not read.
  const std::vector<Case> cases = {
      {"missing template, cached", kOwnPath, "Nothing", true, "no template Nothing", true},
      {"missing template, read", kOwnPath, "Nothing", false, "no template Nothing", true},
      {"unreadable file", "UI/Absent/absent.respak", "Pet", false, "UI/Absent/absent.respak not read", false},
      {"not a bundle", "garbage.respak", "Pet", false, "garbage.respak is not a bundle", false},
      {"escaping path", "../outside.respak", "Pet", false, "bundle path refused", false},
      {"absolute path", (persistent / kOwnPath).string(), "Pet", false, "bundle path refused", false},
  };
  // The file can be read but is no archive, which separates a failed open from a failed read.
  std::ofstream(persistent / "garbage.respak") << "not a zip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ABManager::ResetForTests();
    // Only the first case starts with the bundle cached; the second reaches the same missing
    // template after a read.
    if (c.cache) ABManager::SaveAddMoreAB(c.path, engine::Bundle::Open(persistent / c.path));
    log.Clear();
    gm->ShowPrefabClick(ABName::None, c.path, c.prefab);
    engine::Runtime::RunFrames(3);
    EXPECT_FALSE(Bg()->ActiveSelf());
    EXPECT_EQ(Bg()->ChildCount(), 0);
    EXPECT_EQ(Logged(c.logged), 1);
    // The cache was emptied at the start of the case, so the size is exact: 1 for both
    // missing-template cases and 0 where no bundle could be opened.
    EXPECT_EQ(ABManager::addMoreDic.size(), c.cachedAfter ? 1u : 0u);
  }
}

TEST_F(PopUpLoaders, HiddenEachEmptiesAndHidesTheBackground) {
  SceneObject::Create("One", Bg());
  SceneObject::Create("Two", Bg());
  Bg()->SetActive(true);
  bingo::GameManager::HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild();
  // Hiding takes effect at once, while the children are gone only after the next frame.
  EXPECT_FALSE(Bg()->ActiveSelf());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(Bg()->ChildCount(), 0);
}

// Writes a bundle whose "IconAni" template has an animation player pointing at the "Shine"
// controller, and a model that holds the bundle's path relative to the persistent folder. Tests
// change that path on the model to provoke failures.
class IconAnimation : public testsupport::CoreWorld {
 protected:
  static constexpr const char* kPath = "Map/Icon/icon1.respak";

  void SetUp() override {
    CoreWorld::SetUp();
    engine::Runtime::RunFrames(1);
    nlohmann::json controller = {{"format", 1}, {"states", {{{"name", "Shine"}, {"length", 1}, {"loop", true}}}}};
    // The controller is a reference by asset name and kind, so "Shine" must be in the same bundle
    // under exactly that name.
    nlohmann::json ani = {{"name", "IconAni"},
                          {"components", nlohmann::json::array({{{"type", "AnimationPlayer"},
                                                                 {"fields", {{"controller", {{"asset", "Shine"}, {"kind", "animation"}}}}}}})}};
    testsupport::BundleBuilder b("icon1");
    b.AddAnimation("Shine", controller).AddTemplate("IconAni", ani);
    std::filesystem::create_directories((persistent / kPath).parent_path());
    b.WriteTo(persistent / kPath);
    model = std::make_shared<bingo::BigMapModel>();
    model->Id = 1;
    model->IconAnimationABPath = kPath;
  }

  // The bundles of the icon file still open.
  static int OpenIconBundles() {
    int n = 0;
    for (const auto& ab : engine::Bundle::AllOpen()) n += ab->Label().find("icon1.respak") != std::string::npos;
    return n;
  }

  std::shared_ptr<bingo::BigMapModel> model;
};

TEST_F(IconAnimation, TheControllerLandsOnTheFirstIconButtonAndTheBundleCloses) {
  struct Case {
    const char* name;
    std::vector<std::string> children;
    // When set, the player is added to child 0, so such a case must put its IconButton first.
    bool withPlayer;  // the first IconButton has a player already
    int target;       // index of the child that gets the controller; -1 none
  };
  // In the first case the children are Label, IconButton, IconButton and the target is index 1.
  // Index 2 has the same name but must stay without a controller, which proves that only the first
  // match is used.
  for (const Case& c : {Case{"player added", {"Label", "IconButton", "IconButton"}, false, 1},
                        Case{"player kept", {"IconButton"}, true, 0},
                        Case{"no IconButton", {"Label", "Icon"}, false, -1}}) {
    SCOPED_TRACE(c.name);
    SceneObject* point = SceneObject::Create(std::string("Point_") + c.name);
    std::vector<SceneObject*> kids;
    for (const auto& name : c.children) kids.push_back(SceneObject::Create(name, point));
    engine::AnimationPlayer* existing = c.withPlayer ? kids[0]->Add<engine::AnimationPlayer>() : nullptr;
    gm->ShowIconAnimationWithBigMapModel(model, point, "IconAni");
    // The bundle is read from disk, so the result shows only after some frames.
    engine::Runtime::RunFrames(3);
    for (size_t i = 0; i < kids.size(); ++i) {
      auto* player = kids[i]->Get<engine::AnimationPlayer>();
      // A target of -1 equals no index, so every child then takes the other branch and must have
      // no controller.
      if (static_cast<int>(i) == c.target) {
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->Controller());
        EXPECT_EQ(player->Controller()->name, "Shine");
        // The same pointer means the existing player was given the controller and no second one
        // replaced it.
        if (existing) {
          EXPECT_EQ(player, existing);
        }
      } else {
        // Passes for a child with no player as well as for one whose player has no controller.
        EXPECT_FALSE(player && player->Controller()) << i;
      }
    }
    // The controller is still in use on the button although its bundle is already closed, so it
    // must not depend on the bundle staying open.
    EXPECT_EQ(OpenIconBundles(), 0) << "closed in every case";
  }
}

TEST_F(IconAnimation, AnEscapingOrMissingBundleAttachesNothing) {
  SceneObject* point = SceneObject::Create("Point");
  SceneObject* button = SceneObject::Create("IconButton", point);
  for (const char* path : {"../icon1.respak", "Map/Icon/absent.respak"}) {
    SCOPED_TRACE(path);
    model->IconAnimationABPath = path;
    gm->ShowIconAnimationWithBigMapModel(model, point, "IconAni");
    engine::Runtime::RunFrames(3);
    EXPECT_FALSE(button->Get<engine::AnimationPlayer>());
  }
  // The log is not cleared between the two paths, so one entry in total means that only the
  // climbing path was refused; the absent file fails without that message.
  EXPECT_EQ(Logged("bundle path refused"), 1);
}

TEST_F(IconAnimation, ScriptsOpenPopUpsAndAttachAnimations) {
  bingo::RegisterCoreBindings();
  // This fixture makes no canvas of its own, and the pop-up needs one to open on.
  auto* midCanvas = MakeMidCanvas();
  engine::Runtime::RunFrames(1);
  testsupport::BundleBuilder b("uipet");
  b.AddTemplate("Pet", Window("Pet"));
  std::filesystem::create_directories((persistent / kPetPath).parent_path());
  b.WriteTo(persistent / kPetPath);
  // The script can't be handed the model directly: it asks csvBigMapModel for id 1. The dictionary
  // is static, so the entry is cleared at the end to keep it from later tests.
  bingo::csvBigMapModel::dict.Set(1, model);
  SceneObject* point = SceneObject::Create("Point");
  SceneObject::Create("IconButton", point);
  auto& env = bingo::ScriptEnv::Shared();
  auto def = env.DoString(R"(
    function openFor(point)
      local gm = GameManager.Instance
      gm:ShowPrefabClick(ABName.UIPetPrefab, "UI/UIPet/uipet.respak", "Pet")
      gm:ShowIconAnimationWithBigMapModel(csvBigMapModel.GetBigMapData(1), point, "IconAni")
    end
  )", "test", "test");
  ASSERT_TRUE(def.ok) << def.error;
  // The global is pushed, wrapped from the top of the stack and popped again, which leaves the
  // stack as it was. The wrapper is called after the pop, so it doesn't rely on that stack slot.
  lua_getglobal(env.L(), "openFor");
  bingo::LuaFunction openFor = bingo::LuaFunction::At(env.L(), -1);
  lua_pop(env.L(), 1);
  auto run = openFor.Call(point);
  ASSERT_TRUE(run.ok) << run.error;
  // Both the pop-up and the icon animation wait for a file, so one run of frames serves the two of
  // them.
  engine::Runtime::RunFrames(3);
  EXPECT_TRUE(midCanvas->blackBg->FindChild("Pet(Clone)"));
  auto* player = point->FindChild("IconButton")->Get<engine::AnimationPlayer>();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->Controller());
  // Called with a dot, as it is a static function; the loaders above are called with a colon on
  // the instance.
  auto hide = bingo::ScriptEnv::Shared().DoString("GameManager.HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild()", "t", "t");
  ASSERT_TRUE(hide.ok) << hide.error;
  EXPECT_FALSE(midCanvas->blackBg->ActiveSelf());
  bingo::csvBigMapModel::dict.Clear();
}

}  // namespace
