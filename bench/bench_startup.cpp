// The loading road against its floor, on the same machine, file system and loopback HTTP server.
// Fixture (built once, outside the timing): a shipped archive of about 1,000 files and 40 MB (30
// tables, 500 scripts, the nine common bundles with sprites) and a next version on the server with
// 200 changed files and about 20 MB (a script archive of 500 scripts, 20 tables, five bundles with
// dependencies and manifests, plain files), signed.
//
// BM_Startup_Ours: from an empty persistent folder, the loading road from the loader's start until
// the tables and the nine bundles are in (the root object's hasInitGame); the connect is left out.
// Virtual clock, frames as fast as the CPU allows; while only a transfer is pending the loop waits in
// Web::WaitForActivity.
// BM_Startup_Reference: a plain libzip extraction of the same archive, one libcurl handle fetching
// the same addresses in the same order into files over one kept-alive connection, and whole-file
// reads of every table and bundle the road reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_startup/PhaseClock.h"
#include "bench_startup/ReferenceRoad.h"
#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/CryptologyHelper.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/BundleBuilder.h"
#include "support/DigestSigner.h"
#include "support/HttpServer.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Random(std::mt19937& r, size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>('a' + r() % 26);
  return s;
}

std::string Table(std::mt19937& r, int rows) {
  std::string t = "Id,PicName\r\n";
  for (int i = 1; i <= rows; ++i) t += std::to_string(i) + ",pic_" + Random(r, 12) + "\r\n";
  return t;
}

std::string Script(std::mt19937& r, size_t size) {
  std::string text = "-- generated\nlocal t = '" + Random(r, size) + "'\n";
  bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  return text;
}

struct Fixture {
  fs::path root;
  fs::path streaming, served, persistent;
  std::unique_ptr<testsupport::HttpServer> server;
  testsupport::DigestSigner signer;
  std::string base;                   // the server base
  std::vector<std::string> urls;      // every address the road fetches over http, in order
  std::vector<std::string> reads;     // the local files the road reads whole, relative to P
  size_t shippedBytes = 0, shippedFiles = 0, updateBytes = 0;
};

