// The script bridge: how C++ classes, static tables and enumerations are exposed to Lua.
//
// Usage. One binding file per exposed class, holding a binder (void Bind<Name>(Bindings&)) that
// reads like a table, registered once with Bindings::Add("<Name>", &Bind<Name>). A binder added
// after a state exists is applied to it at once, and to every later state.
//
//   void BindPackage(Bindings& b) {
//     b.Class<Package>("Package")
//         .Constructors<Package(int32_t), Package(const ByteArray&, int32_t)>()
//         .Overloads("Write", Sig<const ByteArray&, int32_t>(&Package::Write), Sig<int32_t>(&Package::Write))
//         .Method("ReadInt", &Package::ReadInt)
//         .Property("msgid", &Package::msgid)
//         .Static("GetPackageFlag", &Package::GetPackageFlag);
//     b.Table("LuaCallVelk").Function("LuaNewPackage", &LuaCallVelk::LuaNewPackage);
//     b.Enum<PackCommand>("PackCommand", {{"SC_Heart", PackCommand::SC_Heart}});
//   }
//
// - Class<T, Base>(name): a metatable per class; methods, properties and statics by name; the global
//   table `name` constructs when called; members missing here are looked up in Base's. Declaring the
//   same class or table again (from another binder) adds members to it.
// - Methods take member function pointers, or callables whose first parameter is the object (T& or
//   T*). Statics and table functions take any callable. Arguments and results convert through the
//   traits of Convert.h and LuaFunction.h, so a new parameter type is one Conv specialisation.
// - Engine objects (engine::Identity) cross as handles: nil when null or destroyed; a held handle
//   answers IsNull(h) and raises "<Type> was destroyed" on any other use. Other objects cross as
//   std::shared_ptr (identity by address) or as copies (values); references to containers of the
//   system's state cross as live wrappers (Count, [i] from 0, Add, Remove, Contains/ContainsKey,
//   Clear, [key], pairs(), #).
// - Engine types keep their C++ names in scripts: a component's Object, an object's Get, Add, Clone,
//   MarkSurvivor, ActiveSelf and ActiveInHierarchy, Time.Delta, Time.FrameCount and so on. Names the
//   system itself gives an operation (LuaCallVelk's) stay as the system names them.
// - Lua functions held by C++: LuaFunction (Call<R>(args...)) or any std::function<Sig> parameter.
// - A C++ exception in a bound call becomes a Lua error; nothing with a destructor is alive when the
//   error is raised. Writing a field a class or table does not have raises an error.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "scripting/BridgeCore.h"
#include "scripting/Convert.h"
#include "scripting/LuaEnv.h"
#include "scripting/LuaFunction.h"

