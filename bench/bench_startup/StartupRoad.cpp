// The start-up road over the built content, against its floor, in one process: content/ packed into a
// temporary folder (at fixture setup, outside the timing) for the in-process resource server and hall
// server, no faults.
//
// BM_StartupRoad_Ours: a fresh persistent folder each iteration; from loading "0Loading" out of the
// packed built-in resources until the hall connection is requested (the root object's hasInitGame
// is set in the same step): the unpack, the version check, the hot update of the overlay's files,
// the tables and the nine bundles. Virtual clock without a speed limit, so the waits and the bar
// cost frames but no pacing; while only a transfer is pending the loop waits in
// Web::WaitForActivity.
// BM_StartupRoad_Reference: the same bytes by the shortest road: a libzip extraction of the same
// assets.zip, GETs of the same addresses in the same order over one reused libcurl connection, and
// whole-file reads of every table and of the nine bundles.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PhaseClock.h"
#include "ReferenceRoad.h"
#include "app/ClientSetup.h"
#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "hall_ui/HallUiTypes.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "pack/Packer.h"
#include "resources/ABManager.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "sdk/SdkScript.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct RoadFixture {
  fs::path root;
  std::unique_ptr<devserver::ResourceServer> resources;
  std::unique_ptr<devserver::HallServer> hall;
  engine::Settings settings;         // the packed tree's client settings
  fs::path persistent;               // this iteration's
  int folders = 0;
  std::vector<std::string> urls;     // every address the road fetches from the resource server, in order
  std::vector<std::string> reads;    // every table and the nine bundles, relative to P
  std::string error;                 // why the fixture cannot run
};

// A new, empty persistent folder, with the last one's files written back outside the timing.
void NewPersistentFolder(RoadFixture& f) {
  std::error_code ec;
  if (!f.persistent.empty()) fs::remove_all(f.persistent, ec);
  f.persistent = f.root / ("persistent-" + std::to_string(f.folders++));
  fs::create_directories(f.persistent);
  engine::SyncFileSystem(f.persistent);
}

// The process as a fresh client start would have it, with the packed tree's settings.
void ResetClient(RoadFixture& f) {
  engine::Runtime::Reset();
  engine::Web::CancelAll();
  engine::Bundle::CloseAll(true);
  engine::Prefs::Close();
  NewPersistentFolder(f);
  engine::ApplySettings(f.settings);
  engine::Folders::SetPersistent(f.persistent);
  engine::Resources::Reload();
  sdk::ResetForTests();
  sdk::Configure(f.settings);
  app::RegisterAll();
  bingo::TableRegistry::ResetAll();
  bingo::ResetHallUiForTests();
  bingo::GameManager::ResetForTests();
  bingo::GameManager::Instance = nullptr;
  bingo::GameManager::HostUrl = f.settings.HostUrl;
  bingo::NetLobby::ResetForTests();
  bingo::NetEventHandler::ResetForTests();
  bingo::Player::ResetForTests();
  bingo::GameManagerStatics::ResetForTests();
  bingo::ABManager::ResetForTests();
  bingo::ScriptEnv::ResetForTests();
  bingo::ScriptTrust::ResetForTests();
  engine::Prefs::Open(engine::Prefs::DefaultPath());
  engine::Runtime::Reset();
  engine::Time::SetTargetFrameRate(f.settings.targetFrameRate);
}

// One road from "0Loading" to the connect request; false, with why, when it did not get there.
bool RunRoad(std::string* why) {
  bool failed = false;
  std::string last;
  bingo::ResourceLinks::statusObserver = [&](const std::string& text) {
    last = text;
    failed = failed || text == "Updating Game Failed!" || text == "Initializing Failed";
  };
  bool ok = engine::Scenes::Load("0Loading");
  // A guard against a road that hangs: nothing in it takes this long.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ok && !bingo::GameManager::hasInitGame && !failed) {
    engine::Runtime::RunFrames(1);
    // Nothing else to do while a transfer is on its way.
    if (engine::Web::PendingCount() > 0 && engine::Workers::Pending() == 0) engine::Web::WaitForActivity(5);
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  bingo::ResourceLinks::statusObserver = {};
  if (bingo::GameManager::hasInitGame) return true;
  *why = ok ? "the road stopped at \"" + last + "\"" : "\"0Loading\" did not load";
  return false;
}

