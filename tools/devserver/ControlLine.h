// The control interface of the hall server as text lines, for standard input and the control port:
//   list | send CONN CMD [HEXBODY] | raw CONN HEX | garbage CONN N | oversize CONN | cutframe CONN
//   close CONN | reset CONN | heartbeats on|off | delay MS | split whole|bytes|random | refuse on|off
// CONN is a connection number, or "last" (the newest). Every line gets one answer line.
#pragma once

#include <string>
#include <string_view>

#include "devserver/HallServer.h"

namespace devserver {

std::string ExecuteControlLine(HallServer& server, std::string_view line);

}  // namespace devserver
