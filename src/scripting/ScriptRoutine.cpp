#include "scripting/ScriptRoutine.h"

#include "engine/base/Log.h"
#include "scripting/BridgeCore.h"
#include "scripting/LuaEnv.h"

namespace bingo {

ScriptRoutine::ScriptRoutine(lua_State* L, int fnIndex, std::string where) : where_(std::move(where)) {
  fnIndex = lua_absindex(L, fnIndex);
  life_ = bridge::Data(L)->life;
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, fnIndex);
  lua_xmove(L, co, 1);
  threadRef_ = luaL_ref(L, LUA_REGISTRYINDEX);  // pops the thread
  LuaEnv::CountRef(1);
}

ScriptRoutine::~ScriptRoutine() { Release(); }

void ScriptRoutine::Release() {
  for (int* ref : {&threadRef_, &doneRef_}) {
    if (*ref == LUA_NOREF) continue;
    if (life_ && life_->alive && life_->L) luaL_unref(life_->L, LUA_REGISTRYINDEX, *ref);
    LuaEnv::CountRef(-1);
    *ref = LUA_NOREF;
  }
}

lua_State* ScriptRoutine::Thread() const {
  if (!life_ || !life_->alive || threadRef_ == LUA_NOREF) return nullptr;
  lua_State* L = life_->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, threadRef_);
  lua_State* co = lua_tothread(L, -1);
  lua_pop(L, 1);
  return co;
}

void ScriptRoutine::Fail(const std::string& message) {
  LuaEnv::LogScriptError(where_ + "routine: ", message);
  finished_ = true;
  Release();
}

bool ScriptRoutine::AskIsDone() {
  if (finished_ || !life_ || !life_->alive || doneRef_ == LUA_NOREF) return true;
  lua_State* L = life_->L;
  const int base = lua_gettop(L);
  const int handler = PushTracebackHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, doneRef_);
  lua_getfield(L, -1, "IsDone");
  lua_insert(L, -2);  // IsDone, object
  if (lua_pcall(L, 1, 1, handler) != LUA_OK) {
    const char* msg = lua_tostring(L, -1);
    std::string text = msg ? msg : "(error object is not a string)";
    lua_settop(L, base);
    Fail("IsDone: " + text);
    return true;
  }
  const bool done = lua_toboolean(L, -1) != 0;
  lua_settop(L, base);
  return done;
}

engine::WaitFor ScriptRoutine::Next() {
  if (doneRef_ != LUA_NOREF && life_ && life_->alive) {
    luaL_unref(life_->L, LUA_REGISTRYINDEX, doneRef_);
    LuaEnv::CountRef(-1);
    doneRef_ = LUA_NOREF;
  }
  if (finished_) return engine::WaitFor::Finished();
  lua_State* co = Thread();
  if (!co) {
    finished_ = true;
    return engine::WaitFor::Finished();
  }
  lua_State* L = life_->L;
  int results = 0;
  const int status = lua_resume(co, L, 0, &results);
  if (status == LUA_OK) {
    lua_settop(co, 0);
    finished_ = true;
    Release();
    return engine::WaitFor::Finished();
  }
  if (status != LUA_YIELD) {
    const char* msg = lua_tostring(co, -1);
    luaL_traceback(L, co, msg ? msg : "(error object is not a string)", 0);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    Fail(text);
    return engine::WaitFor::Finished();
  }
  // The first yielded value says what to wait for; the rest are dropped.
  const int first = lua_gettop(co) - results + 1;
  engine::WaitFor wait;
  if (results == 0 || lua_isnil(co, first)) {
    wait = engine::NextFrame();
  } else if (lua_type(co, first) == LUA_TNUMBER) {
    wait = engine::Wait(lua_tonumber(co, first));
  } else {
    bool hasIsDone = false;
    if (lua_type(co, first) == LUA_TTABLE || lua_type(co, first) == LUA_TUSERDATA) {
      // A userdata's members are read through its metatable, which raises for an unknown name.
      lua_pushvalue(co, first);
      lua_xmove(co, L, 1);
      lua_pushcfunction(L, [](lua_State* s) -> int {
        lua_getfield(s, 1, "IsDone");
        return 1;
      });
      lua_pushvalue(L, -2);
      hasIsDone = lua_pcall(L, 1, 1, 0) == LUA_OK && lua_isfunction(L, -1);
      lua_pop(L, 1);
      if (hasIsDone) {
        doneRef_ = luaL_ref(L, LUA_REGISTRYINDEX);  // pops the object
        LuaEnv::CountRef(1);
      } else {
        lua_pop(L, 1);
      }
    }
    if (!hasIsDone) {
      const std::string kind = luaL_typename(co, first);
      lua_settop(co, 0);
      Fail("yielded a " + kind + "; a routine yields a number of seconds, nil, or something with IsDone");
      return engine::WaitFor::Finished();
    }
    wait = engine::WaitUntil([this] { return AskIsDone(); });
  }
  lua_settop(co, 0);
  return wait;
}

}  // namespace bingo
