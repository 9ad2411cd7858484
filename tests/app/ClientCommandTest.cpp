// Runs the built bingo-client executable (its path comes from CTest in BINGO_CLIENT) the way a
// user or CI runs it, in a temporary folder of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ClientRun {
  // Stays -1 when the pipe cannot be opened or the shell does not exit normally, so it matches
  // none of the expected statuses.
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// GoogleTest builds a new fixture for each test, so each test has its own folder and no
// preferences or settings carry over.
class ClientCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* client = std::getenv("BINGO_CLIENT");
    // A skip in SetUp also keeps the test body from running, so RunClient can rely on client_
    // being set.
    if (!client || !*client) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    client_ = client;
    // Only home and tmp are made here. The data folder below home is left for the client to
    // create, and tmp must exist for the later is_empty check, which throws on a missing path.
    fs::create_directories(dir_ / "home");
    fs::create_directories(dir_ / "tmp");
  }

  // The user's folders point into the test's folder, so the default persistent folder
  // ($XDG_DATA_HOME/bingo-client) and the check's scratch folder stay inside it.
  ClientRun RunClient(const std::vector<std::string>& args) {
    // The variables are set through env for the client alone, leaving the test process's
    // environment as it was. The && keeps the client from running in the wrong folder if cd fails.
    std::string command = "cd " + ShellQuote(dir_.Path().string()) + " && env HOME=" +
                          ShellQuote((dir_ / "home").string()) + " XDG_DATA_HOME=" +
                          ShellQuote((dir_ / "home" / "data").string()) +
                          " TMPDIR=" + ShellQuote((dir_ / "tmp").string()) + " " + ShellQuote(client_);
    for (const auto& arg : args) command += " " + ShellQuote(arg);
    // popen reads standard output only, so standard error is joined to it; the messages looked for
    // may come on either.
    command += " 2>&1";
    ClientRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // The output has been read to its end by now, so the client cannot be stuck on a full pipe
    // while pclose waits. The result is a wait status, from which the exit code must be extracted.
    int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
  }

  testsupport::TempDir dir_{"client-command"};
  std::string client_;
};

TEST_F(ClientCommandTest, CheckPassesOnDefaultSettingsInATemporaryFolder) {
  ClientRun run = RunClient({"--check"});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"settings: ok", "prefs: ok", "web: ok", "zip: ok", "signature: ok", "check: all passed"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  // No settings file is given, so this also shows that the default persistent folder follows
  // XDG_DATA_HOME and is created when absent.
  EXPECT_TRUE(fs::exists(dir_ / "home" / "data" / "bingo-client" / "prefs.sqlite"));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the check removes its scratch folder";
}

TEST_F(ClientCommandTest, CheckPassesWithASettingsFile) {
  auto path = testsupport::SettingsBuilder(dir_ / "run").Set("platform", "ios").Write();
  ClientRun run = RunClient({"--settings", path.string(), "--check"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("check: all passed"), std::string::npos) << run.output;
  // With the builder's settings the preferences belong in run/persistent, not in the default
  // folder under home.
  EXPECT_TRUE(fs::exists(dir_ / "run" / "persistent" / "prefs.sqlite")) << run.output;
}

TEST_F(ClientCommandTest, AFailingCheckExitsWith1AndNamesIt) {
  // A persistent folder under a plain file can never be made, whoever runs the test.
  fs::create_directories(dir_ / "run");
  std::FILE* blocker = std::fopen((dir_ / "run" / "blocker").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  // The path leads through the plain file, so creating the folder fails even for root, where
  // removing write permission would not be enough.
  auto path = testsupport::SettingsBuilder(dir_ / "run")
                  .Set("persistentDataPath", (dir_ / "run" / "blocker" / "persistent").string())
                  .Write();
  ClientRun run = RunClient({"--settings", path.string(), "--check"});
  // Status 1 means that a check ran and failed; bad settings and bad command lines give 2.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("prefs: FAILED"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("zip: ok"), std::string::npos) << "the other checks still run\n" << run.output;
  EXPECT_NE(run.output.find("check: FAILED"), std::string::npos) << run.output;
}

struct BadSettings {
  const char* name;
  json value;          // the settings object, or a string of raw text
  const char* expect;  // in the output
};

TEST_F(ClientCommandTest, BadSettingsExitWithStatus2AndNameTheKey) {
  const BadSettings cases[] = {
      {"wrong type", json{{"hallPort", "47001"}}, "\"hallPort\": expected an integer"},
      {"out of range", json{{"packetKey", 300}}, "\"packetKey\": 300 is out of range"},
      {"unknown platform", json{{"platform", "symbian"}}, "\"platform\""},
      {"malformed", "{\"hallPort\": ", "malformed JSON"},
  };
  for (const BadSettings& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::SettingsBuilder builder(dir_ / "bad");
    // A JSON string stands for the file's raw text, which lets a case hold text that is not JSON.
    // An object is set key by key instead.
    if (c.value.is_string()) {
      builder.Raw(c.value.get<std::string>());
    } else {
      for (const auto& [key, value] : c.value.items()) builder.Set(key, value);
    }
    ClientRun run = RunClient({"--settings", builder.Write().string(), "--check"});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
    // A run that reaches the checks prints a "check:" line at its end, so its absence shows that
    // the client stopped at the settings.
    EXPECT_EQ(run.output.find("check:"), std::string::npos) << "no check runs on bad settings";
  }
  // Nothing creates this file. A named settings file that is missing must be an error, not a
  // silent return to the defaults.
  ClientRun missing = RunClient({"--settings", (dir_ / "absent.json").string(), "--check"});
  EXPECT_EQ(missing.status, 2) << missing.output;
  EXPECT_NE(missing.output.find("absent.json"), std::string::npos) << missing.output;
}

TEST_F(ClientCommandTest, HelpVersionAndBadCommandLines) {
  // The first argument labels the case in a failure, so each case needs at least one.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* expect;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--settings FILE"},
      {{"--version"}, 0, "bingo-client 0.1.0"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--settings"}, 2, "--settings needs a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ClientRun run = RunClient(c.args);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
  }
}

// The key is hallPort misspelt: the run still succeeds, but the output must name the unknown key
// so that the slip can be noticed.
TEST_F(ClientCommandTest, AnUnknownKeyIsOnlyAWarning) {
  auto path = testsupport::SettingsBuilder(dir_ / "run").Set("hallPrt", 1).Write();
  ClientRun run = RunClient({"--settings", path.string(), "--check"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("hallPrt"), std::string::npos) << run.output;
}

}  // namespace
