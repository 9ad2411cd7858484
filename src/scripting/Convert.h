// Conversion traits between Lua values and C++ parameter and result types. Is() decides whether a
// value matches (overloads are chosen with it, so it never coerces); Get() converts a matching value
// and may throw ScriptError (a destroyed handle, a bad element of a table); Push() hands a result to
// Lua. Numbers: an integer parameter takes a Lua integer or an integral float within its range; no
// string-number coercion in either direction.
#pragma once

#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "scripting/BridgeCore.h"

namespace bingo {

// The script-visible byte array (distinct from Lua strings); 0-based like the system's own arrays.
using ByteArray = std::vector<uint8_t>;

// A string parameter that also takes nil (the null string).
struct NullableString {
  std::string_view value;
  bool isNull = true;
  operator std::string_view() const { return value; }
};

// A local date and time as the scripts see it: 100-ns ticks since 0001-01-01 00:00, local time.
struct DateTime {
  int64_t Ticks = 0;
  static DateTime FromTimePoint(std::chrono::system_clock::time_point t);
  std::chrono::system_clock::time_point ToTimePoint() const;
};

template <class T, class Enable = void>
struct Conv;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<engine::Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Containers of the system's state cross as live wrappers; ByteArray is a class of its own.
template <class T>
inline constexpr bool kIsContainer = (IsVector<T>::value && !std::is_same_v<T, ByteArray>) || IsMap<T>::value;

template <class C>
ClassInfo& ContainerClass();  // defined in Containers.h

// ---- Scalars --------------------------------------------------------------------------------------

template <>
struct Conv<bool> {
  static const char* Name() { return "boolean"; }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
};

template <class I>
struct Conv<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static const char* Name() { return "integer"; }
  static bool Is(lua_State* L, int i) {
    if (lua_isinteger(L, i)) {
      const lua_Integer v = lua_tointeger(L, i);
      if constexpr (std::is_signed_v<I>) {
        return v >= static_cast<lua_Integer>(std::numeric_limits<I>::min()) &&
               v <= static_cast<lua_Integer>(std::numeric_limits<I>::max());
      } else if constexpr (sizeof(I) < sizeof(lua_Integer)) {
        return v >= 0 && v <= static_cast<lua_Integer>(std::numeric_limits<I>::max());
      } else {
        return v >= 0;
      }
    }
    if (lua_type(L, i) != LUA_TNUMBER) return false;
    const lua_Number d = lua_tonumber(L, i);
    if (!(d == std::floor(d))) return false;  // also rejects NaN and infinities
    if constexpr (sizeof(I) >= sizeof(lua_Integer)) {
      const double lo = std::is_signed_v<I> ? -9223372036854775808.0 : 0.0;
      return d >= lo && d < 9223372036854775808.0;
    } else {
      return d >= static_cast<double>(std::numeric_limits<I>::min()) &&
             d <= static_cast<double>(std::numeric_limits<I>::max());
    }
  }
  static I Get(lua_State* L, int i) {
    if (lua_isinteger(L, i)) return static_cast<I>(lua_tointeger(L, i));
    return static_cast<I>(static_cast<lua_Integer>(lua_tonumber(L, i)));
  }
  static void Push(lua_State* L, I v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class F>
struct Conv<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static const char* Name() { return "number"; }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
  static F Get(lua_State* L, int i) { return static_cast<F>(lua_tonumber(L, i)); }
  static void Push(lua_State* L, F v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static const char* Name() { return "integer"; }
  static bool Is(lua_State* L, int i) { return Conv<U>::Is(L, i); }
  static E Get(lua_State* L, int i) { return static_cast<E>(Conv<U>::Get(L, i)); }
  static void Push(lua_State* L, E v) { Conv<U>::Push(L, static_cast<U>(v)); }
};

template <>
struct Conv<std::string> {
  static const char* Name() { return "string"; }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  static std::string Get(lua_State* L, int i) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<std::string_view> {
  static const char* Name() { return "string"; }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
  // Valid while the argument stays on the stack, i.e. for the call.
  static std::string_view Get(lua_State* L, int i) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string_view(s, n);
  }
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<NullableString> {
  static const char* Name() { return "string|nil"; }
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_isnil(L, i); }
  static NullableString Get(lua_State* L, int i) {
    if (lua_isnil(L, i)) return {};
    return NullableString{Conv<std::string_view>::Get(L, i), false};
  }
  static void Push(lua_State* L, const NullableString& v) {
    if (v.isNull) lua_pushnil(L); else lua_pushlstring(L, v.value.data(), v.value.size());
  }
};

template <>
struct Conv<const char*> {
  static const char* Name() { return "string|nil"; }
  static bool Is(lua_State* L, int i) { return Conv<NullableString>::Is(L, i); }
  static const char* Get(lua_State* L, int i) { return lua_isnil(L, i) ? nullptr : lua_tostring(L, i); }
  static void Push(lua_State* L, const char* v) {
    if (v) lua_pushstring(L, v); else lua_pushnil(L);
  }
};

// Any value, as it stands on the stack (for functions that look at the value themselves).
struct LuaAny {
  lua_State* L = nullptr;
  int index = 0;
};
template <>
struct Conv<LuaAny> {
  static const char* Name() { return "any"; }
  static bool Is(lua_State*, int) { return true; }
  static LuaAny Get(lua_State* L, int i) { return LuaAny{L, lua_absindex(L, i)}; }
  // Only within the call that read it, on the same state.
  static void Push(lua_State* L, const LuaAny& v) { lua_pushvalue(L, v.index); }
};

// ---- Objects --------------------------------------------------------------------------------------

template <class T>
struct ObjConv {
  static const char* Name() { return ClassOf<T>().name.c_str(); }
  static bool IsBox(const Box* b) {
    if (!b) return false;
    if constexpr (std::is_base_of_v<engine::Identity, T>) {
      if (!b->cls->engineObject) return false;
      // A destroyed handle matches so that using it reports the destruction, not a type error.
      return b->Dead() || dynamic_cast<T*>(static_cast<engine::Identity*>(b->life->target)) != nullptr;
    } else {
      return bridge::BoxIs(b, ClassOf<T>());
    }
  }
  static bool Is(lua_State* L, int i) { return IsBox(bridge::ToBox(L, i)); }
  static T* Resolve(const Box* b) {
    if constexpr (std::is_base_of_v<engine::Identity, T>) {
      if (b->Dead()) bridge::ThrowDestroyed(b);
      T* p = dynamic_cast<T*>(static_cast<engine::Identity*>(b->life->target));
      if (!p) bridge::ThrowArg("expected " + ClassOf<T>().name + ", got " + b->cls->name);
      return p;
    } else {
      return static_cast<T*>(bridge::BoxAs(b, ClassOf<T>()));
    }
  }
  static T& Get(lua_State* L, int i) { return *Resolve(bridge::ToBox(L, i)); }
  // A live reference: engine objects by their life token, others by address without ownership
  // (process-lifetime objects such as the player state's containers).
  static void PushPtr(lua_State* L, T* p) {
    if constexpr (std::is_base_of_v<engine::Identity, T>) {
      bridge::PushEngine(L, ClassOf<T>(), p);
    } else {
      if (!p) {
        lua_pushnil(L);
        return;
      }
      bridge::PushShared(L, ClassOf<T>(), const_cast<std::remove_const_t<T>*>(p), {});
    }
  }
  static void Push(lua_State* L, const T& v) {
    if constexpr (std::is_base_of_v<engine::Identity, T>) {
      PushPtr(L, const_cast<T*>(&v));
    } else {
      auto copy = std::make_shared<T>(v);
      T* raw = copy.get();
      bridge::PushOwned(L, ClassOf<T>(), raw, std::move(copy));
    }
  }
};

template <class T, class Enable>
struct Conv : ObjConv<T> {
  static_assert(std::is_class_v<T>, "no conversion for this type");
};

template <class T>
struct Conv<T*, std::enable_if_t<std::is_class_v<T>>> {
  using U = std::remove_const_t<T>;
  static const char* Name() { return ObjConv<U>::Name(); }
  static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || ObjConv<U>::Is(L, i); }
  static T* Get(lua_State* L, int i) { return lua_isnil(L, i) ? nullptr : &ObjConv<U>::Get(L, i); }
  static void Push(lua_State* L, T* p) { ObjConv<U>::PushPtr(L, const_cast<U*>(p)); }
};

template <class T>
struct Conv<std::shared_ptr<T>> {
  using U = std::remove_const_t<T>;
  static const char* Name() { return ObjConv<U>::Name(); }
  static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || ObjConv<U>::Is(L, i); }
  static std::shared_ptr<T> Get(lua_State* L, int i) {
    if (lua_isnil(L, i)) return {};
    Box* b = bridge::ToBox(L, i);
    U* p = ObjConv<U>::Resolve(b);
    // Shares ownership with whoever keeps the box's object (none for process-lifetime objects).
    return std::shared_ptr<T>(b->keep, p);
  }
  static void Push(lua_State* L, const std::shared_ptr<T>& p) {
    if (!p) {
      lua_pushnil(L);
      return;
    }
    if constexpr (kIsContainer<U>) ContainerClass<U>();
    U* raw = const_cast<U*>(p.get());
    if (Box* cached = bridge::PushCached(L, ClassOf<U>(), raw)) {
      if (!cached->keep) cached->keep = std::const_pointer_cast<U>(p);
      return;
    }
    bridge::PushShared(L, ClassOf<U>(), raw, std::const_pointer_cast<U>(p));
  }
};

