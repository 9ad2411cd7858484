// Runtime side of the bridge: class installation, boxes and identity caches, the metamethods of
// bridge objects and static tables, overload dispatch and the binder registry.
#include "scripting/BridgeCore.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "scripting/Bindings.h"

namespace bingo {
namespace bridge {

namespace {

// A function-local static, so the list exists on first use even when classes are created during
// static initialisation. A class's position here is its ClassInfo::index.
std::vector<ClassInfo*>& AllClasses() {
  static std::vector<ClassInfo*> classes;
  return classes;
}

std::unordered_map<std::type_index, const ClassInfo*>& EngineClasses() {
  static std::unordered_map<std::type_index, const ClassInfo*> map;
  return map;
}

std::mutex& ClassMutex() {
  static std::mutex m;
  return m;
}

// Keeps the per-class vectors of a state the same length, as they are all indexed by
// ClassInfo::index. They only ever grow, and new slots hold a null metatable, which Installed
// reads as not installed.
void Grow(StateData* d, size_t n) {
  if (d->metatables.size() >= n) return;
  d->metatables.resize(n, nullptr);
  d->metaRef.resize(n, LUA_NOREF);
  d->membersRef.resize(n, LUA_NOREF);
  d->cacheRef.resize(n, LUA_NOREF);
  d->computed.resize(n, 0);
}

// An accessor is recognised by the address of its metatable, which AttachData records.
// lua_getmetatable pushes nothing when it fails, so the early return leaves the stack as it was.
bool IsAccessor(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return false;
  const void* mt = lua_topointer(L, -1);
  lua_pop(L, 1);
  return mt == Data(L)->accessorMeta;
}

Accessor* AccessorAt(lua_State* L, int idx) { return HolderAt<Accessor>(L, idx); }

const ClassInfo* UpClass(lua_State* L) {
  return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
}

// ---- Metamethods of bridge objects ----------------------------------------------------------------

int IndexImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  lua_pushvalue(L, 2);
  // Upvalue 1 is the members table and upvalue 2 the ClassInfo, as set by EnsureInstalled. This
  // must not be a raw get, because inherited members are found through the __index chain that
  // LinkBase builds.
  lua_gettable(L, lua_upvalueindex(1));  // plain tables chained to the bases' members
  const int t = lua_type(L, -1);
  if (t == LUA_TFUNCTION) return 1;  // methods: the receiver is checked by the call
  Box* b = ToBox(L, 1);
  if (!b) ThrowArg("not a bridge object");
  const ClassInfo* cls = UpClass(L);
  if (t == LUA_TUSERDATA && IsAccessor(L, -1)) {
    Accessor* a = AccessorAt(L, -1);
    lua_pop(L, 1);
    return a->get(L, b);
  }
  if (t != LUA_TNIL) return 1;
  lua_pop(L, 1);
  // Reached only when no member has this key, so a named member hides an indexer entry with the
  // same key.
  if (b && cls->indexGet) return cls->indexGet(L, b, 2);
  lua_pushnil(L);
  return 1;
  BINGO_LUA_IMPL_END
}

int NewIndexImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  Box* b = ToBox(L, 1);
  if (!b) ThrowArg("not a bridge object");
  const ClassInfo* cls = UpClass(L);
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(1));
  const bool accessor = IsAccessor(L, -1);
  const bool member = !lua_isnil(L, -1);
  Accessor* a = accessor ? AccessorAt(L, -1) : nullptr;
  lua_pop(L, 1);
  // The type is tested first because lua_tostring would turn a number key into a string in place,
  // and indexSet below would then get a string instead of a number.
  std::string key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : TypeNameAt(L, 2);
  if (a) {
    if (!a->set) ThrowArg("field '" + key + "' of " + cls->name + " is read-only");
    a->set(L, b, 3);
    return 0;
  }
  // The indexer is tried only for keys that are not members. Assigning to a method name therefore
  // ends in the error below and never reaches indexSet.
  if (!member && b && cls->indexSet) {
    cls->indexSet(L, b, 2, 3);
    return 0;
  }
  ThrowArg("cannot set '" + key + "' of " + cls->name + ": no such field");
  BINGO_LUA_IMPL_END
}

