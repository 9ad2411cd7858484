// What the scripted components share: a private environment table over the shared globals, "self" and
// the injections in it, the callbacks the script defines, command subscriptions and the teardown. The
// variants differ only in where the script text comes from and when it runs, registers and starts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "network/NetEventHandler.h"
#include "network/Package.h"
#include "scripting/LuaFunction.h"

namespace bingo {

struct Injection {
  std::string name;
  engine::Ref<engine::SceneObject> value;
  bool operator==(const Injection&) const = default;
};

// Scripts search and remove subscription entries by value.
inline bool operator==(const PackageHander& a, const PackageHander& b) { return a.cmd == b.cmd; }

// A registry reference to a table, released with the component; counted like held functions.
class LuaTableRef {
 public:
  LuaTableRef() = default;
  ~LuaTableRef() { Release(); }
  LuaTableRef(const LuaTableRef&) = delete;
  LuaTableRef& operator=(const LuaTableRef&) = delete;

  // Takes the table on top of the stack (popped).
  void Take(lua_State* L);
  // Pushes the table; false (nothing pushed) when empty or its state is closed.
  bool Push(lua_State* L) const;
  bool Valid() const;
  void Release();

 private:
  std::shared_ptr<StateLife> life_;
  int ref_ = LUA_NOREF;
};

class ScriptedBehaviour : public engine::Behaviour {
 public:
  ~ScriptedBehaviour() override;

  std::vector<Injection> injections;
  std::vector<PackageHander> packHander;
  bool bDebug = false;

  LuaFunction luaStart, luaUpdate, luaOnDestroy, luaOnCallBack, luaOnCallFront, luaMessage;
  LuaTableRef scriptEnv;

  // Registers a handler per packHander entry, once: a second call while registered adds nothing.
  void RegisterNetEvent();
  // Removes exactly the handlers RegisterNetEvent added, whatever packHander holds by now (scripts
  // may change it at any time).
  void DeleteNetEvent();
  void NetMessage(const std::shared_ptr<Package>& pack);
  void SendMessageToLua(const std::shared_ptr<Package>& pack);

  // The script's text has run and its callbacks are bound.
  bool HasScript() const { return hasScript_; }

  void OnFrame() override;
  void OnDestroy() override;
  void OnFocus(bool focused) override;

 protected:
  // Steps 1 to 3: the debug loader, the environment table, "self" and the injections.
  void PrepareEnvironment();
  // Steps 6 to 8 on a text that already passed its check: run as "LuaBehaviour" in the environment,
  // bind the callbacks, call "awake". False when the chunk failed (the component stays without script).
  bool RunScript(std::string_view text);
  void CallStart();
  // "<type> <source>: " for error lines.
  std::string Where() const;
  virtual std::string Source() const = 0;
  // Pushes this component as its own script class.
  virtual void PushSelf(lua_State* L) = 0;

 private:
  void Call(const LuaFunction& fn, const char* name);
  PackageEventHandler Handler();
  bool hasScript_ = false;
  bool registered_ = false;
  std::vector<int32_t> registeredCmds_;
};

// The environment table reaches scripts as the table itself (nil once released).
template <>
struct Conv<LuaTableRef> {
  static const char* Name() { return "table"; }
  static bool Is(lua_State*, int) { return false; }
  static void Push(lua_State* L, const LuaTableRef& t) {
    if (!t.Push(L)) lua_pushnil(L);
  }
};

}  // namespace bingo