namespace bingo {

// ---- Callable traits ------------------------------------------------------------------------------

namespace bridge {

template <class M>
struct MemberFn;
#define BINGO_MEMBER_FN(QUALS)                             \
  template <class R, class C, class... A>                  \
  struct MemberFn<R (C::*)(A...) QUALS> {                  \
    using Ret = R;                                         \
    using Class = C;                                       \
    using Args = std::tuple<A...>;                         \
  };
BINGO_MEMBER_FN()
BINGO_MEMBER_FN(const)
BINGO_MEMBER_FN(noexcept)
BINGO_MEMBER_FN(const noexcept)
#undef BINGO_MEMBER_FN

template <class F, class = void>
struct FnTraits {
  using M = MemberFn<decltype(&F::operator())>;
  using Ret = typename M::Ret;
  using Args = typename M::Args;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class F>
struct FnTraits<F, std::enable_if_t<std::is_member_function_pointer_v<F>>> {
  using Ret = typename MemberFn<F>::Ret;
  using Args = typename MemberFn<F>::Args;
  using Class = typename MemberFn<F>::Class;
  static constexpr bool kMember = true;
};

template <class Tuple>
struct TupleTail;
template <>
struct TupleTail<std::tuple<>> {
  using type = std::tuple<>;
};
template <class H, class... T>
struct TupleTail<std::tuple<H, T...>> {
  using type = std::tuple<T...>;
};

// Stores a callable in a userdata (a destructor hook first, then the callable), for upvalues.
struct HolderHeader {
  void (*dtor)(void*) = nullptr;
};
template <class F>
constexpr size_t HolderOffset() {
  return (sizeof(HolderHeader) + alignof(F) - 1) / alignof(F) * alignof(F);
}
void SetHolderMetatable(lua_State* L);  // the shared __gc metatable of holders, on the top value
template <class F>
F* PushHolder(lua_State* L, F f) {
  void* ud = lua_newuserdatauv(L, HolderOffset<F>() + sizeof(F), 0);
  auto* header = new (ud) HolderHeader{};
  F* out = new (static_cast<char*>(ud) + HolderOffset<F>()) F(std::move(f));
  if constexpr (!std::is_trivially_destructible_v<F>) {
    header->dtor = [](void* base) { reinterpret_cast<F*>(static_cast<char*>(base) + HolderOffset<F>())->~F(); };
    SetHolderMetatable(L);
  }
  return out;
}
template <class F>
F* HolderAt(lua_State* L, int idx) {
  return reinterpret_cast<F*>(static_cast<char*>(lua_touserdata(L, idx)) + HolderOffset<F>());
}

// A property or static field: getter pushes one value; an empty setter means read-only.
struct Accessor {
  std::function<int(lua_State*, Box*)> get;
  std::function<void(lua_State*, Box*, int)> set;
};

// The object a method or property runs on: arg 1 must be a T (or derived) that is still alive.
// member null: the name is upvalue 2 of the running closure (read only for the error).
[[noreturn]] void ThrowBadSelf(lua_State* L, int idx, const char* member, const std::string& expected);
template <class T>
T* SelfOf(lua_State* L, int idx, const char* member = nullptr) {
  Box* b = ToBox(L, idx);
  if (!b || !ObjConv<T>::IsBox(b)) ThrowBadSelf(L, idx, member, ClassOf<T>().name);
  return ObjConv<T>::Resolve(b);
}

template <class... A>
std::string ParamList() {
  std::string out;
  ((out += (out.empty() ? "" : ", "), out += Param<A>::Name()), ...);
  return out;
}
template <class Tuple>
struct ParamNames;
template <class... A>
struct ParamNames<std::tuple<A...>> {
  static std::string Get() { return ParamList<A...>(); }
};

// The types given to a call from arg `first` on, for the overload error.
std::string GivenTypes(lua_State* L, int first);
[[noreturn]] void ThrowNoMatch(lua_State* L, const char* member, int first, const std::vector<std::string>& candidates);

// Calls F with Lua args from kFirst; with kSelf the object at arg 1 is the receiver (T).
template <class T, class F, bool kSelf, int kFirst>
struct Invoker {
  using Tr = FnTraits<F>;
  static constexpr bool kFreeSelf = kSelf && !Tr::kMember;
  using LuaArgs = std::conditional_t<kFreeSelf, typename TupleTail<typename Tr::Args>::type, typename Tr::Args>;
  static constexpr int kArity = static_cast<int>(std::tuple_size_v<LuaArgs>);