template <class T>
struct Conv<engine::Ref<T>> {
  static const char* Name() { return ObjConv<T>::Name(); }
  static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || ObjConv<T>::Is(L, i); }
  static engine::Ref<T> Get(lua_State* L, int i) {
    if (lua_isnil(L, i)) return {};
    return engine::Ref<T>(&ObjConv<T>::Get(L, i));
  }
  static void Push(lua_State* L, const engine::Ref<T>& r) { bridge::PushEngine(L, ClassOf<T>(), r.Get()); }
};

template <class T>
struct Conv<std::optional<T>> {
  static const char* Name() { return Conv<T>::Name(); }
  static bool Is(lua_State* L, int i) { return lua_isnil(L, i) || Conv<T>::Is(L, i); }
  static std::optional<T> Get(lua_State* L, int i) {
    if (lua_isnil(L, i)) return std::nullopt;
    return std::optional<T>(Conv<T>::Get(L, i));
  }
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) Conv<T>::Push(L, *v); else lua_pushnil(L);
  }
};

// ByteArray: only a ByteArray userdata matches; results are fresh copies owned by Lua.
template <>
struct Conv<ByteArray> {
  static const char* Name() { return "ByteArray"; }
  static bool Is(lua_State* L, int i) { return ObjConv<ByteArray>::Is(L, i); }
  static ByteArray& Get(lua_State* L, int i) { return ObjConv<ByteArray>::Get(L, i); }
  static void Push(lua_State* L, const ByteArray& v) { ObjConv<ByteArray>::Push(L, v); }
  static void Push(lua_State* L, ByteArray&& v) {
    auto copy = std::make_shared<ByteArray>(std::move(v));
    ByteArray* raw = copy.get();
    bridge::PushOwned(L, ClassOf<ByteArray>(), raw, std::move(copy));
  }
};

