// The integrity check of every pack file, by its published name (its path below the resource base).
// Fetched bytes pass when the installed signed list is of the current resource version, lists the name
// and carries the bytes' SHA-256; a file already in a pack folder passes when the installed list or a
// kept one vouches for it. A refusal logs "pack file refused (<reason>): <name>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bingo {

class PackTrust {
 public:
  // Caps of whole-body fetches.
  static constexpr std::uint64_t kVersionFileBytes = 16ull << 20;
  static constexpr std::uint64_t kScriptFileBytes = 16ull << 20;
  static constexpr std::uint64_t kBundleEntryBytes = 256ull << 20;

  static bool Fetched(std::string_view name, std::string_view bytes, std::string* why = nullptr);
  static bool Local(std::string_view name, std::string_view bytes, std::string* why = nullptr);
};

}  // namespace bingo