  template <size_t... I>
  static bool MatchImpl([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return (Param<std::tuple_element_t<I, LuaArgs>>::Is(L, kFirst + static_cast<int>(I)) && ...);
  }
  static bool Match(lua_State* L) {
    if (lua_gettop(L) != kFirst - 1 + kArity) return false;
    return MatchImpl(L, std::make_index_sequence<kArity>{});
  }

  template <size_t... I>
  static int CallImpl([[maybe_unused]] lua_State* L, const F& f, [[maybe_unused]] const char* member,
                      std::index_sequence<I...>) {
    using R = typename Tr::Ret;
    auto run = [&]() -> decltype(auto) {
      if constexpr (Tr::kMember) {
        using C = typename Tr::Class;
        C* self = static_cast<C*>(SelfOf<T>(L, 1, member));
        return (self->*f)(Param<std::tuple_element_t<I, LuaArgs>>::Get(L, kFirst + static_cast<int>(I))...);
      } else if constexpr (kFreeSelf) {
        using S = std::tuple_element_t<0, typename Tr::Args>;
        T* self = SelfOf<T>(L, 1, member);
        if constexpr (std::is_pointer_v<S>) {
          return f(self, Param<std::tuple_element_t<I, LuaArgs>>::Get(L, kFirst + static_cast<int>(I))...);
        } else {
          return f(*self, Param<std::tuple_element_t<I, LuaArgs>>::Get(L, kFirst + static_cast<int>(I))...);
        }
      } else {
        return f(Param<std::tuple_element_t<I, LuaArgs>>::Get(L, kFirst + static_cast<int>(I))...);
      }
    };
    if constexpr (std::is_void_v<R>) {
      run();
      return 0;
    } else {
      decltype(auto) r = run();
      PushResult<decltype(r)>(L, std::forward<decltype(r)>(r));
      return 1;
    }
  }
  static int Call(lua_State* L, const F& f, const char* member) {
    return CallImpl(L, f, member, std::make_index_sequence<kArity>{});
  }
  static std::string Signature(const std::string& name) { return name + "(" + ParamNames<LuaArgs>::Get() + ")"; }
};

// One callable: upvalue 1 holds F, upvalue 2 the member's full name.
template <class T, class F, bool kSelf, int kFirst>
int SingleImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  using Inv = Invoker<T, F, kSelf, kFirst>;
  const F& f = *HolderAt<F>(L, lua_upvalueindex(1));
  if (!Inv::Match(L)) {
    const char* member = lua_tostring(L, lua_upvalueindex(2));
    if constexpr (kSelf) SelfOf<T>(L, 1, member);
    const char* shortName = lua_tostring(L, lua_upvalueindex(3));
    ThrowNoMatch(L, member, kFirst, {Inv::Signature(shortName)});
  }
  return Inv::Call(L, f, nullptr);
  BINGO_LUA_IMPL_END
}

// Several callables: the first whose arity and argument types match is called.
struct Candidate {
  bool (*match)(lua_State*);
  int (*call)(lua_State*, const void* f, const char* member);
  std::string signature;
  std::shared_ptr<void> fn;
};
struct OverloadSet {
  std::vector<Candidate> candidates;
  bool self = false;
  int first = 1;
  // The receiver check (kSelf), run once before matching.
  void (*checkSelf)(lua_State*, const char*) = nullptr;
};

template <class T, class F, bool kSelf, int kFirst>
Candidate MakeCandidate(F f, const std::string& shortName) {
  using Inv = Invoker<T, F, kSelf, kFirst>;
  Candidate c;
  c.match = &Inv::Match;
  c.call = [](lua_State* L, const void* fn, const char* member) {
    return Inv::Call(L, *static_cast<const F*>(fn), member);
  };
  c.signature = Inv::Signature(shortName);
  c.fn = std::make_shared<F>(std::move(f));
  return c;
}

int OverloadImpl(lua_State* L);

// Pushes the C closure of one callable or of an overload set.
template <class T, bool kSelf, int kFirst, class F>
void PushCallable(lua_State* L, const std::string& fullName, const std::string& shortName, F f) {
  PushHolder(L, std::move(f));
  lua_pushlstring(L, fullName.data(), fullName.size());
  lua_pushlstring(L, shortName.data(), shortName.size());
  lua_pushcclosure(L, &Entry<&SingleImpl<T, F, kSelf, kFirst>>, 3);
}
template <class T, bool kSelf, int kFirst, class... F>
void PushOverloads(lua_State* L, const std::string& fullName, const std::string& shortName, F... fs) {
  OverloadSet set;
  set.self = kSelf;
  set.first = kFirst;
  if constexpr (kSelf) set.checkSelf = [](lua_State* L, const char* member) { SelfOf<T>(L, 1, member); };
  (set.candidates.push_back(MakeCandidate<T, F, kSelf, kFirst>(std::move(fs), shortName)), ...);
  PushHolder(L, std::move(set));
  lua_pushlstring(L, fullName.data(), fullName.size());
  lua_pushcclosure(L, &Entry<&OverloadImpl>, 2);
}

// Registry-held statics table of a class or static table (created with its global proxy).
void PushStatics(lua_State* L, const std::string& name, bool enumeration = false);
// Sets t[name] = value (top), raw, on the table below the value; pops the value.
void RawSetField(lua_State* L, int tableIndex, const char* name);
// The proxy's metatable field (e.g. "__call") = the value on top; pops it.
void SetProxyMeta(lua_State* L, const std::string& tableName, const char* event);
// The class metatable's field = the value on top; pops it.
void SetClassMeta(lua_State* L, const ClassInfo& cls, const char* event);
void PushAccessor(lua_State* L, Accessor accessor);
// Makes `name` a global (raw), with the value on top; pops it.
void SetGlobal(lua_State* L, const char* name);
void LinkBase(lua_State* L, const ClassInfo& cls);

template <class G>
auto CallGetter(const G& g, auto* self) -> decltype(auto) {
  if constexpr (std::is_invocable_v<const G&, decltype(*self)>) {
    return std::invoke(g, *self);
  } else {
    return std::invoke(g, self);
  }
}

template <class V>
V ReadAssigned(lua_State* L, int idx, const std::string& field) {
  using D = std::remove_cvref_t<V>;
  if (!Param<D>::Is(L, idx)) {
    ThrowArg("field '" + field + "' takes " + Param<D>::Name() + ", got " + TypeNameAt(L, idx));
  }
  return static_cast<V>(Param<D>::Get(L, idx));
}

template <class R, class... A>
void PushStdFunction(lua_State* L, const std::function<R(A...)>& fn) {
  PushCallable<void, false, 1>(L, "delegate", "delegate", fn);
}

}  // namespace bridge

// Picks one overload of a member function by its parameter types: Sig<int32_t>(&Package::Write).
template <class... A>
struct SigPicker {
  template <class R, class C>
  constexpr auto operator()(R (C::*f)(A...)) const {
    return f;
  }
  template <class R, class C>
  constexpr auto operator()(R (C::*f)(A...) const) const {
    return f;
  }
  template <class R>
  constexpr auto operator()(R (*f)(A...)) const {
    return f;
  }
};
template <class... A>
inline constexpr SigPicker<A...> Sig{};

// ---- Builders -------------------------------------------------------------------------------------

class TableBuilder {
 public:
  TableBuilder(lua_State* L, std::string name, bool enumeration = false);

