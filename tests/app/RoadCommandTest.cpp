// The main road of the built bingo-client over a tiny built-in scene set, without servers: the
// command line it refuses, its end conditions and exit statuses, the autoplay, the play log, the
// dump and a stop by signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/TinyScenes.h"
#include "support/ClientProcess.h"
#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ClientProcess;
using testsupport::ClientResult;
using testsupport::ClientRunSpec;

// A file that cannot be opened reads as an empty string, so the searches in a dump that was never
// written simply fail.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RoadCommand : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from SetUp and the test body does not run, so a missing client binary
  // counts as skipped. The check comes first, before anything is written.
  void SetUp() override {
    if (ClientProcess::ClientPath().empty()) GTEST_SKIP() << "BINGO_CLIENT is not set (run through ctest)";
    apptest::WriteTinyScenes(dir_ / "run" / "resources");
    // Keeps the path of the settings file as text, because each run hands it to the client behind
    // --settings.
    settings_ = testsupport::SettingsBuilder(dir_ / "run").Write().string();
  }

  // The stream is a temporary that dies at the end of its statement, so the text is flushed and
  // the file closed before the path is returned to be passed on. A second call with the same name
  // overwrites the earlier steps.
  fs::path WriteAutoplay(const std::string& text, const std::string& name = "steps.autoplay") {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The road on the virtual clock without pacing, with the play log.
  ClientResult Road(std::vector<std::string> args) {
    // Limits in args count on the virtual clock, which is what lets the tests compare printed
    // times such as 2.000 to the millisecond. The caller's arguments go behind the fixed ones.
    std::vector<std::string> all = {"--settings", settings_, "--fast", "--time-scale", "0", "--play-log"};
    all.insert(all.end(), args.begin(), args.end());
    return ClientProcess::Run(dir_ / "client", ClientRunSpec{.args = all, .guard = std::chrono::seconds(60)});
  }

  testsupport::TempDir dir_{"road-command"};
  std::string settings_;
};

// The expected text is a part of the error output. Some rows give the whole sentence and others
// only the option with the rejected value.
TEST_F(RoadCommand, BadCommandLinesExitWith2AndNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  const Case cases[] = {
      {{"--time-scale", "10"}, "--time-scale needs --fast"},
      {{"--fast", "--time-scale", "101"}, "--time-scale: \"101\" is not a factor from 0 to 100"},
      {{"--fast", "--time-scale", "-1"}, "--time-scale: \"-1\""},
      {{"--fast", "--time-scale", "fast"}, "--time-scale: \"fast\""},
      {{"--seconds", "abc"}, "--seconds: \"abc\" is not a positive number"},
      {{"--seconds", "0"}, "--seconds: \"0\""},
      {{"--seconds", "inf"}, "--seconds: \"inf\""},
      {{"--check", "--fast"}, "--check takes no road options (--fast)"},
      {{"--play-log", "--check"}, "--check takes no road options (--play-log)"},
      {{"--dump"}, "--dump needs a file"},
      {{"--until", "A", "--until", "B"}, "--until given twice"},
      {{"--autoplay", "absent.autoplay"}, "autoplay absent.autoplay: cannot be read"},
      {{"stray"}, "unexpected argument stray"},
  };
  for (const Case& c : cases) {
    // Each row has at least one argument, so the first index is valid; --dump and stray stand
    // alone, hence the size check before the second.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    std::vector<std::string> args = {"--settings", settings_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Runs the client directly, since Road would add --fast and --time-scale by itself and the
    // first case, a factor without --fast, could not arise.
    ClientResult run = ClientProcess::Run(dir_ / "client", ClientRunSpec{.args = args});
    EXPECT_EQ(run.status, 2) << run.Both();
    EXPECT_NE(run.err.find(c.expect), std::string::npos) << run.Both();
    EXPECT_EQ(run.out.find(" end "), std::string::npos) << "nothing ran\n" << run.Both();
  }
}

