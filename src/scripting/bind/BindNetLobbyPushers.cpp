// NetLobby's local-event pushers and the token request, added to the NetLobby class.
#include "network/NetLobby.h"
#include "scripting/BridgeCore.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

// Adds the local-event pushers to the hall connection's script class, so scripts can trigger the
// same client notifications as C++ code. Most are bound directly to the member function and take
// exactly its arguments. The ones that carry a packet go through wrappers, which accept the packet
// as a shared pointer.
void BindNetLobbyPushers(Bindings& b) {
  // The name and base class are the same as in the other NetLobby binders, because together they
  // describe one script class. Change them in all of those places at once.
  b.Class<NetLobby, engine::Component>("NetLobby")
      .Method("RefreshClientUserInfoUI", &NetLobby::RefreshClientUserInfoUI)
      .Method("PushLocalThatNetBad", &NetLobby::PushLocalThatNetBad)
      .Method("PushLocalThatNetDisconnection", &NetLobby::PushLocalThatNetDisconnection)
      .Method("RefreshHallLeftActiveBtns", &NetLobby::RefreshHallLeftActiveBtns)
      .Method("HideGuideToDefult", &NetLobby::HideGuideToDefult)
      .Method("RefreshClientUserTicketAndItemUIWithOutRall", &NetLobby::RefreshClientUserTicketAndItemUIWithOutRall)
      .Method("PayOutChange", &NetLobby::PayOutChange)
      .Method("RefreshHallMapIsDownload", &NetLobby::RefreshHallMapIsDownload)
      .Method("RefreshHallLeftActiveBtnsSetPos", &NetLobby::RefreshHallLeftActiveBtnsSetPos)
      .Method("PushRankAwardInfo",
              [](NetLobby& lobby, std::shared_ptr<Package> pack) {
                // Throwing here gives the script an error that names the member it called, and
                // lobby is not touched.
                if (!pack) throw ScriptError("NetLobby.PushRankAwardInfo: the packet is nil");
                lobby.PushRankAwardInfo(pack);
              })
      .Method("PushServerInfoToGameWithIdAndPackage",
              [](NetLobby& lobby, int32_t msgId, std::shared_ptr<Package> pack) {
                // The message id is passed separately from the packet and is not compared with it
                // here. The packet goes on exactly as the script gave it, nil included.
                lobby.PushServerInfoToGameWithIdAndPackage(msgId, pack);
              })
      .Method("RefreshMapDownLoadProgressWhenCloseMidCanvasPush", &NetLobby::RefreshMapDownLoadProgressWhenCloseMidCanvasPush)
      .Method("RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush",
              &NetLobby::RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush)
      .Method("RefreshUpdateRoomInformationShowUserRankList", &NetLobby::RefreshUpdateRoomInformationShowUserRankList)
      .Method("LuaReadCsv", &NetLobby::LuaReadCsv)
      .Method("ShowHalloweenMsg", &NetLobby::ShowHalloweenMsg)
      .Method("ReconnectBtnClick", &NetLobby::ReconnectBtnClick)
      .Method("SendFireBaseTokenToServer", &NetLobby::SendFireBaseTokenToServer);
}

}  // namespace bingo::bind