  template <class F>
  TableBuilder& Function(const char* name, F f) {
    bridge::PushStatics(L_, name_);
    bridge::PushCallable<void, false, 1>(L_, name_ + "." + name, name, std::move(f));
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }
  template <class... F>
  TableBuilder& Overloads(const char* name, F... fs) {
    bridge::PushStatics(L_, name_);
    bridge::PushOverloads<void, false, 1>(L_, name_ + "." + name, name, std::move(fs)...);
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }
  // Reads and writes the C++ static directly.
  template <class V>
  TableBuilder& Field(const char* name, V* p) {
    std::string full = name_ + "." + name;
    bridge::Accessor a;
    a.get = [p](lua_State* L, Box*) {
      PushResult<V&>(L, *p);
      return 1;
    };
    if constexpr (!std::is_const_v<V>) {
      a.set = [p, full](lua_State* L, Box*, int idx) { *p = bridge::ReadAssigned<V>(L, idx, full); };
    }
    return Accessor(name, std::move(a));
  }
  template <class V>
  TableBuilder& ReadOnlyField(const char* name, const V* p) {
    return Field(name, p);
  }
  // A computed field: get() -> value, set(value) (optional).
  template <class G>
  TableBuilder& Property(const char* name, G get) {
    bridge::Accessor a;
    a.get = [get](lua_State* L, Box*) {
      decltype(auto) v = get();
      PushResult<decltype(v)>(L, std::forward<decltype(v)>(v));
      return 1;
    };
    return Accessor(name, std::move(a));
  }
  template <class G, class S>
  TableBuilder& Property(const char* name, G get, S set) {
    using V = std::tuple_element_t<0, typename bridge::FnTraits<S>::Args>;
    std::string full = name_ + "." + name;
    bridge::Accessor a;
    a.get = [get](lua_State* L, Box*) {
      decltype(auto) v = get();
      PushResult<decltype(v)>(L, std::forward<decltype(v)>(v));
      return 1;
    };
    a.set = [set, full](lua_State* L, Box*, int idx) { set(bridge::ReadAssigned<std::remove_cvref_t<V>>(L, idx, full)); };
    return Accessor(name, std::move(a));
  }
  template <class V>
  TableBuilder& Constant(const char* name, V value) {
    bridge::PushStatics(L_, name_);
    PushResult(L_, std::move(value));
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }

