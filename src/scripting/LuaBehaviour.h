// A scripted component whose script is a file of the persistent data folder named in the scene. Its
// script runs and its commands are registered as soon as it is created; "start" waits for the first
// active frame.
#pragma once

#include <string>

#include "scripting/ScriptedBehaviour.h"

namespace bingo {

class LuaBehaviour : public ScriptedBehaviour {
 public:
  std::string luaScriptPath;

  void OnCreate() override;
  void OnStart() override;

 protected:
  std::string Source() const override { return luaScriptPath; }
  void PushSelf(lua_State* L) override;
  // Reads, checks and runs persistent/<luaScriptPath>.lua.txt; false when left without a script.
  bool SetUpFromFile();
};

}  // namespace bingo
