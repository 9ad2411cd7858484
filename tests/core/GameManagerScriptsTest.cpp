// The root object's script members: they are the scripting layer's own objects, Init runs once per
// run, the environment ticks from the root object's frame, and version reads see the root object.
#include <gtest/gtest.h>

#include <fstream>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/platform/Folders.h"
#include "scripting/Sandbox.h"
#include "support/ScriptedWorld.h"

namespace {

using bingo::GameManager;
using engine::SceneObject;

// Checks that the root object and the scripting layer work on one shared state, seen from C++
// members and from Lua expressions. A test creates the root object, runs frames where something
// has to happen over time, and then reads both sides. Instance points to the component while the
// root object lives and is null once the object is destroyed and a frame has run.
class GameManagerScripts : public testsupport::ScriptedWorld {};

TEST_F(GameManagerScripts, ScriptMembersAreTheScriptingLayersObjects) {
  EXPECT_EQ(&static_cast<bingo::LuaEnv&>(GameManager::luaEnv), &bingo::ScriptEnv::Shared());
  EXPECT_EQ(GameManager::luaEnv->L(), bingo::ScriptEnv::Shared().L());
  // Addresses are compared, because equal values could also come from copies that drift apart
  // later.
  EXPECT_EQ(&GameManager::downLuaScriptDict, &bingo::ScriptEnv::downLuaScriptDict);
  EXPECT_EQ(&GameManager::lastLuaGCTime, &bingo::ScriptEnv::lastLuaGCTime);
  EXPECT_EQ(&GameManager::bInit, &bingo::ScriptEnv::bInit);
  EXPECT_EQ(GameManager::LuaGCInterval, 1.0);
  GameManager::downLuaScriptDict["k"] = {1, 2};
  EXPECT_EQ(bingo::ScriptEnv::downLuaScriptDict.at("k").size(), 2u);
}

TEST_F(GameManagerScripts, InitRunsOncePerRunAndTheSecondRootDestroysItself) {
  // Taken before a root object exists and expected unchanged to the end: neither the first root, a
  // repeated Init nor a second root may add another searcher.
  const int searchers = bingo::SearcherCount(L());
  SceneObject* first = SceneObject::Create("root");
  auto* gm = first->Add<GameManager>();
  EXPECT_EQ(GameManager::Instance.Get(), gm);
  EXPECT_TRUE(first->IsSurvivor());
  EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
  GameManager::Init();
  EXPECT_EQ(bingo::SearcherCount(L()), searchers) << "the loader is added once per run";

  SceneObject* second = SceneObject::Create("root2");
  second->Add<GameManager>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(SceneObject::FindGlobal("root2"), nullptr);
  EXPECT_EQ(GameManager::Instance.Get(), gm);
  EXPECT_EQ(bingo::SearcherCount(L()), searchers);
}

TEST_F(GameManagerScripts, TheRootObjectsFrameTicksTheEnvironmentAtMostOncePerSecond) {
  SceneObject::Create("root")->Add<GameManager>();
  std::vector<double> ticks;
  double last = GameManager::lastLuaGCTime;
  // At 30 frames per second, 150 frames cover about 5 seconds, which leaves room for the 3 ticks
  // asked for below.
  for (int frame = 0; frame < 150; ++frame) {
    engine::Runtime::RunFrames(1);
    if (GameManager::lastLuaGCTime != last) {
      last = GameManager::lastLuaGCTime;
      ticks.push_back(last);
    }
  }
  ASSERT_GE(ticks.size(), 3u);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i] - ticks[i - 1], 1.0);
  // A tick falls on the first frame after the full second, so a gap may exceed 1.0 by up to one
  // frame, 1/30 s. Allowing 1.5 frames, 1.05 s in all, leaves room for rounding.
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_LT(ticks[i] - ticks[i - 1], 1.0 + 1.5 / 30) << "not a frame late";
}

TEST_F(GameManagerScripts, GameVersionReadsSeeTheRootObjectAsQuilHotfix) {
  const std::string version = "version_code = {version = '1.2.3'}";
  PlantScript("Game/Game4/HotfixMain.lua.txt", version, false);
  Trust();
  EXPECT_EQ(GameManager::GetGameVersion(5), "") << "never downloaded";
  EXPECT_EQ(GameManager::GetGameVersion(4), "1.2.3");
  EXPECT_TRUE(Eval<bool>("QuilHotfix == nil")) << "no root object yet";

  auto* gm = SceneObject::Create("root")->Add<GameManager>();
  // The version read stands between creating the root object and the Lua checks, so these see
  // QuilHotfix as the read leaves it. Keep this order here and after the destruction below.
  EXPECT_EQ(GameManager::GetGameVersion(4), "1.2.3");
  EXPECT_TRUE(Eval<bool>("QuilHotfix ~= nil and QuilHotfix.Object.name == 'root'"));
  // rawequal ignores metamethods, so both names must hold the very same object and not two
  // wrappers that compare equal.
  EXPECT_TRUE(Eval<bool>("rawequal(QuilHotfix, GameManager.Instance) and GameManager.downLuaScriptDict ~= nil"));
  engine::Destroy(&gm->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(GameManager::Instance.Get(), nullptr);
  EXPECT_EQ(GameManager::GetGameVersion(4), "1.2.3");
  EXPECT_TRUE(Eval<bool>("QuilHotfix == nil and GameManager.Instance == nil"));
}

TEST_F(GameManagerScripts, HelperReadsAndUnscramblesScriptFiles) {
  EXPECT_EQ(bingo::Helper::GetAssetsPath(), persistent.string());
  engine::Folders::SetPersistent(persistent.string() + "/");
  EXPECT_EQ(bingo::Helper::GetAssetsPath(), persistent.string()) << "no trailing slash";
  engine::Folders::SetPersistent(persistent);

  // Length 0 matters too: an empty script must come back as a present but empty result, unlike the
  // missing file below, which gives no value.
  for (size_t length : {0u, 1u, 10u, 11u, 25u}) {
    SCOPED_TRACE(length);
    std::string text(length, 'a');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    PlantScript("s.lua.txt", text, true, false);
    auto bytes = bingo::Helper::getLuaScript((persistent / "s.lua.txt").string());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
  }
  const std::string missing = (persistent / "none.lua.txt").string();
  EXPECT_FALSE(bingo::Helper::getLuaScript(missing).has_value());
  EXPECT_TRUE(log.Contains("文件未找到=======================================================  " + missing));
}

}  // namespace