  const std::string& Name() const { return name_; }
  lua_State* L() const { return L_; }

 private:
  TableBuilder& Accessor(const char* name, bridge::Accessor a);
  lua_State* L_;
  std::string name_;
};

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(lua_State* L, const char* name) : L_(L), statics_(L, name) {
    ClassInfo& info = ClassOf<T>();
    info.name = name;
    if constexpr (std::is_base_of_v<engine::Identity, T>) bridge::RegisterEngineClass(info);
    bridge::EnsureInstalled(L, info);
    bridge::LinkBase(L, info);
  }

  // Constructors<T(A...), T(B...)>(): calling the class table makes a T owned by Lua.
  template <class... Sigs>
  ClassBuilder& Constructors() {
    bridge::PushOverloads<T, false, 2>(L_, Name() + "()", Name(), MakeFactory(static_cast<Sigs*>(nullptr))...);
    bridge::SetProxyMeta(L_, Name(), "__call");
    return *this;
  }
  // A factory callable (args...) -> value, pointer, shared_ptr or Ref.
  template <class... F>
  ClassBuilder& Constructor(F... factories) {
    bridge::PushOverloads<T, false, 2>(L_, Name() + "()", Name(), std::move(factories)...);
    bridge::SetProxyMeta(L_, Name(), "__call");
    return *this;
  }

  template <class F>
  ClassBuilder& Method(const char* name, F f) {
    bridge::PushMembers(L_, ClassOf<T>());
    bridge::PushCallable<T, true, 2>(L_, Name() + "." + name, name, std::move(f));
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }
  template <class... F>
  ClassBuilder& Overloads(const char* name, F... fs) {
    bridge::PushMembers(L_, ClassOf<T>());
    bridge::PushOverloads<T, true, 2>(L_, Name() + "." + name, name, std::move(fs)...);
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }

  // A data member, read and written as a field (obj.name = v).
  template <class M, class C>
  ClassBuilder& Property(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    std::string full = Name() + "." + name;
    bridge::Accessor a;
    a.get = [member, full](lua_State* L, Box* b) {
      C* self = ObjConv<T>::Resolve(b);
      PushResult<M&>(L, self->*member);
      return 1;
    };
    if constexpr (!std::is_const_v<M>) {
      a.set = [member, full](lua_State* L, Box* b, int idx) {
        C* self = ObjConv<T>::Resolve(b);
        self->*member = bridge::ReadAssigned<M>(L, idx, full);
      };
    }
    return Accessor(name, std::move(a));
  }
  // A computed field: getter(self) and setter(self, value), member functions or callables.
  template <class G, class S>
  ClassBuilder& Property(const char* name, G getter, S setter) {
    using Tr = bridge::FnTraits<S>;
    using V = std::conditional_t<Tr::kMember, std::tuple_element_t<0, typename Tr::Args>,
                                 std::tuple_element_t<1, typename Tr::Args>>;
    std::string full = Name() + "." + name;
    bridge::Accessor a;
    a.get = [getter](lua_State* L, Box* b) {
      T* self = ObjConv<T>::Resolve(b);
      decltype(auto) v = bridge::CallGetter(getter, self);
      PushResult<decltype(v)>(L, std::forward<decltype(v)>(v));
      return 1;
    };
    a.set = [setter, full](lua_State* L, Box* b, int idx) {
      T* self = ObjConv<T>::Resolve(b);
      auto value = bridge::ReadAssigned<std::remove_cvref_t<V>>(L, idx, full);
      if constexpr (Tr::kMember) {
        (self->*setter)(std::move(value));
      } else if constexpr (std::is_invocable_v<const S&, T&, decltype(value)>) {
        setter(*self, std::move(value));
      } else {
        setter(self, std::move(value));
      }
    };
    return Accessor(name, std::move(a));
  }
  template <class G>
  ClassBuilder& ReadOnly(const char* name, G getter) {
    bridge::Accessor a;
    a.get = [getter](lua_State* L, Box* b) {
      T* self = ObjConv<T>::Resolve(b);
      decltype(auto) v = bridge::CallGetter(getter, self);
      PushResult<decltype(v)>(L, std::forward<decltype(v)>(v));
      return 1;
    };
    return Accessor(name, std::move(a));
  }

