// The per-game script set: a digest compare of its version file, the listed scripts fetched last name
// first and run in the list's order in an environment of the component's own, the game folder replaced
// whole once the set is complete, refused download URLs, and every environment disposed with the
// component.
#include <gtest/gtest.h>

#include "PackWorld.h"
#include "engine/scene/Runtime.h"
#include "resources/QuilHotfix.h"
#include "scripting/LuaFunction.h"

namespace {

using bingo::QuilHotfix;

// Drives one QuilHotfix component against the game set "Minigame1". Results are observed through
// the callback count, the server's request list and the "ran" global of the component's current
// environment.
class QuilHotfixTest : public resourcestest::PackWorld {
 protected:
  void SetUp() override {
    PackWorld::SetUp();
    holder = engine::SceneObject::Create("GamePoint7");
    hotfix = holder->Add<QuilHotfix>();
  }
  // Each script appends its name to the global "ran" of the environment it runs in.
  static std::string Script(const std::string& name) {
    // The "or ''" covers the first script, when "ran" is still nil. Main followed by Cards gives
    // "Main;Cards;", so the string shows both which scripts ran and their order.
    return "ran = (ran or '') .. '" + name + ";'\n";
  }
  // The order of names is the order of the set's list, which is also the order expected in Ran().
  // Publish has to follow, so that the signed list covers these files.
  void Set(const std::string& version, const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const auto& n : names) scripts.emplace_back(n, Script(n));
    packs.tree->GameSet("Minigame1", version, scripts);
  }
  // An empty url stands for the set's regular address on the test server. The callback only
  // counts, so a load that must not call back is recognised by an unchanged calledBack.
  void Load(const std::string& url = {}) {
    hotfix->Load([this] { ++calledBack; }, url.empty() ? packs.Base() + "/Game/Minigame1" : url);
  }
  // Reads from the environment of the latest Load, and gives an empty string when no script has
  // set "ran". The text is copied into out before the pop, since Lua may free the string once it
  // has left the stack.
  std::string Ran() {
    lua_State* L = hotfix->luaenv->L();
    lua_getglobal(L, "ran");
    std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return out;
  }

  // The scene object owns the component, so both pointers dangle once a test destroys holder.
  engine::SceneObject* holder = nullptr;
  QuilHotfix* hotfix = nullptr;
  int calledBack = 0;
};

TEST_F(QuilHotfixTest, AFirstRunFetchesTheSetLastNameFirstCommitsItAndRunsItInOrder) {
  Set("1.0.1", {"Main", "Cards", "Board"});
  Publish();
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  // The list Main, Cards, Board is fetched from its back, after the version file: Board, Cards,
  // Main. The run below goes from the front instead.
  EXPECT_EQ(packs.Paths("Game/Minigame1"),
            (std::vector<std::string>{"Game/Minigame1/HotfixMain.lua.txt", "Game/Minigame1/lua/Board.txt",
                                      "Game/Minigame1/lua/Cards.txt", "Game/Minigame1/lua/Main.txt"}));
  EXPECT_EQ(Ran(), "Main;Cards;Board;");
  EXPECT_TRUE(hotfix->isNeedUpdate);
  EXPECT_EQ(hotfix->sceneABPath, "Game/Game1/Game1Scene/game1scene.respak");
  EXPECT_EQ(hotfix->gameName, "Minigame1");
  auto tree = Tree("Game/Minigame1");
  EXPECT_EQ(tree.size(), 4u) << "the version file and three scripts; no temporary copy";
  EXPECT_EQ(Persisted("Game/Minigame1/HotfixMain.lua.txt"), packs.tree->Read("Game/Minigame1/HotfixMain.lua.txt"));
  EXPECT_TRUE(StagingEmpty());
  // The shared environment never saw the set.
  auto shared = bingo::ScriptEnv::Shared().DoString("assert(ran == nil)", "t", "t");
  EXPECT_TRUE(shared.ok) << shared.error;
}

TEST_F(QuilHotfixTest, AnUnchangedSetRunsFromTheLocalFilesInAFreshEnvironment) {
  Set("1.0.1", {"Main", "Cards"});
  Publish();
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  // Forgets the requests of the first load, so that the paths below belong to the second one
  // alone.
  packs.server->ClearRequests();
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 2; }));
  EXPECT_EQ(packs.Paths("Game/Minigame1"), (std::vector<std::string>{"Game/Minigame1/HotfixMain.lua.txt"}));
  // Had the scripts run in the old environment, "ran" would have grown to
  // "Main;Cards;Main;Cards;".
  EXPECT_EQ(Ran(), "Main;Cards;") << "a fresh environment per Load";
  EXPECT_FALSE(PersistedExists("Game/Minigame1/temp_HotfixMain.lua.txt"));
  EXPECT_EQ(hotfix->EnvironmentCount(), 2u) << "Load does not dispose the previous environment";
  hotfix->Remove();
  EXPECT_EQ(hotfix->EnvironmentCount(), 1u);
}

