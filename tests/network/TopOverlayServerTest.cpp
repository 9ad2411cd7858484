// The busy overlay and the error toast against the development hall server: a 400 pushed by the
// server ends the wait and shows its text; the overlay hides itself after 10 s without one.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/TopUI.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/PackCommand.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using testsupport::PumpUntil;
using testsupport::WaitReal;

using namespace std::chrono_literals;
using bingo::NetToSever;
using bingo::PackCommand;
using bingo::TopUI;

// Runs the client's lobby connection against a real server on the loopback address. A frame sent
// by the server lands in the lobby's queue on real time, and the next engine frame hands it on to
// the overlay and the toast. The tests then step virtual time frame by frame and watch the objects
// of TopUI.
class TopOverlayServerTest : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    top = MakeTopUI();
    busy = engine::SceneObject::Create("NetToSever")->Add<NetToSever>();
    // Both components share one overlay object, so what NetToSever switches can be read through
    // top.
    busy->progressBg = top->progressBg;
    lobby = MakeLobby();
    // Listening starts before the connection is made, otherwise the open event could pass unheard
    // and the wait below would time out.
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    // The server's view of the connection comes first; the client's own open event is awaited
    // separately.
    ASSERT_TRUE(server->WaitForConnections(1, 3s));
    ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); })) << "the open event arrives";
    // No heartbeat: these cases time the overlay to the frame, and a heartbeat reply queued ahead of
    // the 400 would hold it back by one.
    bingo::NetLobby::hallNetHasOpen = false;
  }
  void TearDown() override {
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    HallUiWorld::TearDown();
  }


  // Sends a 400 and runs the one frame that handles it; virtual time stands still while the frame
  // travels, so the timings below are the client's own.
  void Error(const std::string& text) {
    bingo::Package pack(PackCommand::SC_Error_Ret);
    pack.Write(text);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(server->SendFrame(0, pack));
    auto deadline = std::chrono::steady_clock::now() + 3s;
    // Polls the queue without running a frame, which is what keeps virtual time still. The
    // deadline is in real time, so a lost frame ends in a failure and not in a hang.
    while (lobby->QueuedCount() == 0) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the 400 arrives";
      std::this_thread::sleep_for(1ms);
    }
    engine::Runtime::RunFrames(1);
  }

  std::unique_ptr<devserver::HallServer> server;
  TopUI* top = nullptr;
  NetToSever* busy = nullptr;
  bingo::NetLobby* lobby = nullptr;
};

// The label becomes part of the test name. hiddenAt counts seconds from BeginNetToSever and is
// ignored when shown is false.
struct BusyCase {
  std::string label;
  double errorAt;  // seconds after BeginNetToSever; < 0: none
  bool shown;
  double hiddenAt;
};

class BusyOverlayTest : public TopOverlayServerTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyOverlayTest, ShownAfterHalfASecondUntilTheReplyOrTenSeconds) {
  const BusyCase& c = GetParam();
  const double frame = 1.0 / 30;
  busy->BeginNetToSever();
  const double start = engine::Time::Now();
  std::optional<double> shownAt, hiddenAt;
  bool sent = false;
  // Eleven virtual seconds reach past the ten-second limit, so the case without a reply also sees
  // the overlay go.
  while (engine::Time::Now() - start < 11.0) {
    // Summed frame times can fall a hair short of the due time; the small allowance keeps the
    // error from going out a frame late. Error runs a frame itself, so each pass advances exactly
    // one.
    if (c.errorAt >= 0 && !sent && engine::Time::Now() - start >= c.errorAt - 1e-6) {
      Error("Busy");
      sent = true;
    } else {
      engine::Runtime::RunFrames(1);
    }
    const double t = engine::Time::Now() - start;
    // Keeps only the first showing and the first hiding after it.
    if (top->progressBg->ActiveSelf() && !shownAt) shownAt = t;
    if (!top->progressBg->ActiveSelf() && shownAt && !hiddenAt) hiddenAt = t;
  }
  EXPECT_FALSE(top->progressBg->ActiveSelf());
  EXPECT_FALSE(busy->startNetToSever);
  if (!c.shown) {
    // An error at 0.3 s comes before the half second is up, so the overlay must not even flash.
    EXPECT_FALSE(shownAt) << "shown at " << *shownAt;
    return;
  }
  ASSERT_TRUE(shownAt);
  EXPECT_GT(*shownAt, 0.5 - 1e-6);
  EXPECT_LE(*shownAt, 0.5 + frame + 1e-6);
  ASSERT_TRUE(hiddenAt);
  // The change can only be seen at a frame's end, so one frame of lateness is allowed: an error at
  // 2.0 s may hide it up to about 2.033 s.
  EXPECT_GE(*hiddenAt, c.hiddenAt - 1e-6);
  EXPECT_LE(*hiddenAt, c.hiddenAt + frame + 1e-6);
}

