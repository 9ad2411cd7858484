// The error reporter against the development hall server: one 372 per error or exception in the
// report layout, none for other entries, capped on a character boundary, sent from the main thread
// whatever thread logged, and built from the masked entry.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/CoreFixture.h"
#include "core/WriteLog.h"
#include "engine/platform/Device.h"
#include "engine/platform/MainThread.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace {

using testsupport::PumpUntil;
using testsupport::WaitReal;

using namespace std::chrono_literals;
using engine::LogType;

// Logs entries through the engine's log and checks which reports a hall server started by the test
// receives from the installed reporter. Setup fixes the device and player values that open a
// report, connects the lobby and installs the reporter once the open event has arrived. A test
// then writes to the log, ReportsAfter pumps until enough frames of this command are counted, and
// the decoded strings are compared with Head and the logged text. Teardown goes backwards: the
// reporter, the runtime with its connection, then the server.
constexpr int32_t kReport = 372;

// Walks from lead byte to lead byte: each gives a length of 1 to 4, that many bytes must be left,
// and the following ones must begin with the bits 10. A text cut in the middle of a character
// breaks one of these rules.
bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // For 0xE9, a shift by 5 gives 7 and a shift by 4 gives 14, so n is 3. A lone continuation
    // byte such as 0x94 matches no branch and gives 0, which is refused below.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

class ErrorReport : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    // Head() repeats the four device values as literal text, so a change here has to be made there
    // too.
    engine::Device::SetDeviceName("Test Phone");
    engine::Device::SetDeviceModel("TP-1");
    engine::Device::SetOperatingSystem("Android OS 13");
    engine::Device::SetGraphicsDeviceName("Headless GPU");
    bingo::Player::pid = 4242;
    bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
    lobby = MakeLobby();
    // Listening starts before the connection is made, so the open event cannot arrive unheard; the
    // wait below depends on it.
    Listen(static_cast<int32_t>(bingo::PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(server->WaitForConnections(1, 3s));
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); })) << "the open event arrives";
    // Installed last, so that errors logged while connecting give no reports for a test to count.
    bingo::GameManager::InstallErrorReporter();
  }
  void TearDown() override {
    // Removed first, so that nothing logged during the rest of the teardown becomes a report.
    bingo::GameManager::RemoveErrorReporter();
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    engine::Device::ResetForTests();
    CoreWorld::TearDown();
  }


  // The reports the server has parsed so far, as their string.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const auto& frame : server->Received()) {
      if (frame.command != kReport) continue;
      EXPECT_GE(frame.body.size(), 2u);
      // The string starts with its length in two bytes, high byte first: 0x01 and 0x2C mean 300
      // bytes of text.
      const size_t n = (size_t{frame.body[0]} << 8) | frame.body[1];
      EXPECT_EQ(frame.body.size(), 2 + n) << "the body is exactly one string";
      // The end is clamped to the body, so a length that is too large fails the expectation above
      // and does not read past the buffer.
      out.emplace_back(frame.body.begin() + 2, frame.body.begin() + static_cast<std::ptrdiff_t>(std::min(frame.body.size(), 2 + n)));
    }
    return out;
  }

  // Waits for count reports, then a little longer to see that no other follows.
  std::vector<std::string> ReportsAfter(size_t count) {
    // With a count of 0 this holds at once, and only the frames and the pause below give an
    // unwanted report time to show. The result is not checked here: after a timeout the caller's
    // size check fails.
    PumpUntil([&] { return server->CountReceived(kReport) >= count; });
    engine::Runtime::RunFrames(3);
    std::this_thread::sleep_for(100ms);
    return Reports();
  }

  // The screen size is read at the time of the call, but the player values are those of SetUp, so
  // a test that changes the player has to patch the returned text.
  static std::string Head() {
    return "deviceName: Test Phone\ndeviceModel: TP-1\noperatingSystem:Android OS 13\ngraphicsDeviceName: Headless GPU\n"
           "Player.pid:4242 Player.currentScene:PlayerAtHallScene Screen.width:" +
           std::to_string(engine::Screen::Width()) + " Screen.height:" + std::to_string(engine::Screen::Height()) + " \n";
  }

  std::unique_ptr<devserver::HallServer> server;
  bingo::NetLobby* lobby = nullptr;
};