// Releases the shared references by hand, as Lua frees the memory without running the Box
// destructor. Clearing the magic makes ToBox reject a box that some other finaliser can still
// reach.
int GcImpl(lua_State* L) {
  void* p = lua_touserdata(L, 1);
  if (p) {
    Box* b = static_cast<Box*>(p);
    b->keep.reset();
    b->life.reset();
    b->magic = 0;
  }
  return 0;
}

int EqImpl(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool same = false;
  if (a && b) {
    // Engine objects are compared by token id, so two boxes of different classes for one object
    // are equal. Without a token on both sides they are unequal.
    if (a->cls->engineObject && b->cls->engineObject) {
      same = a->life && b->life && a->life->id == b->life->id;
    } else {
      // The class counts too, because an object and its first field can share one address and
      // still be different things.
      same = a->ptr == b->ptr && a->cls == b->cls;
    }
  }
  lua_pushboolean(L, same ? 1 : 0);
  return 1;
}

int ToStringImpl(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) {
    lua_pushliteral(L, "?");
  } else if (b->cls->engineObject) {
    if (b->Dead()) {
      lua_pushfstring(L, "%s (destroyed)", b->cls->name.c_str());
    } else {
      lua_pushfstring(L, "%s (id %I)", b->cls->name.c_str(), static_cast<lua_Integer>(b->life->id));
    }
  } else {
    lua_pushfstring(L, "%s: %p", b->cls->name.c_str(), b->ptr);
  }
  return 1;
}

int LenImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  Box* b = ToBox(L, 1);
  const ClassInfo* cls = UpClass(L);
  if (!b || !cls->len) ThrowArg("attempt to get length of " + TypeNameAt(L, 1));
  lua_pushinteger(L, cls->len(b));
  return 1;
  BINGO_LUA_IMPL_END
}

// ---- Static tables --------------------------------------------------------------------------------

int StaticIndexImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  // Accessors run with a null box, as a static field has no instance. Other values are returned as
  // they are, and a missing key gives nil from the raw get.
  if (lua_type(L, -1) == LUA_TUSERDATA && IsAccessor(L, -1)) {
    Accessor* a = AccessorAt(L, -1);
    lua_pop(L, 1);
    return a->get(L, nullptr);
  }
  return 1;
  BINGO_LUA_IMPL_END
}

// The proxy that scripts see has no fields of its own, so ordinary assignments to it arrive here.
// Only an accessor with a setter takes the value; constants, functions and getter-only accessors
// are reported as read-only, unknown keys as missing.
int StaticNewIndexImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  const char* table = lua_tostring(L, lua_upvalueindex(2));
  std::string key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : TypeNameAt(L, 2);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  const bool accessor = IsAccessor(L, -1);
  const bool present = !lua_isnil(L, -1);
  Accessor* a = accessor ? AccessorAt(L, -1) : nullptr;
  lua_pop(L, 1);
  if (a && a->set) {
    a->set(L, nullptr, 3);
    return 0;
  }
  if (present) ThrowArg("field '" + key + "' of " + table + " is read-only");
  ThrowArg("cannot set '" + key + "' of " + table + ": no such field");
  BINGO_LUA_IMPL_END
}

