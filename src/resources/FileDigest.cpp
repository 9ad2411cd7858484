#include "resources/FileDigest.h"

#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"

namespace bingo {

namespace {

// Md5Hex gives two digits per byte, high first: the low nibble is every second digit.
std::string LowNibbles(const std::string& md5Hex) {
  std::string out;
  out.reserve(md5Hex.size() / 2);
  for (size_t i = 1; i < md5Hex.size(); i += 2) out += md5Hex[i];
  return out;
}

}  // namespace

std::string FileDigest::GetFileMD5Hash(const std::filesystem::path& filePath) {
  if (!engine::IsFile(filePath)) return {};
  std::string error;
  auto md5 = engine::Md5HexFile(filePath, &error);
  if (!md5) {
    // Gone between the test and the read, or unreadable.
    engine::Log::Warning("GetFileMD5Hash: " + filePath.string() + ": " + error);
    return {};
  }
  return LowNibbles(*md5);
}

std::string FileDigest::OfBytes(std::string_view bytes) { return LowNibbles(engine::Md5Hex(bytes)); }

}  // namespace bingo
