// The bundle downloader against a loopback server: the entry order the manifest gives, the progress
// reports, three attempts with the retries on the root object, the caller's sink and the unsafe
// names a manifest may carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ResourcesWorld.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/SceneObject.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/ResourceLinks.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using bingo::LoadAssetBundle2;
using bingo::ResourceLinks;

// One call of the progress callback; the text passed as its third argument is dropped.
struct Report {
  float progress;
  bool error;
};

// Publish writes bundles under the server's root, Start runs a download job on a scene object, and
// RunUntilDone pumps until a condition holds. The job's callbacks write to completed and reports,
// which the tests then compare with the files and the server's request counts.
class BundleDownloaderTest : public resourcestest::ResourcesWorld {
 protected:
  void SetUp() override {
    // The base runs first because the paths and MakeRecorder used below are inherited from it.
    ResourcesWorld::SetUp();
    ResourceLinks::ResetForTests();
    LoadAssetBundle2::ResetForTests();
    served = temp->Path() / "served";
    folder = served / "Common/Map";
    fs::create_directories(folder);
    server = std::make_unique<testsupport::HttpServer>(served);
    caller = MakeRecorder("caller", "caller");
    save = persistent / "Common/Map";
  }
  void TearDown() override {
    // The server goes before the base tears down the temporary folder it serves from.
    server.reset();
    ResourceLinks::ResetForTests();
    LoadAssetBundle2::ResetForTests();
    ResourcesWorld::TearDown();
  }

  // map.respak depending on the given bundles (each written too), and the folder's manifest "Map".
  void Publish(const std::vector<std::string>& deps) {
    // Each bundle is named by its file stem ("ui.respak" becomes "ui") and holds its own file name
    // as text, so no two dependencies have the same content.
    testsupport::BundleBuilder map("map");
    for (const auto& d : deps) {
      map.AddDependency(d);
      testsupport::BundleBuilder(fs::path(d).stem().string()).AddText("t", d).WriteTo(folder / d);
    }
    map.AddText("t", "map").WriteTo(folder / "map.respak");
    // A fatal assertion in a helper returns from the helper only, so the calling test still runs
    // on.
    ASSERT_TRUE(engine::ManifestWriter::WriteForFolder(folder));
  }

  // Starts one job on the owner; the completion and reports are recorded.
  void Start(engine::SceneObject* owner, std::string manifest = "Map", LoadAssetBundle2::Sink sink = {}) {
    // The callbacks capture the fixture, and a sink may capture a test's locals by reference, so
    // both must outlive the job.
    owner->Get<testsupport::RecordingBehaviour>()->StartRoutine(
        LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
            server->Url("/Common/Map"), std::move(manifest), "map.respak", save.string(), [this] { ++completed; },
            [this](float p, bool e, const std::string&) { reports.push_back({p, e}); }, 0, std::move(sink)));
  }

  bool RunUntilDone(std::function<bool()> done) { return testsupport::PumpUntil(std::move(done), std::chrono::seconds(10)); }

  // Binary mode keeps the bytes unchanged for comparison. A file that can't be opened reads as an
  // empty string.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path served, folder, save;
  std::unique_ptr<testsupport::HttpServer> server;
  engine::SceneObject* caller = nullptr;
  int completed = 0;
  std::vector<Report> reports;
};

TEST_F(BundleDownloaderTest, EntriesAreTheDependenciesLastFirstThenTheBundleThenTheManifest) {
  struct Case {
    std::vector<std::string> deps;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{}, {"map.respak", "Map"}},
      {{"ui.respak"}, {"ui.respak", "map.respak", "Map"}},
      {{"ui.respak", "common.respak"}, {"common.respak", "ui.respak", "map.respak", "Map"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order.size());
    // Emptied so that bundles of the case before don't end up in this case's manifest.
    fs::remove_all(folder);
    fs::create_directories(folder);
    Publish(c.deps);
    completed = 0;
    reports.clear();
    std::vector<std::string> seen;
    LoadAssetBundle2::Sink sink;
    // Accepts each entry and notes its name, which gives the order of arrival. With no save
    // callback set, the files are still expected in the save folder.
    sink.checkEntry = [&](const std::string& name, std::string_view, std::string*) {
      seen.push_back(name);
      return true;
    };
    Start(caller, "Map", sink);
    ASSERT_TRUE(RunUntilDone([&] { return completed == 1; }));
    EXPECT_EQ(seen, c.order);
    for (const auto& name : c.order) EXPECT_EQ(Read(save / name), Read(folder / name)) << name;
    // The last report is the whole job: 100 with no error.
    ASSERT_FALSE(reports.empty());
    EXPECT_FLOAT_EQ(reports.back().progress, 100.0f);
    EXPECT_FALSE(reports.back().error);
  }
}

