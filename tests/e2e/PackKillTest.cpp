// A level update killed while its bundle is on the wire: a small program (this test binary run again
// with one helper case) updates level 2 against the development resource server; the test sends it
// SIGKILL once the request log shows the bundle under way, finds the old pack intact, runs the
// program again and finds the new pack whole, with nothing left staged.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "config/csvBigMapModel.h"
#include "devserver/ResourceServer.h"
#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Web.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"
#include "network/GameManagerStatics.h"
#include "resources/CheckPointManager.h"
#include "resources/PackRegistry.h"
#include "resources/ResourceLinks.h"
#include "resources/StagedInstall.h"
#include "scripting/ScriptTrust.h"
#include "support/BundleBuilder.h"
#include "support/PackTree.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; Start copies the list into the child's
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Maps each regular file's path under root, with forward slashes, to the SHA-256 of its bytes, so
// two snapshots compare with == and a difference names the file. A missing root gives an empty
// map, and empty folders leave no trace.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out[e.path().lexically_relative(root).generic_string()] = engine::Sha256Hex(s.str());
  }
  return out;
}

// An unset variable reads as an empty string, so callers can dereference the result or build a
// std::string from it.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The program: one level update, as the level job runs it, on a persistent folder of its own.
TEST(PackKillChild, DISABLED_UpdateLevel2) {
  // The DISABLED_ prefix keeps this case out of ordinary runs; this check covers a run that asks
  // for disabled tests without the variables Start sets.
  if (!*Env("PACK_CHILD_PERSISTENT")) GTEST_SKIP() << "run by PackKill only";
  engine::Log::SetStderr(false);
  engine::Runtime::Reset();
  engine::UiSystem::Install();
  bingo::RegisterPackComponents();
  engine::Folders::SetBuiltinResources(fs::path(BINGO_SOURCE_DIR) / "content/resources");
  engine::Resources::Reload();
  engine::Folders::SetPersistent(Env("PACK_CHILD_PERSISTENT"));
  engine::Settings::Current().digestListPublicKey = Env("PACK_CHILD_KEY");
  bingo::GameManagerStatics::HostUrl = Env("PACK_CHILD_HOST");
  bingo::ResourceLinks::serverVersionStr = Env("PACK_CHILD_VERSION");
  // As the root object's start does, before anything reads a pack.
  bingo::StagedInstall::Recover(engine::Folders::Persistent());
  bingo::ScriptTrust::Reload();
  auto row = std::make_shared<bingo::BigMapModel>();
  row->Id = 2;
  // The row is put in by hand, with only its Id set.
  bingo::csvBigMapModel::dict.Set(2, row);
  auto* job = engine::Clone(engine::Resources::Load<engine::TemplateAsset>("ProgressModel"))->Get<bingo::CheckPointManager>();
  ASSERT_TRUE(job);
  bool done = false;
  job->gameid = 2;
  job->DownLoadEnd = [&] { done = true; };
  job->CheckGamePoint(2);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Frames advance only when this loop runs them. Past the deadline done stays false, the
  // assertion below fails, and the parent sees a non-zero exit.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    engine::Runtime::RunFrames(1);
    engine::Web::WaitForActivity(2);
  }
  ASSERT_TRUE(done);
  std::printf("committed\n");
  // _exit does not flush stdio, so without this the line could be lost, stdout being a file here.
  std::fflush(stdout);
  // Reached only after DownLoadEnd has run, so the parent can take status 0 as a finished update.
  // Static destructors and exit handlers are skipped.
  _exit(0);
}

