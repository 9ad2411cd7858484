#include "scripting/Sandbox.h"

#include <cstring>
#include <span>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "network/CryptologyHelper.h"
#include "scripting/BridgeCore.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

namespace {

// The Lua functions below raise errors themselves (luaL_*), so they keep no C++ object with a
// destructor in their frames; the C++ work happens in noexcept helpers.

void LogPrinted(const char* text, size_t length) noexcept {
  try {
    engine::Log::Info(std::string_view(text, length));
  } catch (...) {
  }
}

int Print(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&b, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&b);
  }
  luaL_pushresult(&b);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  LogPrinted(text, length);
  return 0;
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode forced to text.
int LoadText(lua_State* L) {
  const int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  if (n >= 2) lua_pushvalue(L, 2); else lua_pushnil(L);
  lua_pushliteral(L, "t");
  int args = 3;
  if (n >= 4) {
    lua_pushvalue(L, 4);
    ++args;
  }
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L) - n;
}

void RemoveField(lua_State* L, int table, const char* name) {
  lua_pushnil(L);
  lua_setfield(L, table, name);
}

void PushLoaded(lua_State* L) { lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE); }

int SearcherImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  if (lua_type(L, 1) != LUA_TSTRING) {
    lua_pushliteral(L, "\n\tmodule name is not a string");
    return 1;
  }
  size_t length = 0;
  const char* s = lua_tolstring(L, 1, &length);
  const std::string name(s, length);
  if (lua_toboolean(L, lua_upvalueindex(1))) {
    engine::Log::Info("Lua debug loader folder: " + engine::Folders::Persistent().string());
  }
  std::string text;
  std::string message;
  if (!ReadModule(name, &text, &message)) {
    lua_pushlstring(L, message.data(), message.size());
    return 1;
  }
  const std::string chunk = "@" + name + ".lua.txt";
  if (luaL_loadbufferx(L, text.data(), text.size(), chunk.c_str(), "t") != LUA_OK) {
    return 1;  // the load error as the searcher's message
  }
  lua_pushlstring(L, chunk.data() + 1, chunk.size() - 1);
  return 2;
  BINGO_LUA_IMPL_END
}

}  // namespace

bool ReadModule(std::string_view name, std::string* text, std::string* message) {
  const std::string relative = std::string(name) + ".lua.txt";
  std::string error;
  auto path = name.empty() ? std::nullopt : engine::SafeJoin(engine::Folders::Persistent(), relative, &error);
  if (!path) {
    std::string shown(name);
    for (char& c : shown) {
      if (c == '\0') c = '?';
    }
    engine::Log::Error("module name refused: " + shown);
    *message = "\n\tmodule name refused: " + shown;
    return false;
  }
  auto bytes = engine::ReadFile(*path, &error);
  if (!bytes) {
    engine::Log::Info("文件未找到=======================================================  " + path->string());
    *message = "\n\tno file '" + path->string() + "'";
    return false;
  }
  // Checked over the stored (scrambled) bytes; the same buffer is then unscrambled and run.
  std::string stored = *bytes;
  CryptologyHelper::LuaFileDecrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes->data()), bytes->size()));
  if (!ScriptTrust::AllowFile(relative, stored, *bytes)) {
    *message = "\n\tscript refused: '" + path->string() + "'";
    return false;
  }
  *text = std::move(*bytes);
  return true;
}

void InstallSandbox(lua_State* L) {
  static const luaL_Reg kLibraries[] = {
      {LUA_GNAME, luaopen_base},         {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_STRLIBNAME, luaopen_string},  {LUA_TABLIBNAME, luaopen_table},    {LUA_MATHLIBNAME, luaopen_math},
      {LUA_UTF8LIBNAME, luaopen_utf8},   {LUA_OSLIBNAME, luaopen_os},
  };
  for (const luaL_Reg& lib : kLibraries) {
    luaL_requiref(L, lib.name, lib.func, 1);
    lua_pop(L, 1);
  }

  lua_pushglobaltable(L);
  const int G = lua_gettop(L);
  RemoveField(L, G, "dofile");
  RemoveField(L, G, "loadfile");
  lua_getfield(L, G, "load");
  lua_pushcclosure(L, &LoadText, 1);
  lua_setfield(L, G, "load");
  lua_pushcfunction(L, &Print);
  lua_setfield(L, G, "print");

  // os: time only.
  lua_newtable(L);
  lua_getfield(L, G, LUA_OSLIBNAME);
  for (const char* keep : {"time", "date", "clock", "difftime"}) {
    lua_getfield(L, -1, keep);
    lua_setfield(L, -3, keep);
  }
  lua_pop(L, 1);
  lua_pushvalue(L, -1);
  lua_setfield(L, G, LUA_OSLIBNAME);
  PushLoaded(L);
  lua_insert(L, -2);
  lua_setfield(L, -2, LUA_OSLIBNAME);
  lua_pop(L, 1);

  // debug: traceback only, and not through require either.
  luaL_requiref(L, LUA_DBLIBNAME, luaopen_debug, 0);
  lua_newtable(L);
  lua_getfield(L, -2, "traceback");
  lua_setfield(L, -2, "traceback");
  lua_pushvalue(L, -1);
  lua_setfield(L, G, LUA_DBLIBNAME);
  PushLoaded(L);
  lua_insert(L, -2);
  lua_setfield(L, -2, LUA_DBLIBNAME);
  lua_pop(L, 2);

  // package: no paths, no native code, no searchers but ours (added by the environment's Init).
  lua_getfield(L, G, LUA_LOADLIBNAME);
  const int P = lua_gettop(L);
  lua_pushliteral(L, "");
  lua_setfield(L, P, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, P, "cpath");
  RemoveField(L, P, "loadlib");
  RemoveField(L, P, "searchpath");
  lua_newtable(L);
  lua_setfield(L, P, "searchers");
  lua_settop(L, G - 1);
}

void AddModuleSearcher(lua_State* L, bool logFolder) {
  PushLoaded(L);
  lua_getfield(L, -1, LUA_LOADLIBNAME);
  lua_getfield(L, -1, "searchers");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "searchers");
  }
  const auto n = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pushboolean(L, logFolder ? 1 : 0);
  lua_pushcclosure(L, &Entry<&SearcherImpl>, 1);
  lua_rawseti(L, -2, n + 1);
  lua_pop(L, 3);
}

int SearcherCount(lua_State* L) {
  PushLoaded(L);
  lua_getfield(L, -1, LUA_LOADLIBNAME);
  lua_getfield(L, -1, "searchers");
  const int n = lua_istable(L, -1) ? static_cast<int>(lua_rawlen(L, -1)) : 0;
  lua_pop(L, 3);
  return n;
}

}  // namespace bingo
