// Storage paths of the persistent data folder P, the read-only data folder S and the platform folder
// of remote resource paths. These helpers only format: text from outside goes through
// engine::SafeJoin before it reaches them. The root object forwards its statics of the same names here.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bingo {

class StoragePaths {
 public:
  // "file://" P "/" path, the address form the web loader reads.
  static std::string GetPersistentDataPath(std::string_view path);
  // P "/" path, a file-system path.
  static std::string GetPersistentDataPathWithOutFile(std::string_view path);
  // S "/" path, with "file://" in front where the platform needs it.
  static std::string GetStreamingAssetsPath(std::string_view path);
  static std::string GetPERSISTENT_PATH_DATABASE();
  // "android", "ios", "win", or empty for any other platform setting.
  static std::string GetPlatformName();

  // Writes path "/" name with exactly these bytes (temporary name, sync, rename; folders created).
  // deleteOld is kept for callers: the replace is whole either way. Throws StorageError on failure.
  static void CreateFile(std::string_view path, std::string_view name, std::span<const std::uint8_t> info,
                         bool deleteOld);
  static void CreateFile(std::string_view path, std::string_view name, std::string_view info, bool deleteOld);
  // Deletes path "/" name; a missing file is no error. Throws StorageError when the delete fails.
  static void DeleteFile(std::string_view path, std::string_view name);
};

struct StorageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace bingo
