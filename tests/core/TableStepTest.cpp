// The table step: the load list's outcomes, the start-up scripts on their hosts, the nine common
// bundles in order and the connect that follows only the ninth.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "StartupWorld.h"
#include "core/GameManager.h"
#include "engine/scene/Runtime.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Package.h"
#include "resources/ABManager.h"
#include "scripting/LuaBehaviourCustomStart.h"

namespace fs = std::filesystem;

namespace startuptest {
namespace {

using bingo::LoadManager;

// Runs the loading scene from a prepared 1.0.0 install through the table step and judges it by the
// recorded status texts, the log, the static bundle table and the hall's connections. A test
// passes its file changes to StartWith, which gives the same set to the data folder, the shipped
// archive and the server, so no version difference gets in the way. StartWith also builds the
// scene, so it comes before RunTableStep or Run. The tests then check which failures still let the
// scripts run and which keep bundles, connect and login from following.
class TableStep : public StartupWorld {
 public:
  // Searches the whole history, so a text that has since been replaced still counts. Use
  // statuses.back() to ask what is showing now.
  bool Reached(const std::string& status) const {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
  }
  // Installed 1.0.0 with the files changed as given (the list signed again), served unchanged.
  void StartWith(const Files& changes, const std::vector<std::string>& removed = {}) {
    Files v1 = Install("1.0.0");
    for (const auto& [name, bytes] : changes) v1[name] = bytes;
    for (const auto& name : removed) v1.erase(name);
    // Signing comes after the changes and removals because the list holds the digests of the
    // files. Signed earlier, it would describe the old bytes and name the removed files.
    Sign(v1, "1.0.0");
    WriteInstalled(v1);
    WriteShipped(v1, "1.0.0");
    Publish(v1, "1.0.0");
    // The scene comes last so that the loader cannot meet a half-written folder or server tree.
    BuildLoadingScene();
  }
  // The table step has run, and long enough for its bundles and connect to have followed.
  bool RunTableStep() {
    const bool began = Run([&] { return Reached("Initializing Files..."); });
    // The result is dropped on purpose: failing cases do not reach the login and use up the one
    // second, while good ones end early. The return value therefore says only that the step began.
    Run([&] { return LoginShown(); }, 1);
    return began;
  }
};

TEST_F(TableStep, EachLoadListOutcomeCountsLogsAndDecidesTheRest) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // after the header
    Files extra;
    int count;
    int loaded;
    const char* logged;
    bool failed;   // "Initializing Failed" shown
    bool scripts;  // steps 3 to 6 ran
    bool bundles;  // the common bundles were loaded and the hall connection asked to open
  };
  // A missing table is counted and the list goes on (2 counted, 1 loaded), but an unknown class
  // ends it at once: its good second row is not reached, so the count is 1. The row of bare commas
  // is not counted, which makes three rows give 2.
  const Case cases[] = {
      {"loaded, with an empty row skipped",
       {"csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv", ",,", "csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv"},
       {},
       2, 2, "TableName:Mod_NextVersion.csv", false, true, true},
      {"a missing table",
       {"csvNextVersionModel,ReadFromCSV,Mod_Missing.csv", "csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv"},
       {},
       2, 1, "config/Mod_Missing.csv  不存在", true, true, false},
      {"a refused table name",
       {"csvNextVersionModel,ReadFromCSV,../Mod_NextVersion.csv"},
       {},
       1, 0, "config/../Mod_NextVersion.csv  不存在", true, true, false},
      {"an unknown class",
       {"csvNoSuchModel,ReadFromCSV,Mod_NextVersion.csv", "csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv"},
       {},
       1, 0, "unknown class", true, false, false},
      {"an unknown loader", {"csvNextVersionModel,ReadFromNowhere,Mod_NextVersion.csv"}, {}, 1, 0, "unknown loader",
       true, false, false},
      {"a loader that fails",
       {"csvNextVersionModel,ReadFromCSV,Mod_Broken.csv"},
       {{"config/Mod_Broken.csv", Crlf({"Id,PicName", "one,a"})}},
       1, 0, "failed", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp for the test, so each case first closes the world it
    // finds and opens a new one. Otherwise statuses, loaded bundles and counters would carry over.
    // The last world is closed by the framework.
    TearDown();
    SetUp();
    // Log checks look for text anywhere, so lines from set-up must go first.
    log.Clear();
    std::vector<std::string> list = {"CSVModel,CSVReadMethodName,TableName"};
    list.insert(list.end(), c.rows.begin(), c.rows.end());
    Files changes = c.extra;
    changes["config/LoadCSVControl.csv"] = Crlf(list);
    StartWith(changes);
    ASSERT_TRUE(RunTableStep()) << LastLog();
    EXPECT_EQ(loader->csvTableCount, c.count);
    EXPECT_EQ(loader->InitCsvTableIndex, c.loaded);
    EXPECT_TRUE(log.Contains(c.logged)) << LastLog();
    EXPECT_EQ(Reached("Initializing Failed"), c.failed);
    EXPECT_EQ(log.Contains("LoadCsvControl 1025 arrived"), c.scripts);
    EXPECT_EQ(log.Contains("AddOnePushWhenCloseShop start"), c.scripts);
    // All nine or none: a failed table step must not load even the first bundle.
    EXPECT_EQ(bingo::ABManager::dict.size(), c.bundles ? 9u : 0u);
    EXPECT_EQ(Reached("Connecting to server..."), c.bundles);
    EXPECT_EQ(LoginShown(), c.bundles);
  }
}

TEST_F(TableStep, AMissingLoadListStopsStartUpLikeAMissingTable) {
  // The load list is removed before signing, so the signed list does not name it and folder and
  // server agree that it is absent.
  StartWith({}, {"config/LoadCSVControl.csv"});
  ASSERT_TRUE(RunTableStep()) << LastLog();
  EXPECT_TRUE(Reached("Initializing Failed"));
  // The failure text must be the last one, which shows that no later step went on and replaced it.
  EXPECT_EQ(statuses.back(), "Initializing Failed");
  EXPECT_TRUE(log.Contains("LoadCsvControl 1025 arrived"));
  EXPECT_TRUE(bingo::ABManager::dict.empty());
  EXPECT_FALSE(Reached("Connecting to server..."));
  EXPECT_FALSE(bingo::GameManager::hasInitGame);
  EXPECT_TRUE(hall->Connections().empty());
}

TEST_F(TableStep, TheStartUpScriptsSitOnTheirHostsAndHearTheirCommands) {
  StartWith({});
  ASSERT_TRUE(Run([&] { return LoginShown(); })) << LastLog();
  auto rootScripts = root->GetAll<bingo::LuaBehaviourCustomStart>();
  ASSERT_EQ(rootScripts.size(), 2u);
  EXPECT_EQ(rootScripts[0]->luaScriptPath, LoadManager::kNoticeScript);
  EXPECT_EQ(rootScripts[1]->luaScriptPath, LoadManager::kTableScript);
  auto popUp = mid->Object().GetAll<bingo::LuaBehaviourCustomStart>();
  ASSERT_EQ(popUp.size(), 1u);
  EXPECT_EQ(popUp[0]->luaScriptPath, LoadManager::kPopUpScript);
  // No scene script file: nothing on the loader's parent.
  EXPECT_TRUE(loaderParent->GetAll<bingo::LuaBehaviourCustomStart>().empty());
  EXPECT_EQ(log.Count("LoadCsvControl 1025 arrived"), 1);
  // The packages go straight to the event handler, so this checks the script's registrations
  // without any traffic from the hall.
  for (int32_t command : {1022, 282, 283}) bingo::NetEventHandler::DispatchEvent(std::make_shared<bingo::Package>(command));
  for (int32_t command : {1022, 282, 283})
    EXPECT_TRUE(log.Contains("AddOnePushWhenCloseShop message " + std::to_string(command))) << command;
  EXPECT_FALSE(log.Contains("LoadCsvControl 1025 arrived\nAddOnePush"));
}

TEST_F(TableStep, TheNineBundlesLoadInOrderAndTheConnectFollowsTheNinth) {
  StartWith({});
  ASSERT_TRUE(Run([&] { return LoginShown(); })) << LastLog();
  std::vector<std::string> loads;
  // Holds the number of bundle loads logged before the connect, with 0 meaning that none has been
  // seen. Once it is set, later ConnectHall lines do not change it.
  size_t connectAt = 0;
  auto entries = log.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& m = entries[i].message;
    // "persistent/" has 11 characters, so a path ending in persistent/Common/Icon/icon.respak is
    // kept as Common/Icon/icon.respak, the form CommonBundles uses.
    if (m.rfind("LoadAB  path:", 0) == 0) loads.push_back(m.substr(m.find("persistent/") + 11));
    if (m.rfind("ConnectHall", 0) == 0 && connectAt == 0) connectAt = loads.size();
  }
  // Comparing whole vectors checks order and number together; a bundle loaded twice would fail
  // too.
  EXPECT_EQ(loads, LoadManager::CommonBundles());
  EXPECT_EQ(connectAt, 9u);
  for (const auto& path : LoadManager::CommonBundles())
    EXPECT_NE(bingo::ABManager::GetABWithABName(bingo::ABManager::GetABNameFromABPath(path)), nullptr) << path;
  EXPECT_TRUE(hall->WaitForConnections(1, std::chrono::seconds(3)));
}

