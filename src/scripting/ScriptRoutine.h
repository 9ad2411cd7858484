// A Lua coroutine run as an engine routine of the component that started it, so it stops, as every
// routine does, when its object is deactivated or destroyed. What the coroutine yields says what it
// waits for: a number, that many seconds of scaled time; nothing (or nil), the next frame; an object
// or table with an IsDone method, until that answers true. An error ends this routine only and is
// logged with its traceback, like an error in a callback.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>

#include "engine/scene/Routine.h"

namespace bingo {

struct StateLife;

class ScriptRoutine : public engine::RoutineStep {
 public:
  // Takes the function at fnIndex of L; where prefixes the error lines ("LuaBehaviour Game/Main: ").
  ScriptRoutine(lua_State* L, int fnIndex, std::string where);
  ~ScriptRoutine() override;
  ScriptRoutine(const ScriptRoutine&) = delete;
  ScriptRoutine& operator=(const ScriptRoutine&) = delete;

  engine::WaitFor Next() override;

 private:
  lua_State* Thread() const;
  void Fail(const std::string& message);
  // Whether the object referenced by doneRef_ says it is done; false after it raised.
  bool AskIsDone();
  void Release();

  std::shared_ptr<StateLife> life_;
  std::string where_;
  int threadRef_ = LUA_NOREF;
  int doneRef_ = LUA_NOREF;
  bool finished_ = false;
};

}  // namespace bingo
