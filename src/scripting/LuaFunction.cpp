#include "scripting/LuaFunction.h"

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "scripting/Bindings.h"

namespace bingo {

struct LuaFunction::Holder {
  std::shared_ptr<StateLife> life;
  int ref = LUA_NOREF;
  const void* key = nullptr;
  // A holder left after its state closed says so once, not at every call.
  bool toldClosed = false;

  ~Holder() {
    if (ref == LUA_NOREF) return;
    if (!life->alive) {
      LuaEnv::CountRef(-1);  // went with its state
      return;
    }
    if (engine::IsMainThread()) {
      luaL_unref(life->L, LUA_REGISTRYINDEX, ref);
      LuaEnv::CountRef(-1);
    } else {
      std::lock_guard<std::mutex> lock(life->releaseMutex);
      if (life->alive) {
        life->releaseQueue.push_back(ref);
      } else {
        LuaEnv::CountRef(-1);
      }
    }
  }
};

LuaFunction LuaFunction::At(lua_State* L, int idx) {
  LuaFunction f;
  if (!lua_isfunction(L, idx)) return f;
  auto h = std::make_shared<Holder>();
  h->life = bridge::Data(L)->life;
  h->key = lua_topointer(L, idx);
  lua_pushvalue(L, idx);
  h->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  LuaEnv::CountRef(1);
  f.h_ = std::move(h);
  return f;
}

bool LuaFunction::Valid() const { return h_ && h_->life->alive; }

const void* LuaFunction::Key() const { return h_ ? h_->key : nullptr; }

lua_State* LuaFunction::State() const { return Valid() ? h_->life->L : nullptr; }

bool LuaFunction::Push(lua_State* L) const {
  if (!Valid() || bridge::Data(L)->life != h_->life) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, h_->ref);
  return true;
}

bool LuaFunction::PushForCall(lua_State** L, int* base, int* handler) const {
  if (!Valid()) {
    if (h_ && !h_->toldClosed) {
      h_->toldClosed = true;
      engine::Log::Warning(bridge::ClosedStateMessage());
    }
    return false;
  }
  lua_State* s = h_->life->L;
  *L = s;
  *base = lua_gettop(s);
  // Callers keep the stack balanced and push few values: LUA_MINSTACK slots are always there.
  lua_pushcfunction(s, PushTracebackHandlerFn());
  *handler = *base + 1;
  lua_rawgeti(s, LUA_REGISTRYINDEX, h_->ref);
  return true;
}

std::string LuaFunction::FinishError(lua_State* L, int base) {
  const char* msg = lua_tostring(L, -1);
  std::string out = msg ? msg : "(error object is not a string)";
  lua_settop(L, base);
  return out;
}

}  // namespace bingo
