// Whole installs only: a client killed at any step of an update or an unpack restarts into the whole
// old install or the whole new one. The child is this test program itself, started with
// BINGO_STARTUP_CHILD set: it runs the loading road in-process against the parent's loopback server
// on a persistent folder the parent prepared, and stops itself with SIGKILL at the K-th step of the
// install transaction (K = 0: no kill). A recover-only child does what GameManager::Init does first.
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
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "StartupWorld.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "resources/ResourceLinks.h"
#include "resources/StagedInstall.h"

// POSIX leaves it to the program to declare this variable. Spawn copies it, so that a child keeps
// the parent's environment beside its own settings.
extern char** environ;

namespace fs = std::filesystem;

namespace startuptest {
namespace {

// An unset variable reads as an empty text, because building a std::string or a path from a null
// pointer is undefined. The text belongs to the environment and must not be freed.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// ---- The child ----------------------------------------------------------------------------------

int RunChild() {
  // The mode chooses the work: "recover" and "prefs" do one small job and return, and any other
  // value, "road" in these tests, runs the whole loading. All input comes through the environment,
  // and the result goes back through the report file and the exit code.
  const std::string mode = Env("BINGO_STARTUP_CHILD");
  const fs::path persistent = Env("BINGO_CHILD_P");
  const fs::path report = Env("BINGO_CHILD_REPORT");
  engine::Log::SetStderr(true);
  // Folders, settings and preferences are set up before the mode is looked at, since each mode
  // works on the parent's persistent folder.
  engine::Folders::SetPersistent(persistent);
  engine::Folders::SetStreaming(Env("BINGO_CHILD_S"));
  engine::Folders::SetBuiltinResources(fs::path(Env("BINGO_CHILD_S")) / "no-resources");
  auto& settings = engine::Settings::Current();
  settings.digestListPublicKey = Env("BINGO_CHILD_KEY");
  settings.platform = "android";
  settings.HostUrl = Env("BINGO_CHILD_URL");
  settings.hallHost = "127.0.0.1";
  settings.hallPort = 9;  // nothing answers: the road is watched only up to its table step
  bingo::GameManager::HostUrl = settings.HostUrl;
  engine::Prefs::Open(persistent / "prefs.db");
  if (mode == "recover") {
    // Recovery runs alone here, so the parent can compare the tree before any loading has had a
    // chance to repair or update it.
    bingo::StagedInstall::Recover(persistent);
    return 0;
  }
  if (mode == "prefs") {
    // The value goes into the same report file that the road uses, but as its only line.
    // InitPreference reads it, not Wait's step and status fields.
    std::ofstream(report) << engine::Prefs::GetString("init");
    return 0;
  }
  // The preferences live in the persistent folder, which Prepare empties, so the value has to be
  // set again in each child. The update tests start with it set, the unpack test without it.
  if (std::string(Env("BINGO_CHILD_INIT")) == "1") engine::Prefs::SetString("init", "true");
  // The count is raised before it is compared, so the first step is 1 and a kill number of 0 never
  // matches.
  const long killAt = std::atol(Env("BINGO_CHILD_KILL"));
  long steps = 0;
  // SIGKILL cannot be caught: no destructor runs and no stream is flushed, so the disk stays as
  // the step left it. The observer refers to locals of this function, which outlive the frames run
  // below.
  bingo::StagedInstall::stepObserver = [&](const std::string&) {
    if (++steps == killAt) ::raise(SIGKILL);
  };
  // The milestone that ends the child's watch: the table step began (the install is done), or the
  // update failed.
  std::string last;
  // Once one of the two final texts has arrived, later ones are ignored, so the report names the
  // milestone and not whatever followed it.
  bingo::ResourceLinks::statusObserver = [&](const std::string& text) {
    if (last != "Initializing Files..." && last != "Updating Game Failed!") last = text;
  };
  engine::Runtime::Reset();
  bingo::GameManager::RegisterLayers();
  auto* root = engine::SceneObject::Create("GameManager");
  root->Add<bingo::GameManager>();
  engine::SceneObject::Create("Loader")->Add<bingo::LoadManager>();
  // A road that gets stuck ends after 60 seconds and reports the last status it saw, which then
  // fails the parent's comparison instead of blocking its wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (last != "Initializing Files..." && last != "Updating Game Failed!" &&
         std::chrono::steady_clock::now() < deadline) {
    engine::Runtime::RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The step count stands on the first line and the status on the second, as Wait reads them. A
  // killed child never gets here and leaves no report.
  std::ofstream(report) << steps << "\n" << last << "\n";
  return 0;
}

// Turns the test program into the child. A global environment is set up before the first test, and
// _exit leaves from there, so the child runs no test body and no static destructors. Without the
// variable this does nothing, and the tests run as usual.
class ChildEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (*Env("BINGO_STARTUP_CHILD")) ::_exit(RunChild());
  }
};
// Registering during static initialisation puts the environment in place before main starts the
// tests. The framework owns the object and deletes it; the variable exists only to make the call
// happen.
[[maybe_unused]] ::testing::Environment* const kChild = ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