int RawNext(lua_State* L) {
  // Pads a missing key to nil, which lua_next takes as the start of the traversal.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

// Hands pairs the statics table in place of the proxy, which is empty. Accessors turn up in this
// walk as raw values, since RawNext does not call their getters.
int StaticPairsImpl(lua_State* L) {
  lua_pushcfunction(L, &RawNext);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushnil(L);
  return 3;
}

int HolderGc(lua_State* L) {
  auto* h = static_cast<HolderHeader*>(lua_touserdata(L, 1));
  if (h && h->dtor) {
    // The pointer is cleared before the call so that a second run of the finaliser does nothing.
    auto dtor = h->dtor;
    h->dtor = nullptr;
    dtor(h);
  }
  return 0;
}

// Creates a table, weak if a mode such as "v" is given, and stores its registry reference in *ref.
// The stack is left unchanged.
void NewRegistryTable(lua_State* L, int* ref, const char* mode = nullptr) {
  lua_newtable(L);
  if (mode) {
    lua_newtable(L);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
  }
  *ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

ClassInfo& NewClassInfo(const std::type_info& type, bool engineObject) {
  std::lock_guard<std::mutex> lock(ClassMutex());
  auto* info = new ClassInfo();  // process lifetime, like the type it describes
  info->type = &type;
  info->name = type.name();
  info->engineObject = engineObject;
  // Taken before the push_back, so the first class gets 0 and the index matches its position in
  // AllClasses.
  info->index = static_cast<int>(AllClasses().size());
  AllClasses().push_back(info);
  return *info;
}

// Looks up the exact dynamic type and does not try its bases. PushEngine falls back to the static
// class when this returns null.
const ClassInfo* EngineClassOf(const std::type_info& dynamicType) {
  std::lock_guard<std::mutex> lock(ClassMutex());
  auto it = EngineClasses().find(std::type_index(dynamicType));
  return it == EngineClasses().end() ? nullptr : it->second;
}

void RegisterEngineClass(const ClassInfo& info) {
  std::lock_guard<std::mutex> lock(ClassMutex());
  EngineClasses()[std::type_index(*info.type)] = &info;
}

// Has to run before other bridge calls on this state, since they find their tables through
// Data(L). It should also come before any coroutine is created, because Lua copies the main
// thread's extra space into new threads at creation.
void AttachData(lua_State* L, StateData* data) {
  *static_cast<StateData**>(lua_getextraspace(L)) = data;
  // Weak values let an engine box be collected once scripts have dropped it. The statics and
  // proxies tables below are strong and live as long as the state.
  NewRegistryTable(L, &data->engineCacheRef, "v");
  NewRegistryTable(L, &data->staticsRef);
  NewRegistryTable(L, &data->proxiesRef);
  lua_newtable(L);
  lua_pushcfunction(L, &HolderGc);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  data->holderMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Same content as the holder metatable, but a separate table, so that its address alone tells
  // accessors from other holders.
  lua_newtable(L);
  lua_pushcfunction(L, &HolderGc);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  data->accessorMeta = lua_topointer(L, -1);
  data->accessorMetaRef = luaL_ref(L, LUA_REGISTRYINDEX);
  // Reserves a registry slot for Memo to overwrite. The placeholder is false and not nil because
  // luaL_ref gives nil the shared LUA_REFNIL instead of a slot of its own.
  lua_pushboolean(L, 0);
  data->memoRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool Installed(lua_State* L, const ClassInfo& cls) {
  StateData* d = Data(L);
  return static_cast<size_t>(cls.index) < d->metatables.size() && d->metatables[cls.index] != nullptr;
}

// Builds the members table, box cache and metatable of a class in this state, once. The base is
// installed and linked last, so installing a derived class brings in its whole base chain.
void EnsureInstalled(lua_State* L, const ClassInfo& cls) {
  if (Installed(L, cls)) return;
  StateData* d = Data(L);
  Grow(d, static_cast<size_t>(cls.index) + 1);
  const int idx = cls.index;
  NewRegistryTable(L, &d->membersRef[idx]);
  NewRegistryTable(L, &d->cacheRef[idx], "v");

  lua_newtable(L);  // the metatable
  // Sets a metamethod with the two upvalues that IndexImpl, NewIndexImpl and LenImpl expect: the
  // members table, then the ClassInfo.
  auto closure = [&](lua_CFunction fn, const char* event) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->membersRef[idx]);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushcclosure(L, fn, 2);
    lua_setfield(L, -2, event);
  };
  // A class without computed members gets its members table as __index, which Lua searches without
  // calling C++. IndexImpl is needed once an indexer or accessor is involved, here or in a base. A
  // base that is not installed yet is dealt with by LinkBase below.
  if (cls.indexGet || (cls.base && Installed(L, *cls.base) && d->computed[cls.base->index])) {
    d->computed[idx] = 1;
    closure(&Entry<&IndexImpl>, "__index");
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->membersRef[idx]);
    lua_setfield(L, -2, "__index");
  }
  closure(&Entry<&NewIndexImpl>, "__newindex");
  if (cls.len) closure(&Entry<&LenImpl>, "__len");
  // Lua marks an object for finalisation when its metatable is set, so __gc must be in the table
  // before the first box uses it.
  lua_pushcfunction(L, &GcImpl);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &EqImpl);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, &ToStringImpl);
  lua_setfield(L, -2, "__tostring");
  if (cls.pairs) {
    lua_pushcfunction(L, cls.pairs);
    lua_setfield(L, -2, "__pairs");
  }
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  // From here on Installed returns true. That has to happen before LinkBase and autoInstall,
  // because LinkBase calls PushMembers and so re-enters EnsureInstalled for this class; without
  // the entry it would recurse without end.
  d->metatables[idx] = lua_topointer(L, -1);
  d->metaRef[idx] = luaL_ref(L, LUA_REGISTRYINDEX);

  if (cls.base) LinkBase(L, cls);
  if (cls.autoInstall) cls.autoInstall(L);
}

