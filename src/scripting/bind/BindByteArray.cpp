// ByteArray: the scripts' byte array, 0-based, distinct from Lua strings.
#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {

// Upper limit for the length constructor: 67,108,864 bytes, which fits in int32_t.
constexpr int32_t kMaxLength = 64 * 1024 * 1024;

// A key that is no integer reads as nil, while an integer outside the array throws. With four
// elements, 0 to 3 are valid and both -1 and 4 throw.
int IndexGet(lua_State* L, Box* box, int key) {
  ByteArray& a = *ObjConv<ByteArray>::Resolve(box);
  if (!Conv<lua_Integer>::Is(L, key)) {
    lua_pushnil(L);
    return 1;
  }
  const lua_Integer i = Conv<lua_Integer>::Get(L, key);
  if (i < 0 || static_cast<size_t>(i) >= a.size()) bridge::ThrowIndex(i, a.size());
  lua_pushinteger(L, a[static_cast<size_t>(i)]);
  return 1;
}

// Unlike a read, a write with a non-integer key throws. Index and value are both checked before
// the store, so a refused write leaves the array unchanged.
void IndexSet(lua_State* L, Box* box, int key, int value) {
  ByteArray& a = *ObjConv<ByteArray>::Resolve(box);
  if (!Conv<lua_Integer>::Is(L, key)) {
    bridge::ThrowArg("ByteArray index must be an integer, got " + bridge::TypeNameAt(L, key));
  }
  const lua_Integer i = Conv<lua_Integer>::Get(L, key);
  if (i < 0 || static_cast<size_t>(i) >= a.size()) bridge::ThrowIndex(i, a.size());
  if (!Conv<uint8_t>::Is(L, value)) {
    bridge::ThrowArg("a ByteArray element takes an integer 0-255, got " + bridge::TypeNameAt(L, value));
  }
  a[static_cast<size_t>(i)] = Conv<uint8_t>::Get(L, value);
}

lua_Integer Len(Box* box) { return static_cast<lua_Integer>(ObjConv<ByteArray>::Resolve(box)->size()); }

}  // namespace

void BindByteArray(Bindings& b) {
  // Element access and length go through these three hooks, set on the class's shared ClassInfo,
  // rather than through named members.
  ClassInfo& info = ClassOf<ByteArray>();
  info.indexGet = &IndexGet;
  info.indexSet = &IndexSet;
  info.len = &Len;
  b.Class<ByteArray>("ByteArray")
      .Constructor([](int32_t length) {
        // A negative length has to be refused before the cast to size_t, which would turn it into
        // a huge size. Zero is accepted and gives an empty array.
        if (length < 0 || length > kMaxLength) {
          throw ScriptError("ByteArray length out of range: " + std::to_string(length));
        }
        return std::make_shared<ByteArray>(static_cast<size_t>(length));
      })
      .Static("FromString", [](std::string_view s) { return std::make_shared<ByteArray>(s.begin(), s.end()); })
      .ReadOnly("Length", [](const ByteArray& a) { return static_cast<int32_t>(a.size()); })
      .Method("ToString", [](const ByteArray& a) { return std::string(a.begin(), a.end()); });
}

}  // namespace bingo::bind
