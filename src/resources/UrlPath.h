// Relative paths as URL paths: each "/"-separated segment percent-encoded, the separators kept.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/FileSystem.h"

namespace bingo {

inline std::string EncodeUrlPath(std::string_view relative) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t slash = relative.find('/', start);
    out += engine::PercentEncode(relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

}  // namespace bingo
