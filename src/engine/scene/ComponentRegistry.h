// Component types by name: a factory, the base type, named fields (with getter and setter) and
// named operations. One registry serves templates, scenes, copies, add-by-name and the script
// bridge's field access.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Declared ahead because arrays and records hold further values, which makes the type recursive.
struct FieldValue;
using FieldArray = std::vector<FieldValue>;
using FieldRecord = std::vector<std::pair<std::string, FieldValue>>;

// A field's value in transit (templates, copies, scripts). Integers and enums travel as int64,
// floats as double (float -> double -> float is exact).
struct FieldValue {
  using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Vector4,
                               Quaternion, Color, Rect, Ref<SceneObject>, Ref<Component>, std::shared_ptr<Asset>,
                               FieldArray, FieldRecord>;
  // A default-constructed value holds monostate, which the reference and asset traits read as "no
  // object".
  Storage v;
  FieldValue() = default;
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, FieldValue>)
  FieldValue(T&& x) : v(std::forward<T>(x)) {}
};

enum class FieldKind {
  Bool, Int, Float, Double, String, Vector2, Vector3, Vector4, Quaternion, Color, Rect, Enum,
  ObjectRef, ComponentRef, AssetRef, Array, Record
};

struct RecordInfo;

// Describes a field without its value. cppType stays void for kinds that need no class, and
// element is set only for arrays, so a vector of vectors of int reads as Array, then Array, then
// Int.
struct FieldType {
  FieldType(FieldKind k = FieldKind::Int, std::type_index t = typeid(void)) : kind(k), cppType(t) {}
  FieldKind kind = FieldKind::Int;
  std::type_index cppType = typeid(void);   // enum, component or asset class; record type
  std::shared_ptr<FieldType> element;      // arrays
};

struct FieldInfo {
  std::string name;
  FieldType type;
  // self must be a void* made from a Component* for class fields, or from the record's own pointer
  // for record fields. The accessors cast back along the same path, so a void* made from another
  // pointer type can land on the wrong address.
  std::function<FieldValue(const void* self)> get;
  // False when the value has the wrong type; the field keeps its value.
  std::function<bool(void* self, const FieldValue& value)> set;
};

// Describes a plain struct used as a field value. Its accessors work directly on the struct, not
// through Component.
struct RecordInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<void>()> make;
  std::vector<FieldInfo> fields;
};

enum class OpArg { None, String, Int, Float };

// A named method call with at most one argument. arg tells the caller which type to put in the
// FieldValue; call casts the component to the registering class without a check, so it must be of
// that class or derived from it.
struct OperationInfo {
  std::string name;
  OpArg arg = OpArg::None;
  std::function<void(Component&, const FieldValue&)> call;
};

// Bumped by every registration, so that caches derived from the registry know when to rebuild.
inline uint64_t& RegistryGeneration() {
  // Counting starts at 1 while ClassInfo::chainGeneration starts at 0, so the first AllFields call
  // for a class always builds its list. The function is inline, so all translation units share
  // this one counter.
  static uint64_t generation = 1;
  return generation;
}

// One registered class. The registry owns it at a fixed address, which lets builders and the
// lookup maps keep plain pointers to it. fields and operations hold only what this class adds
// itself.
struct ClassInfo {
  std::string name;
  std::string baseName;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Runs on a component of this type (or a derived one) once a template or scene file has set the
  // fields of its whole tree; `where` names the file and the object path for log lines.
  std::function<void(Component&, const std::string& where)> checkLoaded;
  // The fields of the whole base chain, built on first use (copies read it for every component).
  mutable std::vector<const FieldInfo*> chainFields;
  // Mutable along with chainFields because AllFields fills the cache through a const ClassInfo.
  // Nothing here locks, so a first call from two threads at once would need outside
  // synchronisation.
  mutable uint64_t chainGeneration = 0;
};

// Conversions between C++ field types and FieldValue.
template <class T, class = void>
struct FieldTraits;

// These three tests keep the record specialization of FieldTraits from also matching Ref, vector
// and shared_ptr, which have specializations of their own.
template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

class ComponentRegistry;

