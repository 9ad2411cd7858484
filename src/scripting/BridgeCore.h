// The low layer of the script bridge: class descriptors, the userdata box that carries one C++
// object into Lua, per-state class tables and identity caches, and the guarded entry point that
// every bound C function goes through. Bindings.h builds the declarative layer on top of it.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"

namespace bingo {

struct StateLife;
class LuaEnv;

// A C++ failure inside a bound entry point; it becomes a Lua error once the catch block has ended.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

struct ClassInfo;
struct Box;

namespace bridge {

// Per-class hooks that generated code fills in (containers, byte arrays).
using IndexGetFn = int (*)(lua_State* L, Box* box, int keyIndex);                  // pushes 1 value
using IndexSetFn = void (*)(lua_State* L, Box* box, int keyIndex, int valueIndex);  // may throw
using LenFn = lua_Integer (*)(Box* box);
using PairsFn = int (*)(lua_State* L);  // the __pairs metamethod body (args: the object)
using InstallFn = void (*)(lua_State* L);

}  // namespace bridge

// One exposed C++ type. Global and stable for the process; what lives in a state is looked up by
// `index` in that state's tables.
struct ClassInfo {
  std::string name;
  int index = 0;
  const std::type_info* type = nullptr;
  bool engineObject = false;  // held through the engine's life token, checked on every use
  const ClassInfo* base = nullptr;
  void* (*upcast)(void*) = nullptr;  // this type's pointer to base's pointer
  bridge::IndexGetFn indexGet = nullptr;
  bridge::IndexSetFn indexSet = nullptr;
  bridge::LenFn len = nullptr;
  bridge::PairsFn pairs = nullptr;
  bridge::InstallFn autoInstall = nullptr;  // members added when the class is first pushed
};

namespace bridge {
ClassInfo& NewClassInfo(const std::type_info& type, bool engineObject);
// The registered class of an engine object's dynamic type, or null.
const ClassInfo* EngineClassOf(const std::type_info& dynamicType);
void RegisterEngineClass(const ClassInfo& info);
}  // namespace bridge

template <class T>
ClassInfo& ClassOf() {
  static ClassInfo& info = bridge::NewClassInfo(typeid(T), std::is_base_of_v<engine::Identity, T>);
  return info;
}

// The payload of every bridge userdata. Engine objects keep the engine's life token (the target
// reads null once freed); everything else keeps the object itself (shared) or points at a
// process-lifetime object (keep empty).
struct Box {
  static constexpr uint64_t kMagic = 0x62696e676f426f78ULL;
  uint64_t magic = kMagic;
  const ClassInfo* cls = nullptr;
  void* ptr = nullptr;
  std::shared_ptr<void> keep;
  std::shared_ptr<engine::LifeToken> life;

  bool Dead() const { return cls->engineObject && (!life || !life->target); }
};

// What a state knows of the bridge; reached through the state's extra space.
struct StateData {
  LuaEnv* env = nullptr;
  std::shared_ptr<StateLife> life;
  std::vector<const void*> metatables;  // by ClassInfo::index; null until installed
  std::vector<int> metaRef;
  std::vector<int> membersRef;
  std::vector<int> cacheRef;  // weak-valued: object address -> userdata
  std::vector<char> computed;  // __index is the member function, not the members table
  int engineCacheRef = LUA_NOREF;  // weak-valued: engine object id -> userdata
  int staticsRef = LUA_NOREF;      // name -> statics table of a class or static table
  int proxiesRef = LUA_NOREF;      // name -> the global proxy table
  int holderMetaRef = LUA_NOREF;   // __gc of callables held in upvalues
  int accessorMetaRef = LUA_NOREF;
  const void* accessorMeta = nullptr;
  // The last shared object pushed, held strongly until the next one: a dispatch pushes one packet
  // to handler after handler, and this saves each of them the identity lookup.
  int memoRef = LUA_NOREF;
  const void* memoPtr = nullptr;
  const ClassInfo* memoCls = nullptr;
  Box* memoBox = nullptr;
};

namespace bridge {

inline StateData* Data(lua_State* L) { return *static_cast<StateData**>(lua_getextraspace(L)); }
void AttachData(lua_State* L, StateData* data);

bool Installed(lua_State* L, const ClassInfo& cls);
// Creates the class's metatable, members table and caches in this state when missing.
void EnsureInstalled(lua_State* L, const ClassInfo& cls);
// Pushes the members table of an installed class.
void PushMembers(lua_State* L, const ClassInfo& cls);

// Our box at idx after the metatable identity check, else null.
Box* ToBox(lua_State* L, int idx);
// True when the box's class is cls or derives from it.
bool BoxIs(const Box* box, const ClassInfo& cls);
// The object of the box as a pointer of cls (applying base casts); the box must satisfy BoxIs.
void* BoxAs(const Box* box, const ClassInfo& cls);

// Push with identity: the same object gives the same userdata while Lua holds it.
void PushShared(lua_State* L, const ClassInfo& cls, void* ptr, std::shared_ptr<void> keep);
// The cached userdata of ptr pushed, or null (nothing pushed) when Lua holds none.
Box* PushCached(lua_State* L, const ClassInfo& cls, void* ptr);
// Members are resolved by a function (properties, indexers) from now on, for cls and the classes
// derived from it; until then a class's __index is its members table itself.
void MarkComputed(lua_State* L, const ClassInfo& cls);
// A fresh userdata that owns its copy (values such as vectors and byte arrays).
void PushOwned(lua_State* L, const ClassInfo& cls, void* ptr, std::shared_ptr<void> keep);
// nil for a null or freed object.
void PushEngine(lua_State* L, const ClassInfo& staticCls, engine::Identity* obj);

// Lua type name of a value for error messages: "nil", "number", "integer", "Package", ...
std::string TypeNameAt(lua_State* L, int idx);

[[noreturn]] void ThrowDestroyed(const Box* box);
[[noreturn]] void ThrowArg(std::string_view message);

// Debug builds check that each entry point leaves its arguments and exactly n results.
void StackMismatch(lua_State* L, int expected, int got);

}  // namespace bridge

// Every bound C function is Entry<Impl>. Impl runs the C++ side and catches everything: on failure
// it pushes the message and returns -1. Only then, with no C++ object alive in this frame, is the
// Lua error raised (lua_error is a longjmp).
using ImplFn = int (*)(lua_State* L);

template <ImplFn Impl>
int Entry(lua_State* L) {
#ifndef NDEBUG
  const int base = lua_gettop(L);
#endif
  const int n = Impl(L);
  if (n < 0) return lua_error(L);
#ifndef NDEBUG
  if (lua_gettop(L) != base + n) bridge::StackMismatch(L, base + n, lua_gettop(L));
#endif
  return n;
}

namespace bridge {
// Pushes the message of the exception in flight; used by Impl catch blocks.
int PushCaught(lua_State* L, const char* what) noexcept;
}  // namespace bridge

#define BINGO_LUA_IMPL_BEGIN try {
#define BINGO_LUA_IMPL_END                                   \
  }                                                          \
  catch (const std::exception& e) {                          \
    return ::bingo::bridge::PushCaught(L, e.what());         \
  }                                                          \
  catch (...) {                                              \
    return ::bingo::bridge::PushCaught(L, "unknown C++ error"); \
  }

}  // namespace bingo
