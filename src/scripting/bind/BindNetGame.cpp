// NetGame: the game connection for scripts. The scripts set its address, connect it and use its room
// requests; the refresh state and the address are writable.
#include <string>

#include "network/NetGame.h"
#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {

// Opens the game connection to scripts, which set host and port, connect, and then send room
// requests or packets. Script integers are range-checked here before they become 16-bit wire
// values, and nil packets are turned into script errors where the code would otherwise dereference
// or queue them.
uint16_t WireUShort(int32_t value, const char* what) {
  // The check has to come before the cast, which would silently wrap: 65536 would become 0 and -1
  // would become 65535.
  if (value < 0 || value > 65535)
    throw ScriptError(std::string("NetGame.ChooseCardAndHardToServer: ") + what + " " + std::to_string(value) +
                      " is outside 0..65535");
  return static_cast<uint16_t>(value);
}

}  // namespace

void BindNetGame(Bindings& b) {
  // Instance is read through a getter on each access and has no setter, so scripts follow the
  // current object but cannot replace it.
  b.Class<NetGame, engine::Component>("NetGame")
      .StaticProperty("Instance", [] { return NetGame::Instance; })
      .StaticField("gameNetHasOpen", &NetGame::gameNetHasOpen)
      .StaticField("isBadNetAndClose", &NetGame::isBadNetAndClose)
      .Property("host", &NetGame::host)
      .Property("port", &NetGame::port)
      .Property("timer", &NetGame::timer)
      .Property("isStartRefreshRoom", &NetGame::isStartRefreshRoom)
      .Method("ConnectionServer", &NetGame::ConnectionServer)
      .Method("SendGetRoomMessageToServer", &NetGame::SendGetRoomMessageToServer)
      .Method("ChooseCardAndHardToServer",
              [](NetGame& game, int32_t cardNum, int32_t hardLevel) {
                // Both values are converted before the call, so one out of range means no request
                // is made. C++ leaves the argument order open, so with two bad values either may
                // be the one reported.
                game.ChooseCardAndHardToServer(WireUShort(cardNum, "card count"), WireUShort(hardLevel, "multiple"));
              })
      .Overloads("UpdatePeopleAndCard", [](NetGame& game) { game.UpdatePeopleAndCard(); },
                 [](NetGame& game, std::shared_ptr<Package> pack) { game.UpdatePeopleAndCard(pack); })
      .Method("StartRefreshRoomInformation", &NetGame::StartRefreshRoomInformation)
      .Method("StopRefreshRoomInformation", &NetGame::StopRefreshRoomInformation)
      .Method("SendToLuaWhenBingoNumZero", &NetGame::SendToLuaWhenBingoNumZero)
      .Method("ExitRoom", &NetGame::ExitRoom)
      .Method("Command_NetOpen", [](NetGame& game, std::shared_ptr<Package> pack) { game.Command_NetOpen(pack); })
      .Method("SendPacket",
              [](NetGame& game, std::shared_ptr<Package> pack) {
                // The next line dereferences the packet, so nil must stop here.
                if (!pack) throw ScriptError("NetGame.SendPacket: the packet is nil");
                return game.SendPacket(*pack);
              })
      .Method("PushPackage", [](NetGame& game, std::shared_ptr<Package> pack) {
        if (!pack) throw ScriptError("NetGame.PushPackage: the packet is nil");
        // Moving passes this wrapper's reference on to PushPackage.
        game.PushPackage(std::move(pack));
      });
}

}  // namespace bingo::bind