// Fills in one ClassInfo through chained calls. The accessors it creates cast from Component down
// to C with static_cast, so C must not derive virtually from Component.
template <class C>
class ClassBuilder {
 public:
  ClassBuilder(ClassInfo& info) : info_(&info) {}
  template <class T>
  ClassBuilder& Field(std::string name, T C::*member);
  template <class T, class G, class S>
  ClassBuilder& Property(std::string name, G getter, S setter);
  ClassBuilder& Operation(std::string name, void (C::*fn)());
  ClassBuilder& Operation(std::string name, void (C::*fn)(std::string));
  ClassBuilder& Operation(std::string name, void (C::*fn)(int));
  ClassBuilder& Operation(std::string name, void (C::*fn)(float));
  // See ClassInfo::checkLoaded.
  ClassBuilder& CheckLoaded(void (*fn)(C&, const std::string& where));

 private:
  ClassInfo* info_;
};

template <class R>
class RecordBuilder {
 public:
  RecordBuilder(RecordInfo& info) : info_(&info) {}
  template <class T>
  RecordBuilder& Field(std::string name, T R::*member);

 private:
  RecordInfo* info_;
};

class ComponentRegistry {
 public:
  // The process-wide registry, with the engine's own types registered on first use.
  static ComponentRegistry& Instance();

  // A name registered twice is an error: it is logged and std::logic_error is thrown.
  template <class C>
  ClassBuilder<C> Register(std::string name, std::string baseName = "Component");
  template <class R>
  RecordBuilder<R> RegisterRecord(std::string name);
  template <class E>
  void RegisterEnum(std::vector<std::pair<std::string, int64_t>> members) {
    // Registering the same enum again replaces its member list, unlike a class, where a second
    // registration throws.
    enums_[typeid(E)] = std::move(members);
  }

  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* FindByType(std::type_index type) const;
  const ClassInfo* Base(const ClassInfo& info) const;
  const RecordInfo* FindRecord(std::type_index type) const;
  // Follows the base chain.
  const FieldInfo* FindField(const ClassInfo& info, std::string_view field) const;
  const OperationInfo* FindOperation(const ClassInfo& info, std::string_view op) const;
  // Fields of the class and all its bases, base fields first.
  const std::vector<const FieldInfo*>& AllFields(const ClassInfo& info) const;
  bool IsA(const ClassInfo& info, std::string_view baseName) const;
  const std::vector<std::pair<std::string, int64_t>>* EnumMembers(std::type_index type) const;

  // Returns null for an unknown name and for a class without a factory.
  std::unique_ptr<Component> Create(std::string_view name) const;

  // By-name field access for the script bridge.
  std::optional<FieldValue> GetField(const Component& c, std::string_view field) const;
  // False when the object's type is not registered, no class in its chain has the field, or the
  // value does not convert. The three cases look the same to the caller.
  bool SetField(Component& c, std::string_view field, const FieldValue& value) const;

 private:
  ComponentRegistry();
  ClassInfo& AddClass(std::string name, std::string baseName, std::type_index type);
  // Owns the ClassInfo objects that byName_ and byType_ point to, so an entry must not be removed
  // here while the maps still hold it.
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string, ClassInfo*> byName_;
  std::unordered_map<std::type_index, ClassInfo*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> enums_;
};

// --- traits ---

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_same_v<T, bool>>> {
  static FieldType Type() { return {FieldKind::Bool}; }
  static FieldValue To(const T& v) { return v; }
  static bool From(const FieldValue& f, T& out) {
    // The comma expression assigns and then yields true. The same form is used in the other From
    // functions, which leave out untouched when they return false.
    if (auto* p = std::get_if<bool>(&f.v)) return out = *p, true;
    return false;
  }
};

// bool counts as an integral type, so it is excluded here; otherwise this and the bool
// specialization would both match and the choice would be ambiguous.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static FieldType Type() { return {FieldKind::Int}; }
  static FieldValue To(const T& v) { return static_cast<int64_t>(v); }
  static bool From(const FieldValue& f, T& out) {
    // Only an int64 is accepted. A double is refused even when it is whole, so 2.0 does not set an
    // int field.
    if (auto* p = std::get_if<int64_t>(&f.v)) return out = static_cast<T>(*p), true;
    return false;
  }
};