// ---- The parent ---------------------------------------------------------------------------------

class KillRestart : public StartupWorld {
 public:
  // A small install: a version, its list, two tables, a bundle with its manifest and one script.
  Files Small(const std::string& version) {
    // The version is written into the tables, the bundle and the script, so the old and the new
    // tree can be told apart in each of them.
    Files f;
    f["version.txt"] = version;
    f["config/a.csv"] = Crlf({"Id,Name", "1,a " + version});
    f["config/b.csv"] = Crlf({"Id,Name", "1,b " + version});
    f["Common/Map/map.respak"] = SmallBundle("map", version);
    engine::ManifestWriter manifest;
    // The bundle's bytes must already be in the map, because the manifest records their digest.
    manifest.Add("map.respak", {}, engine::Sha256Hex(f["Common/Map/map.respak"]));
    f["Common/Map/Map"] = manifest.ToBytes("Map").value_or("");
    // Each row carries the install's version, so going from 1.0.0 to 1.1.0 makes each of the three
    // rows newer and has them all fetched.
    f["config/AllVersion.csv"] = Crlf({"FileName,ABManifestName,Version", "config/a.csv,," + version,
                                       "config/b.csv,," + version, "Common/Map/map.respak,Map," + version});
    f[kNotice] = ShippedScript(kNotice, version);
    return Sign(f, version);
  }

  // What the parent learns about a child that ended. Steps of -1 and an empty status mean that
  // there was no report to read, as after a kill.
  struct ChildResult {
    bool killed = false;
    int exitCode = -1;
    long steps = -1;
    std::string status;
  };

