// The loading road on the virtual clock, against the loopback resource server and the development
// hall server: the status lines, the bar's targets, the funnel events and the hand-over, per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StartupWorld.h"
#include "core/GameManager.h"
#include "core/TestAudio1.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "resources/ResourceLinks.h"
#include "sdk/SdkScript.h"

namespace startuptest {
namespace {

using bingo::GameManager;
using bingo::NetLobby;

// Fixture of the road tests. StartupWorld supplies the servers, the loading scene and the
// recorders (statuses, targets, loginShows) that the tests compare, so a test has to clear those
// itself when it walks the road a second time.
class LoadingRoad : public StartupWorld {
 protected:
  // The funnel events of the road (the root object's own start events left out).
  std::vector<std::string> RoadEvents() const {
    // The order of sending is kept and nothing is merged, so a test can compare the whole sequence
    // and notices an event sent twice. The match is on the full name: "FirstSceneEnter", for
    // instance, would stay in the list.
    std::vector<std::string> road;
    for (const auto& e : AttributionEvents())
      if (e != "1SecondSceneEnter" && e != "1LocalIPV6") road.push_back(e);
    return road;
  }
};

TEST_F(LoadingRoad, EachKindOfRunShowsItsLinesTargetsAndEvents) {
  // One row of the table. The expected lists are complete sequences in order, so an extra line,
  // target or event fails the row just as a missing one does.
  struct Case {
    const char* what;
    std::function<void(StartupWorld&)> prepare;
    std::vector<std::string> statuses;
    std::vector<float> targets;
    std::vector<std::string> events;
    const char* version;  // installed at the end
  };
  const std::vector<std::string> openEvents = {"1HallNetHasOpen", "1ConnectServersCompleted"};
  const Case cases[] = {
      {"first run",
       [](StartupWorld& w) {
         // Shipped but not installed: the files have to be unpacked first, which adds the
         // decompression line, the 0.78 target and the 1DecompressionCompleted event to this run.
         const Files v1 = w.Install("1.0.0");
         w.WriteShipped(v1, "1.0.0");
         w.Publish(v1, "1.0.0");
       },
       {"File is being decompressed, please wait(no data usage).", "Checking Game Versions 2...",
        "Initializing Files...", "Connecting to server..."},
       {0.1f, 0.78f, 0.8f, 0.98f, 1.0f},
       {"1DecompressionCompleted", "1VersionCheckStart", "1VersionCheckCompleted", "1ConfigFileCompleted",
        "1HallNetHasOpen", "1ConnectServersCompleted", "ShowLoginBtn:"},
       "1.0.0"},
      {"later start, nothing new",
       [](StartupWorld& w) {
         // With the files already in place the unpacking is skipped, so the bar goes straight from
         // 0.1 to 0.8.
         const Files v1 = w.Install("1.0.0");
         w.WriteInstalled(v1);
         w.WriteShipped(v1, "1.0.0");
         w.Publish(v1, "1.0.0");
       },
       {"Checking Game Versions 2...", "Initializing Files...", "Connecting to server..."},
       {0.1f, 0.8f, 0.98f, 1.0f},
       {"1VersionCheckStart", "1VersionCheckCompleted", "1ConfigFileCompleted", "1HallNetHasOpen",
        "1ConnectServersCompleted", "ShowLoginBtn:"},
       "1.0.0"},
      {"an update",
       [](StartupWorld& w) {
         // The installed and shipped version is 1.0.0 while the server offers 1.0.1, which is what
         // makes the run fetch files between 0.8 and 0.98.
         const Files v1 = w.Install("1.0.0");
         w.WriteInstalled(v1);
         w.WriteShipped(v1, "1.0.0");
         w.Publish(w.Install("1.0.1"), "1.0.1");
       },
       {"Checking Game Versions 2...", "Checking Game Versions 1...", "Updating Game Resources...",
        "Initializing Files...", "Connecting to server..."},
       // +0.02 per file while below 0.86 (single precision), 0.9 when the last file is in.
       {0.1f, 0.8f, 0.82f, 0.84f, 0.86f, 0.88f, 0.9f, 0.98f, 1.0f},
       {"1VersionCheckStart", "1VersionCheckCompleted", "1ConfigFileCompleted", "1HallNetHasOpen",
        "1ConnectServersCompleted", "ShowLoginBtn:"},
       "1.0.1"},
      {"after the first login of the installation",
       [](StartupWorld& w) {
         // The same installation state as the first run, with HasGetForTab set. Lines and targets
         // stay as they were there, but the funnel shrinks to the login button event.
         const Files v1 = w.Install("1.0.0");
         w.WriteShipped(v1, "1.0.0");
         w.Publish(v1, "1.0.0");
         engine::Prefs::SetInt("HasGetForTab", 1);
       },
       {"File is being decompressed, please wait(no data usage).", "Checking Game Versions 2...",
        "Initializing Files...", "Connecting to server..."},
       {0.1f, 0.78f, 0.8f, 0.98f, 1.0f},
       {"ShowLoginBtn:"},
       "1.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test body, so the world is rebuilt by hand before each of them;
    // otherwise the files, servers and recorders of the previous case would leak into the next.
    // The log is cleared afterwards so that LastLog speaks of this case.
    TearDown();
    SetUp();
    log.Clear();
    c.prepare(*this);
    BuildLoadingScene();
    // A fatal assertion leaves the whole test, so the cases after a road that never reaches the
    // login panel are not run.
    ASSERT_TRUE(Run([&] { return LoginShown(); })) << LastLog();
    EXPECT_EQ(statuses, c.statuses);
    // The 0.86 step lands just below 0.86 in single precision, so one more step is taken.
    if (std::string(c.what) == "an update") {
      // Guards the index below. Counting from zero, targets[4] is the fifth target: 0.1, 0.8,
      // 0.82, 0.84, then the step to 0.86.
      ASSERT_GE(targets.size(), 6u);
      EXPECT_LT(targets[4], 0.86f);
      EXPECT_FLOAT_EQ(targets[4], 0.86f);
    }
    EXPECT_EQ(targets.size(), c.targets.size());
    // The sizes are compared above without stopping the test, so the loop ends at the shorter list
    // and never reads past either one. The index is printed to show which target differs.
    for (size_t i = 0; i < std::min(targets.size(), c.targets.size()); ++i) EXPECT_FLOAT_EQ(targets[i], c.targets[i]) << i;
    EXPECT_EQ(RoadEvents(), c.events);
    EXPECT_EQ(loginShows, 1);
    EXPECT_FALSE(loader->Object().ActiveSelf());
    // The hand-over comes in the frame in which the bar is full with the connection open.
    EXPECT_FLOAT_EQ(loader->loadImg->FillAmount(), 1.0f);
    EXPECT_EQ(bingo::ResourceLinks::serverVersionStr, c.version);
    EXPECT_EQ(Tree(), Digests(std::string(c.what) == "an update" ? Installed(c.version) : Install(c.version)));
    EXPECT_TRUE(GameManager::hasInitGame);
    // Nothing more is sent once the panel shows.
    const size_t sent = RoadEvents().size();
    // Thirty quiet frames would reveal an event that is repeated per frame or sent late, after the
    // panel took over.
    engine::Runtime::RunFrames(30);
    EXPECT_EQ(RoadEvents().size(), sent);
  }
}

TEST_F(LoadingRoad, AnUnreachableServerIsCheckedAgainOneCheckAtATime) {
  const Files v1 = Install("1.0.0");
  WriteInstalled(v1);
  WriteShipped(v1, "1.0.0");
  Publish(v1, "1.0.0");
  // The error answer still carries a body. It has to count as a failed download, not as a version
  // named "down".
  server->Route("/bingo/version.txt", testsupport::HttpRoute{.body = "down", .status = 503});
  BuildLoadingScene();
  // The emptiness test must come first, since back() on an empty vector is undefined.
  ASSERT_TRUE(Run([&] {
    return !statuses.empty() &&
           statuses.back() == "Failed to download the version file. Please check the network retry.";
  })) << LastLog();
  EXPECT_EQ(server->Requests("/bingo/version.txt"), 1);
  // Reachable again, but slow: the re-checks that come due meanwhile start no second request.
  server->Route("/bingo/version.txt",
                testsupport::HttpRoute{.body = "1.0.0", .delayBefore = std::chrono::milliseconds(1500)});
  // The slow answer keeps the second request open for 1.5 seconds. A re-check that did not wait
  // for it would raise the request count below above 2: one refused, one answered.
  ASSERT_TRUE(Run([&] { return LoginShown(); }));
  EXPECT_EQ(server->Requests("/bingo/version.txt"), 2);
  EXPECT_EQ(statuses.back(), "Connecting to server...");
  // The checking line is shown once for the failed check and once for the good one, while the
  // initialising step follows just the good one.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Checking Game Versions 2..."), 2);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Initializing Files..."), 1);
}

TEST_F(LoadingRoad, ALaterVisitChecksAndConnectsWithoutTheTableStep) {
  const Files v1 = Install("1.0.0");
  WriteInstalled(v1);
  WriteShipped(v1, "1.0.0");
  Publish(v1, "1.0.0");
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return LoginShown(); }));
  // A log-out: the socket closed, the loading scene again.
  lobby->Close();
  // This flag is static and so outlives the scene objects; left true, the second visit would find
  // the connection marked open before it had connected.
  NetLobby::hallNetHasOpen = false;
  engine::Destroy(loaderParent);
  // The destruction gets a frame to take effect before a second loading scene is built.
  engine::Runtime::RunFrames(1);
  // From here the recorders describe the second visit alone. The recorded SDK calls are cleared
  // too, because the first visit did send 1VersionCheckCompleted and the count of zero below would
  // otherwise fail.
  statuses.clear();
  targets.clear();
  loginShows = 0;
  loginFrame = -1;
  sdk::CallRecord::Clear();
  // The server keeps counting over both visits, so the second one is measured as a difference.
  const int requests = server->Requests("/bingo/version.txt");
  loader = nullptr;
  BuildLoadingScene();
  ASSERT_TRUE(Run([&] { return LoginShown(); }));
  EXPECT_EQ(statuses, (std::vector<std::string>{"Checking Game Versions 2..."}));
  // Without the table step both its line and its 0.98 target are absent: 0.8 is followed directly
  // by 1.0.
  EXPECT_EQ(targets, (std::vector<float>{0.1f, 0.8f, 1.0f}));
  EXPECT_EQ(server->Requests("/bingo/version.txt"), requests + 1);
  auto events = RoadEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "1VersionCheckCompleted"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ShowLoginBtn:"), 1);
  EXPECT_EQ(loginShows, 1);
}