// Switches a class and its installed descendants from a plain __index table to IndexImpl. If B
// derives from A and C from B, marking A converts all three. Descendants installed later pick up
// the flag in EnsureInstalled or LinkBase.
void MarkComputed(lua_State* L, const ClassInfo& cls) {
  EnsureInstalled(L, cls);
  StateData* d = Data(L);
  for (ClassInfo* c : AllClasses()) {
    if (!Installed(L, *c) || d->computed[c->index]) continue;
    bool derived = false;
    for (const ClassInfo* b = c; b; b = b->base) derived = derived || b == &cls;
    if (!derived) continue;
    d->computed[c->index] = 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->metaRef[c->index]);
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->membersRef[c->index]);
    lua_pushlightuserdata(L, c);
    lua_pushcclosure(L, &Entry<&IndexImpl>, 2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
  }
}

// Gives the members table a metatable whose __index is the base's members table. A lookup thus
// climbs from derived to base, and a derived member hides a base member of the same name.
void LinkBase(lua_State* L, const ClassInfo& cls) {
  if (!cls.base) return;
  EnsureInstalled(L, *cls.base);
  if (Data(L)->computed[cls.base->index]) MarkComputed(L, cls);
  PushMembers(L, cls);
  lua_newtable(L);
  PushMembers(L, *cls.base);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void PushMembers(lua_State* L, const ClassInfo& cls) {
  EnsureInstalled(L, cls);
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->membersRef[cls.index]);
}

Box* ToBox(lua_State* L, int idx) {
  // The size is checked before the magic is read, so that a smaller foreign userdata is not read
  // past its end.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(Box)) return nullptr;
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  if (b->magic != Box::kMagic || !lua_getmetatable(L, idx)) return nullptr;
  const void* mt = lua_topointer(L, -1);
  lua_pop(L, 1);
  StateData* d = Data(L);
  const size_t i = static_cast<size_t>(b->cls->index);
  // The metatable must be the one this state installed for the class the box names; matching size
  // and magic are not enough.
  if (i >= d->metatables.size() || d->metatables[i] != mt) return nullptr;
  return b;
}

bool BoxIs(const Box* box, const ClassInfo& cls) {
  for (const ClassInfo* c = box->cls; c; c = c->base) {
    if (c == &cls) return true;
  }
  return false;
}

// Applies one upcast per step, since a base subobject may lie at a different address. For C
// derived from B derived from A, asking for A runs C's upcast and then B's. The class must be the
// box's own or one of its bases, which BoxIs can tell.
void* BoxAs(const Box* box, const ClassInfo& cls) {
  void* p = box->ptr;
  for (const ClassInfo* c = box->cls; c && c != &cls; c = c->base) p = c->upcast(p);
  return p;
}

namespace {
void NewBox(lua_State* L, const ClassInfo& cls, void* ptr, std::shared_ptr<void> keep,
            std::shared_ptr<engine::LifeToken> life) {
  void* ud = lua_newuserdatauv(L, sizeof(Box), 0);
  auto* b = new (ud) Box();
  b->cls = &cls;
  b->ptr = ptr;
  b->keep = std::move(keep);
  b->life = std::move(life);
  // The class must already be installed, or metaRef has no metatable to give. It is set last so
  // that GcImpl never sees a box that is not yet constructed.
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->metaRef[cls.index]);
  lua_setmetatable(L, -2);
}
}  // namespace

namespace {
// Remembers the box on top of the stack as the latest one pushed, for a quick hit in PushCached.
// The registry slot is a strong reference, so memoBox stays valid, and the box stays alive, until
// another box takes its place.
void Memo(lua_State* L, StateData* d, const ClassInfo& cls, const void* ptr, Box* box) {
  lua_pushvalue(L, -1);
  lua_rawseti(L, LUA_REGISTRYINDEX, d->memoRef);
  d->memoPtr = ptr;
  d->memoCls = &cls;
  d->memoBox = box;
}
}  // namespace

