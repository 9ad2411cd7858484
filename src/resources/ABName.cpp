/*
 * Answers path and text lookups by using the enumeration value as an index into kABNames, so the
 * table's order must match the values.
 */
#include "resources/ABName.h"

namespace bingo {

namespace {
const ABNameEntry* EntryOf(ABName name) {
  auto i = static_cast<int64_t>(name);
  // With 23 entries, 22 is the last valid value; -1 and 23 both give null.
  if (i < 0 || i >= static_cast<int64_t>(kABNames.size())) return nullptr;
  return &kABNames[static_cast<size_t>(i)];
}
}  // namespace

std::string_view ABNamePath(ABName name) {
  const ABNameEntry* e = EntryOf(name);
  return e ? e->path : std::string_view{};
}

std::string_view ABNameText(ABName name) {
  const ABNameEntry* e = EntryOf(name);
  return e ? e->name : std::string_view{};
}

}  // namespace bingo
