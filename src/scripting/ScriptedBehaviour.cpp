#include "scripting/ScriptedBehaviour.h"

#include "engine/base/Log.h"
#include "scripting/ScriptEnv.h"
#include "scripting/Sandbox.h"

namespace bingo {

void LuaTableRef::Take(lua_State* L) {
  Release();
  StateData* data = bridge::Data(L);
  life_ = data ? data->life : nullptr;
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  LuaEnv::CountRef(1);
}

bool LuaTableRef::Valid() const { return life_ && life_->alive && ref_ != LUA_NOREF && ref_ != LUA_REFNIL; }

bool LuaTableRef::Push(lua_State* L) const {
  if (!Valid()) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  return true;
}

void LuaTableRef::Release() {
  if (ref_ == LUA_NOREF) return;
  if (life_ && life_->alive && life_->L) luaL_unref(life_->L, LUA_REGISTRYINDEX, ref_);
  // A closed state took its references with it; the count drops either way.
  LuaEnv::CountRef(-1);
  ref_ = LUA_NOREF;
  life_.reset();
}

// A component freed without its destroy step (a world torn down) must not leave handlers behind.
ScriptedBehaviour::~ScriptedBehaviour() { DeleteNetEvent(); }

std::string ScriptedBehaviour::Where() const { return TypeName() + " " + Source() + ": "; }

void ScriptedBehaviour::PrepareEnvironment() {
  LuaEnv& env = ScriptEnv::Shared();
  lua_State* L = env.L();
  if (bDebug) AddModuleSearcher(L, true);
  lua_newtable(L);  // the environment
  lua_newtable(L);  // its metatable, released once set
  lua_pushglobaltable(L);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  PushSelf(L);
  lua_setfield(L, -2, "self");
  for (const auto& inj : injections) {
    // A destroyed object becomes nil, so the script never sees a dead handle from here.
    Conv<engine::Ref<engine::SceneObject>>::Push(L, inj.value);
    lua_setfield(L, -2, inj.name.c_str());
  }
  scriptEnv.Take(L);
}

bool ScriptedBehaviour::RunScript(std::string_view text) {
  LuaEnv& env = ScriptEnv::Shared();
  lua_State* L = env.L();
  if (!scriptEnv.Push(L)) return false;
  const int top = lua_gettop(L);
  ScriptResult r = env.DoString(text, "LuaBehaviour", Where(), top);
  if (!r) {
    lua_settop(L, top - 1);
    return false;
  }
  // Only what the script itself defined: a global of the same name is no callback of this component.
  auto take = [&](const char* key) {
    lua_pushstring(L, key);
    lua_rawget(L, top);
    LuaFunction fn = LuaFunction::At(L, -1);
    lua_pop(L, 1);
    return fn;
  };
  LuaFunction awake = take("awake");
  luaStart = take("start");
  luaUpdate = take("update");
  luaOnDestroy = take("ondestroy");
  luaOnCallBack = take("onCallBack");
  luaOnCallFront = take("onCallFront");
  luaMessage = take("onmessage");
  lua_settop(L, top - 1);
  hasScript_ = true;
  Call(awake, "awake");
  return true;
}

void ScriptedBehaviour::Call(const LuaFunction& fn, const char* name) {
  if (fn.Empty()) return;
  auto r = fn.Call<void>();
  if (!r.ok) LuaEnv::LogScriptError(Where() + name + ": ", r.error);
}

void ScriptedBehaviour::CallStart() { Call(luaStart, "start"); }

// Keyed by this component, so removal finds it; the call goes through a checked handle, so even a
// handler that outlived its component would do nothing.
PackageEventHandler ScriptedBehaviour::Handler() {
  engine::Ref<ScriptedBehaviour> self(this);
  return PackageEventHandler{HandlerKey{this, "NetMessage"}, [self](const std::shared_ptr<Package>& pack) {
                               if (ScriptedBehaviour* s = self.Get()) s->NetMessage(pack);
                             }};
}

void ScriptedBehaviour::RegisterNetEvent() {
  if (registered_) return;
  registered_ = true;
  for (const auto& h : packHander) {
    NetEventHandler::AddNetEvent(h.cmd, Handler());
    registeredCmds_.push_back(h.cmd);
  }
}

void ScriptedBehaviour::DeleteNetEvent() {
  const std::vector<int32_t> cmds = std::move(registeredCmds_);
  registeredCmds_.clear();
  registered_ = false;
  if (cmds.empty()) return;
  const PackageEventHandler handler = Handler();
  for (int32_t cmd : cmds) NetEventHandler::RomoveNetEvent(cmd, handler);
}

void ScriptedBehaviour::NetMessage(const std::shared_ptr<Package>& pack) {
  if (luaMessage.Empty()) return;
  // Caught here, so the message's later handlers still run.
  auto r = luaMessage.Call<void>(pack);
  if (!r.ok) LuaEnv::LogScriptError(Where() + "onmessage: ", r.error);
}

void ScriptedBehaviour::SendMessageToLua(const std::shared_ptr<Package>& pack) { NetMessage(pack); }

void ScriptedBehaviour::OnFrame() { Call(luaUpdate, "update"); }

void ScriptedBehaviour::OnFocus(bool focused) { Call(focused ? luaOnCallFront : luaOnCallBack, focused ? "onCallFront" : "onCallBack"); }

void ScriptedBehaviour::OnDestroy() {
  DeleteNetEvent();
  Call(luaOnDestroy, "ondestroy");
  luaStart.Reset();
  luaUpdate.Reset();
  luaOnDestroy.Reset();
  luaOnCallBack.Reset();
  luaOnCallFront.Reset();
  luaMessage.Reset();
  scriptEnv.Release();
  injections.clear();
  hasScript_ = false;
}

}  // namespace bingo
