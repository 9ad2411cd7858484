// The start-up's script side: the queue entry, the update counters, the root object's status line,
// the bundle downloader started from a script, and the loader's per-folder CheckUpdate, which leaves
// a folder alone when its request fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StartupWorld.h"
#include "core/GameUpdate.h"
#include "core/LoadManager.h"
#include "engine/scene/Runtime.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace startuptest {
namespace {

// Adds to the start-up world a way to run Lua and read back its globals. Results are passed
// through globals because a chunk's locals end with it.
class StartupScriptApi : public StartupWorld {
 public:
  bingo::ScriptResult Lua(const std::string& text) { return bingo::ScriptEnv::Shared().DoString(text, "api", "api: "); }
  // Reads a Lua global as T and leaves the Lua stack as it was. A global that is missing or has
  // another type gives T{}, so an unset counter reads as 0 and an unset text as empty.
  template <class T>
  T Global(const char* name) {
    lua_State* L = bingo::ScriptEnv::Shared().L();
    lua_getglobal(L, name);
    T value = bingo::Conv<T>::Is(L, -1) ? bingo::Conv<T>::Get(L, -1) : T{};
    lua_pop(L, 1);
    return value;
  }
};

TEST_F(StartupScriptApi, TheQueueEntryTheCountersAndTheStatusLine) {
  // The long form passes all eight arguments. The short form leaves out the manifest name, the
  // recommend flag and the id, which must then read as empty, false and 0, hence
  // "h2||a.csv|/q|false|0".
  auto r = Lua(R"(
    local long = MyLoadQuene('h', 'Map', 'map.respak', '/p', function() end, true, 7, function(n) end)
    local short = MyLoadQuene('h2', 'a.csv', '/q', function() end)
    longFields = long.AssetHost .. '|' .. long.AssetsMainfiestName .. '|' .. long.AssetName .. '|' ..
                 long.SaveLocalPath .. '|' .. tostring(long.isAddToRecommend) .. '|' .. long.systemUIId
    shortFields = short.AssetHost .. '|' .. short.AssetsMainfiestName .. '|' .. short.AssetName .. '|' ..
                  short.SaveLocalPath .. '|' .. tostring(short.isAddToRecommend) .. '|' .. short.systemUIId
    GameUpdate.totalFile = 5
    GameUpdate.percent = 2
    big = GameUpdate.GetBigVersionString('12.1.3')
    GameManager.Instance.loadShowTips = 'from a script'
    tips = GameManager.Instance.loadShowTips
  )");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(Global<std::string>("longFields"), "h|Map|map.respak|/p|true|7");
  EXPECT_EQ(Global<std::string>("shortFields"), "h2||a.csv|/q|false|0");
  EXPECT_EQ(bingo::GameUpdate::totalFile, 5);
  EXPECT_EQ(bingo::GameUpdate::percent, 2);
  // The part before the first dot is taken whole, so '12.1.3' gives "12" and not "1".
  EXPECT_EQ(Global<std::string>("big"), "12");
  // Setting the property on the instance writes the static status line and also tells the observer
  // that fills statuses. Reading it back in Lua goes to the same value.
  EXPECT_EQ(bingo::ResourceLinks::loadShowTips, "from a script");
  EXPECT_EQ(statuses.back(), "from a script");
  EXPECT_EQ(Global<std::string>("tips"), "from a script");
}

TEST_F(StartupScriptApi, AScriptStartsTheBundleDownloaderOnTheRootObject) {
  // The server offers the bundle next to a manifest named after its folder, so the downloader
  // finds "Pet/Pet" and "Pet/pet.respak".
  fs::create_directories(served / "packs/Pet");
  std::ofstream(served / "packs/Pet/pet.respak", std::ios::binary) << SmallBundle("pet");
  engine::ManifestWriter manifest;
  manifest.Add("pet.respak", {}, "");
  ASSERT_TRUE(manifest.Write(served / "packs/Pet/Pet"));
  auto r = Lua("done = 0; last = -1\n"
               "LoadAssetBundle2.Instance:DownLoadAssetsWithDependencies2Local('" + server->Url("/packs/Pet") +
               "', 'Pet', 'pet.respak', '" + (persistent / "Pet").string() +
               "', function() done = done + 1 end, function(p, e, t) last = p end, 0)");
  ASSERT_TRUE(r.ok) << r.error;
  // The download runs as a routine on the root object. It is already counted here, before a single
  // frame has been pumped.
  EXPECT_GT(root->Get<bingo::GameManager>()->RunningRoutineCount(), 0u);
  ASSERT_TRUE(testsupport::PumpUntil([&] { return Global<int>("done") == 1; }, std::chrono::seconds(5)));
  // The script set last to -1, so 100 shows that the progress callback ran and that its final
  // report was complete.
  EXPECT_EQ(Global<double>("last"), 100.0);
  EXPECT_TRUE(fs::exists(persistent / "Pet/pet.respak"));
  EXPECT_TRUE(fs::exists(persistent / "Pet/Pet"));
}

TEST_F(StartupScriptApi, CheckUpdateQueuesAChangedFolderAndLeavesItAloneWhenTheRequestFails) {
  BuildLoadingScene();
  engine::Runtime::RunFrames(1);
  const fs::path folder = persistent / "Game/Game7";
  fs::create_directories(folder);
  std::ofstream(folder / "version.lua.txt") << "old";
  std::ofstream(folder / "pack.respak") << "old pack";
  fs::create_directories(served / "Game7");
  const std::string url = server->Url("/Game7");
  // Runs one CheckUpdate and keeps the number of times the action ran in the global called, which
  // "called or 0" preserves between runs. The condition never becomes true, so PumpUntil serves as
  // a fixed wait of 300 ms. That also suits the runs in which nothing should happen.
  auto check = [&](const std::string& name) {
    auto r = Lua("called = (called or 0)\n"
                 "SceneObject.Find('LoadCanvas/Loader'):Get('LoadManager'):CheckUpdate('" + url + "', '" + name + "', '" +
                 folder.string() + "', 'Game7', 'pack.respak', function() called = called + 1 end)");
    EXPECT_TRUE(r.ok) << r.error;
    testsupport::PumpUntil([&] { return false; }, std::chrono::milliseconds(300));
  };

  // A failed request: nothing touched, nothing queued, the action as for "unchanged".
  check("version.lua.txt");
  EXPECT_EQ(Global<int>("called"), 1);
  EXPECT_TRUE(loader->loadQuene.empty());
  EXPECT_TRUE(fs::exists(folder / "pack.respak"));
  EXPECT_FALSE(fs::exists(folder / "temp_version.lua.txt"));
  {
    // The inner block closes the file again before the later runs replace it.
    std::ifstream in(folder / "version.lua.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
  }
  // The same bytes: unchanged, the temporary copy goes.
  std::ofstream(served / "Game7/version.lua.txt") << "old";
  check("version.lua.txt");
  EXPECT_EQ(Global<int>("called"), 2);
  EXPECT_TRUE(loader->loadQuene.empty());
  EXPECT_FALSE(fs::exists(folder / "temp_version.lua.txt"));
  // Changed: the folder is replaced by the new version file and its bundle is queued.
  std::ofstream(served / "Game7/version.lua.txt", std::ios::trunc) << "new";
  // totalFile is static and may already have a value from other work, so only its growth is
  // checked.
  const int32_t before = bingo::GameUpdate::totalFile;
  check("version.lua.txt");
  // Still 2: for a changed folder the check does not run the action but leaves a queue entry to be
  // worked on.
  EXPECT_EQ(Global<int>("called"), 2);
  ASSERT_EQ(loader->loadQuene.size(), 1u);
  EXPECT_EQ(loader->loadQuene[0]->AssetName, "pack.respak");
  EXPECT_EQ(loader->loadQuene[0]->AssetsMainfiestName, "Game7");
  EXPECT_EQ(bingo::GameUpdate::totalFile, before + 1);
  // The old bundle is removed at once, before the new one has been downloaded. Until the queue is
  // worked off, the folder holds no bundle.
  EXPECT_FALSE(fs::exists(folder / "pack.respak"));
  EXPECT_TRUE(fs::exists(folder / "version.lua.txt"));
  // Its folder must lie strictly inside the persistent data folder.
  auto refused = Lua("SceneObject.Find('LoadCanvas/Loader'):Get('LoadManager'):CheckUpdate('" + url + "', 'v', '" +
                     persistent.string() + "', 'M', 'a', nil)");
  // The persistent folder itself is not strictly inside itself. The refusal reaches the script as
  // an error, and the Game folder must survive it.
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(fs::exists(persistent / "Game"));
}

}  // namespace
}  // namespace startuptest
