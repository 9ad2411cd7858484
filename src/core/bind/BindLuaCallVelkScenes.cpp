// LuaCallVelk's scene jumps for scripts.
#include "core/LuaCallVelkScenes.h"
#include "core/bind/CoreBindings.h"
#include "scripting/Bindings.h"

namespace bingo {

// The jumps take no arguments and return nothing, so a script learns nothing about the outcome
// from the call itself.
void BindLuaCallVelkScenes(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("LoadHallScene", [] { LuaCallVelk::LoadHallScene(); })
      .Function("LoadReadyScene", [] { LuaCallVelk::LoadReadyScene(); })
      .Function("JumpSceneWhenGameOver", [] { LuaCallVelk::JumpSceneWhenGameOver(); });
}

}  // namespace bingo
