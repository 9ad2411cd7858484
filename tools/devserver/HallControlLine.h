// The session's control lines (see ControlLine.h for the whole list):
//   testedit on|off | reward PLACEMENT TICKETS ITEMS | lobby HOST PORT | lobby self
//   account PID KEY VALUE | heartbeat-delay MS | drop CMD N
//   dailytask CONN VALUE TASK | challenge CONN VALUE | error CONN TEXT
//   room list | room wait G SECONDS | room draw G | room end G | room claim G (Rooms.h)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/HallServer.h"

namespace devserver {

// The answer line, or nothing when the line is not one of these.
std::optional<std::string> ExecuteHallControlLine(HallServer& server, const std::vector<std::string>& words,
                                                  std::string_view line);

}  // namespace devserver
