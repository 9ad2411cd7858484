// Diagnostics: the entry text, the run's log file (recreated by the first entry, appended after,
// whole entries from several threads, masked secrets, storage errors kept inside), the console
// and its immediate-mode pass, the text-field log, the class lookup and the terminate hook.
#include <gtest/gtest.h>

#include <unistd.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "core/CoreFixture.h"
#include "core/LogEntryText.h"
#include "core/MyDebug.h"
#include "core/ShowLog.h"
#include "core/WriteLog.h"
#include "engine/scene/Template.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDriver.h"
#include "support/FileSizeLimit.h"

namespace {

using bingo::FormatLogEntry;
using bingo::WriteLog;
using engine::LogType;

// Closes an entry in the log text, so counting separators counts entries, and a match that runs up
// to it proves the entry is complete.
const std::string kSeparator = "\t\t<——————分割线——————>\n";

// Counts matches that do not overlap, since the search resumes behind each hit: "aa" is found once
// in "aaa". The searched text must not be empty, or the position would never advance.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// CoreWorld supplies the persistent folder and the captured engine log; the two helpers here tie
// the file logger to that folder.
class Diagnostics : public testsupport::CoreWorld {
 protected:
  std::filesystem::path LogFile() const { return persistent / "LogFile.txt"; }
  // Each call creates another object with its own logger, which a test uses on purpose to have two
  // of them listening at once.
  WriteLog* FileLogger() { return engine::SceneObject::Create("WriteLog")->Add<WriteLog>(); }
};

TEST_F(Diagnostics, EntryTextTagsEachTypeAndSplitsTheTraceOfErrorsAndExceptions) {
  struct Case {
    LogType type;
    std::string tag;
    bool withTrace;
  };
  const Case cases[] = {
      {LogType::Error, "<color=red>Error</color>", true},
      {LogType::Warning, "<color=yellow>Warning</color>", false},
      {LogType::Log, "<color=white>Log</color>", false},
      {LogType::Assert, "Assert", false},
      {LogType::Exception, "Exception", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const std::string head = "【—" + c.tag + "—】: \nboom\n";
    // The trace is split at line breaks and each piece is followed by a tab and a break. "at
    // A()\nat B()\n" ends in a break, so it yields three pieces, the last one empty, hence the
    // lone tab line at the end.
    const std::string trace = c.withTrace ? "at A()\t\nat B()\t\n\t\n" : "";
    EXPECT_EQ(FormatLogEntry("boom", "at A()\nat B()\n", c.type), head + trace + kSeparator);
  }
  EXPECT_EQ(FormatLogEntry("m", "", LogType::Error), "【—<color=red>Error</color>—】: \nm\n\t\n" + kSeparator)
      << "an empty trace is one empty piece";
}

TEST_F(Diagnostics, FirstEntryOfTheRunReplacesAnOldFileAndLaterEntriesAppend) {
  { std::ofstream(LogFile()) << "an earlier run\n"; }
  // The old file is on disk before the logger exists, so the run's first entry has something to
  // replace.
  FileLogger();
  FileLogger();  // a second file logger: still one write per entry
  engine::Log::Info("first entry");
  engine::Log::Warning("second entry");
  const std::string text = ReadText(LogFile());
  EXPECT_EQ(text.find("an earlier run"), std::string::npos);
  // rfind with position 0 can match at the very start alone, which makes it a test for the
  // beginning of the text.
  EXPECT_EQ(text.rfind("日志文件创建的时间", 0), 0u) << "header first";
  // The search text starts with the end of the line before the tag and ends with the separator, so
  // the match covers the entry from its tag to its end with nothing in between.
  const size_t first = text.find("：\n【—<color=white>Log</color>—】: \nfirst entry\n" + kSeparator);
  const size_t second = text.find("：\n【—<color=yellow>Warning</color>—】: \nsecond entry\n" + kSeparator);
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  // Two loggers are listening and the entries are echoed to the engine log. A write per logger, or
  // an echo taken for a new entry, would raise this count above two.
  EXPECT_EQ(Occurrences(text, kSeparator), 2u) << "each entry once, and the echoes never come back";
  EXPECT_EQ(WriteLog::line.load(), 2);
  EXPECT_TRUE(log.Contains("first entry\n" + kSeparator)) << "echoed to the engine log";
}

TEST_F(Diagnostics, DisabledFileLoggerWritesNothing) {
  auto* logger = FileLogger();
  // Switched off before the first entry, so not even the file with its header may appear.
  logger->SetEnabled(false);
  engine::Log::Info("unheard");
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  logger->SetEnabled(true);
  engine::Log::Info("heard");
  EXPECT_NE(ReadText(LogFile()).find("heard"), std::string::npos);
}

TEST_F(Diagnostics, EntriesFromTwoThreadsNeverInterleave) {
  FileLogger();
  constexpr int kEach = 150;
  std::thread worker([] {
    // The long padding makes a torn or mixed write likely to show, as the searches below need the
    // full text in one piece.
    for (int i = 0; i < kEach; ++i) engine::Log::Info("worker line " + std::to_string(i) + " " + std::string(200, 'w'));
  });
  for (int i = 0; i < kEach; ++i) engine::Log::Info("main line " + std::to_string(i) + " " + std::string(200, 'm'));
  // Both loops must be finished before the file is read, or the last worker entries could still be
  // on their way.
  worker.join();
  const std::string text = ReadText(LogFile());
  // 150 entries from either thread make 300 separators. The order between the threads is left
  // open; what counts is that each entry is whole.
  EXPECT_EQ(Occurrences(text, kSeparator), 2u * kEach);
  for (int i = 0; i < kEach; ++i) {
    EXPECT_NE(text.find("Log</color>—】: \nworker line " + std::to_string(i) + " " + std::string(200, 'w') + "\n" + kSeparator),
              std::string::npos);
    EXPECT_NE(text.find("Log</color>—】: \nmain line " + std::to_string(i) + " " + std::string(200, 'm') + "\n" + kSeparator),
              std::string::npos);
  }
}

TEST_F(Diagnostics, SecretsAreMaskedInTheFileAlsoForDirectWrites) {
  FileLogger();
  // The secret has to be registered before the entries are made, since masking is applied to text
  // written afterwards.
  engine::Log::AddSecret("tok-SECRET-42");
  engine::Log::Error("login failed for tok-SECRET-42");
  // This text goes to the file writer directly and not through the engine log, so masking in the
  // log alone would not be enough.
  WriteLog::MyWrite("script wrote tok-SECRET-42");
  const std::string text = ReadText(LogFile());
  EXPECT_EQ(text.find("tok-SECRET-42"), std::string::npos);
  EXPECT_NE(text.find("login failed for ***"), std::string::npos);
  EXPECT_NE(text.find("script wrote ***"), std::string::npos);
}

TEST_F(Diagnostics, AStorageErrorOnAReceiveThreadDropsTheEntryOnly) {
  FileLogger();
  engine::Log::Info("before the disk filled");
  // Measured after a good entry, so that header and first entry are part of the size the file must
  // keep.
  const auto size = std::filesystem::file_size(LogFile());
  {
    // Room for 40 more bytes while the entry has over 400: the write can start but not finish. The
    // limit is lifted at the end of the block, before the next entry is logged.
    testsupport::FileSizeLimit full(size + 40);
    // An exception that leaves a thread function ends the process, so the storage error has to be
    // handled inside the logger for the test to get past the join.
    std::thread receiver([] { engine::Log::Info("too long to fit " + std::string(400, 'x')); });
    receiver.join();
  }
  EXPECT_EQ(std::filesystem::file_size(LogFile()), size) << "no half entry left behind";
  engine::Log::Info("after space came back");
  const std::string text = ReadText(LogFile());
  EXPECT_EQ(text.find("too long to fit"), std::string::npos);
  EXPECT_NE(text.find("after space came back"), std::string::npos);
  // The old header still leads the file, so recovery went on appending and did not start the file
  // anew.
  EXPECT_EQ(text.rfind("日志文件创建的时间", 0), 0u);
}

// One console state and its outcome. When appended is false the console ends up empty: the new
// entry is dropped together with the old text.
struct ConsoleCase {
  const char* label;
  std::string before;
  bool appended;
};

TEST_F(Diagnostics, ConsoleTakesEntriesUpTo10240CharactersThenEmpties) {
  const ConsoleCase cases[] = {
      {"empty", "", true},
      {"exactly 10240", std::string(10240, 'a'), true},
      {"10240 multi-byte characters", [] {
         // This character takes three bytes in UTF-8, so the text is 30720 bytes long and still
         // within the limit. A limit counted in bytes would empty the console here.
         std::string s;
         for (int i = 0; i < 10240; ++i) s += "中";
         return s;
       }(), true},
      {"10241", std::string(10241, 'a'), false},
  };
  auto* console = engine::SceneObject::Create("Console")->Add<bingo::MyDebug>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The text is set directly, so no case depends on what the previous one left behind.
    console->m_logs = c.before;
    console->HandleLog("next", "", LogType::Log);
    const std::string entry = FormatLogEntry("next", "", LogType::Log);
    // The length before the append decides. At 10240 the entry still goes in and the text grows
    // beyond the limit; the entry after that would empty it.
    EXPECT_EQ(console->Logs(), c.appended ? c.before + entry : std::string());
  }
}

TEST_F(Diagnostics, ConsoleStartsShownTogglesOnOAndDrawsOnlyWhenAllowed) {
  auto* console = engine::SceneObject::Create("Console")->Add<bingo::MyDebug>();
  EXPECT_TRUE(console->isShowLog) << "shown on every enable";
  engine::Log::Info("hello console");
  engine::Runtime::RunFrames(1);
  auto controls = engine::Gui::Controls(*console);
  // The positions are relied on below: index 1 is the button that empties the text, index 2 holds
  // the text itself.
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[1], "button \"清空日志\"");
  EXPECT_NE(controls[2].find("hello console"), std::string::npos);