TEST_F(BundleDownloaderTest, EachEntryEndsAtItsShareOfTheJob) {
  Publish({"ui.respak", "common.respak"});
  std::vector<float> ends;
  LoadAssetBundle2::Sink sink;
  // Called right after an entry ends, before its report.
  sink.checkEntry = [&](const std::string&, std::string_view, std::string*) {
    // The number of reports so far is the index of the next one. If 3 reports exist when an entry
    // ends, its closing report will be reports[3].
    ends.push_back(static_cast<float>(reports.size()));
    return true;
  };
  Start(caller, "Map", sink);
  ASSERT_TRUE(RunUntilDone([&] { return completed == 1; }));
  ASSERT_EQ(ends.size(), 4u);
  std::vector<float> shares;
  // Looked up only after the job, since the report at that index didn't exist yet when the check
  // ran.
  for (float at : ends) shares.push_back(reports.at(static_cast<size_t>(at)).progress);
  // Two dependencies, the bundle and the manifest make 4 entries, so each is worth 100 / 4 = 25.
  EXPECT_EQ(shares, (std::vector<float>{25, 50, 75, 100}));
}

TEST_F(BundleDownloaderTest, AFailingMiddleEntryKeepsTheOthersAndEveryAttemptFetchesAll) {
  Publish({"ui.respak", "common.respak"});
  server->Route("/Common/Map/ui.respak", testsupport::HttpRoute{.body = "gone", .status = 404});
  auto root = MakeRecorder("root", "root");
  // Set before the job starts, so that it's in place when the first attempt fails.
  ResourceLinks::retryOwner = root->Get<testsupport::RecordingBehaviour>();
  Start(caller);
  ASSERT_TRUE(RunUntilDone([&] { return ResourceLinks::loadShowTips == "Updating Game Failed!"; }));
  // The condition is never true, so this simply pumps for 200 ms, giving a late completion or a
  // fourth attempt time to show in the counts below.
  testsupport::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(completed, 0);
  // One request per attempt, 3 in all, even for the bundles that an earlier attempt already saved.
  for (const char* name : {"common.respak", "ui.respak", "map.respak"})
    EXPECT_EQ(server->Requests(std::string("/Common/Map/") + name), 3) << name;
  EXPECT_EQ(server->Requests("/Common/Map/Map"), 6);  // the manifest is also fetched first, each attempt
  EXPECT_TRUE(fs::exists(save / "common.respak"));
  EXPECT_TRUE(fs::exists(save / "map.respak"));
  EXPECT_FALSE(fs::exists(save / "ui.respak"));
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(reports.back().error);
}

TEST_F(BundleDownloaderTest, RetriesRunOnTheRootObjectAfterTheCallerIsGone) {
  Publish({});
  server->Route("/Common/Map/Map", testsupport::HttpRoute{.body = "no", .status = 500});
  auto root = MakeRecorder("root", "root");
  ResourceLinks::retryOwner = root->Get<testsupport::RecordingBehaviour>();
  Start(caller);
  // Waits until the first request is in and a routine runs on the root, so the caller is destroyed
  // only once the retry has moved there.
  ASSERT_TRUE(RunUntilDone([&] { return server->Requests("/Common/Map/Map") >= 1 &&
                                        root->Get<testsupport::RecordingBehaviour>()->RunningRoutineCount() > 0; }));
  engine::Destroy(caller);
  ASSERT_TRUE(RunUntilDone([&] { return ResourceLinks::loadShowTips == "Updating Game Failed!"; }));
  // Each attempt stops at the failed manifest request, so 3 attempts make 3 requests and the
  // bundle is never asked for.
  EXPECT_EQ(server->Requests("/Common/Map/Map"), 3);
  EXPECT_EQ(server->Requests("/Common/Map/map.respak"), 0);
  EXPECT_EQ(completed, 0);
  ASSERT_EQ(reports.size(), 1u);  // only the last report: nothing was fetched
  EXPECT_TRUE(reports.back().error);
  // Nothing calls the completion afterwards either.
  testsupport::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(completed, 0);
}

TEST_F(BundleDownloaderTest, WithoutARootObjectTheRetryStaysOnTheCaller) {
  Publish({});
  server->Route("/Common/Map/Map", testsupport::HttpRoute{.body = "no", .status = 500});
  Start(caller);
  ASSERT_TRUE(RunUntilDone([&] { return ResourceLinks::loadShowTips == "Updating Game Failed!"; }));
  EXPECT_EQ(server->Requests("/Common/Map/Map"), 3);
  // Three attempts have two retries between them, and each logs the message once.
  EXPECT_EQ(log.Count("no root object to retry on"), 2);
}

