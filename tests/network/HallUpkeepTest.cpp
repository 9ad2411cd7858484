// The hall connection's upkeep against the development hall server on loopback: the heartbeat
// cadence and the watchdog over a silence, a reply during the bad spell, the offline pause and the
// gate before the first open.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HallSessionWorld.h"
#include "engine/scene/Runtime.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using namespace std::chrono_literals;
using testsupport::PumpUntil;

// The tests count this command on the server's side, so it is also the one the client's own
// heartbeats carry.
constexpr int32_t kHeart = static_cast<int32_t>(PackCommand::SC_Heart);

class HallUpkeep : public testsupport::HallSessionWorld {
 protected:
  // Frame-stepped on the virtual clock; the first frame at which each watchdog step fired, with
  // the heartbeat clock of the frame before and of that frame.
  struct Fired {
    // The two readings bracket a threshold: a step that fires on time has before below it and at
    // on or above it.
    float before = 0;
    float at = 0;
  };
  // Runs for the full time even after the step has fired, so repeated calls show up in the hook
  // counts. The result is empty when the call was not recorded in this stretch; earlier calls are
  // discounted through start.
  std::optional<Fired> RunWatching(double seconds, const std::string& call) {
    std::optional<Fired> fired;
    const int start = hooks.Count(call);
    const double end = engine::Time::UnscaledNow() + seconds;
    float before = Player::HeartTime();
    // The small margin keeps rounding in the summed frame times from adding an extra frame at the
    // end.
    while (engine::Time::UnscaledNow() < end - 1e-9) {
      const float ticks = lobby ? lobby->total_ticks : 0;
      engine::Runtime::RunFrames(1);
      // total_ticks grows from frame to frame and falls only when a heartbeat restarts it, so a
      // drop marks a send. Without a lobby member set, nothing is noted.
      if (lobby && lobby->total_ticks < ticks) beats.push_back(engine::Time::UnscaledNow());
      const float now = Player::HeartTime();
      if (!fired && hooks.Count(call) > start) fired = Fired{before, now};
      before = now;
    }
    return fired;
  }
  // Virtual times of the frames that sent a heartbeat.
  std::vector<double> beats;
};

TEST_F(HallUpkeep, OneSilenceFiresTheBadStepOnceThenTheDialogAndTheDisconnectEventOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  Listen(static_cast<int32_t>(PackCommand::CC_NetDisconnection));
  // The server still receives heartbeats but stays silent, so nothing sets the heartbeat clock
  // back.
  server->SetAnswerHeartbeats(false);
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;

  auto bad = RunWatching(7.0, "ShowProgressUI");
  ASSERT_TRUE(bad);
  EXPECT_LT(bad->before, NetLobby::kHeartBad);
  EXPECT_GE(bad->at, NetLobby::kHeartBad);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetBad);
  EXPECT_TRUE(lobby->bInstability);
  EXPECT_EQ(hooks.Count("ShowDisconnect"), 0);

  // The clock runs on from the first stretch, so the two add up to 12 virtual seconds of silence.
  auto lost = RunWatching(5.0, "ShowDisconnect");
  ASSERT_TRUE(lost);
  EXPECT_LT(lost->before, NetLobby::kHeartLost);
  EXPECT_GE(lost->at, NetLobby::kHeartLost);
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetDisconnection);
  EXPECT_TRUE(lobby->bDisconnectionWithLogin);
  EXPECT_FALSE(lobby->heartHasNet);

  RunWatching(8.0, "ShowDisconnect");  // the silence goes on: nothing fires again
  EXPECT_EQ(hooks.Count("ShowProgressUI"), 1);
  EXPECT_EQ(hooks.Count("ShowDisconnect"), 1);
  EXPECT_EQ(hooks.Count("HiddenProgressUI"), 1) << "the busy indicator goes when the dialog comes";
  EXPECT_EQ(hooks.layouts, std::vector<DisconnUIType>{DisconnUIType::ReconnectType});
  EXPECT_EQ(heard.size(), 1u) << "1007 once";

  // A heartbeat every 2 s (the first frame at or past it) the whole time, also while disconnected.
  ASSERT_GE(beats.size(), 9u);
  for (size_t i = 1; i < beats.size(); ++i) {
    EXPECT_GE(beats[i] - beats[i - 1], NetLobby::kHeartInterval - 1e-6);
    // A send can be late by at most one frame of 1/30 s. With gaps of up to about 2.03 s, the 20
    // virtual seconds watched hold at least the 9 beats asked for above.
    EXPECT_LE(beats[i] - beats[i - 1], NetLobby::kHeartInterval + 1.0 / 30 + 1e-6);
  }
  ASSERT_TRUE(server->WaitForReceived(kHeart, beats.size(), 3s));
  // The wait above is satisfied by enough messages; the pause gives a surplus one time to arrive
  // before the exact count.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(server->CountReceived(kHeart), beats.size());
}