class PackKill : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::ResourceOptions options;
    options.webRoot = dir.Path() / "web";
    server = std::make_unique<devserver::ResourceServer>(options);
    ASSERT_TRUE(server->Start());
    tree = std::make_unique<testsupport::PackTree>(dir.Path() / "web");
    persistent = dir.Path() / "persistent";
    fs::create_directories(persistent);
  }
  void TearDown() override { server->Stop(); }

  // Call it before Start, which passes on the tree's current version. The signed list goes
  // straight into the persistent folder, and the temporary stream closes at the end of its
  // statement, so the file is complete before a child reads it.
  void Publish(const std::string& version) {
    tree->Level(2, version, {"game2shared.respak"}, version == "1.0.0" ? 300000 : 310000);
    std::ofstream(persistent / "digests.txt", std::ios::binary) << tree->Sign();
  }
  // Starts the program; returns its pid.
  pid_t Start() {
    // The link resolves to this very binary whatever the working directory or argv[0].
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--gtest_filter=PackKillChild.DISABLED_UpdateLevel2",
                                     "--gtest_also_run_disabled_tests"};
    // These entries stand ahead of the inherited ones, because glibc's getenv returns the first
    // match.
    std::vector<std::string> env = {"PACK_CHILD_PERSISTENT=" + persistent.string(), "PACK_CHILD_KEY=" + tree->PublicKeyHex(),
                                    "PACK_CHILD_HOST=" + server->Url("/bingo"), "PACK_CHILD_VERSION=" + tree->Version()};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The pointers refer into args and env, so both vectors must be complete first: growth could
    // move the strings. The spawn call needs each array to end in a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (dir.Path() / "child.txt").string();
    // Appending keeps the output of all runs in one file. Descriptor 1 must be opened before the
    // next action copies it to 2.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    EXPECT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  std::string ChildOutput() const {
    std::ifstream in(dir.Path() / "child.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns the raw wait status, to be read with WIFEXITED, WIFSIGNALED and the like.
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  bool Requested(const std::string& ending) {
    for (const auto& r : server->Requests())
      if (r.path.ends_with(ending)) return true;
    return false;
  }

  // Declared first, so destroyed last, after the server and tree that work in folders beneath it.
  testsupport::TempDir dir{"pack-kill"};
  std::unique_ptr<devserver::ResourceServer> server;
  std::unique_ptr<testsupport::PackTree> tree;
  fs::path persistent;
};

TEST_F(PackKill, AKilledUpdateLeavesTheOldPackAndTheNextRunInstallsTheNewOneWhole) {
  // The old pack, installed by a whole run.
  tree->signer.Clear();
  Publish("1.0.0");
  int status = Wait(Start());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto oldPack = Tree(persistent / "Game/Game2");
  // Guards the later comparison: two empty snapshots would also be equal.
  ASSERT_EQ(oldPack.count("HotfixMain.lua.txt"), 1u);

  // A newer version whose bundle crawls: killed while it is on the wire.
  Publish("1.0.1");
  devserver::Fault slow;
  slow.mode = devserver::FaultMode::Slow;
  slow.arg = 150;
  // Only this bundle under 1.0.1 is slowed; the shared dependency comes at normal speed.
  server->SetFault("bingo/1.0.1/android/Game/Game2/Game2Res/game2res.respak", slow);
  // The first run asked for a file with the same ending, so an uncleared log would satisfy the
  // wait below at once.
  server->ClearRequests();
  const pid_t pid = Start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Requested("Game2Res/game2shared.respak") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(Requested("Game2Res/game2shared.respak")) << "the dependency came, the bundle is next";
  // The log shows only that the dependency was requested; the pause lets it arrive and the slow
  // bundle begin.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ::kill(pid, SIGKILL);
  // Once the child is reaped it can no longer write, so the snapshot below is stable.
  status = Wait(pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended before the kill: " << status << "\n"
                                    << ChildOutput();
  auto afterKill = Tree(persistent / "Game/Game2");
  // Dropped from both snapshots, so this one file may appear, vanish or differ.
  afterKill.erase("temp_HotfixMain.lua.txt");
  auto old = oldPack;
  old.erase("temp_HotfixMain.lua.txt");
  EXPECT_EQ(afterKill, old) << "the old pack, byte for byte";

  // The next run finishes the update; the pack is the new one, whole.
  server->ClearFaults();
  // Same persistent folder as before, so this run starts from whatever the killed one left.
  status = Wait(Start());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Compared with the server's files. A missing file yields an empty string from operator[], which
  // no digest equals, so it fails too.
  for (const char* file : {"HotfixMain.lua.txt", "Game2Res/game2res.respak", "Game2Res/game2shared.respak", "Game2Res/Game2Res"})
    EXPECT_EQ(Tree(persistent / "Game/Game2")[file], engine::Sha256Hex(tree->Read(std::string("Game/Game2/") + file))) << file;
  EXPECT_TRUE(!fs::exists(persistent / ".packs-staging") || fs::is_empty(persistent / ".packs-staging"));
}

}  // namespace
