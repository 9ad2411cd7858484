/*
 * Keeps the switches that steer the session's replies and implements the hall server's calls that
 * set them. The reward table, the lobby address and the drop counts share one mutex and are handed
 * out as copies, so a caller never holds a reference into them after the lock is released. The
 * server's setters forward to these switches, while the account setter goes through the account
 * store and the push calls build a package and send it to one connection.
 */
#include "devserver/HallControls.h"

#include "devserver/HallServer.h"

namespace devserver {

HallControls::HallControls() {
  // Every placement the client knows, so that each reward window opens.
  for (const char* placement : {"Reward_daily", "Reward_main", "Reward_room", "Reward_bingo", "Reward_level", "Reward_part"})
    rewards_[placement] = Reward{5, 0};
}

void HallControls::SetReward(const std::string& placement, Reward reward) {
  std::lock_guard<std::mutex> lock(mutex_);
  rewards_[placement] = reward;
}

Reward HallControls::RewardFor(const std::string& placement) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = rewards_.find(placement);
  return it == rewards_.end() ? Reward{} : it->second;
}

// Storing nothing brings back the server's own address; a stored pair with an empty host still
// counts as an address.
void HallControls::SetLobby(std::optional<std::pair<std::string, uint16_t>> lobby) {
  std::lock_guard<std::mutex> lock(mutex_);
  lobby_ = std::move(lobby);
}

std::optional<std::pair<std::string, uint16_t>> HallControls::Lobby() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lobby_;
}

void HallControls::Drop(int32_t command, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counts of 0 or less are never stored, so an entry in the map always has at least one drop
  // left.
  if (count <= 0) drops_.erase(command);
  else drops_[command] = count;
}

bool HallControls::TakeDrop(int32_t command) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = drops_.find(command);
  if (it == drops_.end()) return false;
  // The entry goes when its last drop is used. With a count of 2 the first call leaves 1, the
  // second erases the entry, and both return true; the third finds nothing and returns false.
  if (--it->second <= 0) drops_.erase(it);
  return true;
}

// --- HallServer's control calls for the session ------------------------------------------------------

void HallServer::SetAllowTestEdit(bool allow) { controls_.SetAllowTestEdit(allow); }

void HallServer::SetReward(const std::string& placement, int16_t tickets, int16_t items) {
  controls_.SetReward(placement, Reward{tickets, items});
}

void HallServer::SetLobby(std::string host, uint16_t port) { controls_.SetLobby(std::make_pair(std::move(host), port)); }

void HallServer::UseOwnLobby() { controls_.SetLobby(std::nullopt); }

std::pair<std::string, uint16_t> HallServer::LobbyAddress() {
  // Looked up on each call, so a changed address shows in the next record written.
  if (auto lobby = controls_.Lobby()) return *lobby;
  return {"127.0.0.1", port_};
}

void HallServer::SetHeartbeatDelay(std::chrono::milliseconds delay) { controls_.SetHeartbeatDelay(delay.count()); }

void HallServer::DropReplies(int32_t command, int count) { controls_.Drop(command, count); }

bool HallServer::SetAccountValue(int64_t pid, std::string_view key, std::string_view value, std::string* error) {
  auto account = accounts_.Find(pid);
  if (!account) {
    if (error) *error = "no account " + std::to_string(pid);
    return false;
  }
  // Find returned a copy, so the change exists only in memory until Save succeeds. On a bad key or
  // value *error is already filled and nothing is written to the store.
  if (!SetAccountField(*account, key, value, error)) return false;
  if (!accounts_.Save(*account)) {
    if (error) *error = "account store unavailable";
    return false;
  }
  return true;
}

bool HallServer::PushDailyTask(int connection, int16_t value, int16_t task) {
  bingo::Package pack(bingo::PackCommand::SC_DailyTaskFinish_Ret);
  // The order of the two writes is the order of the fields in the message; both are 16 bits wide,
  // so a swap would go unnoticed by the compiler.
  pack.Write(value);
  pack.Write(task);
  return SendFrame(connection, pack);
}

bool HallServer::PushChallenge(int connection, int16_t progress) {
  bingo::Package pack(bingo::PackCommand::SC_GetChangleProgressFromDayChangle_Ret);
  pack.Write(progress);
  return SendFrame(connection, pack);
}

bool HallServer::PushError(int connection, const std::string& text) {
  bingo::Package pack(bingo::PackCommand::SC_Error_Ret);
  pack.Write(text);
  return SendFrame(connection, pack);
}

void HallServer::Log(const std::string& line) const {
  // The log callback is optional; calling an empty std::function would throw.
  if (options_.log) options_.log(line);
}

}  // namespace devserver
