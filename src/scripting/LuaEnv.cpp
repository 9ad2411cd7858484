/*
 * Owns the life cycle of a Lua state and runs text in it. Open builds the state, its liveness
 * token and its attached data before the sandbox and bindings go in; Close undoes this, and Reset
 * is one after the other. DoString chains Load and PCall, which pass the function between them on
 * the Lua stack. Live states and the reference count are process-wide.
 */
#include "scripting/LuaEnv.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "scripting/BridgeCore.h"
#include "scripting/Bindings.h"
#include "scripting/Sandbox.h"
#include "scripting/bind/Binders.h"

namespace bingo {

namespace {

std::vector<LuaEnv*>& Envs() {
  static std::vector<LuaEnv*> envs;
  return envs;
}

std::atomic<std::ptrdiff_t>& RefCounter() {
  static std::atomic<std::ptrdiff_t> count{0};
  return count;
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  // Level 1 starts the trace at the function that raised the error, leaving out this handler.
  luaL_traceback(L, L, msg, 1);
  return 1;
}

int Panic(lua_State* L) {
  const char* msg = lua_tostring(L, -1);
  engine::Log::Error(std::string("Lua panic: ") + (msg ? msg : "(no message)"));
  return 0;  // the interpreter aborts
}

}  // namespace

lua_CFunction PushTracebackHandlerFn() { return &Traceback; }

int PushTracebackHandler(lua_State* L) {
  lua_pushcfunction(L, &Traceback);
  return lua_gettop(L);
}

LuaEnv::LuaEnv() {
  Envs().push_back(this);
  Open();
}

LuaEnv::~LuaEnv() {
  Close();
  auto& envs = Envs();
  envs.erase(std::remove(envs.begin(), envs.end(), this), envs.end());
}

void LuaEnv::Reset() {
  Close();
  Open();
}

void LuaEnv::Open() {
  L_ = luaL_newstate();
  lua_atpanic(L_, &Panic);
  // Each opening gets a new token, so holders from before a Reset keep the old one, marked dead,
  // and cannot mistake the new state for theirs.
  life_ = std::make_shared<StateLife>();
  life_->L = L_;
  life_->alive = true;
  auto* data = new StateData();
  data->env = this;
  data->life = life_;
  bridge::AttachData(L_, data);
  InstallSandbox(L_);
  bind::AddBuiltinBinders();
  Bindings::ApplyAll(L_);
}

void LuaEnv::Close() {
  if (!L_) return;
  StateData* data = bridge::Data(L_);
  {
    std::lock_guard<std::mutex> lock(life_->releaseMutex);
    // Queued references are only taken off the count; closing the state frees its registry with
    // them.
    CountRef(-static_cast<std::ptrdiff_t>(life_->releaseQueue.size()));
    life_->releaseQueue.clear();
    life_->alive = false;
  }
  // Closing runs the remaining __gc finalizers, so the attached data is deleted only afterwards,
  // and the token already reads dead while they run.
  lua_close(L_);
  delete data;
  life_->L = nullptr;
  L_ = nullptr;
}

ScriptResult LuaEnv::Load(std::string_view text, const std::string& chunkName, int envIndex) {
  ScriptResult out;
  // Made absolute before the chunk is pushed, since a relative index such as -1 would then mean
  // the chunk itself.
  if (envIndex) envIndex = lua_absindex(L_, envIndex);
  if (luaL_loadbufferx(L_, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) {
    const char* msg = lua_tostring(L_, -1);
    out.error = msg ? msg : "load failed";
    lua_pop(L_, 1);
    return out;
  }
  if (envIndex) {
    lua_pushvalue(L_, envIndex);
    // The first upvalue of a loaded chunk is its _ENV. A successful call pops the table; on
    // failure it has to be popped here.
    if (!lua_setupvalue(L_, -2, 1)) lua_pop(L_, 1);
  }
  out.ok = true;
  return out;
}

ScriptResult LuaEnv::PCall(int nargs, int nresults) {
  ScriptResult out;
  // With 5 stack slots in use and nargs 2, the function sits at 3. The handler goes in at 3 and
  // moves the function to 4; removing it afterwards shifts the results or the error message back
  // down to 3.
  const int fn = lua_gettop(L_) - nargs;
  lua_pushcfunction(L_, &Traceback);
  lua_insert(L_, fn);
  const int rc = lua_pcall(L_, nargs, nresults, fn);
  lua_remove(L_, fn);
  if (rc != LUA_OK) {
    const char* msg = lua_tostring(L_, -1);
    out.error = msg ? msg : "(error object is not a string)";
    lua_pop(L_, 1);
    return out;
  }
  out.ok = true;
  return out;
}

ScriptResult LuaEnv::DoString(std::string_view text, const std::string& chunkName, const std::string& where,
                              int envIndex) {
  ScriptResult r = Load(text, chunkName, envIndex);
  if (r) r = PCall(0, 0);
  if (!r) LogScriptError(where, r.error);
  return r;
}

void LuaEnv::Housekeeping() {
  if (!L_) return;
  lua_gc(L_, LUA_GCSTEP, 0);
  std::vector<int> refs;
  {
    std::lock_guard<std::mutex> lock(life_->releaseMutex);
    // Swapping keeps the lock short: other threads can queue again while the references are
    // released here.
    refs.swap(life_->releaseQueue);
  }
  for (int ref : refs) {
    luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    CountRef(-1);
  }
}

std::vector<LuaEnv*> LuaEnv::LiveEnvs() { return Envs(); }

std::ptrdiff_t LuaEnv::LiveRefCount() { return RefCounter().load(); }

void LuaEnv::CountRef(std::ptrdiff_t delta) { RefCounter().fetch_add(delta); }

void LuaEnv::LogScriptError(std::string_view where, std::string_view message) {
  engine::Log::Error("LuaException: " + std::string(where) + std::string(message));
}

}  // namespace bingo
