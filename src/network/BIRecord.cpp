/*
 * Packs the click number as a 32-bit integer behind the command and sends it, or logs a warning
 * when no connection exists.
 */
#include "network/BIRecord.h"

#include "engine/base/Log.h"
#include "network/NetLobby.h"

namespace bingo {

void BIRecord::Log(BIClick type) {
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Warning("BIRecord.Log: no hall connection, click record " + std::to_string(static_cast<int32_t>(type)) + " dropped");
    return;
  }
  Package pack(kCommand);
  pack.Write(static_cast<int32_t>(type));
  lobby->SendPacket(pack);
}

}  // namespace bingo