Fixture& Prepared() {
  static Fixture f = [] {
    Fixture x;
    engine::Log::SetStderr(false);
    // Lives as long as the process, after the fixture, so the folder goes when the run ends.
    static testsupport::TempDir folder("bingo-bench-startup");
    x.root = folder.Path();
    x.streaming = x.root / "streaming";
    x.served = x.root / "served";
    x.persistent = x.root / "persistent";
    fs::create_directories(x.streaming);
    fs::create_directories(x.served);
    x.server = std::make_unique<testsupport::HttpServer>(x.served);
    x.base = x.server->Url("/bingo");
    std::mt19937 r(42);

    // ---- Version 1.0.0, shipped ----
    Files v1;
    v1["version.txt"] = "1.0.0";
    v1["config/Mod_Ip.csv"] = "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl\r\n1," +
                              x.base + ",127.0.0.1,9,127.0.0.1,1,127.0.0.1,1,x\r\n";
    std::string loadList = "CSVModel,CSVReadMethodName,TableName\r\n";
    std::string allVersion = "FileName,ABManifestName,Version\r\n";
    for (int i = 0; i < 30; ++i) {
      const std::string name = "Mod_Table" + std::to_string(i) + ".csv";
      v1["config/" + name] = Table(r, 4000);
      loadList += "csvNextVersionModel,ReadFromCSV," + name + "\r\n";
      allVersion += "config/" + name + ",,1.0.0\r\n";
      x.reads.push_back("config/" + name);
    }
    v1["config/LoadCSVControl.csv"] = loadList;
    for (int i = 0; i < 500; ++i)
      v1["LuaScript/gen/s" + std::to_string(i) + ".lua.txt"] = Script(r, 20000);
    for (const std::string& bundle : bingo::LoadManager::CommonBundles()) {
      testsupport::BundleBuilder b(fs::path(bundle).stem().string());
      for (int s = 0; s < 3; ++s) b.PictureSprite("pic" + std::to_string(s), 256, 256);
      b.AddText("payload", Random(r, 3'600'000));
      v1[bundle] = b.Bytes();
      x.reads.push_back(bundle);
    }
    // Plain files up to about a thousand.
    for (int i = 0; i < 450; ++i) v1["data/p" + std::to_string(i) + ".bin"] = Random(r, 6000);
    v1["config/AllVersion.csv"] = allVersion;
    for (const auto& [name, bytes] : v1) x.signer.Add(name, bytes);
    v1["digests.txt"] = x.signer.Build("1.0.0");
    engine::ZipWriter shipped(6);
    for (const auto& [name, bytes] : v1) {
      shipped.Add(name, bytes);
      x.shippedBytes += bytes.size();
    }
    x.shippedFiles = v1.size();
    shipped.Save(x.streaming / "assets.zip");
    Write(x.streaming / "version.txt", "1.0.0");

    // ---- Version 1.1.0 on the server: 200 changed files ----
    const fs::path vbase = x.served / "bingo/1.1.0/android";
    Write(x.served / "bingo/version.txt", "1.1.0");
    Files v2;
    std::string list = "FileName,ABManifestName,Version\r\n";
    for (int i = 0; i < 20; ++i) {
      const std::string name = "config/Mod_Table" + std::to_string(i) + ".csv";
      v2[name] = Table(r, 4000);
      list += name + ",,1.1.0\r\n";
    }
    // Five bundles in one folder, each depending on the one before, with the folder's manifest.
    engine::ManifestWriter manifest;
    for (int i = 0; i < 5; ++i) {
      const std::string name = "b" + std::to_string(i) + ".respak";
      testsupport::BundleBuilder b("b" + std::to_string(i));
      if (i > 0) b.AddDependency("b" + std::to_string(i - 1) + ".respak");
      b.PictureSprite("pic", 128, 128).AddText("payload", Random(r, 1'300'000));
      v2["Pack/Bundles/" + name] = b.Bytes();
      manifest.Add(name, i > 0 ? std::vector<std::string>{"b" + std::to_string(i - 1) + ".respak"} : std::vector<std::string>{},
                   engine::Sha256Hex(v2["Pack/Bundles/" + name]));
      list += "Pack/Bundles/" + name + ",Bundles,1.1.0\r\n";
    }
    v2["Pack/Bundles/Bundles"] = manifest.ToBytes("Bundles").value_or("");
    for (int i = 0; i < 174; ++i) {
      const std::string name = "data/p" + std::to_string(i) + ".bin";
      v2[name] = Random(r, 22000);
      list += name + ",,1.1.0\r\n";
    }
    v2["config/AllVersion.csv"] = list;
    v2["version.txt"] = "1.1.0";
    engine::ZipWriter scripts(6);
    Files listed = v2;
    for (int i = 0; i < 500; ++i) {
      const std::string text = Script(r, 20000);
      scripts.Add("gen/s" + std::to_string(i) + ".lua.txt", text);
      listed["LuaScript/gen/s" + std::to_string(i) + ".lua.txt"] = text;
    }
    listed["LuaScript.zip"] = scripts.ToBytes().value_or("");
    for (const auto& [name, bytes] : v2) Write(vbase / name, bytes);
    Write(vbase / "LuaScript.zip", listed["LuaScript.zip"]);
    x.signer.Clear();
    for (const auto& [name, bytes] : listed) x.signer.Add(name, bytes);
    Write(vbase / "digests.txt", x.signer.Build("1.1.0"));
    for (const auto& [name, bytes] : v2) x.updateBytes += bytes.size();
    x.updateBytes += listed["LuaScript.zip"].size();

    // The addresses the road fetches, in its order.
    const std::string b = x.base + "/1.1.0/android/";
    x.urls = {x.base + "/version.txt", b + "digests.txt", b + "config/AllVersion.csv", b + "LuaScript.zip"};
    for (int i = 0; i < 20; ++i) x.urls.push_back(b + "config/Mod_Table" + std::to_string(i) + ".csv");
    for (int i = 0; i < 5; ++i) {
      x.urls.push_back(b + "Pack/Bundles/Bundles");
      for (int d = i - 1; d >= 0; --d) x.urls.push_back(b + "Pack/Bundles/b" + std::to_string(d) + ".respak");
      x.urls.push_back(b + "Pack/Bundles/b" + std::to_string(i) + ".respak");
      x.urls.push_back(b + "Pack/Bundles/Bundles");
    }
    for (int i = 0; i < 174; ++i) x.urls.push_back(b + "data/p" + std::to_string(i) + ".bin");
    x.urls.push_back(b + "config/AllVersion.csv");
    x.urls.push_back(b + "version.txt");
    x.reads.push_back("config/Mod_Ip.csv");
    x.reads.push_back("config/LoadCSVControl.csv");
    x.reads.push_back("config/AllVersion.csv");
    return x;
  }();
  return f;
}

