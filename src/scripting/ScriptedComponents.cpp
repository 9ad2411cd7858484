/*
 * Describes the scripted components twice: to the engine's component registry, as named types with
 * fields and operations, and to the script bridge, as classes and the LuaCallVelk table.
 * RegisterScriptedComponents does both under one once_flag, handing BindScriptedComponents to
 * Bindings::Add as a callback. The registry entries repeat the shared fields for each class,
 * whereas the bridge binds them once on ScriptedBehaviour and lets the variants inherit them.
 * AddLuaBehaviourCustomStart registers first, then adds, fills and starts components, and scripts
 * reach the same function through the bridge table.
 */
#include "scripting/ScriptedComponents.h"

#include <mutex>

#include "engine/scene/ComponentRegistry.h"
#include "scripting/Bindings.h"
#include "scripting/LuaAction.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/LuaBehaviourCustomStart.h"
#include "scripting/LuaBehaviourEx.h"
#include "scripting/LuaBehaviourWWW.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

namespace {


// The shared fields, typed for the registered class.
template <class C, class T>
T C::*Member(T ScriptedBehaviour::*m) {
  // A pointer to an inherited member has the type of the class that declares it. The return
  // converts it implicitly to a pointer to member of C, which compiles only while C derives from
  // ScriptedBehaviour.
  return m;
}

void RegisterInRegistry() {
  auto& r = engine::ComponentRegistry::Instance();
  // These two records are the element types of the injections and packHander vectors that the
  // components below list as fields.
  r.RegisterRecord<Injection>("Injection").Field("name", &Injection::name).Field("value", &Injection::value);
  r.RegisterRecord<PackageHander>("PackageHander").Field("cmd", &PackageHander::cmd);
  // Field lists in the declaration order of each class.
  r.Register<LuaBehaviour>("LuaBehaviour", "Behaviour")
      .Field("luaScriptPath", &LuaBehaviour::luaScriptPath)
      .Field("injections", Member<LuaBehaviour>(&ScriptedBehaviour::injections))
      .Field("packHander", Member<LuaBehaviour>(&ScriptedBehaviour::packHander))
      .Field("bDebug", Member<LuaBehaviour>(&ScriptedBehaviour::bDebug));
  r.Register<LuaBehaviourCustomStart>("LuaBehaviourCustomStart", "Behaviour")
      .Field<std::string>("luaScriptPath", &LuaBehaviourCustomStart::luaScriptPath)
      .Field("injections", Member<LuaBehaviourCustomStart>(&ScriptedBehaviour::injections))
      .Field("packHander", Member<LuaBehaviourCustomStart>(&ScriptedBehaviour::packHander))
      .Field("bDebug", Member<LuaBehaviourCustomStart>(&ScriptedBehaviour::bDebug))
      .Operation("CustomStart", &LuaBehaviourCustomStart::CustomStart);
  r.Register<LuaBehaviourEx>("LuaBehaviourEx", "Behaviour")
      .Field("luaScript", &LuaBehaviourEx::luaScript)
      .Field("injections", Member<LuaBehaviourEx>(&ScriptedBehaviour::injections))
      .Field("packHander", Member<LuaBehaviourEx>(&ScriptedBehaviour::packHander))
      .Field("bDebug", Member<LuaBehaviourEx>(&ScriptedBehaviour::bDebug));
  // bDebug is not a registry field of this class, so it keeps its default of false unless code or
  // a script sets it through the ScriptedBehaviour binding.
  r.Register<LuaBehaviourWWW>("LuaBehaviourWWW", "Behaviour")
      .Field("wwwluaUrl", &LuaBehaviourWWW::wwwluaUrl)
      .Field("wwwluaFile", &LuaBehaviourWWW::wwwluaFile)
      .Field("injections", Member<LuaBehaviourWWW>(&ScriptedBehaviour::injections))
      .Field("packHander", Member<LuaBehaviourWWW>(&ScriptedBehaviour::packHander));
  r.Register<LuaAction>("LuaAction", "Behaviour").Operation("LuaActions", &LuaAction::LuaActions);
}

void BindScriptedComponents(Bindings& b) {
  b.Class<Injection>("Injection")
      .Constructor([](std::string name, engine::Ref<engine::SceneObject> value) {
        return Injection{std::move(name), value};
      })
      .Property("name", &Injection::name)
      .Property("value", &Injection::value);
  b.Class<PackageHander>("PackageHander")
      .Constructor([](int32_t cmd) { return PackageHander{cmd}; })
      .Property("cmd", &PackageHander::cmd);
  // scriptEnv is returned by reference because LuaTableRef cannot be copied; its Conv pushes the
  // table itself, or nil after release. A script that edits packHander after RegisterNetEvent has
  // run does not change the live subscriptions, since that method walks the list once and records
  // the commands it used.
  b.Class<ScriptedBehaviour, engine::Behaviour>("ScriptedBehaviour")
      .Property("injections", &ScriptedBehaviour::injections)
      .Property("packHander", &ScriptedBehaviour::packHander)
      .Property("bDebug", &ScriptedBehaviour::bDebug)
      .ReadOnly("scriptEnv", [](ScriptedBehaviour& s) -> const LuaTableRef& { return s.scriptEnv; })
      .Method("SendMessageToLua", [](ScriptedBehaviour& s, const std::shared_ptr<Package>& pack) {
        s.SendMessageToLua(pack);
      });
  b.Class<LuaBehaviour, ScriptedBehaviour>("LuaBehaviour").Property("luaScriptPath", &LuaBehaviour::luaScriptPath);
  b.Class<LuaBehaviourCustomStart, LuaBehaviour>("LuaBehaviourCustomStart")
      .Method("CustomStart", &LuaBehaviourCustomStart::CustomStart);
  b.Class<LuaBehaviourEx, ScriptedBehaviour>("LuaBehaviourEx").Property("luaScript", &LuaBehaviourEx::luaScript);
  b.Class<LuaBehaviourWWW, ScriptedBehaviour>("LuaBehaviourWWW")
      .Property("wwwluaUrl", &LuaBehaviourWWW::wwwluaUrl)
      .Property("wwwluaFile", &LuaBehaviourWWW::wwwluaFile)
      .Method("StartLua", [](LuaBehaviourWWW& w, const ByteArray& bytes) { w.StartLua(bytes); });
  b.Class<LuaAction, engine::Behaviour>("LuaAction").Method("LuaActions", &LuaAction::LuaActions);
  b.Table("LuaCallVelk")
      .Function("AddLuaBehaviourCustomStart",
                [](engine::SceneObject* obj, std::string luaPath, std::vector<int32_t> messageIdArr) {
                  LuaCallVelk::AddLuaBehaviourCustomStart(obj, luaPath, messageIdArr);
                });
}

}  // namespace

