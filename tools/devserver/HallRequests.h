// The hall session's requests: login, binding a social or Apple id, ticket compensation, test edits,
// the daily challenge, the ad placements, and the requests that are only accepted and logged. Each
// reply is built in a function of its own. Run on the server thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "network/Package.h"

namespace devserver {

class HallServer;

// What a request handler sees of its connection.
struct HallRequest {
  HallServer& server;
  int connection;
  int64_t& pid;  // the account logged in on this connection; 0 before a login
  std::function<void(const bingo::Package&)> reply;

  void Log(const std::string& line) const;
  // Reply 400 with the text.
  void Error(const std::string& text) const;
};

// Handles one request of the session; false when the command is not one of them. A body shorter
// than its fields throws std::runtime_error before anything is applied.
bool HandleHallRequest(HallRequest& request, bingo::Package& pack);

// Login texts come from the wire: bounded, and ids limited to the characters device and social ids use.
bool IsLoginId(const std::string& id);

}  // namespace devserver
