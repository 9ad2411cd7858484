#include "network/PacketTest.h"

#include "engine/scene/ComponentRegistry.h"

namespace bingo {

void PacketTest::Register() {
#if defined(BINGO_DEV_TOOLS)
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("PacketTest")) return;
  registry.Register<PacketTest>("PacketTest", "Behaviour").Operation("SendTest", &PacketTest::SendTest);
#endif
}

}  // namespace bingo
