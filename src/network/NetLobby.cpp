/*
 * Runs the hall connection's life as a component and posts its local events. OnCreate settles
 * which instance is the live one, OnStart puts its handlers into the shared event table, OnFrame
 * runs the queue step and then the heartbeat, and OnDestroy takes back what the first two set up.
 * The duplicate_ and registered_ flags carry the outcome of the early steps to the later ones. The
 * refresh methods hand a Package to PushPackage, so listeners run from a later OnFrame and not
 * inside the call; SendEmpty and the token request go to the server instead.
 */
#include "network/NetLobby.h"

#include <exception>

#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "network/AccountLogOut.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/UiHooks.h"

namespace bingo {

// Registered when the connection starts, in this order: the login reply's handler runs before the
// login panel's, and this 141 handler before the hall map's (the connection starts in the loading
// scene, long before any hall handler exists).
const NetLobby::HandlerEntry NetLobby::kHandlers[] = {
    {PackCommand::CC_HallNet_Open, "HallNetHasOpen", &NetLobby::HallNetHasOpen},
    {PackCommand::SC_Login_Ret, "Command_Login2", &NetLobby::Command_Login2},
    {PackCommand::SC_Puzzle_Ret, "Command_Puzzle", &NetLobby::Command_Puzzle},
    {PackCommand::SC_DailyTaskFinish_Ret, "Command_DailyTaskFinish", &NetLobby::Command_DailyTaskFinish},
    {PackCommand::SC_Heart, "HeardPackage", &NetLobby::HeardPackage},
    {PackCommand::SC_TestEdit_Ret, "GetTestEditRetMessage", &NetLobby::GetTestEditRetMessage},
    {PackCommand::SC_UserCompensate_Ret, "GetUserCompensateRet", &NetLobby::GetUserCompensateRet},
    {PackCommand::SC_TouristFBLogin_Ret, "TouristFBLoginRet", &NetLobby::TouristFBLoginRet},
    {PackCommand::SC_GetAdsSource_Ret, "GetAdsSourcRet", &NetLobby::GetAdsSourcRet},
    {PackCommand::SC_VideoRewardWillGetInfo_Ret, "VideoRewardWillGetInfoRet", &NetLobby::VideoRewardWillGetInfoRet},
    {PackCommand::SC_ShowAdAndReduceTimes_Ret, "ShowAdAndReduceTimesRet", &NetLobby::ShowAdAndReduceTimesRet},
};

void NetLobby::OnCreate() {
  if (Instance && Instance.Get() != this) {
    // Never registers anything and never touches the live connection.
    duplicate_ = true;
    // The flag is set as well as the object destroyed, so OnStart and OnFrame do nothing if they
    // still run on this copy.
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  // A target before the server address table is read.
  const engine::Settings& settings = engine::Settings::Current();
  host = settings.hallHost;
  port = settings.hallPort;
  engine::MarkSurvivor(&Object());
  // The settings window (above this folder) reaches the log-out through the hook set.
  UiHooks::Current().AccountLogOut = [](int32_t kind) { AccountLogOut::Run(static_cast<LogOutKind>(kind)); };
}

void NetLobby::OnStart() {
  if (duplicate_) return;
  NetType = bingo::NetType::HallNet;
  // Each entry is bound to this object. OnDestroy builds the handler again from the same object,
  // name and method, so a change to how it is built here must be made there too.
  for (const HandlerEntry& h : kHandlers)
    NetEventHandler::AddNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
  registered_ = true;
}

void NetLobby::OnFrame() {
  if (duplicate_) return;
  // A handler's error must not hold the heartbeat back; the frame loop still logs it.
  std::exception_ptr failure;
  try {
    UpdatePackage();
  } catch (...) {
    failure = std::current_exception();
  }
  Upkeep();
  // Rethrown last, so the caller sees the handler's own exception after the heartbeat and watchdog
  // have had their turn in this frame.
  if (failure) std::rethrow_exception(failure);
}

void NetLobby::OnDestroy() {
  NetBase::OnDestroy();
  // False when OnStart never ran or this is a duplicate; then there is nothing to take out of the
  // table.
  if (registered_) {
    for (const HandlerEntry& h : kHandlers)
      NetEventHandler::RomoveNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
    registered_ = false;
  }
  // A dying duplicate must leave Instance and the log-out hook alone, since both belong to the
  // live connection.
  if (!duplicate_ && Instance.Get() == this) {
    Instance = nullptr;
    UiHooks::Current().AccountLogOut = nullptr;
  }
}

void NetLobby::PushEmpty(PackCommand command) { PushPackage(std::make_shared<Package>(command)); }
void NetLobby::SendEmpty(PackCommand command) { SendPacket(Package(command)); }

void NetLobby::RefreshClientUserInfoUI() { PushEmpty(PackCommand::CC_RefreshUserInfoShowUI); }
void NetLobby::PushLocalThatNetBad() { PushEmpty(PackCommand::CC_NetBadShowProgressUI); }
void NetLobby::PushLocalThatNetDisconnection() { PushEmpty(PackCommand::CC_NetDisconnection); }
void NetLobby::RefreshHallLeftActiveBtns() { PushEmpty(PackCommand::CC_RefreshHallLeftActiveBtns); }

void NetLobby::HideGuideToDefult() {
  // The target is set at once, while the event waits in the queue, so listeners of 1010 already
  // find the new target.
  if (Player::hasOverGuide) UiHooks::SetGuideTarget(UiHooks::RootObject());
  PushEmpty(PackCommand::CC_HideGuideToDefult);
}

void NetLobby::RefreshClientUserTicketAndItemUIWithOutRall(int32_t ticketNum, int32_t itemNum) {
  auto pack = std::make_shared<Package>(PackCommand::CC_RefreshUserTicketAndItemWithoutRall);
  // The write order is the body layout: listeners must read the ticket number first, then the item
  // number.
  pack->Write(ticketNum);
  pack->Write(itemNum);
  PushPackage(std::move(pack));
}

void NetLobby::PayOutChange() { PushEmpty(PackCommand::CC_PayOutChange); }
void NetLobby::RefreshHallMapIsDownload() { PushEmpty(PackCommand::CC_RefreshHallMapIsDownload); }
void NetLobby::RefreshHallLeftActiveBtnsSetPos() { PushEmpty(PackCommand::CC_RefreshHallLeftActiveBtnsSetPos); }

// Changes the received package in place and queues that same object without a copy, so whoever
// else holds the pointer sees the new command and cursor too. The command is stored twice, in
// msgid and mid, and both are set so that they agree.
void NetLobby::PushRankAwardInfo(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->m_iPosition = Package::kBodyStart;
  pack->msgid = PackCommand::CC_PushRankAward;
  pack->mid = static_cast<int32_t>(PackCommand::CC_PushRankAward);
  PushPackage(pack);
}

void NetLobby::PushServerInfoToGameWithIdAndPackage(int32_t msgId, const std::shared_ptr<Package>& pack) {
  if (msgId == static_cast<int32_t>(PackCommand::SC_GetRankAward)) PushRankAwardInfo(pack);
}

void NetLobby::RefreshMapDownLoadProgressWhenCloseMidCanvasPush() {
  PushEmpty(PackCommand::CC_RefreshMapDownLoadProgressWhenCloseMidCanvasPush);
}
void NetLobby::RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush() {
  PushEmpty(PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush);
}
void NetLobby::RefreshUpdateRoomInformationShowUserRankList() {
  PushEmpty(PackCommand::CC_RefreshUpdateRoomInformationShowUserRankList);
}
void NetLobby::LuaReadCsv() { PushEmpty(PackCommand::CC_LuaReadCsv); }

void NetLobby::ShowHalloweenMsg(const std::string& str) {
  auto pack = std::make_shared<Package>(PackCommand::CC_ShowHallMsg);
  pack->Write(str);
  PushPackage(std::move(pack));
}

void NetLobby::ReconnectBtnClick() { PushEmpty(PackCommand::CC_ReconnectBtnClick); }

bool NetLobby::SendFireBaseTokenToServer(const std::string& token) {
  Package pack(PackCommand::CS_SendFireBaseTokenToServer);
  pack.Write(token);
  return SendPacket(pack);
}

void NetLobby::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes a repeated call harmless: the first registration stays.
  if (registry.Find("NetLobby")) return;
  registry.Register<NetLobby>("NetLobby", "Behaviour");
}

// Clears static state alone; a live object and its registered handlers are not touched.
void NetLobby::ResetForTests() {
  Instance = nullptr;
  hallNetHasOpen = false;
  ClearAppleSignIn();
}

}  // namespace bingo
