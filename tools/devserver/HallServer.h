// The development hall server: the client's framed protocol on 127.0.0.1 only, a thread of its own
// running asio, and a control interface that tests (in-process) and the line protocol use to make
// the wire misbehave on purpose.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/HallControls.h"
#include "devserver/Rooms.h"
#include "network/Package.h"

namespace devserver {

struct HallOptions {
  uint16_t port = 0;           // 0: the system chooses
  uint8_t packetKey = 0;       // the frame scrambling byte shared with the client
  std::string accountsPath;    // empty: accounts in memory
  bool allowTestEdit = false;  // request 5 is answered only when test edits are allowed
  double timeScale = 1.0;      // the reply delay and the heartbeat replies' delay are divided by it
                               // and the rooms' clock runs that many times faster
  std::string tables;          // the folder of the rooms' tables; empty: no purchases
  std::optional<uint32_t> seed;  // the rooms' ball orders; none: a random seed
  std::function<void(const std::string&)> log;  // server log lines; none when empty
};

enum class SplitMode { Whole, SingleBytes, RandomPieces };

struct ReceivedFrame {
  int connection = 0;
  int32_t command = 0;
  std::vector<uint8_t> body;
};

class HallServer {
 public:
  explicit HallServer(HallOptions options);
  ~HallServer();
  HallServer(const HallServer&) = delete;
  HallServer& operator=(const HallServer&) = delete;

  bool Start(std::string* error = nullptr);
  void Stop();
  uint16_t Port() const { return port_; }
  AccountStore& Accounts() { return accounts_; }

  // Control. A connection id of 0 means the newest connection. Each call returns once the server
  // thread has taken it up; bytes go out in the order the calls were made.
  std::vector<int> Connections();
  bool WaitForConnections(size_t count, std::chrono::milliseconds timeout);
  bool SendFrame(int connection, const bingo::Package& pack);
  bool SendRaw(int connection, std::vector<uint8_t> bytes);
  bool SendGarbage(int connection, size_t count);
  // A header announcing a frame longer than the client's 3072-byte cache, then some of its bytes.
  bool SendOversizeHeader(int connection);
  // Half of a frame, then the connection closes.
  bool CloseMidFrame(int connection);
  bool CloseConnection(int connection);
  // Closes with a reset (RST) instead of an orderly end.
  bool ResetConnection(int connection);
  void SetAnswerHeartbeats(bool on);
  // Paused, the server stops taking bytes from every connection (a peer that stopped reading);
  // resumed, it takes them again, the ones buffered meanwhile first.
  void SetReadPaused(bool paused);
  void SetReplyDelay(std::chrono::milliseconds delay);
  void SetSplitMode(SplitMode mode);
  // Refusing closes the listening socket (connects are refused); accepting reopens it on the same port.
  bool SetRefuseConnections(bool refuse);

  // Session controls (HallControls.cpp). The connection-taking calls return false when there is no
  // such connection.
  HallControls& Controls() { return controls_; }
  void SetAllowTestEdit(bool allow);
  void SetReward(const std::string& placement, int16_t tickets, int16_t items);
  // The lobby address that later records carry, sent as given (a test may send a bad one).
  void SetLobby(std::string host, uint16_t port);
  // Back to the server's own address.
  void UseOwnLobby();
  std::pair<std::string, uint16_t> LobbyAddress();
  // Added to the heartbeat replies' wait only.
  void SetHeartbeatDelay(std::chrono::milliseconds delay);
  // No reply to the next `count` requests of the command; a reply's number holds back that reply.
  void DropReplies(int32_t command, int count);
  // SetAccountField on the stored account, saved. False with the reason when there is no such
  // account or the value does not fit.
  bool SetAccountValue(int64_t pid, std::string_view key, std::string_view value, std::string* error);
  // Pushes 158 {i16 value, i16 task}, 146 {i16 progress} and 400 {str text}.
  bool PushDailyTask(int connection, int16_t value, int16_t task);
  bool PushChallenge(int connection, int16_t progress);
  bool PushError(int connection, const std::string& text);
  void Log(const std::string& line) const;

  // What the clients sent, in arrival order.
  std::vector<ReceivedFrame> Received();
  size_t CountReceived(int32_t command);
  bool WaitForReceived(int32_t command, size_t count, std::chrono::milliseconds timeout);
  void ClearReceived();

  // The rooms (Rooms.h): their requests on the server thread, their snapshot and controls from any.
  Rooms& GameRooms() { return *rooms_; }
  std::optional<RoomSnapshot> Room(int32_t gameId) { return rooms_->Snapshot(gameId); }

  struct Impl;

 private:
  HallOptions options_;
  AccountStore accounts_;
  HallControls controls_;
  uint16_t port_ = 0;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Rooms> rooms_;  // after impl_: its timers go before the io context
  std::thread thread_;
};

}  // namespace devserver