void RegisterScriptedComponents() {
  // Concurrent callers wait here until the first one has finished. If a step throws, the flag
  // stays unset and the next call starts again from RegisterInRegistry. Nothing run inside the
  // lambda may call this function again, as call_once would then wait on itself.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterInRegistry();
    RegisterEngineBindings();
    Bindings::Add("ScriptedComponents", &BindScriptedComponents);
  });
}

namespace LuaCallVelk {

void AddLuaBehaviourCustomStart(engine::SceneObject* obj, const std::string& luaPath,
                                const std::vector<int32_t>& messageIdArr) {
  if (!obj) return;
  RegisterScriptedComponents();
  obj->Add<LuaBehaviourCustomStart>();
  // The new component is found by its empty path, not by the result of Add, so unconfigured ones
  // already on the object are started too. With paths "a", "" and the new "", the last two get
  // luaPath and "a" is left alone.
  for (LuaBehaviourCustomStart* c : obj->GetAll<LuaBehaviourCustomStart>()) {
    if (!c->luaScriptPath.empty() || c->IsMarkedForDestroy()) continue;
    // Setting the path before CustomStart makes a nested call for the same object pass over this
    // component. An empty luaPath leaves it eligible for the next call.
    c->luaScriptPath = luaPath;
    // Both lists are replaced before the start, because the environment is built from injections
    // and the subscriptions from packHander. Ids {3, 5} give two entries with cmd 3 and 5, in that
    // order.
    c->packHander.clear();
    for (int32_t id : messageIdArr) c->packHander.push_back(PackageHander{id});
    c->injections.clear();
    c->CustomStart();
  }
}

}  // namespace LuaCallVelk

}  // namespace bingo