  struct Step {
    bool releaseO;
    bool shown;
  };
  // The steps build on each other: a release hides the console, a frame without a key leaves it
  // hidden, the next release shows it again.
  for (const Step& s : {Step{true, false}, Step{false, false}, Step{true, true}}) {
    if (s.releaseO) {
      // The key is held for one frame and let go before the next, so press and release fall into
      // separate frames; the state is checked after the frame of the release.
      engine::Input::Inject::KeyDown(engine::KeyCode::O);
      engine::Runtime::RunFrames(1);
      engine::Input::Inject::KeyUp(engine::KeyCode::O);
    }
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(console->isShowLog, s.shown);
    EXPECT_EQ(engine::Gui::Controls(*console).empty(), !s.shown);
  }

  // The button can be pressed because the last step left the console shown; a hidden one draws no
  // controls.
  engine::UiDriver::PressGui("清空日志");
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(console->Logs().find("hello console"), std::string::npos) << "the button empties the text";

  // isShowLog is still true at this point, so the empty control list is due to Log alone.
  console->Log = false;
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(engine::Gui::Controls(*console).empty()) << "Log false: nothing drawn";
  console->SetEnabled(false);
  // Set to false while disabled, so that a true value afterwards can come from the enabling alone.
  console->isShowLog = false;
  console->SetEnabled(true);
  EXPECT_TRUE(console->isShowLog);
}

