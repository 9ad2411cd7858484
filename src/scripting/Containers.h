// Lists and maps as script objects: wrappers over the C++ container (live for the system's state,
// owned copies for results), indexed from 0 like the system's own arrays, and walked by pairs() in the
// container's own order. Elements that are containers themselves come out as copies, since a live
// reference into an element would dangle once the element is removed.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "scripting/Bindings.h"

namespace bingo {
namespace bridge {

[[noreturn]] void ThrowIndex(lua_Integer index, size_t count);
[[noreturn]] void ThrowKeyPresent();
// Absolute index of idx.
inline int AbsIndex(lua_State* L, int idx) { return lua_absindex(L, idx); }

// Elements are copied into the vector by raw access, so __index and __len metamethods play no
// part. The first mismatching element throws and the partly filled vector is discarded.
template <class V>
std::vector<V> FromSequence(lua_State* L, int i) {
  // The loop pushes onto the stack, which would shift a relative index: with five slots in use, -1
  // means slot 5 now but the fetched element after lua_rawgeti.
  i = AbsIndex(L, i);
  std::vector<V> out;
  // The raw length of a table with holes may be any border. A nil inside the counted range is
  // checked like any element, so it throws unless V accepts nil.
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
  out.reserve(static_cast<size_t>(n));
  for (lua_Integer k = 1; k <= n; ++k) {
    lua_rawgeti(L, i, k);
    if (!Param<V>::Is(L, -1)) {
      // The type name has to be taken before the pop, while the element is still at -1.
      std::string given = TypeNameAt(L, -1);
      lua_pop(L, 1);
      ThrowArg("element " + std::to_string(k) + " of the table is " + given + ", expected " + Param<V>::Name());
    }
    out.push_back(static_cast<V>(Param<V>::Get(L, -1)));
    lua_pop(L, 1);
  }
  return out;
}

// Entries arrive in Lua's unspecified traversal order; the std::map sorts them by key.
template <class K, class V>
std::map<K, V> FromTable(lua_State* L, int i) {
  i = AbsIndex(L, i);
  std::map<K, V> out;
  lua_pushnil(L);
  while (lua_next(L, i) != 0) {
    // Is() is also what keeps lua_next working: a string K admits only real strings, so
    // lua_tolstring never converts a number key in place, which would confuse the traversal.
    if (!Param<K>::Is(L, -2) || !Param<V>::Is(L, -1)) {
      std::string given = TypeNameAt(L, -2) + " = " + TypeNameAt(L, -1);
      lua_pop(L, 2);
      ThrowArg("table entry " + given + " does not fit " + std::string(Param<K>::Name()) + " = " + Param<V>::Name());
    }
    out[static_cast<K>(Param<K>::Get(L, -2))] = static_cast<V>(Param<V>::Get(L, -1));
    // Drops the value only; lua_next needs the key left on top to find the following entry.
    lua_pop(L, 1);
  }
  return out;
}

// Declared without a body, so a container other than the two specialized below fails to compile.
template <class C>
struct ContainerOps;

template <class V, class A>
struct ContainerOps<std::vector<V, A>> {
  using C = std::vector<V, A>;
  // A label for messages, not an identity: vectors of int and of int64_t are both "List<integer>"
  // but have separate ClassInfo entries.
  static std::string Name() { return std::string("List<") + Param<V>::Name() + ">"; }

