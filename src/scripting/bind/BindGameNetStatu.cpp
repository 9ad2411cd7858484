// GameNetStatu: the network state, as an enumeration and as GameManager.GameNetStatu (read only:
// the top overlay and the hall connection own it).
#include "network/GameManagerStatics.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindGameNetStatu(Bindings& b) {
  b.Enum<GameNetStatu>("GameNetStatu", {
                                           {"NetOk", GameNetStatu::NetOk},
                                           {"CorvaneNetDisconnection", GameNetStatu::CorvaneNetDisconnection},
                                           {"HeartNetBad", GameNetStatu::HeartNetBad},
                                           {"HeartNetDisconnection", GameNetStatu::HeartNetDisconnection},
                                       });
  b.Table("GameManager").Property("GameNetStatu", [] { return GameManagerStatics::GameNetStatu; });
}

}  // namespace bingo::bind