TEST_F(TableStep, OneMissingBundleGivesNoConnect) {
  StartWith({}, {"Common/Icon/icon.respak"});
  ASSERT_TRUE(RunTableStep()) << LastLog();
  // Eight of the nine still load. The connect waits for the ninth, so one gap is enough to hold it
  // back.
  EXPECT_EQ(loader->loadABIndex, 8);
  EXPECT_EQ(statuses.back(), "Initializing Failed");
  EXPECT_FALSE(bingo::GameManager::hasInitGame);
  EXPECT_TRUE(hall->Connections().empty());
}

TEST_F(TableStep, WithTheHallRefusingTheFailureTextShowsTenSecondsAfterTheRequest) {
  ASSERT_TRUE(hall->SetRefuseConnections(true));
  StartWith({});
  ASSERT_TRUE(Run([&] { return Reached("Connecting to server..."); })) << LastLog();
  const int64_t requested = engine::Time::FrameCount();
  const std::string failure =
      "Tried to connect to the server 3 times but still fails. Please check the network and try again.";
  int64_t shown = -1;
  // Runs one frame at a time to catch the exact frame of the change. The limit of 12 x 30 = 360
  // frames leaves two seconds beyond the expected ten.
  for (int i = 0; i < 12 * 30 && shown < 0; ++i) {
    engine::Runtime::RunFrames(1);
    if (statuses.back() == failure) shown = engine::Time::FrameCount();
  }
  ASSERT_GE(shown, 0) << LastLog();
  // 300 frames at 30 a second are the ten seconds.
  EXPECT_EQ(shown - requested, 300);
  EXPECT_FALSE(LoginShown());
}

}  // namespace
}  // namespace startuptest
