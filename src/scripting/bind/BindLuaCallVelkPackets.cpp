// LuaCallVelk's packet functions.
#include "scripting/LuaCallVelkPackets.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

// Binds the packet functions by address with no wrapper between, so changing a C++ signature
// changes how scripts must call it.
void BindLuaCallVelkPackets(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("LuaNewPackage", &LuaCallVelk::LuaNewPackage)
      .Function("LuaSendPackage", &LuaCallVelk::LuaSendPackage)
      .Function("LuaPushLocalMessage", &LuaCallVelk::LuaPushLocalMessage);
}

}  // namespace bingo::bind
