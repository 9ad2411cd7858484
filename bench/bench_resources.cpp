// Pack benchmarks. PackDownload: a level pack through the level job (version file, manifest,
// dependencies, bundle) from the in-process resource server over loopback, every file checked against
// the signed list, staged and committed, frames run as fast as the CPU allows, timed from the request
// to the commit; against one kept-alive libcurl handle fetching the same files in the same order with a
// plain write each. ProgressViews: one frame of the runtime with the pop-up layer, two level views under
// point stand-ins taking a progress report every frame, ten parked views, the activity view and the pet
// view; against the same objects and widgets without the job components.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/csvBigMapModel.h"
#include "devserver/ResourceServer.h"
#include "engine/base/Log.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "network/GameManagerStatics.h"
#include "resources/CheckActiveManager.h"
#include "resources/CheckPointManager.h"
#include "resources/PackRegistry.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/BundleBuilder.h"
#include "support/PackTree.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Times two pairs of benchmarks, one side of each pair through the game's own code and the other
// as a floor to compare it with. PackBench lays out a temporary web tree, starts the server on it
// and points the client's process-wide state there; its order list is what the plain libcurl loop
// replays. ViewsBench clones one template many times, with or without its components. Both
// fixtures write global state (runtime, statics, bundles), so one must be gone before the next is
// built, and their destructors reset what they touched.
std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// Reads from the source tree named by BINGO_SOURCE_DIR, which must therefore exist at run time. A
// file that can't be opened leaves an empty stream, and parse throws on that.
nlohmann::json ContentTemplate(const std::string& name) {
  std::ifstream in(fs::path(BINGO_SOURCE_DIR) / "content/resources/templates" / (name + ".json"));
  return nlohmann::json::parse(in);
}

// The engine on its virtual clock with the built-in progress templates, a resource server over a
// level pack of `files` files of `size` bytes, and the client pointed at it.
struct PackBench {
  PackBench(int files, size_t size) {
    engine::Log::SetStderr(false);
    engine::Runtime::Reset();
    engine::UiSystem::Install();
    bingo::RegisterPackComponents();
    testsupport::BundleBuilder builtin("resources");
    builtin.AddTemplate("ProgressModel", ContentTemplate("ProgressModel"));
    builtin.AddTemplate("ActiveProgressModel", ContentTemplate("ActiveProgressModel"));
    builtin.WriteFolder(dir.Path() / "builtin");
    engine::Folders::SetBuiltinResources(dir.Path() / "builtin");
    // Reload comes after the folder is written and set, so that the later Load of "ProgressModel"
    // finds the templates just built.
    engine::Resources::Reload();
    tree = std::make_unique<testsupport::PackTree>(dir.Path() / "web");
    // The tree signs its own digest list, so the client has to hold the matching public key before
    // a download is checked.
    engine::Settings::Current().digestListPublicKey = tree->PublicKeyHex();
    // files - 2 dependencies, the bundle and the manifest.
    std::vector<std::pair<std::string, std::vector<std::string>>> bundles;
    std::vector<std::string> deps;
    // With files = 20 this gives dep0.respak to dep17.respak, which together with the bundle and
    // the manifest make 20.
    for (int i = 0; i < files - 2; ++i) deps.push_back("dep" + std::to_string(i) + ".respak");
    for (size_t i = 0; i < deps.size(); ++i) bundles.push_back({deps[i], {}});
    // The main bundle goes last and is the one entry that names dependencies: all of them.
    bundles.push_back({"game2res.respak", deps});
    tree->File("Game/Game2/HotfixMain.lua.txt", testsupport::PackTree::VersionText("1.0.1"));
    for (size_t i = 0; i < bundles.size(); ++i) {
      testsupport::BundleBuilder b(fs::path(bundles[i].first).stem().string());
      for (const auto& d : bundles[i].second) b.AddDependency(d);
      // The index is the seed, so every bundle has different bytes, yet both benchmarks and every
      // run get the same pack. Random padding also hardly compresses, which keeps the size close
      // to the one asked for.
      b.AddText("padding", RandomBytes(size, static_cast<uint32_t>(i)));
      tree->File("Game/Game2/Game2Res/" + bundles[i].first, b.Bytes());
      order.push_back("Game/Game2/Game2Res/" + bundles[i].first);
    }
    // The manifest describes the folder's contents, so it can be made only once all bundles are in
    // place.
    auto manifest = engine::ManifestWriter::WriteForFolder(tree->Base() / "Game/Game2/Game2Res");
    std::ifstream in(*manifest, std::ios::binary);
    tree->File("Game/Game2/Game2Res/Game2Res", std::string(std::istreambuf_iterator<char>(in), {}));
    // The level job's order: version file, manifest, dependencies last first, bundle, manifest.
    std::vector<std::string> fetch = {"Game/Game2/HotfixMain.lua.txt", "Game/Game2/Game2Res/Game2Res"};
    for (auto it = deps.rbegin(); it != deps.rend(); ++it) fetch.push_back("Game/Game2/Game2Res/" + *it);
    fetch.push_back("Game/Game2/Game2Res/game2res.respak");
    fetch.push_back("Game/Game2/Game2Res/Game2Res");
    // For files = 20 the list has 22 entries: the version file at 0, the manifest at 1, dep17 down
    // to dep0 at 2 to 19, the bundle at 20 and the manifest again at 21.
    order = fetch;
    devserver::ResourceOptions options;
    options.webRoot = dir.Path() / "web";
    server = std::make_unique<devserver::ResourceServer>(options);
    server->Start();
    bingo::GameManagerStatics::HostUrl = server->Url("/bingo");
    bingo::ResourceLinks::serverVersionStr = tree->Version();
    // The table row for level 2 belongs to the Game2 folder above and to the id 2 that the
    // benchmark hands to the job.
    auto row = std::make_shared<bingo::BigMapModel>();
    row->Id = 2;
    bingo::csvBigMapModel::dict.Set(2, row);
  }
  ~PackBench() {
    // The server stops before any member is destroyed, while the folder it serves from still
    // exists. The table and the pack state are static and would otherwise carry over into the next
    // fixture.
    server->Stop();
    engine::Runtime::Reset();
    bingo::csvBigMapModel::dict.Clear();
    bingo::ResetPacksForTests();
  }
  // A fresh persistent folder with the installed list.
  void FreshInstall(int round) {
    // Each round gets a folder of its own, so no file committed by an earlier round can spare the
    // job a download.
    persistent = dir.Path() / ("persistent" + std::to_string(round));
    fs::create_directories(persistent);
    engine::Folders::SetPersistent(persistent);
    const std::string list = tree->Sign();
    std::ofstream(persistent / "digests.txt", std::ios::binary) << list;
    // The list must be on disk before this call, which makes the client take up the new folder's
    // digests.
    bingo::ScriptTrust::Reload();
  }

