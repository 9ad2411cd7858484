/*
 * Carries out the control lines that change the session's behaviour or push a message to a client.
 * The room commands are tried first; then the verb selects a block that checks its words, calls
 * the server once and returns "ok" or an error. A verb known here is answered here even when its
 * arguments are wrong, so the caller goes on to its own commands only for a verb that no block
 * claims. Numbers are range-checked before they are narrowed to the type the server takes.
 */
#include "devserver/HallControlLine.h"

#include <limits>

#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

// The text after the first `count` words of the line, trimmed.
std::string_view After(std::string_view line, size_t count) {
  // Skips spaces and then a word, `count` times. The index stops at the end of the line, so a line
  // with too few words gives an empty text and substr stays in range. For "error 3 a  b" and a
  // count of 2 the result is "a  b", with both inner spaces kept.
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    while (at < line.size() && engine::IsValueSpace(line[at])) ++at;
    while (at < line.size() && !engine::IsValueSpace(line[at])) ++at;
  }
  return engine::TrimValueSpace(line.substr(at));
}

bool Connection(const std::string& text, int* id) {
  if (text == "last") {
    *id = 0;
    return true;
  }
  auto v = engine::ParseInt32(text);
  if (!v || *v < 1) return false;
  *id = *v;
  return true;
}

// Parses as 32 bits and compares there, before the cast: for a uint16_t port 65536 is refused and
// does not wrap to 0. On failure *out keeps its old value.
template <typename T>
bool Number(const std::string& text, T low, T high, T* out) {
  auto v = engine::ParseInt32(text);
  if (!v || *v < low || *v > high) return false;
  *out = static_cast<T>(*v);
  return true;
}

bool Short(const std::string& text, int16_t* out) {
  return Number<int16_t>(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), out);
}

std::string Done(bool ok) { return ok ? "ok" : "error: no such connection"; }

}  // namespace

std::optional<std::string> ExecuteHallControlLine(HallServer& server, const std::vector<std::string>& w,
                                                  std::string_view line) {
  if (w.empty()) return std::nullopt;
  if (auto answer = ExecuteRoomControlLine(server, w)) return answer;
  const std::string& verb = w[0];
  if (verb == "testedit") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "error: testedit on|off";
    server.SetAllowTestEdit(w[1] == "on");
    return "ok";
  }
  if (verb == "reward") {
    int16_t tickets = 0, items = 0;
    // The size test stands first because the later conditions index w[1] to w[3]. Zero is
    // accepted, so a placement can be set to give nothing.
    if (w.size() != 4 || w[1].size() > 64 || !Number<int16_t>(w[2], 0, std::numeric_limits<int16_t>::max(), &tickets) ||
        !Number<int16_t>(w[3], 0, std::numeric_limits<int16_t>::max(), &items))
      return "error: reward PLACEMENT TICKETS ITEMS (0-32767 each)";
    server.SetReward(w[1], tickets, items);
    return "ok";
  }
  if (verb == "lobby") {
    if (w.size() == 2 && w[1] == "self") {
      server.UseOwnLobby();
      return "ok";
    }
    uint16_t port = 0;
    if (w.size() != 3 || !Number<uint16_t>(w[2], 0, 65535, &port)) return "error: lobby HOST PORT (\"\" for no host) or lobby self";
    // Sent as given, so that a test can hand the client a bad address.
    server.SetLobby(w[1] == "\"\"" ? std::string() : w[1], port);
    return "ok";
  }
  if (verb == "account") {
    int64_t pid = 0;
    if (w.size() < 4) return "error: account PID KEY VALUE";
    // The number is parsed as 32 bits although pid is 64 bits wide, so accounts above 2147483647
    // cannot be named here.
    auto v = engine::ParseInt32(w[1]);
    if (!v || *v < 1) return "error: account PID KEY VALUE";
    pid = *v;
    std::string error;
    // The value is cut from the raw line, so a JSON list with spaces such as [[6, 0], [7, 0]]
    // arrives whole although it spans several words.
    if (!server.SetAccountValue(pid, w[2], After(line, 3), &error)) return "error: " + error;
    return "ok";
  }
  if (verb == "heartbeat-delay") {
    int32_t ms = 0;
    if (w.size() != 2 || !Number<int32_t>(w[1], 0, std::numeric_limits<int32_t>::max(), &ms))
      return "error: heartbeat-delay takes milliseconds";
    server.SetHeartbeatDelay(std::chrono::milliseconds(ms));
    return "ok";
  }
  if (verb == "drop") {
    int32_t command = 0, count = 0;
    // A count of 0 is allowed and cancels an earlier drop of the same command.
    if (w.size() != 3 || !Number<int32_t>(w[1], 0, std::numeric_limits<int32_t>::max(), &command) ||
        !Number<int32_t>(w[2], 0, 1'000'000, &count))
      return "error: drop CMD N";
    server.DropReplies(command, count);
    return "ok";
  }
  int conn = 0;
  if (verb == "dailytask") {
    int16_t value = 0, task = 0;
    if (w.size() != 4 || !Connection(w[1], &conn) || !Short(w[2], &value) || !Short(w[3], &task))
      return "error: dailytask CONN VALUE TASK";
    return Done(server.PushDailyTask(conn, value, task));
  }
  if (verb == "challenge") {
    int16_t value = 0;
    if (w.size() != 3 || !Connection(w[1], &conn) || !Short(w[2], &value)) return "error: challenge CONN VALUE";
    return Done(server.PushChallenge(conn, value));
  }
  if (verb == "error") {
    std::string_view text = After(line, 2);
    // The limit of 1024 counts bytes of the trimmed text, not characters.
    if (w.size() < 3 || !Connection(w[1], &conn) || text.size() > 1024) return "error: error CONN TEXT";
    return Done(server.PushError(conn, std::string(text)));
  }
  return std::nullopt;
}

}  // namespace devserver
