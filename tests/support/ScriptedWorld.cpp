/*
 * Adds the root object, bundle cache and interface hooks to the script world and reads back what
 * scripts recorded. SetUp() clears these layers before initialising the game manager, and
 * TearDown() clears them again before the script environment beneath them closes.
 */
#include "support/ScriptedWorld.h"

#include <lua.hpp>

#include "core/GameManager.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"

namespace testsupport {

void ScriptedWorld::SetUp() {
  ScriptWorld::SetUp();
  // Taken before anything here can replace the handler, so TearDown() restores the one the process
  // had.
  savedTerminate_ = std::get_terminate();
  bingo::ABManager::ResetForTests();
  bingo::GameManager::Instance = nullptr;
  bingo::GameManager::ResetCoreUiForTests();
  bingo::UiHooks::ResetForTests();
  bingo::GameManager::Init();
  ClearTrace();
}

void ScriptedWorld::TearDown() {
  // Components go through their destroy steps while the state they hold references into is open.
  engine::Runtime::Reset();
  bingo::ABManager::ResetForTests();
  bingo::GameManager::Instance = nullptr;
  // A root object that started here hooked the engine log and the terminate handler.
  bingo::GameManager::ResetCoreUiForTests();
  bingo::UiHooks::ResetForTests();
  std::set_terminate(savedTerminate_);
  ScriptWorld::TearDown();
}

// Compiles in a separate Lua state, which leaves the shared globals alone. Text that does not
// compile gives an empty string.
std::string ScriptedWorld::Precompiled(const std::string& text) {
  lua_State* L = luaL_newstate();
  std::string out;
  if (luaL_loadstring(L, text.c_str()) == LUA_OK) {
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* ud) {
          // Lua may hand over the dump in several pieces, so each is appended.
          static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &out, 0);
  }
  lua_close(L);
  return out;
}

std::vector<std::string> ScriptedWorld::Trace() {
  lua_State* s = L();
  std::vector<std::string> out;
  lua_getglobal(s, "trace");
  if (lua_istable(s, -1)) {
    const auto n = static_cast<lua_Integer>(lua_rawlen(s, -1));
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_rawgeti(s, -1, i);
      size_t len = 0;
      // Numbers come back as text, while values such as booleans or tables give "?". The
      // conversion changes only the copy on the stack, not the table's entry.
      const char* text = lua_tolstring(s, -1, &len);
      out.emplace_back(text ? std::string(text, len) : std::string("?"));
      lua_pop(s, 1);
    }
  }
  lua_pop(s, 1);
  return out;
}

void ScriptedWorld::ClearTrace() { Run("trace = {}"); }

void ScriptedWorld::Exec(std::string_view lua) {
  auto r = Run(lua);
  EXPECT_TRUE(r.ok) << r.error;
}

}  // namespace testsupport
