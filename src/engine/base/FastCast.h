// dynamic_cast with a per-type memo for the widget layer's per-frame scans (hit tests, layout
// queries, pointer handlers). The offset from a component to the asked-for base is fixed for each
// most-derived type, so it is found once by dynamic_cast and then reused. Main thread only.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace engine {

template <class T, class From>
T* FastCast(From* p) {
  if (!p) return nullptr;
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;
    bool match;
  };
  static std::vector<Entry> cache;
  const std::type_info* type = &typeid(*p);
  char* base = reinterpret_cast<char*>(const_cast<std::remove_const_t<From>*>(p));
  for (const Entry& e : cache)
    if (e.type == type) return e.match ? reinterpret_cast<T*>(base + e.offset) : nullptr;
  T* found = dynamic_cast<T*>(p);
  cache.push_back({type, found ? reinterpret_cast<char*>(const_cast<std::remove_const_t<T>*>(found)) - base : 0,
                   found != nullptr});
  return found;
}

}  // namespace engine
