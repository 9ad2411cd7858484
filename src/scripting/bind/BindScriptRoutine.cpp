// self:StartRoutine(fn) on a scripted component: fn runs as a coroutine, stepped as a routine that the
// component owns.
#include "engine/scene/SceneObject.h"
#include "scripting/ScriptRoutine.h"
#include "scripting/ScriptedBehaviour.h"
#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindScriptRoutine(Bindings& b) {
  b.Class<ScriptedBehaviour, engine::Behaviour>("ScriptedBehaviour")
      .Method("StartRoutine", [](ScriptedBehaviour& owner, LuaAny fn) {
        if (!lua_isfunction(fn.L, fn.index)) throw ScriptError("StartRoutine takes a function");
        owner.StartRoutine(std::make_unique<ScriptRoutine>(
            fn.L, fn.index, owner.TypeName() + " on " + owner.Object().Path() + ": "));
      });
}

}  // namespace bingo::bind