  // Returns as soon as the child is started, so that a test can kill it from outside. The process
  // id has to be passed to Wait afterwards, which collects the ended child.
  pid_t Spawn(const std::string& mode, long killAt, bool init) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // The child needs a filter that selects at least one test, because the framework sets up its
    // environments only when there is a test to run. The current test's own name is sure to exist.
    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("BINGO_STARTUP_CHILD=" + mode);
    env.push_back("BINGO_CHILD_P=" + persistent.string());
    env.push_back("BINGO_CHILD_S=" + streaming.string());
    env.push_back("BINGO_CHILD_REPORT=" + (temp->Path() / "child-report.txt").string());
    env.push_back("BINGO_CHILD_KEY=" + signer.PublicKeyHex());
    env.push_back("BINGO_CHILD_URL=" + ServerBase());
    env.push_back("BINGO_CHILD_KILL=" + std::to_string(killAt));
    env.push_back(std::string("BINGO_CHILD_INIT=") + (init ? "1" : "0"));
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // These pointers lead into the strings of env, so env must not grow or change from here until
    // the spawn. The closing null marks the end of the list.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = self.string();
    std::vector<char*> argv = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
    // The child's output goes to a file of its own, read when something fails.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (temp->Path() / "child-log.txt").string();
    // Standard output is opened first, and standard error is then made a copy of it, so the order
    // matters. The file is truncated each time and holds only the latest child's output.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  ChildResult Wait(pid_t pid) {
    ChildResult r;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return r;
    // Only SIGKILL counts as the planned kill. A child that crashes with another signal has killed
    // false and exit code -1, so it cannot pass for either a kill or a normal end.
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(temp->Path() / "child-report.txt");
    in >> r.steps;
    // Reading the number stops before its line break, so the first getline takes the empty rest of
    // that line and the second one the status.
    std::getline(in, r.status);
    std::getline(in, r.status);
    return r;
  }

  ChildResult Child(const std::string& mode, long killAt = 0, bool init = true) {
    // A killed child writes no report, so one left by the child before it would be read as its
    // own.
    fs::remove(temp->Path() / "child-report.txt");
    return Wait(Spawn(mode, killAt, init));
  }

  void Prepare(const Files& files) {
    // Removing the whole folder also clears the preferences and any staging left by a killed
    // child, so each run starts from exactly these files. An empty set leaves an empty folder, as
    // before a first unpack.
    fs::remove_all(persistent);
    fs::create_directories(persistent);
    for (const auto& [name, bytes] : files) {
      fs::create_directories((persistent / name).parent_path());
      std::ofstream(persistent / name, std::ios::binary) << bytes;
    }
  }

  std::string ChildLog() const {
    std::ifstream in(temp->Path() / "child-log.txt");
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // Only the last 4000 characters are kept, where the reason for a failure is most likely to be.
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
  }

  // The names where a tree differs from both installs.
  static std::string Difference(const std::map<std::string, std::string>& tree,
                                const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string out;
    std::set<std::string> names;
    for (const auto* m : {&tree, &a, &b})
      for (const auto& [name, digest] : *m) names.insert(name);
    for (const auto& name : names) {
      // A missing file reads as "-", and otherwise the first 8 characters of the digest are
      // compared. Each file is judged alone, so a tree that mixes whole files of both installs
      // gives no output: an empty text beside a failed check means just that.
      auto get = [&](const std::map<std::string, std::string>& m) { auto it = m.find(name); return it == m.end() ? std::string("-") : it->second.substr(0, 8); };
      if (get(tree) != get(a) && get(tree) != get(b)) out += name + " " + get(tree) + " old " + get(a) + " new " + get(b) + "\n";
    }
    return out;
  }

  // A fresh child reads the value, so the answer is what the preference file on disk holds and not
  // something kept in memory.
  std::string InitPreference() {
    fs::remove(temp->Path() / "child-report.txt");
    Wait(Spawn("prefs", 0, false));
    std::ifstream in(temp->Path() / "child-report.txt");
    std::string value;
    std::getline(in, value);
    return value;
  }
};

TEST_F(KillRestart, AKilledUpdateRestartsIntoTheOldInstallOrTheNewOne) {
  const Files v1 = Small("1.0.0");
  const Files v2 = Small("1.1.0");
  Publish(v2, "1.1.0");
  const auto oldTree = Digests(v1);
  Files v2Installed = v2;
  // The installed list is taken from Installed, as the one entry that is not compared with the v2
  // set itself.
  v2Installed["digests.txt"] = Installed("1.1.0")["digests.txt"];
  const auto newTree = Digests(v2Installed);
  // Runs with no kill count the steps of a clean update.
  Prepare(v1);
  // This run proves that the update works undisturbed, and its step count is the upper bound of
  // the sweep below. The check for more than 10 steps keeps the sweep from shrinking to almost
  // nothing unnoticed.
  const ChildResult clean = Child("road");
  ASSERT_EQ(clean.exitCode, 0);
  ASSERT_EQ(clean.status, "Initializing Files...") << ChildLog();
  ASSERT_EQ(Tree(), newTree);
  ASSERT_GT(clean.steps, 10);
  int old = 0, fresh = 0;
  for (long k = 1; k <= clean.steps; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k) + " of " + std::to_string(clean.steps));
    Prepare(v1);
    ChildResult killed = Child("road", k);
    EXPECT_TRUE(killed.killed);
    // Straight after a kill the tree may be half changed. The promise holds only once recovery has
    // run, so that comes before the comparison.
    ASSERT_EQ(Child("recover").exitCode, 0);
    const auto tree = Tree();
    EXPECT_TRUE(tree == oldTree || tree == newTree) << Difference(tree, oldTree, newTree);
    old += tree == oldTree;
    fresh += tree == newTree;
    EXPECT_FALSE(fs::exists(persistent / ".install"));
    // A normal start from there completes the new install.
    const ChildResult after = Child("road");
    EXPECT_EQ(after.status, "Initializing Files...");
    EXPECT_EQ(Tree(), newTree);
  }
  // The sweep crossed the commit: both outcomes occur.
  EXPECT_GT(old, 0);
  EXPECT_GT(fresh, 0);
}

