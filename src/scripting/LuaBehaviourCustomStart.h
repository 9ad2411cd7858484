// A scripted component that stays idle until code fills its path and commands and calls CustomStart,
// which sets it up, registers its commands and starts it in one go.
#pragma once

#include "scripting/LuaBehaviour.h"

namespace bingo {

class LuaBehaviourCustomStart : public LuaBehaviour {
 public:
  void OnCreate() override {}
  void OnStart() override {}
  void CustomStart();

 protected:
  void PushSelf(lua_State* L) override;
};

}  // namespace bingo