// Pushes the existing box for this class and address and returns it, or returns null with the
// stack unchanged.
Box* PushCached(lua_State* L, const ClassInfo& cls, void* ptr) {
  StateData* d = Data(L);
  if (d->memoPtr == ptr && d->memoCls == &cls) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->memoRef);
    return d->memoBox;
  }
  const auto i = static_cast<size_t>(cls.index);
  if (i >= d->metatables.size() || !d->metatables[i]) return nullptr;
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->cacheRef[i]);
  // The cache holds nothing but boxes (only this file writes it).
  if (lua_rawgetp(L, -1, ptr) == LUA_TUSERDATA) {
    auto* b = static_cast<Box*>(lua_touserdata(L, -1));
    if (b->cls == &cls) {
      // The stack holds the cache and the box. Copying the box over the cache and dropping the top
      // leaves just the box.
      lua_copy(L, -1, -2);
      lua_settop(L, -2);
      Memo(L, d, cls, ptr, b);
      return b;
    }
  }
  lua_settop(L, -3);
  return nullptr;
}

void PushShared(lua_State* L, const ClassInfo& cls, void* ptr, std::shared_ptr<void> keep) {
  if (Box* b = PushCached(L, cls, ptr)) {
    // A box first pushed without an owner takes over the one offered now; an owner already held is
    // not replaced.
    if (!b->keep && keep) b->keep = std::move(keep);
    return;
  }
  // Needed only after a miss, because PushCached also reports a class that is not installed as a
  // miss.
  EnsureInstalled(L, cls);
  StateData* d = Data(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->cacheRef[cls.index]);
  NewBox(L, cls, ptr, std::move(keep), {});
  lua_pushvalue(L, -1);
  lua_rawsetp(L, -3, ptr);
  lua_remove(L, -2);
  Memo(L, d, cls, ptr, static_cast<Box*>(lua_touserdata(L, -1)));
}

// Makes a new box on each call and bypasses the cache. Two pushes of one address give distinct
// userdata, which EqImpl still treats as equal if the class is the same.
void PushOwned(lua_State* L, const ClassInfo& cls, void* ptr, std::shared_ptr<void> keep) {
  EnsureInstalled(L, cls);
  NewBox(L, cls, ptr, std::move(keep), {});
}

void PushEngine(lua_State* L, const ClassInfo& staticCls, engine::Identity* obj) {
  if (!obj || !obj->Token() || !obj->Token()->target) {
    lua_pushnil(L);
    return;
  }
  const ClassInfo* cls = EngineClassOf(typeid(*obj));
  // The dynamic class is used only if this state has it installed; otherwise the object appears as
  // the class the caller named.
  if (!cls || !Installed(L, *cls)) cls = &staticCls;
  EnsureInstalled(L, *cls);
  StateData* d = Data(L);
  const auto id = static_cast<lua_Integer>(obj->Id());
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->engineCacheRef);
  lua_rawgeti(L, -1, id);
  // Entries are keyed by object id, not by address. A nil or dead entry falls through and is
  // overwritten by the new box.
  if (Box* b = ToBox(L, -1); b && !b->Dead()) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  NewBox(L, *cls, obj, {}, obj->Token());
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, id);
  lua_remove(L, -2);
}

std::string TypeNameAt(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE: return "no value";
    // Integers and floats are named apart, so 3 gives "integer" and 3.0 gives "number" in
    // messages.
    case LUA_TNUMBER: return lua_isinteger(L, idx) ? "integer" : "number";
    case LUA_TUSERDATA: {
      Box* b = ToBox(L, idx);
      if (!b) return "userdata";
      return b->Dead() ? b->cls->name + " (destroyed)" : b->cls->name;
    }
    default: return lua_typename(L, lua_type(L, idx));
  }
}

void ThrowBadSelf(lua_State* L, int idx, const char* member, const std::string& expected) {
  // Without a name, the running closure must keep it in upvalue 2, as OverloadImpl does. If that
  // is not a string or number, "?" is printed.
  if (!member) member = lua_tostring(L, lua_upvalueindex(2));
  throw ScriptError(std::string(member ? member : "?") + ": bad self (expected " + expected + ", got " +
                    TypeNameAt(L, idx) + "; call with ':')");
}