  // Declared first and so destroyed last: the tree and the server work in folders below it.
  testsupport::TempDir dir{"bench-packs"};
  std::unique_ptr<testsupport::PackTree> tree;
  std::unique_ptr<devserver::ResourceServer> server;
  std::vector<std::string> order;
  fs::path persistent;
};

void BM_PackDownload_Ours(benchmark::State& state) {
  PackBench bench(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Signing and writing the list are set-up, kept off the clock.
    bench.FreshInstall(round++);
    state.ResumeTiming();
    auto prefab = engine::Resources::Load<engine::TemplateAsset>("ProgressModel");
    auto* job = engine::Clone(prefab)->Get<bingo::CheckPointManager>();
    bool done = false;
    job->gameid = 2;
    // The callback holds a reference to this iteration's local flag, so the job is destroyed below
    // before the flag goes out of scope.
    job->DownLoadEnd = [&] { done = true; };
    job->CheckGamePoint(2);
    // The job advances only through frames. Between frames the loop waits briefly for network
    // activity instead of spinning, and it ends only when DownLoadEnd has fired.
    while (!done) {
      engine::Runtime::RunFrames(1);
      engine::Web::WaitForActivity(1);
    }
    state.PauseTiming();
    engine::Destroy(&job->Object());
    engine::Runtime::RunFrames(1);
    fs::remove_all(bench.persistent);
    // The timer has to be running again when the iteration ends, because the next PauseTiming and
    // the end of the loop both stop it.
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1));
}