TEST_F(Diagnostics, ShowLogAppendsLinesAndTheFirstIsTheInstance) {
  auto* first = engine::SceneObject::Create("ShowLog")->Add<bingo::ShowLog>();
  auto* second = engine::SceneObject::Create("ShowLog2")->Add<bingo::ShowLog>();
  EXPECT_EQ(bingo::ShowLog::instance.Get(), first);
  // No field is assigned to this one, so the call must pass without effect, and its text must not
  // turn up in the first one's field.
  second->ShowTextLog("ignored: no field");
  auto* field = engine::SceneObject::Create("Field")->Add<engine::InputField>();
  field->lineType = engine::LineType::MultiLineNewline;
  first->inputField = field;
  first->ShowTextLog("one");
  first->ShowTextLog("two");
  // The line break goes in front of each text, so the field starts with an empty line and does not
  // end in a break.
  EXPECT_EQ(field->GetText(), "\none\ntwo");
}

TEST_F(Diagnostics, StringToClassLogsTheTableClass) {
  engine::SceneObject::Create("probe")->Add<bingo::StringToClass>();
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(log.Contains("StringToClass: csvItemModel -> csvItemModel"));
}

#if defined(BINGO_DEV_TOOLS)
TEST_F(Diagnostics, ConsoleTextStyleIsSetFromATemplate) {
  auto asset = engine::TemplateAsset::Parse("Console", R"({"name": "Console", "components": [{"type": "MyDebug",
      "fields": {"Log": false, "labelStyle": {"fontSize": 28, "color": [1, 0.5, 0, 0.75], "richText": true,
                                              "wordWrap": true, "alignment": "MiddleCenter"}}}]})");
  ASSERT_TRUE(asset);
  auto* console = engine::Clone(asset)->Get<bingo::MyDebug>();
  ASSERT_TRUE(console);
  EXPECT_FALSE(console->Log);
  const engine::GuiStyle& style = console->labelStyle;
  EXPECT_EQ(style.fontSize, 28);
  // The four colour values can be held exactly in binary floating point, so comparing for equality
  // is sound here.
  EXPECT_EQ(style.color, (engine::Color{1, 0.5f, 0, 0.75f}));
  EXPECT_TRUE(style.richText);
  EXPECT_TRUE(style.wordWrap);
  EXPECT_EQ(style.alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_FALSE(log.Contains("labelStyle")) << "no warning about the field";
}
#endif