template <>
struct Conv<DateTime> : ObjConv<DateTime> {};

template <>
struct Conv<std::chrono::system_clock::time_point> {
  static const char* Name() { return "DateTime"; }
  static bool Is(lua_State* L, int i) { return ObjConv<DateTime>::Is(L, i); }
  static std::chrono::system_clock::time_point Get(lua_State* L, int i) {
    return ObjConv<DateTime>::Get(L, i).ToTimePoint();
  }
  static void Push(lua_State* L, std::chrono::system_clock::time_point t) {
    ObjConv<DateTime>::Push(L, DateTime::FromTimePoint(t));
  }
};

// ---- Containers -----------------------------------------------------------------------------------

namespace bridge {
// Reads a Lua sequence table (1..#t, raw) into a vector; throws on a mismatching element.
template <class V>
std::vector<V> FromSequence(lua_State* L, int i);
template <class K, class V>
std::map<K, V> FromTable(lua_State* L, int i);
}  // namespace bridge

template <class V, class A>
struct Conv<std::vector<V, A>, std::enable_if_t<!std::is_same_v<V, uint8_t>>> {
  using C = std::vector<V, A>;
  static const char* Name() { return ContainerClass<C>().name.c_str(); }
  static bool Is(lua_State* L, int i) {
    ContainerClass<C>();
    return lua_type(L, i) == LUA_TTABLE || ObjConv<C>::Is(L, i);
  }
  static C Get(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TTABLE) return bridge::FromSequence<V>(L, i);
    return ObjConv<C>::Get(L, i);
  }
  static void Push(lua_State* L, const C& v) {
    ContainerClass<C>();
    ObjConv<C>::Push(L, v);
  }
  static void PushLive(lua_State* L, C* v) {
    ContainerClass<C>();
    ObjConv<C>::PushPtr(L, v);
  }
};