// libcurl may call this several times for one response, so it appends. Returning anything but the
// full byte count would make libcurl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void BM_PackDownload_Reference(benchmark::State& state) {
  PackBench bench(static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
  // One handle serves every request of every round, which lets libcurl reuse its connection.
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  const std::string base = bench.server->Url("/bingo") + "/" + bench.tree->Version() + "/android/";
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = bench.dir.Path() / ("reference" + std::to_string(round++));
    fs::create_directories(out);
    state.ResumeTiming();
    for (size_t i = 0; i < bench.order.size(); ++i) {
      std::string body;
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
      // libcurl copies the URL string, so the temporary may die at the end of this statement.
      // WRITEDATA, in contrast, is kept as a plain pointer, and body must outlive the perform
      // call.
      curl_easy_setopt(curl, CURLOPT_URL, (base + bench.order[i]).c_str());
      curl_easy_perform(curl);
      // Files are named by their index because the manifest is fetched twice; the paths' folders
      // need not be created either.
      std::FILE* f = std::fopen((out / std::to_string(i)).c_str(), "wb");
      std::fwrite(body.data(), 1, body.size(), f);
      std::fclose(f);
    }
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  curl_easy_cleanup(curl);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1));
}

// Few large files (20 of 1 MiB) against many small ones (200 of 16 KiB), where the cost per file
// weighs more. Real time is used because CPU time would leave out the waiting for the server. The
// reference must keep the same arguments to stay comparable.
BENCHMARK(BM_PackDownload_Ours)->Args({20, 1 << 20})->Args({200, 16 << 10})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackDownload_Reference)->Args({20, 1 << 20})->Args({200, 16 << 10})->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Progress views -------------------------------------------------------------------------------

struct ViewsBench {
  explicit ViewsBench(bool withJobs) {
    engine::Log::SetStderr(false);
    engine::Runtime::Reset();
    engine::UiSystem::Install();
    bingo::RegisterPackComponents();
    engine::SceneObject* layer = engine::SceneObject::Create("MidCanvas", nullptr, true);
    auto make = [&](const std::string& name, engine::SceneObject* parent) {
      nlohmann::json tree = ContentTemplate("ProgressModel");
      // Emptying the component list leaves the objects and widgets of the template as they are, so
      // the two sides differ only by the jobs.
      if (!withJobs) tree["components"] = nlohmann::json::array();
      auto prefab = engine::TemplateAsset::Parse(name, tree.dump());
      engine::SceneObject* view = engine::Clone(prefab, parent);
      if (withJobs) {
        auto* job = view->Get<bingo::CheckPointManager>();
        job->TakeWidgets();
        jobs.push_back(job);
      } else {
        texts.push_back(view->Child(0)->Child(1)->Get<engine::Text>());
      }
      return view;
    };
    // These two must be made first: jobs[0] and jobs[1] are taken below, and in the benchmark, to
    // be the downloading views.
    for (int i = 0; i < 2; ++i) make("Downloading", engine::SceneObject::Create("GamePoint" + std::to_string(i), nullptr, true));
    for (int i = 0; i < 10; ++i) make("Parked", layer)->GetTransform().SetLocalPosition({-10000, 0, 0});
    make("Activity", layer);
    make("Pet", layer);
    if (withJobs) {
      bingo::CheckPointManager::loadQuene = {std::make_shared<bingo::MyLoadQuene>()};
      // Covers the other twelve views: ten parked, the activity view and the pet view.
      for (size_t i = 2; i < jobs.size(); ++i) jobs[i]->isBeganDownload = false;
      jobs[0]->isBeganDownload = jobs[1]->isBeganDownload = true;
    }
    // First-frame work of the new objects is done here, outside the timed loop.
    engine::Runtime::RunFrames(2);
  }
  ~ViewsBench() {
    engine::Runtime::Reset();
    bingo::ResetPacksForTests();
  }
  std::vector<bingo::CheckPointManager*> jobs;
  std::vector<engine::Text*> texts;
};

void BM_ProgressViews_Ours(benchmark::State& state) {
  ViewsBench bench(true);
  float p = 0;
  for (auto _ : state) {
    // The value moves every frame, so no report repeats the one before. A sweep from 0 to 100
    // takes about 10,000 frames and then starts over.
    p = p >= 100 ? 0 : p + 0.01f;
    bench.jobs[0]->Progress(p, false);
    bench.jobs[1]->Progress(p, false);
    engine::Runtime::RunFrames(1);
  }
}

void BM_ProgressViews_Reference(benchmark::State& state) {
  ViewsBench bench(false);
  // No progress is reported here; this is the bare cost of a frame over the same objects.
  for (auto _ : state) engine::Runtime::RunFrames(1);
}

BENCHMARK(BM_ProgressViews_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgressViews_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
