// NetLobby: the hall connection. Its pushers and hall requests are bound where they are built.
#include "network/NetLobby.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {
void NeedPacket(const std::shared_ptr<Package>& pack, const char* member) {
  if (!pack) throw ScriptError(std::string("NetLobby.") + member + ": the packet is nil");
}
}  // namespace

void BindNetLobby(Bindings& b) {
  b.Class<NetLobby, engine::Component>("NetLobby")
      .StaticProperty("Instance", [] { return NetLobby::Instance; })
      .StaticField("hallNetHasOpen", &NetLobby::hallNetHasOpen)
      .Method("SendPacket",
              [](NetLobby& lobby, std::shared_ptr<Package> pack) {
                NeedPacket(pack, "SendPacket");
                lobby.SendPacket(*pack);
              })
      .Method("PushPackage", [](NetLobby& lobby, std::shared_ptr<Package> pack) {
        NeedPacket(pack, "PushPackage");
        lobby.PushPackage(std::move(pack));
      });
}

}  // namespace bingo::bind
