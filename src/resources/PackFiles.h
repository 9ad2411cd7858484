// The file helpers that the pack classes share (their members of the same names forward here). Every
// path must lie inside the persistent data folder; a path outside it is refused with a log line and
// nothing is touched.
#pragma once

#include <string>
#include <string_view>

namespace bingo {

class PackFiles {
 public:
  // Writes path + "/" + name whole (atomically; the folder made when missing).
  static bool CreateFile(const std::string& path, const std::string& name, std::string_view info);
  static bool DeleteFile(const std::string& path, const std::string& name);
  // Deletes a folder with all its subfolders and files, logging each; never the persistent data folder
  // itself.
  static void deleteDirs(const std::string& dirs);
  // The file digest: 16 lower-case hex digits of the low nibbles of the file's MD5; "" when missing.
  static std::string GetFileMD5Hash(const std::string& filePath);
};

}  // namespace bingo