  // Callers check with Conv<lua_Integer>::Is first, since Get doesn't verify the type. With three
  // elements 0 to 2 pass, while -1 and 3 throw.
  static size_t IndexOf(lua_State* L, C& c, int key) {
    const lua_Integer i = Conv<lua_Integer>::Get(L, key);
    if (i < 0 || static_cast<size_t>(i) >= c.size()) ThrowIndex(i, c.size());
    return static_cast<size_t>(i);
  }
  static int IndexGet(lua_State* L, Box* b, int key) {
    C& c = *ObjConv<C>::Resolve(b);
    // A key that isn't an integer reads as nil, whereas an integer out of range throws in IndexOf.
    if (!Conv<lua_Integer>::Is(L, key)) {
      lua_pushnil(L);
      return 1;
    }
    Conv<V>::Push(L, c[IndexOf(L, c, key)]);
    return 1;
  }
  static void IndexSet(lua_State* L, Box* b, int key, int value) {
    C& c = *ObjConv<C>::Resolve(b);
    if (!Conv<lua_Integer>::Is(L, key)) ThrowArg(Name() + " index must be an integer, got " + TypeNameAt(L, key));
    // Assignment can only replace an element: an index equal to the size throws too, so growing a
    // list takes Add.
    const size_t i = IndexOf(L, c, key);
    c[i] = ReadAssigned<V>(L, value, Name() + "[" + std::to_string(i) + "]");
  }
  static lua_Integer Len(Box* b) { return static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->size()); }
  // (obj, previous index or nil) -> next index and value
  static int NextImpl(lua_State* L) {
    BINGO_LUA_IMPL_BEGIN
    C& c = *SelfOf<C>(L, 1, "List.next");
    // The previous index is the only loop state. For two elements the control goes nil, 0, 1, and
    // then index 2 fails the size test and nil ends the loop. The size is read afresh at each
    // step, so shrinking the list in the loop body is noticed.
    lua_Integer i = lua_isnil(L, 2) ? 0 : Conv<lua_Integer>::Get(L, 2) + 1;
    if (i < 0 || static_cast<size_t>(i) >= c.size()) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushinteger(L, i);
    Conv<V>::Push(L, c[static_cast<size_t>(i)]);
    return 2;
    BINGO_LUA_IMPL_END
  }
  static int PairsImpl(lua_State* L) {
    lua_pushcfunction(L, &Entry<&NextImpl>);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
  }
  static void Install(lua_State* L) {
    const std::string name = Name();
    PushMembers(L, ClassOf<C>());
    PushAccessor(L, Accessor{[](lua_State* L, Box* b) {
                               lua_pushinteger(L, static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->size()));
                               return 1;
                             },
                             {}});
    RawSetField(L, -2, "Count");
    PushCallable<C, true, 2>(L, name + ".Add", "Add", [](C& c, V v) { c.push_back(std::move(v)); });
    RawSetField(L, -2, "Add");
    // Removes the first match only: removing 5 from 5, 7, 5 leaves 7, 5 and returns true. Matching
    // uses V's ==, which for shared_ptr elements compares addresses.
    PushCallable<C, true, 2>(L, name + ".Remove", "Remove", [](C& c, const V& v) {
      auto it = std::find(c.begin(), c.end(), v);
      if (it == c.end()) return false;
      c.erase(it);
      return true;
    });
    RawSetField(L, -2, "Remove");
    PushCallable<C, true, 2>(L, name + ".Contains", "Contains",
                             [](C& c, const V& v) { return std::find(c.begin(), c.end(), v) != c.end(); });
    RawSetField(L, -2, "Contains");
    PushCallable<C, true, 2>(L, name + ".Clear", "Clear", [](C& c) { c.clear(); });
    RawSetField(L, -2, "Clear");
    lua_pop(L, 1);
  }
};

template <class K, class V, class Cmp, class A>
struct ContainerOps<std::map<K, V, Cmp, A>> {
  using C = std::map<K, V, Cmp, A>;
  static std::string Name() { return std::string("Dictionary<") + Param<K>::Name() + "," + Param<V>::Name() + ">"; }

