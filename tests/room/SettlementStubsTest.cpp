// The settlement panel's way back to the hall and the development reader of the settlement reply.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devserver/HallServer.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"
#include "room/JieSuan.h"
#include "room/TestJieSuan.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

// Exercises two settlement components, each built by hand in an engine world whose only scene
// added here is a bare hall. One case taps the close button and reads the current scene's name.
// The others judge the reply reader purely by the lines it writes to the captured log, first with
// hand-built packets and then with replies from a development server in the same process. Since
// the log is the only output examined, it is cleared before each reply that is checked.
class SettlementStubs : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    Builtin({}, [](testsupport::BundleBuilder& b) {
      b.AddScene("1Main", nlohmann::json::parse(R"({"scene": "1Main", "roots": [{"name": "Hall"}]})"));
    });
  }
};

TEST_F(SettlementStubs, TheCloseButtonLoadsTheHallAtOnce) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panel = MakeRect("JieSuanPanel", canvas, {0, 0}, {600, 600});
  auto* close = MakeButton("CloseBtn", panel, {0, -200}, {120, 60});
  // The button is assigned before the first frame, so it is already in place when the component
  // first runs.
  panel->Add<JieSuan>()->closeBtn = close;
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/JieSuanPanel/CloseBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
}

#if defined(BINGO_DEV_TOOLS)
TEST_F(SettlementStubs, TheReaderLogsEveryGainOfTheReplyAndLetsGoWhenDestroyed) {
  auto* reader = engine::SceneObject::Create("TestJieSuan")->Add<TestJieSuan>();
  engine::Runtime::RunFrames(1);
  // The reader's handler for command 105 is counted after one frame has run, not straight after
  // Add.
  EXPECT_EQ(NetEventHandler::HandlerCount(105), 1u);
  struct Case {
    const char* label;
    std::vector<std::pair<int32_t, int32_t>> attributes, items;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"gains of both kinds", {{1, 250}, {3, 12}}, {{2001, 1}},
       {"GetJieSuanData: 2 attribute gains, 1 item gains", "属性id:1  getNum:250", "属性id:3  getNum:12",
        "道具id:2001  getNum:1"}},
      {"no gains at all", {}, {}, {"GetJieSuanData: 0 attribute gains, 0 item gains"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    log.Clear();
    // The body is a count and its id and amount pairs, once for attributes and once for items,
    // then five 16-bit values. The first case thus writes 2, 1, 250, 3, 12, then 1, 2001, 1. The
    // trailing values appear in no expected line.
    Receive(105, [&](Package& p) {
      p.Write(static_cast<int32_t>(c.attributes.size()));
      for (auto [id, n] : c.attributes) p.Write(id), p.Write(n);
      p.Write(static_cast<int32_t>(c.items.size()));
      for (auto [id, n] : c.items) p.Write(id), p.Write(n);
      for (int16_t v = 1; v <= 5; ++v) p.Write(v);
    });
    std::vector<std::string> lines;
    for (const auto& e : log.Entries())
      if (e.message.rfind("GetJieSuanData", 0) == 0 || e.message.find("getNum:") != std::string::npos)
        lines.push_back(e.message);
    EXPECT_EQ(lines, c.lines);
  }
  // A frame must pass after Destroy before the handler count is checked. A handler left behind
  // would outlive its component.
  engine::Destroy(&reader->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(NetEventHandler::HandlerCount(105), 0u);
}

// The lines of the reader, in order.
std::vector<std::string> ReaderLines(const testsupport::LogCapture& log) {
  // The heading is matched by its prefix, but gain lines start with their id label, so they are
  // found by the text inside them.
  std::vector<std::string> lines;
  for (const auto& e : log.Entries())
    if (e.message.rfind("GetJieSuanData", 0) == 0 || e.message.find("getNum:") != std::string::npos)
      lines.push_back(e.message);
  return lines;
}

TEST_F(SettlementStubs, TheReaderLogsTheServersSettlementAfterARoundAndWithoutOne) {
  devserver::HallOptions options;
  options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
  options.timeScale = 20;
  options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
  options.seed = 5;
  devserver::HallServer server(options);
  ASSERT_TRUE(server.Start());
  auto* lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  lobby->ConnectServer("127.0.0.1", server.Port());
  // Each wait guards the next step: login needs an open connection, and the settlement request
  // needs the player id that login brings.
  ASSERT_TRUE(testsupport::PumpUntil([] { return NetLobby::hallNetHasOpen; }));
  lobby->SendPacket(testsupport::GuestLogin("settlement-reader"));
  ASSERT_TRUE(testsupport::PumpUntil([] { return Player::pid > 0; }));
  engine::SceneObject::Create("TestJieSuan")->Add<TestJieSuan>();
  engine::Runtime::RunFrames(1);

  // No round settled yet: the answer holds no gains.
  Player::gameId = 1;
  log.Clear();
  lobby->SubmitData();
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !ReaderLines(log).empty(); }));
  // Without a settled round the reply still lists attributes 1 and 2, each with amount 0, so three
  // lines are expected.
  EXPECT_EQ(ReaderLines(log), (std::vector<std::string>{"GetJieSuanData: 2 attribute gains, 0 item gains",
                                                         "属性id:1  getNum:0", "属性id:2  getNum:0"}));

  // One card, one claim, the round ends: the settlement arrives, and the request gets it again.
  lobby->UserChooseCardGetBoolAllowChoose(1, 1, 0);
  // The purchase travels over the connection, so the draw waits until the room counts the card.
  ASSERT_TRUE(testsupport::PumpUntil([&] {
    auto room = server.Room(1);
    return room && room->cards == 1;
  }));
  ASSERT_EQ(server.GameRooms().Draw(1), "");
  // Looked up after the draw, because the claim needs the round's id and its first drawn ball.
  auto room = server.Room(1);
  Package claim(PackCommand::CG_Bingo);
  claim.Write(room->roundId);
  claim.Write(int32_t{0});
  claim.Write(uint8_t{1});
  claim.Write(room->balls[0]);
  lobby->SendPacket(claim);
  // The claim must be recorded before the round is ended, or the settlement would be made without
  // it.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return server.Room(1)->claims.size() == 1; }));
  log.Clear();
  ASSERT_EQ(server.GameRooms().End(1), "");
  ASSERT_TRUE(testsupport::PumpUntil([&] { return !ReaderLines(log).empty(); }));
  const std::vector<std::string> settled = ReaderLines(log);
  // One heading and two attribute lines are the minimum, which also makes the indexing below
  // valid. Item gains may add more.
  ASSERT_GE(settled.size(), 3u);
  EXPECT_EQ(settled[0].rfind("GetJieSuanData: 2 attribute gains, ", 0), 0u) << settled[0];
  EXPECT_NE(settled[1], "属性id:1  getNum:0") << "tickets were won";
  log.Clear();
  lobby->SubmitData();
  // Waits for as many lines as the first settlement gave, so the comparison does not run on a
  // partly logged reply.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return ReaderLines(log).size() == settled.size(); }));
  EXPECT_EQ(ReaderLines(log), settled);
  engine::Runtime::Reset();  // the connection's thread stops before the server goes
}
#endif

}  // namespace
}  // namespace bingo