  template <class F>
  ClassBuilder& Static(const char* name, F f) {
    statics_.Function(name, std::move(f));
    return *this;
  }
  template <class... F>
  ClassBuilder& StaticOverloads(const char* name, F... fs) {
    statics_.Overloads(name, std::move(fs)...);
    return *this;
  }
  template <class V>
  ClassBuilder& StaticField(const char* name, V* p) {
    statics_.Field(name, p);
    return *this;
  }
  template <class G, class... S>
  ClassBuilder& StaticProperty(const char* name, G get, S... set) {
    statics_.Property(name, get, set...);
    return *this;
  }

  // A metamethod ("__add", "__eq", "__tostring", ...): callables taking every operand.
  template <class... F>
  ClassBuilder& Meta(const char* event, F... fs) {
    bridge::PushOverloads<T, false, 1>(L_, Name() + "." + event, event, std::move(fs)...);
    bridge::SetClassMeta(L_, ClassOf<T>(), event);
    return *this;
  }

  TableBuilder& Statics() { return statics_; }
  const std::string& Name() const { return statics_.Name(); }

 private:
  template <class... A>
  static auto MakeFactory(T (*)(A...)) {
    return [](A... args) { return std::make_shared<T>(std::forward<A>(args)...); };
  }
  ClassBuilder& Accessor(const char* name, bridge::Accessor a) {
    bridge::MarkComputed(L_, ClassOf<T>());
    bridge::PushMembers(L_, ClassOf<T>());
    bridge::PushAccessor(L_, std::move(a));
    bridge::RawSetField(L_, -2, name);
    lua_pop(L_, 1);
    return *this;
  }

  lua_State* L_;
  TableBuilder statics_;
};

class Bindings {
 public:
  using Binder = std::function<void(Bindings&)>;

  explicit Bindings(lua_State* L) : L_(L) {}
  lua_State* L() const { return L_; }

  template <class T, class Base = void>
  ClassBuilder<T> Class(const char* name) {
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      ClassInfo& info = ClassOf<T>();
      info.base = &ClassOf<Base>();
      info.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
      bridge::EnsureInstalled(L_, ClassOf<Base>());
    }
    return ClassBuilder<T>(L_, name);
  }
  TableBuilder Table(const char* name) { return TableBuilder(L_, name); }
  // A read-only table of integers.
  template <class E>
  TableBuilder Enum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
    TableBuilder t(L_, name, true);
    for (const auto& [key, value] : values) t.Constant(key, static_cast<lua_Integer>(value));
    return t;
  }
  template <class F>
  void Function(const char* name, F f) {
    bridge::PushCallable<void, false, 1>(L_, name, name, std::move(f));
    bridge::SetGlobal(L_, name);
  }

  // Registers a binder under a name (a second Add of the name is ignored) and applies it to every
  // open state now and to every later one.
  static void Add(const std::string& name, Binder binder);
  // Applies every registered binder, in the order they were added (a new state calls it).
  static void ApplyAll(lua_State* L);
  static bool Has(const std::string& name);

 private:
  lua_State* L_;
};

}  // namespace bingo

#include "scripting/Containers.h"