  static int IndexGet(lua_State* L, Box* b, int key) {
    C& c = *ObjConv<C>::Resolve(b);
    if (!Param<K>::Is(L, key)) {
      lua_pushnil(L);
      return 1;
    }
    // find() rather than operator[], so that reading an absent key gives nil without inserting an
    // entry.
    auto it = c.find(static_cast<K>(Param<K>::Get(L, key)));
    if (it == c.end()) {
      lua_pushnil(L);
    } else {
      Conv<V>::Push(L, it->second);
    }
    return 1;
  }
  static void IndexSet(lua_State* L, Box* b, int key, int value) {
    C& c = *ObjConv<C>::Resolve(b);
    if (!Param<K>::Is(L, key)) ThrowArg(Name() + " key must be " + Param<K>::Name() + ", got " + TypeNameAt(L, key));
    K k = static_cast<K>(Param<K>::Get(L, key));
    // Inserts or overwrites. The right side of the assignment is evaluated first, so a value that
    // makes ReadAssigned throw leaves no default entry behind under k.
    c[k] = ReadAssigned<V>(L, value, Name() + " value");
  }
  static lua_Integer Len(Box* b) { return static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->size()); }
  // (obj, previous key or nil) -> the next key in the map's order; safe while the map changes.
  static int NextImpl(lua_State* L) {
    BINGO_LUA_IMPL_BEGIN
    C& c = *SelfOf<C>(L, 1, "Dictionary.next");
    typename C::iterator it;
    if (lua_isnil(L, 2)) {
      it = c.begin();
    } else {
      if (!Param<K>::Is(L, 2)) ThrowArg("bad key for " + Name());
      // No iterator survives between steps; the search starts again from the previous key. With
      // keys 1, 3, 5 the step after 3 gives 5, even if the loop body has just erased 3.
      it = c.upper_bound(static_cast<K>(Param<K>::Get(L, 2)));
    }
    if (it == c.end()) {
      lua_pushnil(L);
      return 1;
    }
    // This key comes back as the control value of the next step, so what Conv<K> pushes must pass
    // Param<K>::Is.
    Conv<K>::Push(L, it->first);
    Conv<V>::Push(L, it->second);
    return 2;
    BINGO_LUA_IMPL_END
  }
  static int PairsImpl(lua_State* L) {
    lua_pushcfunction(L, &Entry<&NextImpl>);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
  }
  // Needs the class's members table to exist already. It stays at -2 under each pushed value until
  // the final pop.
  static void Install(lua_State* L) {
    const std::string name = Name();
    PushMembers(L, ClassOf<C>());
    PushAccessor(L, Accessor{[](lua_State* L, Box* b) {
                               lua_pushinteger(L, static_cast<lua_Integer>(ObjConv<C>::Resolve(b)->size()));
                               return 1;
                             },
                             {}});
    RawSetField(L, -2, "Count");
    PushCallable<C, true, 2>(L, name + ".Add", "Add", [](C& c, K k, V v) {
      // emplace leaves an existing entry untouched, so Add on a present key throws, while
      // assignment by index replaces the value.
      if (!c.emplace(std::move(k), std::move(v)).second) ThrowKeyPresent();
    });
    RawSetField(L, -2, "Add");
    PushCallable<C, true, 2>(L, name + ".Remove", "Remove", [](C& c, const K& k) { return c.erase(k) > 0; });
    RawSetField(L, -2, "Remove");
    PushCallable<C, true, 2>(L, name + ".ContainsKey", "ContainsKey",
                             [](C& c, const K& k) { return c.find(k) != c.end(); });
    RawSetField(L, -2, "ContainsKey");
    PushCallable<C, true, 2>(L, name + ".Clear", "Clear", [](C& c) { c.clear(); });
    RawSetField(L, -2, "Clear");
    lua_pop(L, 1);
  }
};

}  // namespace bridge

// Conversions call this before they use ClassOf<C>(), which on its own would return a descriptor
// without name or hooks. Both return the same ClassInfo.
template <class C>
ClassInfo& ContainerClass() {
  // The static initializer fills the descriptor once per container type. For nested containers,
  // Ops::Name() sets up the element's class first.
  static ClassInfo& info = [] () -> ClassInfo& {
    ClassInfo& c = ClassOf<C>();
    using Ops = bridge::ContainerOps<C>;
    c.name = Ops::Name();
    c.indexGet = &Ops::IndexGet;
    c.indexSet = &Ops::IndexSet;
    c.len = &Ops::Len;
    c.pairs = &Ops::PairsImpl;
    c.autoInstall = &Ops::Install;
    return c;
  }();
  return info;
}

}  // namespace bingo