TEST_F(LoadingRoad, TheSplashShowsEachTipOnceAndLoadsTheLoadingSceneAtFivePercent) {
  auto* canvas = MakeCanvas("Splash");
  auto* bar = MakeImage("Bar", canvas, {0, -300}, {1000, 20});
  bar->SetFillAmount(0);
  auto* tip = MakeRect("Tip", canvas, {0, 0}, {600, 40})->Add<engine::Text>();
  auto* percent = MakeRect("Percent", canvas, {0, 0}, {600, 40})->Add<engine::Text>();
  // The loading scene exists, so that its background load can be requested.
  Builtin(testsupport::BundleBuilder("resources").AddScene(
      "0Loading", nlohmann::json::parse(R"({"scene": "0Loading", "roots": [{"name": "Loading"}]})")));
  // The load is kept in preparation far longer than the 600 frames of the loop, so the splash is
  // not replaced while it is being watched.
  engine::Scenes::SetPreparationFrames(1000000);
  auto* splash = canvas->Add<bingo::TestAudio1>();
  splash->loadImg = bar;
  splash->filePrecentText = tip;
  splash->percentText = percent;
  std::vector<std::string> shown;
  int64_t requestedAt = -1;
  for (int frame = 0; frame < 20 * 30; ++frame) {
    engine::Runtime::RunFrames(1);
    // A text is recorded when it changes, not per frame. A tip that came back later would be
    // recorded again, which lets the size check below catch repeats.
    if (shown.empty() || shown.back() != tip->GetText()) shown.push_back(tip->GetText());
    // Taken in the first frame in which the request is seen; requestedAt then stays set and keeps
    // the check from running again on a fuller bar.
    if (requestedAt < 0 && splash->isLoadScene) {
      requestedAt = engine::Time::FrameCount();
      EXPECT_GE(bar->FillAmount(), 0.05f);
      // The bar may be at most one step of 0.005 past the mark. A fill of 0.054 passes, as 0.049
      // is below 0.05; 0.056 would mean the request came a step late.
      EXPECT_LT(bar->FillAmount() - 0.005f, 0.05f);
    }
  }
  ASSERT_NE(splash->sceneLoad, nullptr);
  EXPECT_EQ(splash->sceneLoad->Name(), "0Loading");
  // Six tips, each once, the sixth last; the last one stays.
  const auto& all = bingo::TestAudio1::SplashTips();
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown.back(), all.back());
  // Sets ignore order, so the first five tips may come in any sequence. Together with the size of
  // six this proves that none is missing or repeated.
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), std::set<std::string>(all.begin(), all.end()));
  // The bar stops at its target.
  EXPECT_NEAR(bar->FillAmount(), 0.1f, 0.006f);
  // The percentage is cut off, not rounded: a fill of 0.097 reads "9%". It is derived from the
  // actual fill because the bar may stop slightly beside 0.1.
  EXPECT_EQ(percent->GetText(), std::to_string(static_cast<int>(bar->FillAmount() * 100)) + "%");
  const auto events = AttributionEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "FirstSceneEnter"), 1);
}

}  // namespace
}  // namespace startuptest
