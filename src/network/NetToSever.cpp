/*
 * Delays, shows and times out the busy overlay. BeginNetToSever only starts the count; OnFrame
 * shows progressBg once it passes targetNetToSeverTime, and EndNetToSever hides it. Clearing
 * startNetToSever alone, as HallNetHasOpen does, freezes the count and leaves a visible overlay
 * up.
 */
#include "network/NetToSever.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace bingo {

void NetToSever::BeginNetToSever() {
  startNetToSever = true;
  hasShowTimeOut = false;
  netToSeverTime = 0;
  targetNetToSeverTime = 0.5f;
}

void NetToSever::EndNetToSever() {
  startNetToSever = false;
  netToSeverTime = 0;
  if (progressBg) progressBg->SetActive(false);
}

void NetToSever::OnCreate() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
}

void NetToSever::OnFrame() {
  if (!startNetToSever) return;
  netToSeverTime += static_cast<float>(engine::Time::Delta());
  if (netToSeverTime > targetNetToSeverTime && progressBg && !progressBg->ActiveSelf()) progressBg->SetActive(true);
  // Runs after the show step, so one 11 s frame shows the overlay and hides it again at once.
  if (!hasShowTimeOut && netToSeverTime > kTimeOut) {
    hasShowTimeOut = true;
    EndNetToSever();
  }
}

void NetToSever::OnDestroy() {
  // A duplicate destroyed by OnCreate also ends here; the test keeps it from clearing the first
  // instance's Instance.
  if (Instance.Get() == this) Instance = nullptr;
}

void NetToSever::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("NetToSever")) return;
  registry.Register<NetToSever>("NetToSever", "Behaviour")
      .Field("progressBg", &NetToSever::progressBg)
      .Field("netToSeverTime", &NetToSever::netToSeverTime)
      .Field("startNetToSever", &NetToSever::startNetToSever)
      .Field("hasShowTimeOut", &NetToSever::hasShowTimeOut)
      .Field("targetNetToSeverTime", &NetToSever::targetNetToSeverTime)
      .Operation("BeginNetToSever", &NetToSever::BeginNetToSever)
      .Operation("EndNetToSever", &NetToSever::EndNetToSever);
}

void NetToSever::ResetForTests() { Instance = nullptr; }

}  // namespace bingo