RoadFixture& PreparedRoad() {
  static RoadFixture f = [] {
    RoadFixture x;
    engine::Log::SetStderr(false);
    // Lives as long as the process, after the fixture, so the folder goes when the run ends.
    static testsupport::TempDir folder("bingo-bench-road");
    x.root = folder.Path();
    fs::create_directories(x.root);
    // The servers first: the packed tree names their ports.
    devserver::ResourceOptions resourceOptions;
    resourceOptions.webRoot = x.root / "out" / "web";
    x.resources = std::make_unique<devserver::ResourceServer>(resourceOptions);
    devserver::HallOptions hallOptions;
    hallOptions.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    x.hall = std::make_unique<devserver::HallServer>(hallOptions);
    std::string why;
    if (!x.resources->Start(&why) || !x.hall->Start(&why)) {
      x.error = "servers: " + why;
      return x;
    }
    std::ofstream(x.root / "settings.json")
        << "{\"HostUrl\": \"" << x.resources->Url("/bingo") << "\", \"hallHost\": \"127.0.0.1\", \"hallPort\": "
        << x.hall->Port() << "}";
    pack::PackOptions options;
    options.content = fs::path(BINGO_SOURCE_DIR) / "content";
    options.out = x.root / "out";
    options.settings = x.root / "settings.json";
    options.keys = x.root / "keys";
    options.platforms = {"android"};
    pack::PackResult packed = pack::Pack(options);
    if (packed.status != pack::kBuilt) {
      x.error = "packing content/: " + (packed.errors.empty() ? std::string("failed") : packed.errors.front());
      return x;
    }
    engine::SettingsLoad load = engine::LoadSettings(x.root / "out" / "client-settings.json");
    if (!load.settings) {
      x.error = "client settings: " + load.error;
      return x;
    }
    x.settings = *load.settings;

    // One road outside the timing: it proves the fixture and gives the addresses and files it uses.
    const engine::Settings saved = engine::Settings::Current();
    ResetClient(x);
    x.resources->ClearRequests();
    if (!RunRoad(&why)) x.error = "the road over the packed content: " + why;
    for (const auto& request : x.resources->Requests())
      x.urls.push_back(x.resources->Url(request.path + (request.query.empty() ? "" : "?" + request.query)));
    for (const auto& entry : fs::recursive_directory_iterator(x.persistent / "config"))
      if (entry.is_regular_file()) x.reads.push_back(entry.path().lexically_relative(x.persistent).generic_string());
    for (const std::string& bundle : bingo::LoadManager::CommonBundles()) x.reads.push_back(bundle);
    engine::Runtime::Reset();
    engine::Web::CancelAll();
    engine::Settings::Current() = saved;
    return x;
  }();
  return f;
}

void BM_StartupRoad_Ours(benchmark::State& state) {
  RoadFixture& f = PreparedRoad();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const engine::Settings saved = engine::Settings::Current();
  benchstartup::PhaseClock phases(benchstartup::LoadingRoadMarks());
  phases.CountFrames(true);
  int iterations = 0;
  std::string why;
  for (auto _ : state) {
    state.PauseTiming();
    ResetClient(f);
    state.ResumeTiming();
    phases.Start("scene");
    const bool arrived = RunRoad(&why);
    phases.Stop();
    ++iterations;
    if (!arrived) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  // After the timed loop: the hall connection's thread ends with its object.
  engine::Runtime::Reset();
  engine::Web::CancelAll();
  engine::Prefs::Close();
  engine::Settings::Current() = saved;
  phases.Report(state, iterations);
  state.counters["requests"] = static_cast<double>(f.urls.size());
  state.counters["reads"] = static_cast<double>(f.reads.size());
}

void BM_StartupRoad_Reference(benchmark::State& state) {
  RoadFixture& f = PreparedRoad();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const fs::path shipped = f.root / "out" / "streaming" / "assets.zip";
  benchstartup::PhaseClock phases({});
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NewPersistentFolder(f);
    state.ResumeTiming();
    benchstartup::RunReferenceRoad(shipped, f.urls, f.reads, f.persistent, phases);
    ++iterations;
  }
  phases.Report(state, iterations);
}

BENCHMARK(BM_StartupRoad_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StartupRoad_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
