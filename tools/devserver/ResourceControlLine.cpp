/*
 * Turns a "res" control line, already split into words, into a call on the resource server and a
 * one-line answer; a line for someone else gives nullopt, so the caller can try other commands.
 */
#include "devserver/ResourceControlLine.h"

namespace devserver {

std::optional<std::string> ExecuteResourceControlLine(ResourceServer* server, const std::vector<std::string>& w) {
  if (w.empty() || w[0] != "res") return std::nullopt;
  if (!server) return "error: no resource server (it starts with --web-root)";
  const std::string verb = w.size() > 1 ? w[1] : std::string();
  if (verb == "fault") {
    if (w.size() < 4) return "error: res fault PATTERN MODE [ARG] [times N]";
    std::string error;
    auto fault = ParseFault(std::vector<std::string>(w.begin() + 3, w.end()), &error);
    if (!fault) return "error: " + error;
    server->SetFault(w[2], *fault);
    return "ok";
  }
  if (verb == "clear" && w.size() <= 3) {
    server->ClearFaults(w.size() == 3 ? w[2] : std::string());
    return "ok";
  }
  // Must come before the general form, which would count requests matching "clear".
  if (verb == "requests" && w.size() == 3 && w[2] == "clear") {
    server->ClearRequests();
    return "ok";
  }
  if (verb == "requests" && w.size() <= 3) {
    return "requests " + std::to_string(server->CountRequests(w.size() == 3 ? w[2] : std::string()));
  }
  return "error: res fault PATTERN MODE [ARG] [times N] | res clear [PATTERN] | res requests [PATTERN] | res requests clear";
}

}  // namespace devserver
