// The development server's rooms: one per game id, each with its round clock (a wait, then the draw
// of 75 balls, then the settlement and the next wait), its members, robot players, card purchases and
// ranked bingo claims. The rules are written down in README.md ("Rooms"), which the sample scripts
// and the tests rely on.
//
// Threads: the room state belongs to the hall server's thread. Requests arrive there already; the
// clock runs on timers of the same io context; the calls for tests and control lines (Snapshot, Wait,
// Draw, ...) hand their work to that thread and wait for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/RoomReplies.h"
#include "devserver/RoomTables.h"
#include "network/Package.h"

namespace asio {
class io_context;
}

namespace devserver {

class HallServer;
struct HallRequest;

enum class RoomPhase { Wait, Draw };

struct RoomSnapshot {
  int32_t gameId = 0;
  int32_t roundId = 0;
  RoomPhase phase = RoomPhase::Wait;
  double seconds = 0;          // game seconds left of the wait, or gone since the draw began
  std::vector<uint8_t> balls;  // the whole list while drawing; empty while waiting
  int ballsDue = 0;
  int32_t firstRobotBall = 0;  // while drawing
  std::vector<RoomClaim> claims;  // accepted, in rank order
  std::vector<int64_t> members;   // pids, in joining order
  int32_t cards = 0;              // cards bought for this round
};

struct RoomsSetup {
  double timeScale = 1.0;
  uint32_t seed = 0;
  std::optional<RoomTables> tables;
  // Sends a room message on a connection; a connection that has closed takes nothing.
  std::function<void(int connection, const bingo::Package&)> send;
  // A connection other than `except` on which the pid is logged in, or 0.
  std::function<int(int64_t pid, int except)> loggedIn;
};

class Rooms {
 public:
  static constexpr int32_t kWorkId = 1;
  static constexpr double kWaitSeconds = 45;
  static constexpr int kBalls = 75;
  static constexpr double kBallSeconds = 5;
  static constexpr double kJoinSeconds = 50;
  static constexpr double kAfterLastBall = 5;
  static constexpr int kMaxClaims = 10;
  static constexpr int kRobots = 4;

  Rooms(asio::io_context& io, HallServer& server, RoomsSetup setup);
  ~Rooms();
  Rooms(const Rooms&) = delete;
  Rooms& operator=(const Rooms&) = delete;

  bool HasTables() const;

  // --- On the server thread -----------------------------------------------------------------------
  // The room requests 500, 502, 506, 508, 510 and 600; false for any other command. A body shorter
  // than its fields throws std::runtime_error before anything changes.
  bool Handle(HallRequest& request, bingo::Package& pack);
  // 110: joins the game's room and answers 111.
  void PlayInformation(HallRequest& request, int32_t gameId);
  // 130: joins the game's room and buys.
  void ChooseCard(HallRequest& request, int32_t gameId, int32_t cards, int32_t betId);
  // 104: answers 105 with the account's latest settlement, or one without gains.
  void LatestSettlement(HallRequest& request);
  // 140: what may be refunded to the account (its purchases' unsettled cost, at most `upTo`), and
  // taking it off the record once the tickets are stored.
  int32_t Refundable(int64_t pid, int32_t upTo);
  void Refunded(int64_t pid, int32_t amount);
  void ConnectionClosed(int connection, int64_t pid);

  // --- From any thread ------------------------------------------------------------------------------
  std::optional<RoomSnapshot> Snapshot(int32_t gameId);
  std::vector<RoomSnapshot> List();
  // Each returns "" when done, otherwise the reason.
  std::string SetWait(int32_t gameId, int32_t seconds);  // while waiting: that much is left
  std::string Draw(int32_t gameId);                      // while waiting: the draw begins now
  std::string End(int32_t gameId);                       // while drawing: the round ends now
  std::string RobotClaim(int32_t gameId);                // while drawing: the next robot claims now
  // The cost of the account's purchases not yet settled or refunded.
  int64_t Unsettled(int64_t pid);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The room lines of the control interface: room list | room wait G SECONDS | room draw G |
// room end G | room claim G. Nothing when the line is not one of them.
std::optional<std::string> ExecuteRoomControlLine(HallServer& server, const std::vector<std::string>& words);

// `room list`: "rooms N", then one line per room.
std::string RoomListText(const std::vector<RoomSnapshot>& rooms);

}  // namespace devserver
