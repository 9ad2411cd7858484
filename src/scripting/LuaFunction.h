// A Lua function held by C++: a registry reference counted in LuaEnv::LiveRefCount, called through
// the traceback handler, and a no-op (logged) once its state is closed. Generic over signatures:
// Call<R>(args...) converts the arguments and the result with the bridge's traits, and
// std::function<Sig> parameters of bound methods accept Lua functions through LuaCaller<Sig>.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "scripting/Convert.h"
#include "scripting/LuaEnv.h"

namespace bingo {

template <class R>
struct CallResult {
  bool ok = false;
  std::string error;  // message and traceback
  R value{};
};
template <>
struct CallResult<void> {
  bool ok = false;
  std::string error;
};

class LuaFunction {
 public:
  LuaFunction() = default;
  // The function at idx; nil (or any non-function) gives an empty holder.
  static LuaFunction At(lua_State* L, int idx);

  bool Empty() const { return !h_; }
  // Set, and its state still open.
  bool Valid() const;
  // Identity of the Lua function: the same function gives the same key while it is held.
  const void* Key() const;
  // Pushes the function (onto its own state's stack); false, pushing nothing, when invalid.
  bool Push(lua_State* L) const;
  lua_State* State() const;
  void Reset() { h_.reset(); }

  template <class R = void, class... A>
  CallResult<R> Call(A&&... args) const;

  // Calls with the nargs values already pushed above the function (pushed by PushForCall); used by
  // hot paths that push their own arguments.
  bool PushForCall(lua_State** L, int* base, int* handler) const;
  static std::string FinishError(lua_State* L, int base);

 private:
  struct Holder;
  std::shared_ptr<Holder> h_;
};

namespace bridge {
[[noreturn]] void ThrowResultType(lua_State* L, int idx, const char* expected);
std::string ClosedStateMessage();
}  // namespace bridge

template <class R, class... A>
CallResult<R> LuaFunction::Call(A&&... args) const {
  CallResult<R> out;
  lua_State* L = nullptr;
  int base = 0;
  int handler = 0;
  if (!PushForCall(&L, &base, &handler)) {
    out.error = bridge::ClosedStateMessage();
    return out;
  }
  if constexpr (sizeof...(A) > 8) {
    if (!lua_checkstack(L, static_cast<int>(sizeof...(A)))) {
      lua_settop(L, base);
      out.error = "script stack overflow";
      return out;
    }
  }
  try {
    (PushResult(L, std::forward<A>(args)), ...);
  } catch (const std::exception& e) {
    lua_settop(L, base);
    out.error = e.what();
    return out;
  }
  constexpr int kResults = std::is_void_v<R> ? 0 : 1;
  if (lua_pcall(L, static_cast<int>(sizeof...(A)), kResults, handler) != LUA_OK) {
    out.error = FinishError(L, base);
    return out;
  }
  if constexpr (!std::is_void_v<R>) {
    using D = std::remove_cvref_t<R>;
    try {
      if (!Conv<D>::Is(L, -1)) bridge::ThrowResultType(L, -1, Conv<D>::Name());
      out.value = Conv<D>::Get(L, -1);
    } catch (const std::exception& e) {
      lua_settop(L, base);
      out.error = e.what();
      return out;
    }
  }
  lua_settop(L, base);
  out.ok = true;
  return out;
}

// A Lua function as a C++ delegate: errors are logged as script errors and the result is the
// default value.
template <class Sig>
struct LuaCaller;
template <class R, class... A>
struct LuaCaller<R(A...)> {
  LuaFunction fn;
  std::string where = "callback";
  R operator()(A... args) const {
    auto r = fn.template Call<R>(std::forward<A>(args)...);
    if (!r.ok) {
      LuaEnv::LogScriptError(where + ": ", r.error);
      if constexpr (!std::is_void_v<R>) return R{};
      else return;
    }
    if constexpr (!std::is_void_v<R>) return r.value;
  }
};

template <>
struct Conv<LuaFunction> {
  static const char* Name() { return "function"; }
  static bool Is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }
  static LuaFunction Get(lua_State* L, int i) { return LuaFunction::At(L, i); }
  static void Push(lua_State* L, const LuaFunction& f) {
    if (!f.Push(L)) lua_pushnil(L);
  }
};

namespace bridge {
// Pushes a C closure that calls a C++ std::function (a delegate that did not come from Lua).
template <class R, class... A>
void PushStdFunction(lua_State* L, const std::function<R(A...)>& fn);
}  // namespace bridge

template <class R, class... A>
struct Conv<std::function<R(A...)>> {
  using F = std::function<R(A...)>;
  static const char* Name() { return "function"; }
  static bool Is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }
  static F Get(lua_State* L, int i) {
    if (lua_isnil(L, i)) return F();
    return F(LuaCaller<R(A...)>{LuaFunction::At(L, i)});
  }
  static void Push(lua_State* L, const F& f) {
    if (!f) {
      lua_pushnil(L);
    } else if (auto* caller = f.template target<LuaCaller<R(A...)>>()) {
      Conv<LuaFunction>::Push(L, caller->fn);
    } else {
      bridge::PushStdFunction(L, f);
    }
  }
};

}  // namespace bingo
