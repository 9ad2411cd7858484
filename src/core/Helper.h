// Shared helpers of the root layer. The script-file members read and unscramble with the connection
// core's scrambling and the engine's folders; the UI tweens join them later.
#pragma once

#include <optional>
#include <string>

#include "scripting/Convert.h"

namespace bingo {

class Helper {
 public:
  // The persistent data folder, without a "file://" prefix and without a trailing "/".
  static std::string GetAssetsPath();
  // The whole file at a plain path, unscrambled in place; nothing (and the log line) when it is missing.
  // The caller checks the bytes against the digest list before anything runs them.
  static std::optional<ByteArray> getLuaScript(const std::string& path);
};

}  // namespace bingo