void ThrowDestroyed(const Box* box) { throw ScriptError(box->cls->name + " was destroyed"); }
void ThrowArg(std::string_view message) { throw ScriptError(std::string(message)); }
void ThrowIndex(lua_Integer index, size_t count) {
  throw ScriptError("index " + std::to_string(index) + " out of range (Count " + std::to_string(count) + ")");
}
void ThrowKeyPresent() { throw ScriptError("an entry with the same key is already present"); }
void ThrowResultType(lua_State* L, int idx, const char* expected) {
  throw ScriptError(std::string("the script function returned ") + TypeNameAt(L, idx) + ", expected " + expected);
}
std::string ClosedStateMessage() { return "script function called after its environment was closed"; }

void StackMismatch(lua_State* L, int expected, int got) {
  (void)L;
  engine::Log::Assert("script bridge: entry point left the stack at " + std::to_string(got) + ", expected " +
                      std::to_string(expected));
}

// Leaves the message, prefixed with the calling script's position where known, on the stack. It
// does not raise the error itself: -1 cannot be a result count, so it signals failure to the
// caller.
int PushCaught(lua_State* L, const char* what) noexcept {
  luaL_where(L, 1);
  lua_pushstring(L, what);
  lua_concat(L, 2);
  return -1;
}

void SetHolderMetatable(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->holderMetaRef);
  lua_setmetatable(L, -2);
}

std::string GivenTypes(lua_State* L, int first) {
  std::string out;
  for (int i = first; i <= lua_gettop(L); ++i) {
    if (!out.empty()) out += ", ";
    out += TypeNameAt(L, i);
  }
  return out;
}

void ThrowNoMatch(lua_State* L, const char* member, int first, const std::vector<std::string>& candidates) {
  std::string message = std::string(member) + ": no overload takes (" + GivenTypes(L, first) + "); candidates: ";
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i) message += ", ";
    message += candidates[i];
  }
  throw ScriptError(message);
}

int OverloadImpl(lua_State* L) {
  BINGO_LUA_IMPL_BEGIN
  const OverloadSet& set = *HolderAt<OverloadSet>(L, lua_upvalueindex(1));
  const char* member = lua_tostring(L, lua_upvalueindex(2));
  // Checked before matching, so that a call with '.' instead of ':' is reported as a bad self and
  // not as a missing overload.
  if (set.checkSelf) set.checkSelf(L, member);
  for (const Candidate& c : set.candidates) {
    // The first match wins, so the order of candidates decides when several accept the same
    // arguments.
    if (c.match(L)) return c.call(L, c.fn.get(), member);
  }
  std::vector<std::string> signatures;
  for (const Candidate& c : set.candidates) signatures.push_back(c.signature);
  ThrowNoMatch(L, member, set.first, signatures);
  BINGO_LUA_IMPL_END
}

// Leaves the statics table of this name on the stack. The first call also creates the proxy and
// publishes it as a global; later calls return the same table and ignore the enumeration flag.
void PushStatics(lua_State* L, const std::string& name, bool enumeration) {
  StateData* d = Data(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->staticsRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  if (lua_istable(L, -1)) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  lua_newtable(L);  // statics
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);  // statics on top

  lua_newtable(L);  // proxy
  lua_newtable(L);  // its metatable
  // Index -3 is the statics table here and in the pushes below, as each lua_setfield brings the
  // stack back to statics, proxy, metatable.
  lua_pushvalue(L, -3);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &Entry<&StaticIndexImpl>, 2);
  lua_setfield(L, -2, "__index");
  lua_pushvalue(L, -3);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &Entry<&StaticNewIndexImpl>, 2);
  lua_setfield(L, -2, "__newindex");
  if (enumeration) {
    lua_pushvalue(L, -3);
    lua_pushcclosure(L, &StaticPairsImpl, 1);
    lua_setfield(L, -2, "__pairs");
  }
  lua_pushliteral(L, "locked");
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, d->proxiesRef);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  SetGlobal(L, name.c_str());  // pops the proxy; statics stay on top
}

void RawSetField(lua_State* L, int tableIndex, const char* name) {
  // Made absolute first, because pushing the name shifts relative indices. The raw set then avoids
  // any __newindex on the table.
  const int t = lua_absindex(L, tableIndex);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, t);
}

// Takes the value from the top of the stack and stores it in the proxy's metatable, creating the
// table if needed. The "locked" field does not stop lua_getmetatable, which ignores __metatable.
void SetProxyMeta(lua_State* L, const std::string& tableName, const char* event) {
  PushStatics(L, tableName);
  lua_pop(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->proxiesRef);
  lua_pushlstring(L, tableName.data(), tableName.size());
  lua_rawget(L, -2);
  lua_getmetatable(L, -1);
  lua_pushvalue(L, -4);
  RawSetField(L, -2, event);
  // Drops the metatable, proxy, proxies table and the original value, of which a copy was stored.
  lua_pop(L, 4);
}