TEST_F(KillRestart, KillsAtRandomMomentsOfASlowUpdateLeaveAWholeInstall) {
  const Files v1 = Small("1.0.0");
  const Files v2 = Small("1.1.0");
  Publish(v2, "1.1.0");
  // Each delayed file adds 60 ms, which stretches the update so that random kills can fall within
  // it. Scripts travel in LuaScript.zip and not one by one, so they need no route here, and
  // digests.txt keeps the route that Publish gave it.
  for (const auto& [name, bytes] : v2)
    if (name.rfind("LuaScript/", 0) != 0 && name != "digests.txt")
      server->Route("/bingo/1.1.0/android/" + name,
                    testsupport::HttpRoute{.body = bytes, .delayBefore = std::chrono::milliseconds(60)});
  const auto oldTree = Digests(v1);
  Files v2Installed = v2;
  v2Installed["digests.txt"] = Installed("1.1.0")["digests.txt"];
  const auto newTree = Digests(v2Installed);
  // The seed changes from run to run and is written into the trace, so the kill times of a failing
  // run can be drawn again.
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> when(0, 2500);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Prepare(v1);
    fs::remove(temp->Path() / "child-report.txt");
    const pid_t pid = Spawn("road", 0, true);
    // The delay may also end before the child has begun or after it has finished. Killing a
    // finished child is harmless, because its process id stays reserved until Wait collects it;
    // either tree is then a valid result.
    std::this_thread::sleep_for(std::chrono::milliseconds(when(random)));
    ::kill(pid, SIGKILL);
    Wait(pid);
    ASSERT_EQ(Child("recover").exitCode, 0);
    const auto tree = Tree();
    EXPECT_TRUE(tree == oldTree || tree == newTree) << Difference(tree, oldTree, newTree);
    EXPECT_FALSE(fs::exists(persistent / ".install"));
  }
}

TEST_F(KillRestart, AKilledUnpackLeavesNothingOrTheWholeShippedSet) {
  const Files v1 = Small("1.0.0");
  WriteShipped(v1, "1.0.0");
  // The server offers the same version that is shipped, so the unpack is not followed by an update
  // and the clean run must end with exactly the shipped files.
  Publish(v1, "1.0.0");
  const auto shipped = Digests(v1);
  Prepare({});
  const ChildResult clean = Child("road", 0, false);
  ASSERT_EQ(clean.status, "Initializing Files...");
  ASSERT_EQ(Tree(), shipped);
  ASSERT_GT(clean.steps, 4);
  for (long k = 1; k <= clean.steps; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k) + " of " + std::to_string(clean.steps));
    Prepare({});
    EXPECT_TRUE(Child("road", k, false).killed);
    ASSERT_EQ(Child("recover").exitCode, 0);
    const auto tree = Tree();
    if (tree.empty()) {
      // With nothing installed the preference must not say "true", or the next start would take
      // the empty folder for an unpacked one.
      EXPECT_NE(InitPreference(), "true");
    } else {
      EXPECT_EQ(tree, shipped);
    }
    EXPECT_FALSE(fs::exists(persistent / ".install"));
    EXPECT_FALSE(fs::exists(persistent / "assets.zip"));
  }
}

}  // namespace
}  // namespace startuptest
