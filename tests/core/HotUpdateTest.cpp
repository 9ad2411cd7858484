// The start-up update against the loopback server: what the queue holds, the signed list every byte
// is checked against, and failures that leave the installed tree byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "StartupWorld.h"
#include "core/GameUpdate.h"
#include "core/LoadManager.h"
#include "engine/platform/Digest.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "engine/scene/Runtime.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptTrust.h"

namespace fs = std::filesystem;

namespace startuptest {
namespace {

using bingo::GameUpdate;
using bingo::LoadManager;

// Fixture for the update tests. Minimal or StartV1ToV2 lays out the installed tree and the served
// version, RunUpdate steps the frames until the update ends, and Reached and Queued read what it
// left in the status history and in the loader's queue. Tests that loop over a table call TearDown
// and SetUp themselves, so that no case sees the files, statuses or request counts of the one
// before.
class HotUpdate : public StartupWorld {
 public:
  // A version with the given list rows and files (the list and version.txt added), signed.
  Files Minimal(const std::string& version, const Files& extra, const std::vector<std::string>& rows) {
    // The copy leaves the caller's map alone. The entries set below replace any of the same name
    // in extra, and Sign comes last so that it gets the complete set.
    Files f = extra;
    f["version.txt"] = version;
    // The first line is the column header. A row such as "Common/Map/map.respak,Map,1.0" names the
    // file, the manifest beside it and the row's version; the manifest column is empty for plain
    // files.
    std::vector<std::string> list = {"FileName,ABManifestName,Version"};
    list.insert(list.end(), rows.begin(), rows.end());
    f["config/AllVersion.csv"] = Crlf(list);
    f[kNotice] = ShippedScript(kNotice, version);
    return Sign(f, version);
  }

