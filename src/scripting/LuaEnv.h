// One Lua 5.4 state with the sandbox every state gets, the bindings of every registered binder, and a
// liveness token that everything holding a reference into the state carries: once the state is
// closed, such holders turn into logged no-ops instead of touching a freed state.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace bingo {

class LuaEnv;

// Shared by a state and every holder of one of its references.
struct StateLife {
  lua_State* L = nullptr;
  bool alive = false;
  // References dropped off the main thread; the housekeeping step releases them.
  std::mutex releaseMutex;
  std::vector<int> releaseQueue;
};

// Outcome of running a chunk or calling a held function.
struct ScriptResult {
  bool ok = false;
  std::string error;  // the message with its traceback when !ok
  explicit operator bool() const { return ok; }
};

class LuaEnv {
 public:
  LuaEnv();
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  lua_State* L() const { return L_; }
  const std::shared_ptr<StateLife>& Life() const { return life_; }

  // Closes the state and opens a fresh one (the object itself stays, so references to it stay valid).
  void Reset();

  // Loads text (never a binary chunk) under chunkName; on success the function is on the stack.
  // With envIndex set, the table at that index becomes the chunk's _ENV.
  ScriptResult Load(std::string_view text, const std::string& chunkName, int envIndex = 0);
  // Loads and runs with the traceback handler; an error is logged as "LuaException: <where>...".
  ScriptResult DoString(std::string_view text, const std::string& chunkName, const std::string& where,
                        int envIndex = 0);
  // Protected call of the function below nargs arguments on top of the stack; leaves nresults.
  // On error the stack is back where it was below the function and the message is returned.
  ScriptResult PCall(int nargs, int nresults);

  // One incremental collection step plus the references queued for release.
  void Housekeeping();

  // Every live state (for binders added after a state exists).
  static std::vector<LuaEnv*> LiveEnvs();
  // Registry references held by C++ (functions, handlers) across every state; tests use it to
  // find leaks.
  static std::ptrdiff_t LiveRefCount();
  static void CountRef(std::ptrdiff_t delta);

  // The error line of a script error: "LuaException: " + where + message (with its traceback).
  static void LogScriptError(std::string_view where, std::string_view message);

 private:
  void Open();
  void Close();

  lua_State* L_ = nullptr;
  std::shared_ptr<StateLife> life_;
};

// Pushes the traceback message handler; returns its stack index.
int PushTracebackHandler(lua_State* L);
// The handler itself (appends luaL_traceback to the message).
lua_CFunction PushTracebackHandlerFn();

}  // namespace bingo
