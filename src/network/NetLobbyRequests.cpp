// The hall connection's thin requests: each builds its packet and sends it at once. None waits for
// a reply or tests the connection; a request sent while it is down is lost.
#include "engine/base/Log.h"
#include "network/NetLobby.h"
#include "network/Player.h"

namespace bingo {

void NetLobby::SendTestEditMessage(int32_t expNum, int32_t ticketNum, int32_t itemNum) {
  // The server decides whether test edits are allowed.
  Package pack(PackCommand::CS_TestEdit);
  pack.Write(expNum);
  pack.Write(ticketNum);
  pack.Write(itemNum);
  SendPacket(pack);
}

void NetLobby::SubmitData() {
  // Fixed values after the game id; the server reads them.
  Package pack(PackCommand::CS_SubmitDataForJieSuan);
  pack.Write(Player::gameId);
  for (int16_t v : {int16_t{1}, int16_t{2}, int16_t{3}, int16_t{4}, int16_t{1}}) pack.Write(v);
  pack.Write(int32_t{2001});
  pack.Write(int32_t{5});
  SendPacket(pack);
}

void NetLobby::SendMessageToGetPlayInformation(int32_t playId) {
  Package pack(PackCommand::CS_GetPlayInfomation);
  pack.Write(playId);
  SendPacket(pack);
}

void NetLobby::GetUserInfo() { SendEmpty(PackCommand::CS_GetUserInfo); }

void NetLobby::UserChooseCardGetBoolAllowChoose(int32_t gameid, int32_t cardNum, int32_t /*bet*/) {
  // The stored bet multiple goes out, whatever the caller passes as bet.
  Package pack(PackCommand::CS_UserChooseCard);
  pack.Write(gameid);
  pack.Write(cardNum);
  pack.Write(Player::userChooseHardLevelId);
  SendPacket(pack);
}

void NetLobby::GetChangleProgressInHall() { SendEmpty(PackCommand::CS_GetChangleProgress); }

void NetLobby::SendUserCompensateToServer(int32_t ticketNum) {
  engine::Log::Info("SendUserCompensateToServer ticket:" + std::to_string(Player::ticket) +
                    "  compensate:" + std::to_string(ticketNum));
  Player::ShowTextCompensateNum = ticketNum;
  Package pack(PackCommand::CS_UserCompensate);
  pack.Write(ticketNum);
  SendPacket(pack);
}

void NetLobby::GetRankListInfo() { SendEmpty(PackCommand::CS_RankInfo_Ret); }

void NetLobby::GetHalloweenProgress(int32_t HalloweenId) {
  Package pack(PackCommand::CS_GetHalloweenProgress);
  pack.Write(HalloweenId);
  SendPacket(pack);
}

void NetLobby::SendGetAdsSourceMsg() { SendEmpty(PackCommand::CS_GetAdsSource); }

void NetLobby::SendGetVideoRewardMsg(const std::string& pid) {
  engine::Log::Info("发送 领取广告奖励 消息 ，pid：" + pid);
  Package pack(PackCommand::CS_GetVideoReward);
  pack.Write(pid);
  SendPacket(pack);
}

void NetLobby::VideoRewardWillGetInfo(const std::string& pid) {
  Package pack(PackCommand::CS_VideoRewardWillGetInfo);
  pack.Write(pid);
  SendPacket(pack);
}

void NetLobby::SendShowAdAndReduceTimesMsg(const std::string& pid) {
  Package pack(PackCommand::CS_ShowAdAndReduceTimes);
  pack.Write(pid);
  SendPacket(pack);
}

}  // namespace bingo
