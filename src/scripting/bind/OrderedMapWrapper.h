// engine::OrderedMap as a script dictionary: [key], Count, ContainsKey, Keys, # and pairs() in the
// order the keys first appeared. The tables hold these maps for the whole run and nothing removes
// from them, so the wrapper is read-only: a script cannot break the order or a lookup's records.
#pragma once

#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "scripting/Bindings.h"

namespace bingo {

template <class K, class V>
struct IsMap<engine::OrderedMap<K, V>> : std::true_type {};

namespace bridge {

template <class K, class V>
struct ContainerOps<engine::OrderedMap<K, V>> {
  using C = engine::OrderedMap<K, V>;
  static std::string Name() { return std::string("OrderedDictionary<") + Param<K>::Name() + "," + Param<V>::Name() + ">"; }

  static int IndexGet(lua_State* L, Box* b, int key) {
    const C& c = *ObjConv<C>::Resolve(b);
    const V* v = Param<K>::Is(L, key) ? c.Find(static_cast<K>(Param<K>::Get(L, key))) : nullptr;
    if (v) {
      Conv<V>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
    return 1;
  }
  [[noreturn]] static void IndexSet(lua_State*, Box*, int, int) { ThrowArg(Name() + " is read-only"); }
  static lua_Integer Len(Box* b) { return static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->Size()); }
  // pairs() walks by position (upvalue 2 of the iterator), stable because nothing is removed.
  static int StepImpl(lua_State* L) {
    BINGO_LUA_IMPL_BEGIN
    lua_pushvalue(L, lua_upvalueindex(1));
    const C& c = *SelfOf<C>(L, lua_gettop(L), "OrderedDictionary.pairs");
    lua_pop(L, 1);
    const lua_Integer pos = lua_tointeger(L, lua_upvalueindex(2));
    if (pos < 0 || static_cast<std::size_t>(pos) >= c.Size()) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushinteger(L, pos + 1);
    lua_replace(L, lua_upvalueindex(2));
    const auto& entry = c.EntryAt(static_cast<std::size_t>(pos));
    Conv<K>::Push(L, entry.first);
    Conv<V>::Push(L, entry.second);
    return 2;
    BINGO_LUA_IMPL_END
  }
  static int PairsImpl(lua_State* L) {
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, &Entry<&StepImpl>, 2);
    return 1;
  }
  static void Install(lua_State* L) {
    const std::string name = Name();
    PushMembers(L, ClassOf<C>());
    PushAccessor(L, Accessor{[](lua_State* L, Box* b) {
                               lua_pushinteger(L, static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->Size()));
                               return 1;
                             },
                             {}});
    RawSetField(L, -2, "Count");
    PushCallable<C, true, 2>(L, name + ".ContainsKey", "ContainsKey", [](C& c, const K& k) { return c.Contains(k); });
    RawSetField(L, -2, "ContainsKey");
    PushCallable<C, true, 2>(L, name + ".Keys", "Keys", [](C& c) { return c.Keys(); });
    RawSetField(L, -2, "Keys");
    lua_pop(L, 1);
  }
};

}  // namespace bridge

template <class K, class V>
struct Conv<engine::OrderedMap<K, V>> {
  using C = engine::OrderedMap<K, V>;
  static const char* Name() { return ContainerClass<C>().name.c_str(); }
  static bool Is(lua_State* L, int i) {
    ContainerClass<C>();
    return ObjConv<C>::Is(L, i);
  }
  static C Get(lua_State* L, int i) { return ObjConv<C>::Get(L, i); }
  static void Push(lua_State* L, const C& v) {
    ContainerClass<C>();
    ObjConv<C>::Push(L, v);
  }
  static void PushLive(lua_State* L, C* v) {
    ContainerClass<C>();
    ObjConv<C>::PushPtr(L, v);
  }
};

}  // namespace bingo
