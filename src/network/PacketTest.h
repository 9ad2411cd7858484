// A developer test companion of the connections: every operation and every lifecycle step is empty.
// Registered only in development builds.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "network/Package.h"

namespace bingo {

class PacketTest : public engine::Behaviour {
 public:
  void Command_Login(const std::shared_ptr<Package>&) {}
  void Command_Login2(const std::shared_ptr<Package>&) {}
  void SendTest() {}

  void OnStart() override {}
  void OnFrame() override {}
  void OnDestroy() override {}

  static void Register();
};

}  // namespace bingo