template <class K, class V, class Cmp, class A>
struct Conv<std::map<K, V, Cmp, A>> {
  using C = std::map<K, V, Cmp, A>;
  static const char* Name() { return ContainerClass<C>().name.c_str(); }
  static bool Is(lua_State* L, int i) {
    ContainerClass<C>();
    return lua_type(L, i) == LUA_TTABLE || ObjConv<C>::Is(L, i);
  }
  static C Get(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TTABLE) return bridge::FromTable<K, V>(L, i);
    return ObjConv<C>::Get(L, i);
  }
  static void Push(lua_State* L, const C& v) {
    ContainerClass<C>();
    ObjConv<C>::Push(L, v);
  }
  static void PushLive(lua_State* L, C* v) {
    ContainerClass<C>();
    ObjConv<C>::PushPtr(L, v);
  }
};

// ---- Parameters and results -----------------------------------------------------------------------

// How a parameter of type A is matched and read. A non-const reference to a container must be a live
// wrapper (the callee changes it); anything else goes through Conv of the plain type.
template <class A>
struct Param {
  using D = std::remove_cvref_t<A>;
  static constexpr bool kLiveContainer =
      std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>> && kIsContainer<D>;
  static const char* Name() { return Conv<D>::Name(); }
  static bool Is(lua_State* L, int i) {
    if constexpr (kLiveContainer) {
      ContainerClass<D>();
      return ObjConv<D>::Is(L, i);
    } else {
      return Conv<D>::Is(L, i);
    }
  }
  static decltype(auto) Get(lua_State* L, int i) {
    if constexpr (kLiveContainer) {
      return ObjConv<D>::Get(L, i);
    } else {
      return Conv<D>::Get(L, i);
    }
  }
};

// Pushes a result. Engine objects go out as handles and references to containers as live wrappers
// (the system's state is reached by reference); any other value is copied.
template <class R>
void PushResult(lua_State* L, R&& value) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_class_v<D> && std::is_base_of_v<engine::Identity, D>) {
    ObjConv<D>::PushPtr(L, const_cast<D*>(&value));
  } else if constexpr (std::is_lvalue_reference_v<R> && kIsContainer<D>) {
    Conv<D>::PushLive(L, const_cast<D*>(&value));
  } else {
    Conv<D>::Push(L, std::forward<R>(value));
  }
}

}  // namespace bingo
