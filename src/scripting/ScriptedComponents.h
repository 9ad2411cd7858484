// The scripted components in the engine's component registry (so templates and scenes carry them) and
// in the script bridge, plus LuaCallVelk::AddLuaBehaviourCustomStart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace bingo {

class LuaBehaviourCustomStart;

// Once per process: registry types, records and operations, and the bridge classes.
void RegisterScriptedComponents();

namespace LuaCallVelk {
// Adds a LuaBehaviourCustomStart to obj; then every LuaBehaviourCustomStart of obj whose path is still
// empty gets luaPath, one command per number of messageIdArr, no injections, and is started.
void AddLuaBehaviourCustomStart(engine::SceneObject* obj, const std::string& luaPath,
                                const std::vector<int32_t>& messageIdArr);
}  // namespace LuaCallVelk

}  // namespace bingo
