// The completeness check of the script API: every function of the scripts' LuaCallVelk table, by
// name, each one also reached by that name in compiled code (the list does not build otherwise).
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

namespace bingo::script_api {

// In the order of the API's groups: packets, scenes, windows, components, queries, assets, map points.
const std::vector<std::string>& LuaCallVelkFunctionNames();
// The names whose entry in the state's LuaCallVelk table is not a function.
std::vector<std::string> MissingLuaCallVelkFunctions(lua_State* L);

}  // namespace bingo::script_api