// A report ends in the message, a space, a line break and the trace. The LuaException case ends
// right after the message: its trace "at Lua()" must not appear, and the exact comparison would
// show it.
TEST_F(ErrorReport, EntriesOfEachKindGiveTheirReports) {
  struct Case {
    const char* label;
    LogType type;
    std::string message;
    std::string trace;
    std::optional<std::string> report;  // the text after the device and player lines; none: no report
  };
  const Case cases[] = {
      {"error with a trace", LogType::Error, "NullReference in Hall", "at Hall.Open()\nat Main()",
       "NullReference in Hall \nat Hall.Open()\nat Main()"},
      {"exception", LogType::Exception, "boom", "at X()\n", "boom \nat X()\n"},
      {"script error carries its own trace", LogType::Error, "LuaException: hall.lua:3: nil value", "at Lua()",
       "LuaException: hall.lua:3: nil value"},
      {"warning", LogType::Warning, "just a warning", "", std::nullopt},
      {"plain log", LogType::Log, "just a line", "", std::nullopt},
      {"assert", LogType::Assert, "an assert", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Reports and log entries of the case before are dropped, so the counts of 1 hold for this
    // case alone.
    server->ClearReceived();
    log.Clear();
    engine::Log::Write(c.type, c.message, c.trace);
    const auto reports = ReportsAfter(c.report ? 1 : 0);
    if (!c.report) {
      EXPECT_TRUE(reports.empty());
      continue;
    }
    ASSERT_EQ(reports.size(), 1u) << "exactly one, the reporter's own warning makes none";
    EXPECT_EQ(reports[0], Head() + *c.report);
    EXPECT_EQ(log.Count("290行 发送异常信息到服务器 resultStr:" + Head() + *c.report), 1);
  }
}

// Each pass of the loop adds 6 bytes, so the message ends at 100002 bytes, more than a report may
// hold.
TEST_F(ErrorReport, ALongMultiByteMessageIsCutOnACharacterBoundaryAndStillParses) {
  std::string message;
  while (message.size() < 100000) message += "错误";  // 3 bytes each
  engine::Log::Error(message);
  const auto reports = ReportsAfter(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_LE(reports[0].size(), bingo::GameManager::kMaxReportBytes);
  // Going back to a character boundary costs less than one 3-byte character, so a correct cut
  // nearly fills the limit. A reporter that dropped far more text would fail here.
  EXPECT_GE(reports[0].size(), bingo::GameManager::kMaxReportBytes - 3);
  EXPECT_TRUE(ValidUtf8(reports[0]));
  EXPECT_EQ(reports[0].rfind(Head() + "错误错误", 0), 0u) << "device and player lines and the message start stay";

  // A second, short report tests the framing: if the length and the bytes of the long one
  // disagreed, the server would misread what follows it.
  server->ClearReceived();
  engine::Log::Error("after the long one");
  const auto next = ReportsAfter(1);
  ASSERT_EQ(next.size(), 1u) << "the stream is still in step";
  EXPECT_NE(next[0].find("after the long one"), std::string::npos);
}

// The player fields belong to the main thread: a report of a worker's entry reads them there, as
// they are when the queued call runs, and is logged and sent from there.
TEST_F(ErrorReport, AnErrorOnAWorkerThreadIsBuiltAndSentLaterOnTheMainThread) {
  // Compared as a difference, so calls already waiting in the queue do not matter.
  const size_t queuedBefore = engine::MainThreadQueue::Pending();
  std::thread worker([] { engine::Log::Error("failed on the receive thread"); });
  // No frame runs between the join and the checks below, so the queued call is still waiting when
  // they look.
  worker.join();
  EXPECT_EQ(engine::MainThreadQueue::Pending(), queuedBefore + 1) << "handed to the main thread";
  EXPECT_EQ(log.Count("290行"), 0) << "nothing built on the worker";
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server->CountReceived(kReport), 0u) << "nothing sent from the worker";

  bingo::Player::pid = 777;
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtGameScene;
  const auto reports = ReportsAfter(1);
  ASSERT_EQ(reports.size(), 1u);
  std::string head = Head();
  // 42 is the length of the text searched for: 5 for "4242 ", 20 for "Player.currentScene:" and 17
  // for the scene name.
  head.replace(head.find("4242 Player.currentScene:PlayerAtHallScene"), 42, "777 Player.currentScene:PlayerAtGameScene");
  EXPECT_EQ(reports[0].rfind(head + "failed on the receive thread \n", 0), 0u) << reports[0];
  int warnings = 0;
  for (const auto& entry : log.Entries()) {
    if (entry.message.rfind("290行", 0) != 0) continue;
    ++warnings;
    EXPECT_EQ(entry.thread, std::this_thread::get_id()) << "logged on the main thread";
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(ErrorReport, SecretsAreMaskedInTheReportAndTheLogFile) {
  // Added before the entry is written, so that the entry reaches the log file read at the end.
  engine::SceneObject::Create("WriteLog")->Add<bingo::WriteLog>();
  // Registered before the entry is written. The message and the trace both contain the text, and
  // each must show *** in its place.
  engine::Log::AddSecret("EAAB-access-token-9");
  engine::Log::Write(engine::LogType::Error, "graph call failed with EAAB-access-token-9", "at Graph(EAAB-access-token-9)");
  const auto reports = ReportsAfter(1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].find("EAAB-access-token-9"), std::string::npos);
  EXPECT_NE(reports[0].find("graph call failed with *** \nat Graph(***)"), std::string::npos);
  const std::string file = ReadText(persistent / "LogFile.txt");
  EXPECT_EQ(file.find("EAAB-access-token-9"), std::string::npos);
  EXPECT_NE(file.find("graph call failed with ***"), std::string::npos);
}

TEST_F(ErrorReport, WithoutAHallConnectionTheReportIsDroppedQuietly) {
  engine::Destroy(&lobby->Object());
  engine::Runtime::RunFrames(1);
  ASSERT_FALSE(bingo::NetLobby::Instance);
  log.Clear();
  engine::Log::Error("nobody to tell");
  // These frames give a report caused by the reporter's own output time to appear; a count above 1
  // would mean that it feeds itself.
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("290行"), 1) << "one warning, no further report";
}

}  // namespace
