/*
 * Lets scripts create packets and hand them to the hall connection, either for sending or for its
 * local queue.
 */
#include "scripting/LuaCallVelkPackets.h"

#include "engine/base/Log.h"
#include "network/NetLobby.h"

namespace bingo::LuaCallVelk {

std::shared_ptr<Package> LuaNewPackage(int32_t id) { return std::make_shared<Package>(id); }

void LuaSendPackage(int32_t type, const std::shared_ptr<Package>& pack) {
  if (type == 0 || !pack) return;
  // The connection is looked up on each call; without one the packet is dropped with a warning,
  // not kept for a later attempt.
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Warning("LuaSendPackage: no hall connection");
    return;
  }
  lobby->SendPacket(*pack);
}

void LuaPushLocalMessage(int32_t type, const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  if (pack->mid == 1021) {
    engine::Log::Info("！！！！！！！！！！！！！！！！！！！！！！！！！！LuaPushLocalMessage  1021消息发给游戏场景了");
  }
  if (type == 0) return;
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Warning("LuaPushLocalMessage: no hall connection");
    return;
  }
  lobby->PushPackage(pack);
}

}  // namespace bingo::LuaCallVelk