// Test names may hold only letters, digits and underscores, which is why 0.3 is written 0_3 in the
// label.
INSTANTIATE_TEST_SUITE_P(Cases, BusyOverlayTest,
                         ::testing::Values(BusyCase{"ErrorAt0_3sNeverShows", 0.3, false, 0},
                                           BusyCase{"ErrorAt2sHidesIt", 2.0, true, 2.0},
                                           BusyCase{"NoReplyHidesItselfAt10s", -1, true, 10.0}),
                         [](const auto& info) { return info.param.label; });

class ToastTest : public TopOverlayServerTest {
 protected:
  // The image behind the text sits on the text's parent and has a fade of its own.
  engine::Image* Backing() const { return top->error_text->Object().Parent()->Get<engine::Image>(); }
  // Takes a point in virtual time, not a duration.
  void RunUntilTime(double at) {
    while (engine::Time::Now() < at - 1e-6) engine::Runtime::RunFrames(1);
  }
};

TEST_F(ToastTest, ShowsTheTextAndASecondToastRestartsBothFades) {
  Error("Not enough coins");
  EXPECT_EQ(top->error_text->GetText(), "Not enough coins");
  EXPECT_TRUE(top->UIError->ActiveSelf());
  // The frame that shows the toast may already have begun the fade, hence the tolerance.
  EXPECT_NEAR(top->error_text->Alpha(), 1.0f, 0.05f);

  const double first = engine::Time::Now();
  RunUntilTime(first + 2.0);
  EXPECT_LT(top->error_text->Alpha(), 1.0f);
  Error("Second");
  const double second = engine::Time::Now();
  EXPECT_EQ(top->error_text->GetText(), "Second");
  EXPECT_NEAR(top->error_text->Alpha(), 1.0f, 0.05f);
  EXPECT_NEAR(Backing()->Alpha(), 1.0f, 0.05f);

  // The second toast began just after first + 2, so its own end is near first + 6. A surviving
  // timer of the first toast would have closed it at first + 4.
  RunUntilTime(first + 4.2);  // the first toast's hide must not fire
  EXPECT_TRUE(top->UIError->ActiveSelf());
  RunUntilTime(second + 3.9);
  EXPECT_TRUE(top->UIError->ActiveSelf());
  RunUntilTime(second + 4.1);
  EXPECT_FALSE(top->UIError->ActiveSelf());
  // The text is fully faded when the toast closes at 4 s, while the backing takes until 6 s.
  EXPECT_FLOAT_EQ(top->error_text->Alpha(), 0.0f);

  RunUntilTime(second + 5.9);
  EXPECT_GT(Backing()->Alpha(), 0.0f);
  RunUntilTime(second + 6.1);
  EXPECT_FLOAT_EQ(Backing()->Alpha(), 0.0f);
}

TEST_F(ToastTest, EmptyStringShowsAnEmptyToastForFourSeconds) {
  // An earlier text is put in place first, so the empty one has something to replace.
  top->ShowMessage("old");
  Error("");
  EXPECT_EQ(top->error_text->GetText(), "");
  EXPECT_TRUE(top->UIError->ActiveSelf());
  const double at = engine::Time::Now();
  RunUntilTime(at + 3.9);
  EXPECT_TRUE(top->UIError->ActiveSelf());
  RunUntilTime(at + 4.1);
  EXPECT_FALSE(top->UIError->ActiveSelf());
}

}  // namespace