TEST_F(Diagnostics, ExceptionEscapingAWorkerThreadIsLoggedToTheFileBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this test's persistent folder
  // The statement runs in a forked child that inherits the fixture as it stands. The child is
  // expected to die there, while the parent goes on and reads the file the child left.
  EXPECT_DEATH(
      {
        bingo::GameManager::InstallUnhandledExceptionHook();
        FileLogger();
        std::thread worker([] { throw std::runtime_error("worker blew up"); });
        worker.join();
      },
      "");
  const std::string text = ReadText(LogFile());
  EXPECT_NE(text.find("268行  CurrentDomain_UnhandledException  worker blew up"), std::string::npos) << text;
}

TEST_F(Diagnostics, TerminateWhileAnotherThreadHoldsTheLogStillWritesItsLastLine) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // Here the child's error output is checked, as the log is blocked. The throwing worker starts
  // after the promise is fulfilled, so the log is certainly held by then. Should the alarm end the
  // child instead, the expected line would be missing and the test would fail.
  EXPECT_DEATH(
      {
        // Only a guard: a handler that waits for the log would hang the child for good.
        ::alarm(20);
        bingo::GameManager::InstallUnhandledExceptionHook();
        engine::Log::AddSecret("sekrit-token-42");
        std::promise<void> holding;
        engine::Log::AddListener([&holding](const engine::LogEntry& e) {
          // Other messages pass through; blocking on them would stop the child before the scene is
          // set.
          if (e.message != "hold the log") return;
          // Signalled from inside the listener, which means the logging call is under way and will
          // not return.
          holding.set_value();
          for (;;) ::pause();  // never lets go of the log
        });
        new std::thread([] { engine::Log::Info("hold the log"); });  // never joined: the child ends
        holding.get_future().wait();
        std::thread worker([] { throw std::runtime_error("worker blew up with sekrit-token-42"); });
        worker.join();
      },
      "CurrentDomain_UnhandledException  worker blew up with \\*\\*\\*");
}

}  // namespace