TEST_F(RoadCommand, AnAutoplayFileThatDoesNotParseIsRefusedBeforeTheRun) {
  fs::path file = WriteAutoplay("scene Splash\n# fine so far\ntap\n");
  ClientResult run = Road({"--autoplay", file.string()});
  EXPECT_EQ(run.status, 2) << run.Both();
  EXPECT_NE(run.err.find("autoplay " + file.string() + ":3: tap needs a path"), std::string::npos) << run.Both();
  // The first step is valid, yet the output must not mention it: the whole file is parsed before
  // the first scene starts.
  EXPECT_EQ(run.out.find("scene Splash"), std::string::npos) << run.Both();
}

TEST_F(RoadCommand, BuiltInResourcesWithoutTheFirstSceneEndTheRunWithALogLine) {
  // Replaces the folder from SetUp with one that holds only a sprite, so the resources are there
  // and just the scene Splash is absent.
  fs::remove_all(dir_ / "run" / "resources");
  testsupport::BundleBuilder("resources").AddSpriteSize("box", 1, 1).WriteFolder(dir_ / "run" / "resources");
  ClientResult run = Road({"--seconds", "1", "--dump", (dir_ / "dump.txt").string()});
  EXPECT_EQ(run.status, 2) << run.Both();
  EXPECT_NE(run.err.find("have no scene \"Splash\""), std::string::npos) << run.Both();
  // Road asks for the play log and the arguments for a dump, but a run that never got a scene
  // leaves neither.
  EXPECT_TRUE(run.out.empty()) << run.Both();
  EXPECT_FALSE(fs::exists(dir_ / "dump.txt"));
}

// One run of the client: its steps and arguments, and the exit status and output they must lead
// to. Each entry of lines is matched as a part of the output, so it may leave out the time.
struct EndCase {
  const char* name;
  const char* autoplay;  // null: none
  std::vector<std::string> args;
  int status;
  std::vector<std::string> lines;  // in this order on standard output
};

