// The control interface of the hall server as text lines, for standard input and the control port:
//   list | send CONN CMD [HEXBODY] | raw CONN HEX | garbage CONN N | oversize CONN | cutframe CONN
//   close CONN | reset CONN | heartbeats on|off | delay MS | split whole|bytes|random | refuse on|off
// and for the session (HallControlLine.h):
//   testedit on|off            answer request 5 or refuse it
//   reward PLACEMENT T I       reply 274's tickets and items for a placement
//   lobby HOST PORT | lobby self   the lobby address of later records ("" for an empty host)
//   account PID KEY VALUE      one field of a stored account (keys: AccountStore.h, SetAccountField)
//   heartbeat-delay MS         heartbeat replies wait that much longer
//   drop CMD N                 no reply to the next N requests of CMD (or N replies of that number)
//   dailytask CONN VALUE TASK  push 158 | challenge CONN VALUE  push 146 | error CONN TEXT  push 400
// and for the resource server (ResourceControlLine.h):
//   res fault PATTERN MODE [ARG] [times N] | res clear [PATTERN] | res requests [PATTERN]
//   res requests clear
// and for the rooms (Rooms.h): room list | room wait G SECONDS | room draw G | room end G | room claim G
// CONN is a connection number, or "last" (the newest). Every line gets one answer line, but `room list`,
// whose first line "rooms N" counts the lines that follow.
#pragma once

#include <string>
#include <string_view>

#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"

namespace devserver {

std::string ExecuteControlLine(HallServer& server, std::string_view line, ResourceServer* resources = nullptr);

}  // namespace devserver