TEST_F(HallUpkeep, TheDialogLayoutFollowsTheScene) {
  struct Row {
    PlayerCurrentScene scene;
    DisconnUIType layout;
  };
  for (Row row : {Row{PlayerCurrentScene::PlayerAtGameScene, DisconnUIType::QuiteAndReconnectType},
                  Row{PlayerCurrentScene::PlayerAtReadyScene, DisconnUIType::ReconnectType}}) {
    SCOPED_TRACE(static_cast<int>(row.scene));
    // No server is needed here: the watchdog only looks at the clock once hallNetHasOpen is set.
    // The lobby stays in a local, so RunWatching collects no beats.
    auto* l = MakeLobby();
    engine::Runtime::RunFrames(1);
    NetLobby::hallNetHasOpen = true;
    Player::currentScene = row.scene;
    hooks.Clear();
    // The clock is shared by the rows, so each silence has to start from zero.
    Player::ResetHeartTime();
    RunWatching(10.5, "ShowDisconnect");
    ASSERT_EQ(hooks.layouts.size(), 1u);
    EXPECT_EQ(hooks.layouts[0], row.layout);
    engine::Destroy(&l->Object());
    // Lets the destruction take effect before the next row makes its own lobby. The static state
    // is then put back by hand, as it would otherwise carry over.
    engine::Runtime::RunFrames(1);
    NetLobby::hallNetHasOpen = false;
    GameManagerStatics::GameNetStatu = GameNetStatu::NetOk;
  }
}

TEST_F(HallUpkeep, AReplyDuringTheBadSpellReturnsToNetOkAndANewSilenceFiresAgain) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  server->SetAnswerHeartbeats(false);
  // Long enough for the bad step and too short for the disconnection, which would change the path
  // back.
  ASSERT_TRUE(RunWatching(6.0, "ShowProgressUI"));
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetBad);

  server->SetAnswerHeartbeats(true);
  // The answer comes from the server's thread in real time, so frames run until it has been
  // handled, not for a fixed virtual span.
  ASSERT_TRUE(PumpUntil([] { return GameManagerStatics::GameNetStatu == GameNetStatu::NetOk; }, 5s));
  EXPECT_FALSE(lobby->bInstability);
  EXPECT_EQ(hooks.Count("HiddenProgressUI"), 1);
  EXPECT_LT(Player::HeartTime(), NetLobby::kHeartBad);

  server->SetAnswerHeartbeats(false);
  auto again = RunWatching(7.0, "ShowProgressUI");
  ASSERT_TRUE(again);
  EXPECT_GE(again->at, NetLobby::kHeartBad);
  // The second call proves that the reply armed the step again; without that, the count would stay
  // at 1.
  EXPECT_EQ(hooks.Count("ShowProgressUI"), 2);
  EXPECT_EQ(hooks.Count("ShowDisconnect"), 0);
}

TEST_F(HallUpkeep, AReplyAfterTheDisconnectionClearsTheStepsButKeepsTheState) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  server->SetAnswerHeartbeats(false);
  ASSERT_TRUE(RunWatching(10.5, "ShowDisconnect"));
  server->SetAnswerHeartbeats(true);
  ASSERT_TRUE(PumpUntil([&] { return !lobby->bDisconnection; }, 5s));
  EXPECT_FALSE(lobby->bInstability);
  // A late reply clears the two step flags, but only the bad state goes back to NetOk by itself.
  // The disconnected state remains.
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::HeartNetDisconnection);
  EXPECT_EQ(hooks.Count("HiddenProgressUI"), 1) << "only the dialog's own hide";
}

TEST_F(HallUpkeep, OfflineNothingIsSentAndNothingFires) {
  ASSERT_NO_FATAL_FAILURE(OpenSession());
  server->SetAnswerHeartbeats(false);
  GameManagerStatics::NetHasDisreconnecFromCorvane = true;
  GameManagerStatics::GameNetStatu = GameNetStatu::CorvaneNetDisconnection;
  // Taken before the run and compared exactly later, which works because a paused clock has
  // nothing added to it.
  const float clock = Player::HeartTime();
  RunWatching(12.0, "ShowProgressUI");
  // Gives a heartbeat that had been sent time to reach the server, so a count of zero means none
  // was.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server->CountReceived(kHeart), 0u);
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(Player::HeartTime(), clock) << "the clock stands still";
  EXPECT_EQ(GameManagerStatics::GameNetStatu, GameNetStatu::CorvaneNetDisconnection);
}

TEST_F(HallUpkeep, BeforeTheFirstOpenNoHeartbeatGoesOut) {
  server = testsupport::StartHallServer();
  ASSERT_TRUE(server);
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  // The open event arrives but the first open is not handled yet.
  NetEventHandler::RomoveNetEvent(PackCommand::CC_HallNet_Open, PackageEventHandler{{lobby, "HallNetHasOpen"}, nullptr});
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(server->WaitForConnections(1, 2s));
  // Longer than the 10.5 s in which other tests reach the disconnection, so the silence of the
  // hooks is due to the gate and not to a short run.
  RunWatching(12.0, "ShowProgressUI");
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(NetLobby::hallNetHasOpen);
  EXPECT_EQ(server->CountReceived(kHeart), 0u);
  EXPECT_TRUE(hooks.calls.empty());
}

}  // namespace
}  // namespace bingo
