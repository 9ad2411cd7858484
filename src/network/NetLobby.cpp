#include "network/NetLobby.h"

#include "engine/SceneObject.h"

namespace bingo {

void NetLobby::OnCreate() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
}

void NetLobby::OnStart() { NetType = bingo::NetType::HallNet; }

void NetLobby::OnFrame() { UpdatePackage(); }

void NetLobby::OnDestroy() {
  NetBase::OnDestroy();
  if (Instance.Get() == this) Instance = nullptr;
}

void NetLobby::ResetForTests() {
  Instance = nullptr;
  hallNetHasOpen = false;
}

}  // namespace bingo