TEST_F(BundleDownloaderTest, AManifestThatIsNoBundleLeavesTheWantedBundleAlone) {
  Publish({"ui.respak"});
  // The request succeeds but its body can't be read as a manifest, so the dependency on ui.respak
  // stays unknown and the job completes with map.respak alone.
  server->Body("/Common/Map/Map", "not a zip archive");
  Start(caller);
  ASSERT_TRUE(RunUntilDone([&] { return completed == 1; }));
  EXPECT_TRUE(fs::exists(save / "map.respak"));
  EXPECT_FALSE(fs::exists(save / "ui.respak"));
  EXPECT_FALSE(fs::exists(save / "Map"));
  EXPECT_EQ(server->Requests("/Common/Map/ui.respak"), 0);
}

TEST_F(BundleDownloaderTest, AnEmptyManifestNameCompletesWithoutTheNetwork) {
  Publish({});
  Start(caller, "");
  ASSERT_TRUE(RunUntilDone([&] { return completed == 1; }));
  // Both files are published, so zero requests come from the empty name and not from an empty
  // folder.
  EXPECT_EQ(server->Requests("/Common/Map/Map"), 0);
  EXPECT_EQ(server->Requests("/Common/Map/map.respak"), 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(BundleDownloaderTest, UnsafeDependencyNamesAndSinkRefusalsAreTheirEntrysErrors) {
  // A manifest naming a dependency that would land outside the save folder.
  Publish({});
  engine::ManifestWriter hostile;
  hostile.Add("map.respak", {"../../escape.respak"}, "");
  hostile.Add("../../escape.respak", {}, "");
  // Must follow Publish, which writes its own manifest to the same path.
  ASSERT_TRUE(hostile.Write(folder / "Map"));
  auto root = MakeRecorder("root", "root");
  ResourceLinks::retryOwner = root->Get<testsupport::RecordingBehaviour>();
  Start(caller);
  ASSERT_TRUE(RunUntilDone([&] { return ResourceLinks::loadShowTips == "Updating Game Failed!"; }));
  EXPECT_EQ(completed, 0);
  // The save folder is persistent/Common/Map, so "../../escape.respak" would resolve to
  // persistent/escape.respak. The next line also looks one level higher.
  EXPECT_FALSE(fs::exists(persistent / "escape.respak"));
  EXPECT_FALSE(fs::exists(persistent.parent_path() / "escape.respak"));
  EXPECT_TRUE(fs::exists(save / "map.respak"));  // the other entries still arrive

  // A sink that refuses one entry: the job fails though every byte arrived.
  fs::remove_all(folder);
  fs::create_directories(folder);
  Publish({});
  // The first half left the failure text here; without clearing it, the last check would pass on
  // the old value. The completion count needs no reset, as it never left 0.
  ResourceLinks::loadShowTips.clear();
  reports.clear();
  bool failedCalled = false;
  LoadAssetBundle2::Sink sink;
  // The reason is filled in for each entry, but the return value decides: "Map" passes and
  // "map.respak" is refused.
  sink.checkEntry = [](const std::string& name, std::string_view, std::string* why) {
    *why = "not listed";
    return name != "map.respak";
  };
  // Reports success without writing, so the refusal above is the only cause of failure.
  sink.save = [&](const std::string&, std::string_view, std::string*) { return true; };
  sink.failed = [&] { failedCalled = true; };
  Start(caller, "Map", sink);
  ASSERT_TRUE(RunUntilDone([&] { return failedCalled; }));
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(ResourceLinks::loadShowTips, "Updating Game Failed!");
}

TEST_F(BundleDownloaderTest, SavedFilesAreReplacedWhole) {
  fs::create_directories(save);
  // The old content is longer than the new, so writing over it in place would leave a tail behind.
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // save.
  std::ofstream(save / "old.respak", std::ios::binary) << "old content that is longer";
  // The length argument limits what is written: 3 bytes of "new!" give "new".
  EXPECT_TRUE(LoadAssetBundle2::Instance->SaveAsset2LocalFile(save.string(), "old.respak", std::string_view("new!"), 3));
  EXPECT_EQ(Read(save / "old.respak"), "new");
  // From persistent/Common/Map this name leads to persistent/Common/x.respak, so the save must
  // return false and create nothing there.
  EXPECT_FALSE(LoadAssetBundle2::Instance->SaveAsset2LocalFile(save.string(), "../x.respak", std::string_view("x"), 1));
  EXPECT_FALSE(fs::exists(persistent / "Common/x.respak"));
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : fs::directory_iterator(save)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
