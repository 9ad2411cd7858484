// PacketTest for scripts: the developer test companion, all of whose operations are empty.
#include "network/PacketTest.h"
#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindPacketTest(Bindings& b) {
#if defined(BINGO_DEV_TOOLS)
  b.Class<PacketTest, engine::Component>("PacketTest")
      .Method("Command_Login", [](PacketTest& t, std::shared_ptr<Package> pack) { t.Command_Login(pack); })
      .Method("Command_Login2", [](PacketTest& t, std::shared_ptr<Package> pack) { t.Command_Login2(pack); })
      .Method("SendTest", &PacketTest::SendTest);
#else
  (void)b;
#endif
}

}  // namespace bingo::bind