// With no scripts listed there is no last script fetch to trigger the commit and the callback, so
// the version file alone has to lead to both.
TEST_F(QuilHotfixTest, AnEmptyListCommitsTheVersionFileAndCallsBackAtOnce) {
  Set("1.0.1", {});
  Publish();
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  EXPECT_EQ(Persisted("Game/Minigame1/HotfixMain.lua.txt"), packs.tree->Read("Game/Minigame1/HotfixMain.lua.txt"));
}

TEST_F(QuilHotfixTest, AScriptThatCannotBeFetchedCommitsNothingAndTheNextLoadStartsOver) {
  Set("1.0.1", {"Main", "Cards"});
  Publish();
  // Main stands first in the list and is therefore fetched last. Cards has already arrived when
  // this fails, which shows that a partly fetched set is not installed either.
  packs.Fault("Game/Minigame1/lua/Main.txt", devserver::FaultMode::NotFound, 1);
  Load();
  ASSERT_TRUE(Pump([&] { return packs.Paths("Game/Minigame1/lua").size() == 2; }));
  // Leaves a second in which a mistaken commit or callback could still show up.
  RunFor(1);
  EXPECT_EQ(calledBack, 0);
  EXPECT_FALSE(PersistedExists("Game/Minigame1/HotfixMain.lua.txt"));
  EXPECT_FALSE(PersistedExists("Game/Minigame1/lua"));
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  EXPECT_EQ(Ran(), "Main;Cards;");
}

TEST_F(QuilHotfixTest, AVersionFileThatCannotBeFetchedRunsTheTrustedLocalSet) {
  Set("1.0.1", {"Main"});
  Publish();
  // Without a local set: nothing runs and nothing is called back.
  packs.Fault("Game/Minigame1/HotfixMain.lua.txt", devserver::FaultMode::Error, 1);
  Load();
  RunFor(1);
  EXPECT_EQ(calledBack, 0);
  // The second load succeeds and installs the set, which gives the third load something local to
  // run when its version file fails.
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  packs.Fault("Game/Minigame1/HotfixMain.lua.txt", devserver::FaultMode::Error, 1);
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 2; }));
  EXPECT_EQ(Ran(), "Main;");
}

TEST_F(QuilHotfixTest, RefusedDownloadURLsFetchDeleteAndCallNothing) {
  Set("1.0.1", {"Main"});
  Publish();
  // A level pack's folder next to the game set. Since a set replaces its folder whole, a wrongly
  // accepted address for Game7 would delete keep.txt, and the last check would notice.
  std::filesystem::create_directories(persistent / "Game/Game7");
  std::ofstream(persistent / "Game/Game7/keep.txt") << "level pack";
  const std::string base = packs.Base();
  const std::pair<std::string, bool> cases[] = {
      {base + "/Game/Minigame1/", true},  // one trailing "/" is dropped
      {"http://elsewhere.invalid/Game/Minigame1", false},
      {base + "/Game/Game7", false},
      {base + "/Game/Mini game", false},
      {base + "/Game/../Game7", false},
      {base + "//", false},
  };
  for (const auto& [url, accepted] : cases) {
    SCOPED_TRACE(url);
    const int before = calledBack;
    // Cleared per case, so that the empty path list below proves that the refused address caused
    // no request whatever.
    packs.server->ClearRequests();
    Load(url);
    if (accepted) {
      ASSERT_TRUE(Pump([&] { return calledBack == before + 1; }));
    } else {
      RunFor(0.5);
      EXPECT_EQ(calledBack, before);
      EXPECT_TRUE(packs.Paths().empty());
    }
  }
  EXPECT_EQ(Persisted("Game/Game7/keep.txt"), "level pack");
}

TEST_F(QuilHotfixTest, DestroyingTheComponentDisposesEveryEnvironmentAndLeftFunctionsTurnInert) {
  Set("1.0.1", {"Main"});
  // Replaces the script written by Set with one that only defines a function, so nothing changes
  // "ran" unless later() is called. It must precede Publish, or the signed list would hold the
  // digest of the old bytes.
  packs.tree->File("Game/Minigame1/lua/Main.txt", "function later() ran = 'late' end\n");
  Publish();
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 1; }));
  Load();
  ASSERT_TRUE(Pump([&] { return calledBack == 2; }));
  // A function of the set kept by C++.
  lua_State* L = hotfix->luaenv->L();
  lua_getglobal(L, "later");
  // Taken from the newest of the two environments. The object outlives the component on purpose,
  // as a callback held elsewhere in C++ would.
  bingo::LuaFunction kept = bingo::LuaFunction::At(L, -1);
  lua_pop(L, 1);
  EXPECT_EQ(hotfix->EnvironmentCount(), 2u);
  engine::Destroy(holder);
  engine::Runtime::RunFrames(1);
  // Starts the count at zero, so the two calls below must together produce exactly one line.
  log.Clear();
  kept.Call();
  kept.Call();
  EXPECT_EQ(log.Count("script function called after its environment was closed"), 1)
      << "a left function does nothing and says so once";
}

}  // namespace
