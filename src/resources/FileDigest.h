// The client's one file digest for "has this file changed": 16 lower-case hex digits, the digit of
// the low four bits of each byte of the file's MD5, in order; "" for a missing or unreadable file.
// Only two results of this rule are ever compared, so its weakness as a digest does not matter.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bingo {

class FileDigest {
 public:
  static std::string GetFileMD5Hash(const std::filesystem::path& filePath);
  // The same rule over bytes in memory.
  static std::string OfBytes(std::string_view bytes);
};

}  // namespace bingo