  bool Reached(const std::string& status) const {
    // The whole history is searched, so a status still counts after a later one has replaced it on
    // screen. The text must match exactly.
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
  }
  // The update ended: the table step began, or the update failed (and a little longer, so that a
  // queue that would wrongly go on shows it).
  bool RunUpdate() {
    // Either status ends the wait, so a true result does not mean success. Callers check for the
    // failure line separately.
    const bool ended = Run([&] { return Reached("Initializing Files...") || Reached("Updating Game Failed!"); });
    engine::Runtime::RunFrames(15);
    return ended;
  }
  std::vector<std::string> Queued() const {
    std::vector<std::string> names;
    // The entries are read after the update has ended, so this relies on the loader keeping
    // finished entries in the queue. AssetName is the bare file name: "d/more.csv" shows up as
    // "more.csv".
    for (const auto& e : loader->loadQuene) names.push_back(e->AssetName);
    return names;
  }
  // Installed v1, served v2 (every file changed), the loader started.
  void StartV1ToV2(const Files& servedInstead = {}) {
    // The same v1 set serves as the installed tree and as the shipped one. servedInstead is handed
    // to Publish beside the v2 set and not merged into it, so that a served body can differ from
    // the one the signed list describes.
    const Files v1 = Install("1.0.0");
    WriteInstalled(v1);
    WriteShipped(v1, "1.0.0");
    Publish(Install("1.1.0"), "1.1.0", servedInstead);
    BuildLoadingScene();
  }
  // The server path of a v2 file, used both to replace its route and to count its requests.
  std::string V2(const std::string& path) const { return "/bingo/1.1.0/android/" + path; }
};

TEST_F(HotUpdate, TheQueueHoldsWhatIsNewOrNewerInListOrderWithTheListAndVersionLast) {
  struct Case {
    const char* what;
    std::vector<std::string> localRows;
    std::vector<std::string> serverRows;
    Files serverFiles;
    std::vector<std::string> queued;
  };
  // The manifest records the SHA-256 of exactly these bundle bytes, so both are built once and the
  // same bytes are served below.
  const std::string bundle = SmallBundle("map");
  engine::ManifestWriter manifest;
  manifest.Add("map.respak", {}, engine::Sha256Hex(bundle));
  const std::string manifestBytes = *manifest.ToBytes("Map");
  // In the first case A.csv goes from 1.0 to 1.1 and is queued, B.respak stays at 1.0 and is
  // skipped, and C.txt has no local row and is queued. In the second, 1.0.10 must count as newer
  // than 1.0.9, which a comparison as text would get the wrong way round. LuaScript.zip leads each
  // queue although no row names it.
  const Case cases[] = {
      {"new, newer and unchanged rows",
       {"A.csv,,1.0", "B.respak,,1.0"},
       {"A.csv,,1.1", "B.respak,,1.0", "C.txt,,1.0"},
       {{"A.csv", "a"}, {"B.respak", SmallBundle("B")}, {"C.txt", "c"}},
       {"LuaScript.zip", "A.csv", "C.txt", "AllVersion.csv", "version.txt"}},
      {"numeric parts",
       {"d/same.csv,,1.0.1", "d/more.csv,,1.0.9"},
       {"d/same.csv,,1.0.1", "d/more.csv,,1.0.10"},
       {{"d/same.csv", "s"}, {"d/more.csv", "m"}},
       {"LuaScript.zip", "more.csv", "AllVersion.csv", "version.txt"}},
      {"a bundle row below its folder",
       {},
       {"Common/Map/map.respak,Map,1.0"},
       {{"Common/Map/map.respak", bundle}, {"Common/Map/Map", manifestBytes}},
       {"LuaScript.zip", "map.respak", "AllVersion.csv", "version.txt"}},
      {"a row ending in a slash names no file", {}, {"folder/,,1.0", "x.csv,,1.0"}, {{"x.csv", "x"}},
       {"LuaScript.zip", "x.csv", "AllVersion.csv", "version.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp once before the body and calls TearDown once after
    // it, so this order keeps the pairs balanced.
    TearDown();
    SetUp();
    log.Clear();
    // Only the local rows are installed, not the files they name. B.respak is therefore absent
    // from the disk and still must not be fetched: the two lists decide, not the tree.
    WriteInstalled(Minimal("1.0.0", {}, c.localRows));
    const Files v2 = Minimal("1.1.0", c.serverFiles, c.serverRows);
    Publish(v2, "1.1.0");
    BuildLoadingScene();
    ASSERT_TRUE(RunUpdate()) << LastLog();
    EXPECT_FALSE(Reached("Updating Game Failed!")) << LastLog();
    EXPECT_EQ(Queued(), c.queued);
    // Both are counts of files and not a share of a hundred. The first case ends with 5 of 5.
    EXPECT_EQ(GameUpdate::totalFile, static_cast<int32_t>(c.queued.size()));
    EXPECT_EQ(GameUpdate::percent, GameUpdate::totalFile);
    // Each listed file is in place; the rows skipped were never asked for.
    for (const auto& [name, bytes] : c.serverFiles) {
      // The queue holds names without folders, so only the last part of the key is compared. The
      // manifest is the exception: it is fetched along with its bundle and has no queue entry of
      // its own.
      const bool wanted = std::find(c.queued.begin(), c.queued.end(), fs::path(name).filename().string()) != c.queued.end() ||
                          name == "Common/Map/Map";
      EXPECT_EQ(server->Requests(V2(name)) > 0, wanted) << name;
      if (wanted) {
        // The key is the full relative path, so a file saved in the wrong folder fails here too.
        EXPECT_EQ(Tree()[name], engine::Sha256Hex(bytes)) << name;
      }
    }
    EXPECT_FALSE(fs::exists(persistent / ".install"));
  }
}

TEST_F(HotUpdate, GetSavePathDropsTheLastSegment) {
  // The last segment equals the first here, so cutting at the first place where the text "a"
  // occurs would give the wrong folder. A name without a slash has no folder, and the result is
  // empty.
  EXPECT_EQ(LoadManager::GetSavePath("a/b/a"), "a/b");
  EXPECT_EQ(LoadManager::GetSavePath("x"), "");
  EXPECT_EQ(LoadManager::GetSavePath("Common/Map/map.respak"), "Common/Map");
}

TEST_F(HotUpdate, AnEmptyFileIsInstalledEmptyAndAListedTwiceRowTakesTheLaterOne) {
  WriteInstalled(Minimal("1.0.0", {}, {}));
  // With no local row for twice.csv, either of its versions would count as new. A single request
  // below shows that the two rows end up as one download.
  Publish(Minimal("1.1.0", {{"empty.txt", ""}, {"twice.csv", "t"}}, {"empty.txt,,1.0", "twice.csv,,0.1", "twice.csv,,1.0"}),
          "1.1.0");
  BuildLoadingScene();
  ASSERT_TRUE(RunUpdate()) << LastLog();
  EXPECT_FALSE(Reached("Updating Game Failed!")) << LastLog();
  // This check has to be fatal, because file_size throws when the file is missing.
  ASSERT_TRUE(fs::exists(persistent / "empty.txt"));
  EXPECT_EQ(fs::file_size(persistent / "empty.txt"), 0u);
  EXPECT_EQ(server->Requests(V2("twice.csv")), 1);
  EXPECT_TRUE(log.Contains("AllVersion.csv lists twice.csv twice; the later row is used"));
}

TEST_F(HotUpdate, AFailureLeavesTheInstallAsItWasAndNoStagingBehind) {
  struct Case {
    const char* what;
    std::function<void(HotUpdate&)> fault;  // after the server is published
    Files servedInstead;
    const char* status;          // the last status line
    const char* neverRequested;  // a file the queue must not reach, or ""
  };
  // The path is captured by value, since the returned function runs long after this call has
  // ended. It replaces the route that publishing set up.
  const auto notFound = [](const std::string& path) {
    return [path](HotUpdate& w) { w.server->Route(w.V2(path), testsupport::HttpRoute{.body = "no", .status = 404}); };
  };
  // The last column follows the queue order. version.txt is fetched last, so a failure at any
  // earlier file must keep it from being requested; LuaScript.zip is fetched first, so it stands
  // for failures that must come before the queue starts. A missing digests.txt is the one case
  // without a failure line: the version check stays the last status.
  const Case cases[] = {
      {"a table file 404", notFound("config/Mod_NextVersion.csv"), {}, "Updating Game Failed!", "version.txt"},
      {"a bundle whose manifest cannot be fetched", notFound("Common/Map/Map"), {}, "Updating Game Failed!",
       "version.txt"},
      {"the script archive 404", notFound("LuaScript.zip"), {}, "Updating Game Failed!", "version.txt"},
      {"a table with changed bytes", {}, {{"config/Mod_NextVersion.csv", "Id,PicName\r\n1,evil\r\n"}},
       "Updating Game Failed!", "version.txt"},
      {"a bundle with changed bytes", {}, {{"Common/Icon/icon.respak", SmallBundle("icon", "evil")}},
       "Updating Game Failed!", "version.txt"},
      {"a manifest with changed bytes", {}, {{"Common/Item/Item", "not the listed manifest"}}, "Updating Game Failed!",
       "version.txt"},
      {"the script archive with changed bytes", {}, {{"LuaScript.zip", "not the listed archive"}},
       "Updating Game Failed!", "version.txt"},
      {"a script inside the archive with changed bytes", {}, {{kNotice, Scrambled("print('evil')")}},
       "Updating Game Failed!", "version.txt"},
      {"the list copy with changed bytes", {}, {{"config/AllVersion.csv", "FileName,ABManifestName,Version\r\n"}},
       "Updating Game Failed!", "LuaScript.zip"},
      {"version.txt with changed bytes", {}, {{"version.txt", "9.9.9"}}, "Updating Game Failed!", ""},
      {"digests.txt missing", notFound("digests.txt"), {}, "Checking Game Versions 1...", "LuaScript.zip"},
      {"digests.txt badly signed",
       [](HotUpdate& w) {
         testsupport::DigestSigner other;
         other.Add("version.txt", "1.1.0");
         w.server->Body(w.V2("digests.txt"), other.Build("1.1.0"));
       },
       {}, "Updating Game Failed!", "LuaScript.zip"},
      {"digests.txt for another version",
       [](HotUpdate& w) { w.server->Body(w.V2("digests.txt"), w.SignedList(w.Install("1.1.0"), "1.1.1")); }, {},
       "Updating Game Failed!", "LuaScript.zip"},
      {"a body cut short",
       [](HotUpdate& w) {
         // The body is the correct one and only its end is missing after 10 bytes, so the failure
         // comes from the cut and not from other content.
         w.server->Route(w.V2("config/LoadCSVControl.csv"),
                         testsupport::HttpRoute{.body = w.Install("1.1.0")["config/LoadCSVControl.csv"], .cutAfter = 10});
       },
       {}, "Updating Game Failed!", "version.txt"},
      {"a stalled transfer",
       [](HotUpdate& w) {
         // One second is well below the 5 seconds between chunks. Without the limit the 4096 bytes
         // would arrive as 256 chunks of 16, taking over 21 minutes.
         bingo::DownloadLimits::lowSpeedSeconds = 1;
         w.server->Route(w.V2("config/Mod_Ip.csv"),
                         testsupport::HttpRoute{.body = std::string(4096, 'x'),
                                                .delayPerChunk = std::chrono::milliseconds(5000),
                                                .chunkSize = 16});
       },
       {}, "Updating Game Failed!", "version.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.Clear();
    // Publishing has to come before the fault, which overrides single routes of the published
    // version, and the fault has to be in place before Run steps the update.
    StartV1ToV2(c.servedInstead);
    if (c.fault) c.fault(*this);
    // The expected tree is computed from the v1 set and not read from the disk, so it does not
    // depend on what the start-up has already done there.
    const auto before = Digests(Install("1.0.0"));
    // The case without a failure line cannot wait for one. It ends once digests.txt has been
    // requested and the version check status has appeared.
    const bool ended = Run([&] {
      return Reached("Updating Game Failed!") ||
             (std::string(c.status) != "Updating Game Failed!" && server->Requests(V2("digests.txt")) >= 1 &&
              Reached("Checking Game Versions 1..."));
    });
    ASSERT_TRUE(ended) << LastLog();
    // The extra frames give a queue that wrongly continues the time to change the status, the tree
    // or the request counts checked next.
    engine::Runtime::RunFrames(40);
    EXPECT_EQ(statuses.back(), c.status) << LastLog();
    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(fs::exists(persistent / ".install"));
    EXPECT_FALSE(fs::exists(persistent / "LuaScript.zip"));
    if (*c.neverRequested) {
      EXPECT_EQ(server->Requests(V2(c.neverRequested)), 0);
    }
    EXPECT_FALSE(Reached("Initializing Files..."));
    EXPECT_FALSE(LoginShown());
    // A bundle's error report goes to the attribution SDK under its host and name.
    if (std::string(c.what) == "a bundle whose manifest cannot be fetched") {
      const auto events = AttributionEvents();
      // The folder and the bundle name are joined by an underscore here, not a slash. The count of
      // exactly 1 also rules out a repeated report.
      EXPECT_EQ(std::count(events.begin(), events.end(),
                           "Error_LoadManager_" + ResourceBase("1.1.0") + "/Common/Map_map.respak"),
                1);
    }
  }
}

TEST_F(HotUpdate, AnUnsafeFileNameFailsTheUpdateBeforeAnythingIsFetched) {
  WriteInstalled(Minimal("1.0.0", {}, {}));
  // The good row stands before the bad one, so a check made row by row while downloading would
  // already have fetched ok.csv. The zero requests below show that the names are checked before
  // the queue starts.
  Publish(Minimal("1.1.0", {{"ok.csv", "ok"}}, {"ok.csv,,1.0", "../../escape.csv,,1.0"}), "1.1.0");
  const auto before = Tree();
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return Reached("Updating Game Failed!"); })) << LastLog();
  engine::Runtime::RunFrames(30);
  EXPECT_EQ(server->Requests(V2("ok.csv")), 0);
  EXPECT_EQ(server->Requests(V2("LuaScript.zip")), 0);
  EXPECT_EQ(Tree(), before);
  EXPECT_FALSE(fs::exists(temp->Path() / "escape.csv"));
}

TEST_F(HotUpdate, TheNewVersionsListIsTrustedAndItsNewScriptRuns) {
  const Files v1 = Install("1.0.0");
  WriteInstalled(v1);
  WriteShipped(v1, "1.0.0");
  Files v2 = Install("1.1.0");
  const std::string scene = "LuaScript/ui/SceneCanvasControl/SceneCanvasControlOfLoad.lua.txt";
  v2[scene] = Scrambled("function start() print('SceneCanvasControlOfLoad of 1.1.0 start') end");
  // Install has already signed the set with the old script in it, so it is signed again after the
  // change and before it is published.
  Sign(v2, "1.1.0");
  Publish(v2, "1.1.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return LoginShown(); })) << LastLog();
  ASSERT_NE(bingo::ScriptTrust::List(), nullptr);
  EXPECT_EQ(bingo::ScriptTrust::List()->Version(), "1.1.0");
  EXPECT_TRUE(log.Contains("SceneCanvasControlOfLoad of 1.1.0 start"));
  EXPECT_TRUE(log.Contains("HallNoticControl start"));
  // The script runs on the loader's parent, the one start-up object it is meant for.
  EXPECT_EQ(loaderParent->GetAll<bingo::LuaBehaviourCustomStart>().size(), 1u);
  // The two maps must be equal, so a v1 file left over fails this as much as a missing or changed
  // v2 file. Only digests.txt is taken from Installed; all the rest is compared with v2 itself,
  // the replaced script included.
  EXPECT_EQ(Tree(), Digests([&] {
              Files expected = v2;
              expected["digests.txt"] = Installed("1.1.0")["digests.txt"];
              return expected;
            }()));
}

}  // namespace
}  // namespace startuptest
