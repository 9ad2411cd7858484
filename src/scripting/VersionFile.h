// The pack version file "HotfixMain.lua.txt": a plain Lua chunk whose globals version_code,
// version_lua_list and version_assetbundle_list describe a pack. Run as chunk "chunk" on the globals
// of an environment; the caller is stored in "QuilHotfix" after the run and before the globals are
// read.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scripting/LuaEnv.h"

namespace bingo {

struct VersionFileRead {
  bool ok = false;  // ran and set version_code.version
  std::string version;
  // Integer keys ascending (as decimal text), then string keys in byte order; string values only.
  std::vector<std::pair<std::string, std::string>> luaList;
  std::vector<std::pair<std::string, std::string>> assetList;
};

// Pushes the caller for "QuilHotfix" (nil when empty).
using PushCaller = std::function<void(lua_State*)>;

class VersionFile {
 public:
  static constexpr const char* kName = "HotfixMain.lua.txt";

  // Reads the file of the persistent data folder once, checks it against the digest list and runs
  // it. Missing, refused or failing files give !ok.
  static VersionFileRead ReadLocal(LuaEnv& env, std::string_view relativePath, const PushCaller& caller);
  // Runs text that has passed its check.
  static VersionFileRead RunText(LuaEnv& env, std::string_view text, const PushCaller& caller);
};

}  // namespace bingo