// Enums travel as their number, and From does not compare it with the members given to
// RegisterEnum. cppType carries the enum class, which is the key for EnumMembers.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static FieldType Type() { return {FieldKind::Enum, typeid(T)}; }
  static FieldValue To(const T& v) { return static_cast<int64_t>(v); }
  static bool From(const FieldValue& f, T& out) {
    if (auto* p = std::get_if<int64_t>(&f.v)) return out = static_cast<T>(*p), true;
    return false;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static FieldType Type() { return {std::is_same_v<T, float> ? FieldKind::Float : FieldKind::Double}; }
  static FieldValue To(const T& v) { return static_cast<double>(v); }
  static bool From(const FieldValue& f, T& out) {
    if (auto* p = std::get_if<double>(&f.v)) return out = static_cast<T>(*p), true;
    // An integer also fits a floating field, so a value written as 3 sets a float to 3.0. The
    // integer trait does not allow the reverse.
    if (auto* p = std::get_if<int64_t>(&f.v)) return out = static_cast<T>(*p), true;
    return false;
  }
};

// Shared by types that are an alternative of FieldValue::Storage themselves, so they pass through
// unchanged and no other type is converted to them.
template <class T, FieldKind K>
struct PlainTraits {
  static FieldType Type() { return {K}; }
  static FieldValue To(const T& v) { return v; }
  static bool From(const FieldValue& f, T& out) {
    if (auto* p = std::get_if<T>(&f.v)) return out = *p, true;
    return false;
  }
};
template <> struct FieldTraits<std::string> : PlainTraits<std::string, FieldKind::String> {};
template <> struct FieldTraits<Vector2> : PlainTraits<Vector2, FieldKind::Vector2> {};
template <> struct FieldTraits<Vector3> : PlainTraits<Vector3, FieldKind::Vector3> {};
template <> struct FieldTraits<Vector4> : PlainTraits<Vector4, FieldKind::Vector4> {};
template <> struct FieldTraits<Quaternion> : PlainTraits<Quaternion, FieldKind::Quaternion> {};
template <> struct FieldTraits<Color> : PlainTraits<Color, FieldKind::Color> {};
template <> struct FieldTraits<Rect> : PlainTraits<Rect, FieldKind::Rect> {};

