// The hall server's switches for the session requests: test edits, the reward table of reply 274, the
// lobby address that records carry, the heartbeat delay and replies held back on purpose. Set from
// the control calls on any thread, read by the server thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace devserver {

struct Reward {
  int16_t tickets = 0;
  int16_t items = 0;
  bool operator==(const Reward&) const = default;
};

class HallControls {
 public:
  HallControls();

  void SetAllowTestEdit(bool allow) { allowTestEdit_ = allow; }
  bool AllowTestEdit() const { return allowTestEdit_; }

  // 0 tickets and 0 items for a placement the table does not hold.
  void SetReward(const std::string& placement, Reward reward);
  Reward RewardFor(const std::string& placement);

  // The lobby address of later records, sent as given; nothing: the server's own address.
  void SetLobby(std::optional<std::pair<std::string, uint16_t>> lobby);
  std::optional<std::pair<std::string, uint16_t>> Lobby();

  void SetHeartbeatDelay(int64_t ms) { heartbeatDelayMs_ = ms; }
  int64_t HeartbeatDelay() const { return heartbeatDelayMs_; }

  // The next `count` requests of the command (or replies of the command, when it is a reply's
  // number) go unanswered; 0 clears.
  void Drop(int32_t command, int count);
  // True, counting one down, when a reply is to be held back for this command.
  bool TakeDrop(int32_t command);

 private:
  std::atomic<bool> allowTestEdit_{false};
  std::atomic<int64_t> heartbeatDelayMs_{0};
  std::mutex mutex_;
  std::map<std::string, Reward> rewards_;
  std::optional<std::pair<std::string, uint16_t>> lobby_;
  std::map<int32_t, int> drops_;
};

}  // namespace devserver
