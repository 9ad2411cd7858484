// The hall connection's thin requests: each builds its packet and sends it at once. None waits for
// a reply or tests the connection; a request sent while it is down is lost.
#include "network/NetLobby.h"

namespace bingo {

void NetLobby::SendGetAdsSourceMsg() { SendEmpty(PackCommand::CS_GetAdsSource); }

}  // namespace bingo
