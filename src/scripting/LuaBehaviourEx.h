// A scripted component whose script is a text asset attached in the scene, checked by its digest. Its
// commands are registered when it first becomes active, right after "start".
#pragma once

#include <memory>

#include "engine/scene/Assets.h"
#include "scripting/ScriptedBehaviour.h"

namespace bingo {

class LuaBehaviourEx : public ScriptedBehaviour {
 public:
  std::shared_ptr<engine::TextAsset> luaScript;

  void OnCreate() override;
  void OnStart() override;

 protected:
  std::string Source() const override { return luaScript ? luaScript->name : std::string("(no text)"); }
  void PushSelf(lua_State* L) override;
};

}  // namespace bingo