TEST_F(RoadCommand, EndConditionsGiveTheirExitStatusAndEndLine) {
  // The number before a line is run time in seconds. Splash shows at 0.033, and a first step "wait
  // 1" is done at 1.033 and "within 2" gives up at 2.033, whereas --seconds 2 ends the run at
  // 2.000 flat. Reaching the limit gives status 0 by itself, but 1 when an --until scene or an
  // autoplay step is still open.
  const EndCase cases[] = {
      {"until reached", nullptr, {"--until", "Splash"}, 0, {"    0.033 scene Splash", "    0.033 end Splash reached"}},
      {"until pending at the limit", nullptr, {"--until", "Elsewhere", "--seconds", "2"}, 1,
       {"scene Splash", "    2.000 end time limit of 2 s, Elsewhere not reached"}},
      {"limit only", nullptr, {"--seconds", "1.5"}, 0, {"    1.500 end time limit of 1.5 s"}},
      {"autoplay held",
       "event scene \"Spl\"\n"
       "scene Splash   # the first scene\n"
       "object Canvas/Switch\n"
       "text \"Hello\" within 5\n"
       "tap Canvas/Switch\n"
       "expect-dump \"Switch sprite=box on\"\n"
       "type Canvas/Name \"Ann \\\"A\\\"\"\n"
       "expect Canvas/Name/Text \"Ann \\\"A\\\"\"\n"
       "wait 2\n",
       {},
       0,
       {"autoplay 1 event scene \"Spl\"", "autoplay 2 scene Splash", "autoplay 3 object Canvas/Switch",
        "autoplay 4 text \"Hello\" within 5", "autoplay 5 tap Canvas/Switch",
        "autoplay 6 expect-dump \"Switch sprite=box on\"", "autoplay 7 type Canvas/Name", "autoplay 8 expect",
        "autoplay 9 wait 2", "end autoplay done"}},
      {"a failing expectation", "scene Splash\nexpect Canvas/Label \"Bye\"\nwait 1\n", {}, 1,
       {"autoplay 1 scene Splash", "autoplay 2 failed: Canvas/Label reads \"Hello\"", "end autoplay failed at line 2"}},
      {"a wait that runs out", "object Canvas/Missing within 2\n", {}, 1,
       {"    2.033 autoplay 1 failed: not found after 2 s", "end autoplay failed at line 1"}},
      {"a tap that never becomes possible", "tap Canvas/Missing within 1\n", {}, 1,
       {"autoplay 1 failed: not found after 1 s"}},
      {"autoplay pending at the limit", "wait 10\n", {"--seconds", "1"}, 1,
       {"    1.000 end time limit of 1 s, autoplay pending at line 1"}},
      {"autoplay and until together", "wait 1\n", {"--until", "Splash"}, 0,
       {"    1.033 autoplay 1 wait 1", "end autoplay done, Splash reached"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    // Only a null pointer means no autoplay. The steps go to the same file in each case, which
    // works because the runs follow one another.
    if (c.autoplay) {
      args.push_back("--autoplay");
      args.push_back(WriteAutoplay(c.autoplay).string());
    }
    ClientResult run = Road(args);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, c.status) << run.Both();
    // The search resumes behind the previous match, which makes the order count. After a miss the
    // position stays where it was, so the remaining lines are still checked and reported.
    size_t at = 0;
    for (const std::string& line : c.lines) {
      size_t found = run.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << run.Both();
      if (found != std::string::npos) at = found + line.size();
    }
    // Exactly one end line, and it is the last.
    EXPECT_EQ(run.out.find(" end "), run.out.rfind(" end ")) << run.Both();
    // The first newline after the end line must be the last character of the output. Without an
    // end line rfind gives npos, no newline is found from there, and the check fails on any output
    // that is not empty.
    EXPECT_EQ(run.out.find('\n', run.out.rfind(" end ")), run.out.size() - 1) << run.Both();
  }
}

TEST_F(RoadCommand, TheDumpIsWrittenWhenTheRunEnds) {
  fs::path dump = dir_ / "out" / "dump.txt";
  // The folder is made here so that the test does not depend on the client creating it.
  fs::create_directories(dump.parent_path());
  ClientResult run = Road({"--until", "Splash", "--dump", dump.string()});
  EXPECT_EQ(run.status, 0) << run.Both();
  std::string text = ReadText(dump);
  EXPECT_NE(text.find("scene \"Splash\""), std::string::npos) << text;
  EXPECT_NE(text.find("Label \"Hello\""), std::string::npos) << text;
}

TEST_F(RoadCommand, RealTimeReachesTheFirstScene) {
  // Leaves out --fast and so cannot use Road. Real time varies from run to run, therefore only the
  // texts are compared and not their times.
  ClientResult run = ClientProcess::Run(
      dir_ / "client", ClientRunSpec{.args = {"--settings", settings_, "--play-log", "--until", "Splash"}});
  EXPECT_EQ(run.status, 0) << run.Both();
  EXPECT_NE(run.out.find("scene Splash"), std::string::npos) << run.Both();
  EXPECT_NE(run.out.find("end Splash reached"), std::string::npos) << run.Both();
}

// Neither case has a time limit, and the scene Elsewhere does not exist, so the signal is what
// ends the run. An unmet --until turns the status from 0 into 1, but the dump is written in both
// cases.
TEST_F(RoadCommand, SigtermEndsTheRunCleanlyWithTheDumpWritten) {
  struct Case {
    std::vector<std::string> extra;
    int status;
    const char* end;
  };
  const Case cases[] = {
      {{}, 0, "end signal SIGTERM"},
      {{"--until", "Elsewhere"}, 1, "end signal SIGTERM, Elsewhere not reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    fs::path dump = dir_ / "sigterm-dump.txt";
    // Both cases use one dump path; without the removal the second could pass on the file of the
    // first.
    fs::remove(dump);
    // A factor of 1 keeps the run at the pace of real time, unlike the unpaced 0 of Road, so it is
    // still going when the signal comes.
    std::vector<std::string> args = {"--settings", settings_, "--fast", "--time-scale", "1",
                                      "--play-log", "--dump", dump.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ClientResult run = ClientProcess::Run(dir_ / "client",
                                          ClientRunSpec{.args = args, .signalAfter = "scene Splash", .signal = SIGTERM});
    EXPECT_FALSE(run.timedOut) << run.Both();
    EXPECT_EQ(run.status, c.status) << run.Both();
    EXPECT_NE(run.out.find(c.end), std::string::npos) << run.Both();
    // Also covers that the file exists, since ReadText gives an empty text for a missing one.
    EXPECT_NE(ReadText(dump).find("Label \"Hello\""), std::string::npos) << run.Both();
  }
}

}  // namespace
