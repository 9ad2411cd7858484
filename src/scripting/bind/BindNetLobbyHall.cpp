// NetLobby's session for scripts: connecting, the login request, the guest id, every hall request,
// the upkeep's state (read only) and the target address (read only). Handlers stay compiled code;
// scripts register their own.
#include "network/NetLobby.h"
#include "scripting/BridgeCore.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindNetLobbyHall(Bindings& b) {
  b.Class<NetLobby, engine::Component>("NetLobby")
      .Method("ConnectHall", &NetLobby::ConnectHall)
      // nil and "" both log in as the guest.
      .Method("SendLoginMessageToServer",
              [](NetLobby& lobby, NullableString facebookId, NullableString name) {
                lobby.SendLoginMessageToServer(std::string(facebookId.value), std::string(name.value));
              })
      .Method("getGUID", &NetLobby::getGUID)
      .Method("SendTestEditMessage", &NetLobby::SendTestEditMessage)
      .Method("SubmitData", &NetLobby::SubmitData)
      .Method("SendMessageToGetPlayInformation", &NetLobby::SendMessageToGetPlayInformation)
      .Method("GetUserInfo", &NetLobby::GetUserInfo)
      .Method("UserChooseCardGetBoolAllowChoose", &NetLobby::UserChooseCardGetBoolAllowChoose)
      .Method("GetChangleProgressInHall", &NetLobby::GetChangleProgressInHall)
      .Method("SendUserCompensateToServer", &NetLobby::SendUserCompensateToServer)
      .Method("TouristFBLogin", &NetLobby::TouristFBLogin)
      .Method("GetRankListInfo", &NetLobby::GetRankListInfo)
      .Method("GetHalloweenProgress", &NetLobby::GetHalloweenProgress)
      .Method("SendGetAdsSourceMsg", &NetLobby::SendGetAdsSourceMsg)
      .Method("SendGetVideoRewardMsg", &NetLobby::SendGetVideoRewardMsg)
      .Method("VideoRewardWillGetInfo", &NetLobby::VideoRewardWillGetInfo)
      .Method("SendShowAdAndReduceTimesMsg", &NetLobby::SendShowAdAndReduceTimesMsg)
      .ReadOnly("heartHasNet", [](NetLobby& l) { return l.heartHasNet; })
      .ReadOnly("total_ticks", [](NetLobby& l) { return l.total_ticks; })
      .ReadOnly("bInstability", [](NetLobby& l) { return l.bInstability; })
      .ReadOnly("bDisconnection", [](NetLobby& l) { return l.bDisconnection; })
      .ReadOnly("bDisconnectionWithLogin", [](NetLobby& l) { return l.bDisconnectionWithLogin; })
      .ReadOnly("host", [](NetLobby& l) { return l.host; })
      .ReadOnly("port", [](NetLobby& l) { return l.port; });
}

}  // namespace bingo::bind
