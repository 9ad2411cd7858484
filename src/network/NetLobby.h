// The hall connection: the one NetBase the client keeps open to the hall server for the whole run.
// The first instance becomes Instance and survives scene loads; a later copy destroys its object.
#pragma once

#include "engine/Ref.h"
#include "network/NetBase.h"

namespace bingo {

class NetLobby : public NetBase {
 public:
  static inline engine::Ref<NetLobby> Instance;
  // The hall connection has opened at least once; tells a reconnect from the first open.
  static inline bool hallNetHasOpen = false;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void ResetForTests();
};

}  // namespace bingo
