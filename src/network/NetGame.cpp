/*
 * Runs the game-server connection as a single instance: each frame it dispatches at most one
 * queued packet and, while refreshing is on, sends a timed update request. The receive thread
 * queues an open event after a successful connect; UpdatePackage passes it through NetEventHandler
 * to Command_NetOpen, which asks for the session's state again on later opens but not on the
 * first. The senders ignore SendPacket's result, so a request made while disconnected is dropped,
 * not queued for later.
 */
#include "network/NetGame.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

// Builds a new handler on each call, yet OnDestroy can use it to remove the one added in OnStart,
// because handlers compare by owner and operation name and not by the callable.
PackageEventHandler OpenHandler(NetGame* game) {
  return PackageEventHandler::Of(game, "Command_NetOpen", &NetGame::Command_NetOpen);
}

}  // namespace

void NetGame::OnCreate() {
  if (Instance && Instance.Get() != this) {
    // Registers nothing and never touches the live connection: the base class's destroy step only
    // stops this copy's own (never started) receive thread.
    duplicate_ = true;
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  // Typed at once: a script that connects in the frame it made the connection gets the open event
  // of a game connection (1001), not the hall connection's.
  NetType = bingo::NetType::GameNet;
  engine::MarkSurvivor(&Object());
}

void NetGame::OnStart() {
  // Should this still run on a rejected copy, the open event must not gain a second handler, or
  // one reconnect would send the request twice.
  if (duplicate_) return;
  NetEventHandler::AddNetEvent(PackCommand::CC_GameNet_Open, OpenHandler(this));
  registered_ = true;
}

void NetGame::OnFrame() {
  if (duplicate_) return;
  // A handler's error must not stop the refresh; the frame loop still logs it.
  std::exception_ptr failure;
  try {
    UpdatePackage();
  } catch (...) {
    failure = std::current_exception();
  }
  if (isStartRefreshRoom) {
    // Unscaled time keeps the refresh going at a time scale of 0. The timer is reset rather than
    // topped up, so one long frame causes a single request, not a burst.
    timer -= static_cast<float>(engine::Time::UnscaledDelta());
    if (timer <= 0) {
      UpdatePeopleAndCard();
      timer = kRefreshInterval;
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void NetGame::OnDestroy() {
  // Joins the receive thread first, so it can queue nothing more while the rest is torn down.
  NetBase::OnDestroy();
  // False when the object is destroyed before OnStart, or is a rejected copy; there is then no
  // handler to remove.
  if (registered_) {
    NetEventHandler::RomoveNetEvent(PackCommand::CC_GameNet_Open, OpenHandler(this));
    registered_ = false;
  }
  if (!duplicate_ && Instance.Get() == this) Instance = nullptr;
}

void NetGame::ConnectionServer() {
  // A component that was never given an address has an empty host and port 0, and stops here.
  // NetBase::Connect itself rejects only ports outside 0 to 65535, so 0 has to be caught before
  // it.
  if (host.empty() || port < 1 || port > 65535) {
    engine::Log::Warning("NetGame.ConnectionServer: no game server address (host \"" + host + "\", port " +
                         std::to_string(port) + "); not connecting");
    return;
  }
  ConnectServer(host, port);
}

void NetGame::SendGetRoomMessageToServer() {
  engine::Log::Info("SendGetRoomMessageToServer");
  Package pack(PackCommand::CG_RequestRoomInfo);
  pack.Write(Player::pid);
  SendPacket(pack);
}

void NetGame::ChooseCardAndHardToServer(uint16_t cardNum, uint16_t hardLevel) {
  Package pack(PackCommand::CG_SelectCardAndMult);
  pack.Write(cardNum);
  pack.Write(hardLevel);
  pack.Write(Player::bingo_num);
  pack.Write(Player::name);
  pack.Write(Player::iconFBId);
  // The cast fixes the value passed to Write at 16 bits, whatever type iconId has.
  pack.Write(static_cast<int16_t>(Player::iconId));
  SendPacket(pack);
}

void NetGame::UpdatePeopleAndCard() { SendPacket(Package(PackCommand::CG_UpdatePeopleAndCard)); }

void NetGame::UpdatePeopleAndCard(const std::shared_ptr<Package>&) {
  engine::Log::Info("收到消息：UpdatePeopleAndCard");
}

void NetGame::StartRefreshRoomInformation() {
  // Zero makes the next OnFrame with any elapsed time send at once (0 - 0.016 <= 0); only later
  // requests wait for kRefreshInterval.
  timer = 0;
  isStartRefreshRoom = true;
}

void NetGame::StopRefreshRoomInformation() {
  timer = 0;
  isStartRefreshRoom = false;
}

void NetGame::SendToLuaWhenBingoNumZero() {
  auto pack = std::make_shared<Package>(PackCommand::CC_BingoNumIsZero);
  pack->Write(int32_t{1});
  // Goes into this component's own queue and needs no connection. Handlers run from a later
  // UpdatePackage, behind what is already waiting: with three packets queued, on the fourth call.
  PushPackage(std::move(pack));
}

void NetGame::Command_NetOpen(const std::shared_ptr<Package>&) {
  // The first open only raises the flag. Closing the connection does not lower it, so an open
  // after ReConnect takes the path below and sends the ids held in Player.
  if (!gameNetHasOpen) {
    gameNetHasOpen = true;
    return;
  }
  engine::Log::Info("游戏服务器重连成功，发送510");
  Package pack(PackCommand::CG_ReconnectToGetInfo);
  pack.Write(Player::pid);
  pack.Write(Player::gserver_workid);
  pack.Write(Player::gserver_roomid);
  pack.Write(Player::roundId);
  SendPacket(pack);
  engine::Log::Info("Player.pid:" + std::to_string(Player::pid) +
                    "  Player.gserver_workid:" + std::to_string(Player::gserver_workid) +
                    "  Player.gserver_roomid:" + std::to_string(Player::gserver_roomid) +
                    "  Player.roundId:" + std::to_string(Player::roundId));
  UiHooks::HiddenProgressUI();
  UiHooks::HideDisconnect();
}

void NetGame::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the name is registered once and later calls leave that entry as
  // it is.
  if (registry.Find("NetGame")) return;
  registry.Register<NetGame>("NetGame", "Behaviour")
      .Field("timer", &NetGame::timer)
      .Field("isStartRefreshRoom", &NetGame::isStartRefreshRoom)
      .Operation("ConnectionServer", &NetGame::ConnectionServer)
      .Operation("SendGetRoomMessageToServer", &NetGame::SendGetRoomMessageToServer)
      .Operation("StartRefreshRoomInformation", &NetGame::StartRefreshRoomInformation)
      .Operation("StopRefreshRoomInformation", &NetGame::StopRefreshRoomInformation)
      .Operation("SendToLuaWhenBingoNumZero", &NetGame::SendToLuaWhenBingoNumZero)
      .Operation("ExitRoom", &NetGame::ExitRoom);
}

void NetGame::ResetForTests() {
  Instance = nullptr;
  // Makes the next open event count as a first connection again.
  gameNetHasOpen = false;
  isBadNetAndClose = false;
}

}  // namespace bingo
