/*
 * Runs a pack's version chunk in a given Lua environment and copies what it defines into plain C++
 * values. ReadLocal resolves the path, reads the file and asks ScriptTrust before handing the
 * bytes to RunText. RunText clears the expected globals, runs the chunk, stores the caller and
 * collects the results, restoring the stack height on success and failure. The globals themselves
 * stay set in the environment afterwards.
 */
#include "scripting/VersionFile.h"

#include <algorithm>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

namespace {

// RunText sets these to nil before each run, so a further global it reads belongs here too.
constexpr const char* kGlobals[] = {"version_code", "version_lua_list", "version_assetbundle_list"};

// Raw access keeps a metatable on the globals table from running. The net effect is one pushed
// value, nil when the name is unset.
void RawGetGlobal(lua_State* L, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushstring(L, name);
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

// Pops the value on top of the stack. Once the table and name are pushed, that value sits at -3;
// its copy is stored and the final pop drops the table and the original.
void RawSetGlobal(lua_State* L, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushstring(L, name);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

// Integer keys are sorted as numbers before becoming text: {[10]="b", [2]="a", x="c"} yields "2",
// "10", "x". A global that is no table yields an empty list.
std::vector<std::pair<std::string, std::string>> ReadList(lua_State* L, const char* global) {
  std::vector<std::pair<lua_Integer, std::string>> numbered;
  std::vector<std::pair<std::string, std::string>> named;
  RawGetGlobal(L, global);
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      if (lua_type(L, -1) == LUA_TSTRING) {
        size_t n = 0;
        const char* v = lua_tolstring(L, -1, &n);
        // The key's type is tested before lua_tolstring, which would turn a number key into a
        // string in place and break lua_next.
        if (lua_isinteger(L, -2)) {
          numbered.emplace_back(lua_tointeger(L, -2), std::string(v, n));
        } else if (lua_type(L, -2) == LUA_TSTRING) {
          size_t k = 0;
          const char* key = lua_tolstring(L, -2, &k);
          named.emplace_back(std::string(key, k), std::string(v, n));
        }
      }
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  std::sort(numbered.begin(), numbered.end());
  std::sort(named.begin(), named.end());
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& [k, v] : numbered) out.emplace_back(std::to_string(k), std::move(v));
  for (auto& e : named) out.push_back(std::move(e));
  return out;
}

}  // namespace

VersionFileRead VersionFile::RunText(LuaEnv& env, std::string_view text, const PushCaller& caller) {
  VersionFileRead out;
  lua_State* L = env.L();
  const int top = lua_gettop(L);
  // A file that sets nothing must not hand back the previous file's globals.
  for (const char* g : kGlobals) {
    lua_pushnil(L);
    RawSetGlobal(L, g);
  }
  if (!env.DoString(text, "chunk", "chunk: ")) {
    lua_settop(L, top);
    return out;
  }
  if (caller) caller(L); else lua_pushnil(L);
  RawSetGlobal(L, "QuilHotfix");

  // Only a string version sets ok; with version = 3 it stays false, though both lists are still
  // read.
  RawGetGlobal(L, "version_code");
  if (lua_istable(L, -1)) {
    lua_pushliteral(L, "version");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TSTRING) {
      size_t n = 0;
      const char* v = lua_tolstring(L, -1, &n);
      out.version.assign(v, n);
      out.ok = true;
    }
  }
  lua_settop(L, top);
  out.luaList = ReadList(L, "version_lua_list");
  out.assetList = ReadList(L, "version_assetbundle_list");
  return out;
}

VersionFileRead VersionFile::ReadLocal(LuaEnv& env, std::string_view relativePath, const PushCaller& caller) {
  std::string error;
  auto path = engine::SafeJoin(engine::Folders::Persistent(), relativePath, &error);
  if (!path) {
    engine::Log::Error("version file path refused: " + std::string(relativePath));
    return {};
  }
  // One read supplies the bytes for both the check and the run. A missing file returns without a
  // log line, unlike a refused path.
  auto bytes = engine::ReadFile(*path, &error);
  if (!bytes) return {};
  // A pack's local copy may predate the installed list: a kept list vouches for it as well.
  if (!ScriptTrust::AllowPackFile(relativePath, *bytes, *bytes)) return {};
  return RunText(env, *bytes, caller);
}

}  // namespace bingo