// A fresh process state and an empty persistent folder.
void Reset(Fixture& f) {
  engine::Runtime::Reset();
  engine::Web::CancelAll();
  engine::Bundle::CloseAll(true);
  engine::Prefs::Close();
  fs::remove_all(f.persistent);
  fs::create_directories(f.persistent);
  // The previous iteration's files and deletions reach the disk here, outside the timing, instead of
  // in the first sync of the next run.
  engine::SyncFileSystem(f.persistent);
  engine::Folders::SetPersistent(f.persistent);
  engine::Folders::SetStreaming(f.streaming);
  engine::Folders::SetBuiltinResources(f.root / "no-resources");
  engine::Prefs::Open(f.persistent / "prefs.db");
  auto& settings = engine::Settings::Current();
  settings.digestListPublicKey = f.signer.PublicKeyHex();
  settings.platform = "android";
  settings.HostUrl = f.base;
  settings.hallHost = "127.0.0.1";
  settings.hallPort = 9;
  bingo::TableRegistry::ResetAll();
  bingo::ABManager::ResetForTests();
  bingo::GameManager::ResetForTests();
  bingo::GameManager::Instance = nullptr;
  bingo::Player::ResetForTests();
  bingo::ScriptEnv::ResetForTests();
  bingo::ScriptTrust::ResetForTests();
  bingo::GameManager::HostUrl = f.base;
  bingo::GameManager::RegisterLayers();
}

void BM_Startup_Ours(benchmark::State& state) {
  Fixture& f = Prepared();
  benchstartup::PhaseClock phases(benchstartup::LoadingRoadMarks());
  phases.CountFrames(true);
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    phases.Start("start");
    engine::SceneObject::Create("GameManager")->Add<bingo::GameManager>();
    engine::SceneObject::Create("Loader")->Add<bingo::LoadManager>();
    bool failed = false;
    bingo::ResourceLinks::statusObserver = [&](const std::string& text) {
      failed = failed || text == "Updating Game Failed!" || text == "Initializing Failed";
    };
    while (!bingo::GameManager::hasInitGame && !failed) {
      engine::Runtime::RunFrames(1);
      // Nothing else to do while a transfer is on its way.
      if (engine::Web::PendingCount() > 0 && engine::Workers::Pending() == 0) engine::Web::WaitForActivity(5);
    }
    phases.Stop();
    ++iterations;
    bingo::ResourceLinks::statusObserver = {};
    if (failed) state.SkipWithError("the road failed");
  }
  phases.Report(state, iterations);
  state.counters["shippedFiles"] = static_cast<double>(f.shippedFiles);
  state.counters["shippedMB"] = static_cast<double>(f.shippedBytes) / 1e6;
  state.counters["updateMB"] = static_cast<double>(f.updateBytes) / 1e6;
}

void BM_Startup_Reference(benchmark::State& state) {
  Fixture& f = Prepared();
  benchstartup::PhaseClock phases({});
  int iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    benchstartup::RunReferenceRoad(f.streaming / "assets.zip", f.urls, f.reads, f.persistent, phases);
    ++iterations;
  }
  phases.Report(state, iterations);
}

BENCHMARK(BM_Startup_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Startup_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
