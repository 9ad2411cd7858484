// The script bridge against hand-written Lua C API code of the usual form, both directions:
// Lua calling a bound C++ method, and C++ calling a held Lua function with a packet; and a live list
// read by index.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "network/Package.h"
#include "scripting/Bindings.h"
#include "scripting/Containers.h"
#include "scripting/LuaEnv.h"

namespace {

constexpr int kCallsPerIteration = 1000;

struct BenchTarget {
  std::string M(int64_t i, double x) const {
    return (i + static_cast<int64_t>(x)) % 2 == 0 ? "even" : "odd";
  }
};

void BindBenchTarget(bingo::Bindings& b) {
  b.Class<BenchTarget>("BenchTarget")
      .Constructor([] { return std::make_shared<BenchTarget>(); })
      .Method("M", &BenchTarget::M);
}

const char* kCallLoop = R"(
  local obj = ...
  return function(n) for i = 1, n do obj:M(i, 2.5) end end
)";

// Builds the loop function over obj (on top of the stack) and leaves it in the registry.
int MakeLoop(lua_State* L) {
  if (luaL_loadstring(L, kCallLoop) != LUA_OK) return LUA_NOREF;
  lua_insert(L, -2);
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) return LUA_NOREF;
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void RunLoop(lua_State* L, int loop, benchmark::State& state) {
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
    lua_pushinteger(L, kCallsPerIteration);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_BridgeCall_Ours(benchmark::State& state) {
  bingo::Bindings::Add("bench.BenchTarget", &BindBenchTarget);
  bingo::LuaEnv env;
  lua_State* L = env.L();
  luaL_dostring(L, "return BenchTarget()");
  const int loop = MakeLoop(L);
  RunLoop(L, loop, state);
}

// The usual hand-written form: methods table as __index, luaL_checkudata and the luaL_check*
// helpers, lua_pushlstring.
int RefM(lua_State* L) {
  auto* target = static_cast<BenchTarget*>(luaL_checkudata(L, 1, "BenchTarget"));
  const lua_Integer i = luaL_checkinteger(L, 2);
  const lua_Number x = luaL_checknumber(L, 3);
  const std::string r = target->M(i, x);
  lua_pushlstring(L, r.data(), r.size());
  return 1;
}

void BM_BridgeCall_Reference(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_newmetatable(L, "BenchTarget");
  lua_newtable(L);
  lua_pushcfunction(L, &RefM);
  lua_setfield(L, -2, "M");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  new (lua_newuserdatauv(L, sizeof(BenchTarget), 0)) BenchTarget();
  luaL_setmetatable(L, "BenchTarget");
  const int loop = MakeLoop(L);
  RunLoop(L, loop, state);
  lua_close(L);
}

const char* kHandler = "n = 0; function onmessage(pack) n = n + 1 end";

void BM_BridgeCallback_Ours(benchmark::State& state) {
  bingo::LuaEnv env;
  lua_State* L = env.L();
  luaL_dostring(L, kHandler);
  lua_getglobal(L, "onmessage");
  bingo::LuaFunction onmessage = bingo::LuaFunction::At(L, -1);
  lua_pop(L, 1);
  auto pack = std::make_shared<bingo::Package>(1004);
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerIteration; ++i) {
      auto r = onmessage.Call<void>(pack);
      if (!r.ok) {
        state.SkipWithError(r.error.c_str());
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

int RefTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

void BM_BridgeCallback_Reference(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, kHandler);
  lua_pushcfunction(L, &RefTraceback);
  const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "onmessage");
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  // The packet as a registry-held userdata that keeps the shared packet alive.
  using Holder = std::shared_ptr<bingo::Package>;
  auto* holder = new (lua_newuserdatauv(L, sizeof(Holder), 0)) Holder(std::make_shared<bingo::Package>(1004));
  (void)holder;
  const int packRef = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerIteration; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
      lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
      lua_rawgeti(L, LUA_REGISTRYINDEX, packRef);
      if (lua_pcall(L, 1, 0, -3) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
      }
      lua_pop(L, 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
  lua_rawgeti(L, LUA_REGISTRYINDEX, packRef);
  static_cast<Holder*>(lua_touserdata(L, -1))->~Holder();
  lua_close(L);
}

// A live list read by index, as a game script reads the round's balls every frame: the bridge's
// container wrapper over the system's own vector against a hand-written userdata whose __index reads
// the vector through a light pointer.
const char* kIndexLoop = R"(
  local list = ...
  return function(n)
    local sum = 0
    for i = 1, n do sum = sum + list[i % 75] end
    return sum
  end
)";

std::vector<int32_t> Balls() {
  std::vector<int32_t> balls;
  for (int32_t b = 1; b <= 75; ++b) balls.push_back(b);
  return balls;
}

// Builds the index loop over the list on top of the stack and leaves it in the registry.
int MakeIndexLoop(lua_State* L) {
  if (luaL_loadstring(L, kIndexLoop) != LUA_OK) return LUA_NOREF;
  lua_insert(L, -2);
  if (lua_pcall(L, 1, 1, 0) != LUA_OK) return LUA_NOREF;
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void BM_LiveListIndex_Ours(benchmark::State& state) {
  bingo::LuaEnv env;
  lua_State* L = env.L();
  std::vector<int32_t> balls = Balls();
  bingo::Conv<std::vector<int32_t>>::PushLive(L, &balls);
  RunLoop(L, MakeIndexLoop(L), state);
}

int RefIndex(lua_State* L) {
  auto* list = *static_cast<std::vector<int32_t>**>(luaL_checkudata(L, 1, "BallList"));
  const lua_Integer i = luaL_checkinteger(L, 2);
  if (i < 0 || static_cast<size_t>(i) >= list->size()) return luaL_error(L, "index %d out of range", static_cast<int>(i));
  lua_pushinteger(L, (*list)[static_cast<size_t>(i)]);
  return 1;
}

void BM_LiveListIndex_Reference(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_newmetatable(L, "BallList");
  lua_pushcfunction(L, &RefIndex);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  std::vector<int32_t> balls = Balls();
  *static_cast<std::vector<int32_t>**>(lua_newuserdatauv(L, sizeof(std::vector<int32_t>*), 0)) = &balls;
  luaL_setmetatable(L, "BallList");
  RunLoop(L, MakeIndexLoop(L), state);
  lua_close(L);
}

BENCHMARK(BM_BridgeCall_Ours);
BENCHMARK(BM_BridgeCall_Reference);
BENCHMARK(BM_BridgeCallback_Ours);
BENCHMARK(BM_BridgeCallback_Reference);
BENCHMARK(BM_LiveListIndex_Ours);
BENCHMARK(BM_LiveListIndex_Reference);

}  // namespace

BENCHMARK_MAIN();