template <>
struct FieldTraits<Ref<SceneObject>> {
  static FieldType Type() { return {FieldKind::ObjectRef, typeid(SceneObject)}; }
  static FieldValue To(const Ref<SceneObject>& v) { return v; }
  static bool From(const FieldValue& f, Ref<SceneObject>& out) {
    if (auto* p = std::get_if<Ref<SceneObject>>(&f.v)) return out = *p, true;
    // An empty value clears the reference and counts as success, so null can be assigned like any
    // other value.
    if (std::holds_alternative<std::monostate>(f.v)) return out = nullptr, true;
    return false;
  }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldType Type() { return {FieldKind::ComponentRef, typeid(T)}; }
  // Widened to Ref<Component> so that one variant alternative serves every component class. From
  // has to recover the exact class with a dynamic_cast.
  static FieldValue To(const Ref<T>& v) { return Ref<Component>(v); }
  static bool From(const FieldValue& f, Ref<T>& out) {
    if (std::holds_alternative<std::monostate>(f.v)) return out = nullptr, true;
    auto* p = std::get_if<Ref<Component>>(&f.v);
    if (!p) return false;
    // With no object behind the Ref there is no type to check, so the field is simply cleared.
    if (!p->Get()) return out = nullptr, true;
    T* typed = dynamic_cast<T*>(p->Get());
    // A live component of the wrong class is refused and the field keeps its old reference, rather
    // than being cleared.
    if (!typed) return false;
    out = Ref<T>(typed);
    return true;
  }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static FieldType Type() { return {FieldKind::AssetRef, typeid(T)}; }
  // The value shares ownership of the asset, so the asset stays alive while the value is in
  // transit.
  static FieldValue To(const std::shared_ptr<T>& v) { return std::static_pointer_cast<Asset>(v); }
  static bool From(const FieldValue& f, std::shared_ptr<T>& out) {
    if (std::holds_alternative<std::monostate>(f.v)) return out = nullptr, true;
    auto* p = std::get_if<std::shared_ptr<Asset>>(&f.v);
    if (!p) return false;
    if (!*p) return out = nullptr, true;
    // The cast result is tested before out is touched: an asset of another class returns false and
    // leaves the current one in place.
    auto typed = std::dynamic_pointer_cast<T>(*p);
    if (!typed) return false;
    out = std::move(typed);
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static FieldType Type() {
    FieldType t{FieldKind::Array};
    // The element type is taken from the element's own trait, which is how nested arrays and
    // arrays of records describe themselves.
    t.element = std::make_shared<FieldType>(FieldTraits<T>::Type());
    return t;
  }
  static FieldValue To(const std::vector<T>& v) {
    FieldArray out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(FieldTraits<T>::To(e));
    return out;
  }
  static bool From(const FieldValue& f, std::vector<T>& out) {
    auto* p = std::get_if<FieldArray>(&f.v);
    if (!p) return false;
    // Elements are converted into a temporary, so one bad element leaves the whole field
    // unchanged. For a vector of int, the values 1, "a", 3 fail at the second element and the old
    // list stays.
    std::vector<T> tmp;
    tmp.reserve(p->size());
    for (const auto& e : *p) {
      T x{};
      if (!FieldTraits<T>::From(e, x)) return false;
      tmp.push_back(std::move(x));
    }
    out = std::move(tmp);
    return true;
  }
};

// Registered record types ("a name and an object", "one int").
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && std::is_default_constructible_v<T> &&
                                       !IsRefType<T>::value && !IsVector<T>::value && !IsSharedPtr<T>::value &&
                                       !std::is_same_v<T, std::string> && !std::is_same_v<T, Vector2> &&
                                       !std::is_same_v<T, Vector3> && !std::is_same_v<T, Vector4> &&
                                       !std::is_same_v<T, Quaternion> && !std::is_same_v<T, Color> &&
                                       !std::is_same_v<T, Rect>>> {
  // Only the C++ type is noted here, and the RecordInfo is looked up when a value is converted. A
  // class may therefore be registered before the record types its fields use.
  static FieldType Type() { return {FieldKind::Record, typeid(T)}; }
  static FieldValue To(const T& v) {
    FieldRecord out;
    // An unregistered record type gives an empty record here, while From refuses such a type.
    if (const RecordInfo* info = ComponentRegistry::Instance().FindRecord(typeid(T)))
      for (const auto& f : info->fields) out.emplace_back(f.name, f.get(&v));
    return out;
  }
  static bool From(const FieldValue& f, T& out) {
    auto* p = std::get_if<FieldRecord>(&f.v);
    const RecordInfo* info = ComponentRegistry::Instance().FindRecord(typeid(T));
    if (!p || !info) return false;
    // Starts from T's defaults, not from the current value of out, so fields missing from the
    // record are reset. With fields a and b, a record that holds only a leaves b at its default.
    // Names the record type does not know are skipped, and a known field with a value of the wrong
    // type fails the whole conversion.
    T tmp{};
    for (const auto& [name, value] : *p)
      for (const auto& fi : info->fields)
        if (fi.name == name && !fi.set(&tmp, value)) return false;
    out = std::move(tmp);
    return true;
  }
};

// --- builders ---

template <class C>
template <class T>
ClassBuilder<C>& ClassBuilder<C>::Field(std::string name, T C::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.type = FieldTraits<T>::Type();
  // The pointer goes back through Component* before the cast to C*, which reverses how GetField
  // made it. Going straight from void* to C* would be wrong whenever Component is not at the start
  // of C.
  f.get = [member](const void* self) {
    return FieldTraits<T>::To(static_cast<const C*>(static_cast<const Component*>(self))->*member);
  };
  f.set = [member](void* self, const FieldValue& v) {
    return FieldTraits<T>::From(v, static_cast<C*>(static_cast<Component*>(self))->*member);
  };
  info_->fields.push_back(std::move(f));
  // The push_back above may have moved earlier FieldInfo objects. Raising the generation makes
  // AllFields rebuild its lists before it hands out their old addresses.
  ++RegistryGeneration();
  return *this;
}

template <class C>
template <class T, class G, class S>
ClassBuilder<C>& ClassBuilder<C>::Property(std::string name, G getter, S setter) {
  FieldInfo f;
  f.name = std::move(name);
  f.type = FieldTraits<T>::Type();
  f.get = [getter](const void* self) {
    return FieldTraits<T>::To(getter(*static_cast<const C*>(static_cast<const Component*>(self))));
  };
  f.set = [setter](void* self, const FieldValue& v) {
    // The value is converted into a temporary first, so the setter runs only with a value of the
    // right type. T must be default-constructible for this.
    T tmp{};
    if (!FieldTraits<T>::From(v, tmp)) return false;
    setter(*static_cast<C*>(static_cast<Component*>(self)), tmp);
    return true;
  };
  info_->fields.push_back(std::move(f));
  ++RegistryGeneration();
  return *this;
}

template <class C>
ClassBuilder<C>& ClassBuilder<C>::Operation(std::string name, void (C::*fn)()) {
  // The argument is ignored for an operation that takes none, so callers can pass an empty value.
  info_->operations.push_back(
      {std::move(name), OpArg::None, [fn](Component& c, const FieldValue&) { (static_cast<C&>(c).*fn)(); }});
  return *this;
}
template <class C>
ClassBuilder<C>& ClassBuilder<C>::Operation(std::string name, void (C::*fn)(std::string)) {
  info_->operations.push_back({std::move(name), OpArg::String, [fn](Component& c, const FieldValue& v) {
                                 // A missing argument or one of another type does not stop the
                                 // call; the method receives an empty string.
                                 auto* s = std::get_if<std::string>(&v.v);
                                 (static_cast<C&>(c).*fn)(s ? *s : std::string());
                               }});
  return *this;
}
template <class C>
ClassBuilder<C>& ClassBuilder<C>::Operation(std::string name, void (C::*fn)(int)) {
  info_->operations.push_back({std::move(name), OpArg::Int, [fn](Component& c, const FieldValue& v) {
                                 // Falls back to 0 when the value holds no int64.
                                 auto* i = std::get_if<int64_t>(&v.v);
                                 (static_cast<C&>(c).*fn)(i ? static_cast<int>(*i) : 0);
                               }});
  return *this;
}
template <class C>
ClassBuilder<C>& ClassBuilder<C>::Operation(std::string name, void (C::*fn)(float)) {
  info_->operations.push_back({std::move(name), OpArg::Float, [fn](Component& c, const FieldValue& v) {
                                 auto* d = std::get_if<double>(&v.v);
                                 (static_cast<C&>(c).*fn)(d ? static_cast<float>(*d) : 0.0f);
                               }});
  return *this;
}

template <class C>
ClassBuilder<C>& ClassBuilder<C>::CheckLoaded(void (*fn)(C&, const std::string& where)) {
  // A class has one check, so a second CheckLoaded call replaces the first. The lambda only
  // restores the concrete type before calling fn.
  info_->checkLoaded = [fn](Component& c, const std::string& where) { fn(static_cast<C&>(c), where); };
  return *this;
}

template <class R>
template <class T>
RecordBuilder<R>& RecordBuilder<R>::Field(std::string name, T R::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.type = FieldTraits<T>::Type();
  // Record accessors take the record's own address, so there is no step through Component. The
  // registry generation is not raised either, because AllFields caches class fields only.
  f.get = [member](const void* self) { return FieldTraits<T>::To(static_cast<const R*>(self)->*member); };
  f.set = [member](void* self, const FieldValue& v) { return FieldTraits<T>::From(v, static_cast<R*>(self)->*member); };
  info_->fields.push_back(std::move(f));
  return *this;
}

template <class C>
ClassBuilder<C> ComponentRegistry::Register(std::string name, std::string baseName) {
  // The builder's casts and the factory's conversion to Component rely on this base.
  static_assert(std::is_base_of_v<Component, C>);
  ClassInfo& info = AddClass(std::move(name), std::move(baseName), typeid(C));
  // Abstract classes and those without a default constructor are still registered, so they can
  // serve as bases and be looked up, but their factory stays empty.
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
    info.factory = [] { return std::unique_ptr<Component>(new C()); };
  return ClassBuilder<C>(info);
}

template <class R>
RecordBuilder<R> ComponentRegistry::RegisterRecord(std::string name) {
  auto info = std::make_unique<RecordInfo>();
  info->name = std::move(name);
  info->type = typeid(R);
  // The shared_ptr<void> keeps the deleter of the R it was made from, so the right destructor
  // runs. Its pointer can be passed as self to the record's accessors.
  info->make = [] { return std::static_pointer_cast<void>(std::make_shared<R>()); };
  // Taken before the move; the RecordInfo stays where it is on the heap. Registering R again
  // destroys it, so a builder from the earlier call must not be used after that.
  RecordInfo& ref = *info;
  records_[typeid(R)] = std::move(info);
  return RecordBuilder<R>(ref);
}

}  // namespace engine