// Pops the value on top and sets it for this class alone. Metatables are not chained like members,
// so derived classes do not inherit the event.
void SetClassMeta(lua_State* L, const ClassInfo& cls, const char* event) {
  EnsureInstalled(L, cls);
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->metaRef[cls.index]);
  lua_pushvalue(L, -2);
  RawSetField(L, -2, event);
  lua_pop(L, 2);
}

void PushAccessor(lua_State* L, Accessor accessor) {
  PushHolder(L, std::move(accessor));
  // Replaces the metatable so that IsAccessor recognises the value; HolderGc still serves as its
  // finaliser.
  lua_rawgeti(L, LUA_REGISTRYINDEX, Data(L)->accessorMetaRef);
  lua_setmetatable(L, -2);
}

void SetGlobal(lua_State* L, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_insert(L, -2);
  RawSetField(L, -2, name);
  lua_pop(L, 1);
}

}  // namespace bridge

// ---- Builders and the binder registry -------------------------------------------------------------

TableBuilder::TableBuilder(lua_State* L, std::string name, bool enumeration) : L_(L), name_(std::move(name)) {
  // This first call is what makes the enumeration flag count, as Accessor below calls PushStatics
  // without it.
  bridge::PushStatics(L_, name_, enumeration);
  lua_pop(L_, 1);
}

TableBuilder& TableBuilder::Accessor(const char* name, bridge::Accessor a) {
  bridge::PushStatics(L_, name_);
  bridge::PushAccessor(L_, std::move(a));
  bridge::RawSetField(L_, -2, name);
  lua_pop(L_, 1);
  return *this;
}

namespace {
struct NamedBinder {
  std::string name;
  Bindings::Binder binder;
};
std::vector<NamedBinder>& Binders() {
  static std::vector<NamedBinder> binders;
  return binders;
}
// Runs one binder and logs a std::exception instead of passing it on, so the remaining binders
// still run. What the binder had registered before failing stays in place, while the stack is
// restored either way.
void Apply(lua_State* L, const NamedBinder& nb) {
  const int top = lua_gettop(L);
  Bindings b(L);
  try {
    nb.binder(b);
  } catch (const std::exception& e) {
    engine::Log::Error("script binder " + nb.name + " failed: " + e.what());
  }
  lua_settop(L, top);
}
}  // namespace

// The first binder under a name wins and repeats are ignored. It is kept for ApplyAll and also
// applied at once to live environments that have a state.
void Bindings::Add(const std::string& name, Binder binder) {
  if (Has(name)) return;
  Binders().push_back({name, std::move(binder)});
  for (LuaEnv* env : LuaEnv::LiveEnvs()) {
    if (env->L()) Apply(env->L(), Binders().back());
  }
}

void Bindings::ApplyAll(lua_State* L) {
  // By index: a binder may add another binder while it runs.
  for (size_t i = 0; i < Binders().size(); ++i) {
    // Copied because a push_back during the run may move the vector's elements.
    NamedBinder nb = Binders()[i];
    Apply(L, nb);
  }
}

bool Bindings::Has(const std::string& name) {
  for (const NamedBinder& nb : Binders()) {
    if (nb.name == name) return true;
  }
  return false;
}

// ---- DateTime ---------------------------------------------------------------------------------------

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point t) {
  return DateTime{engine::Clock::ToLocalTicks(t)};
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  // Local ticks back to the wall clock with the zone offset in force now.
  const auto now = engine::Clock::Now();
  // Both sums use the same clock reading, so their difference is the zone offset alone, free of
  // time passing between two readings.
  const int64_t nowLocal = engine::Clock::ToLocalTicks(now);
  const int64_t nowUtc = engine::Clock::kUnixEpochTicks +
                         std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
  // Ticks are 100 ns long. In a zone two hours ahead of UTC the offset is 7200 s, or
  // 72,000,000,000 ticks, which is subtracted here.
  const int64_t utcTicks = Ticks - (nowLocal - nowUtc);
  const int64_t sinceEpoch100ns = utcTicks - engine::Clock::kUnixEpochTicks;
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(sinceEpoch100ns * 100)));
}

}  // namespace bingo
