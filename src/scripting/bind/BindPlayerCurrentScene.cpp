// PlayerCurrentScene: where the player is, as a read-only table.
#include "network/Player.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

// Pairs four names by hand with their C++ enumerators, so scripts can compare a scene by name. The
// numbers come from the enum, so renumbering there carries over, but a new enumerator needs its
// own pair here.
void BindPlayerCurrentScene(Bindings& b) {
  b.Enum<PlayerCurrentScene>("PlayerCurrentScene", {
                                                       {"PlayerAtLoadScene", PlayerCurrentScene::PlayerAtLoadScene},
                                                       {"PlayerAtHallScene", PlayerCurrentScene::PlayerAtHallScene},
                                                       {"PlayerAtReadyScene", PlayerCurrentScene::PlayerAtReadyScene},
                                                       {"PlayerAtGameScene", PlayerCurrentScene::PlayerAtGameScene},
                                                   });
}

}  // namespace bingo::bind
