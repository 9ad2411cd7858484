// Folder, file and ZIP helpers offered to the downloaded scripts and the tools; start-up itself uses
// only the extraction. Paths are "/"-joined texts. Failures that the callers are meant to see throw
// StorageError with the message the helper names. C++ callers pass paths they built under the
// persistent or the read-only data folder; the script bindings confine what scripts pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/StoragePaths.h"

namespace engine {
class ZipReader;
struct ZipEntry;
}  // namespace engine

namespace bingo {

class MyIO {
 public:
  class Zip {
   public:
    // Every entry into target through the engine's checked extraction: names with "\" read as "/",
    // folder entries, links, escaping names and oversized archives refused, nothing written unless
    // everything is. Throws StorageError with the reason.
    static void Decompression(const std::string& source, const std::string& target);
    // One entry of an open archive into dirPath (an empty name is skipped). Throws StorageError.
    static void UnzipFile(const engine::ZipEntry& zip, engine::ZipReader& zipInStream, const std::string& dirPath);

    // Nothing for an empty source list; else the first source (less one trailing "/") is the base.
    static void Compression(const std::string& zipedFileName, int zipLevel, const std::vector<std::string>& source);
    // The listed files and folders into a new archive, entries named relative to currentDirectory.
    // Nothing is written when nothing is listed.
    static void Compression(const std::string& zipedFileName, const std::string& currentDirectory, int zipLevel,
                            const std::vector<std::string>& source);
    // Appends the folder's files (not ".meta"), then per subfolder its path and everything below it.
    static void GetDirectoryFile(const std::string& parentDirectory, std::vector<std::string>& toStore);
    static void CompressionDirectory(const std::string& sourceDirectory, const std::string& destDirectory,
                                     int zipLevel);
    // As the four-argument Compression, but the archive is written even when nothing is listed, and
    // "/" + platform_str is removed from every entry name.
    static void CompressionDirectory(const std::string& currentDirectory, const std::string& platform_str,
                                     const std::string& destDirectory, int zipLevel,
                                     const std::vector<std::string>& sourceDirectory);
    static void DecompressionDirectory(const std::string&) {}
    // The folder's files, then its subfolders, recursively into destPath, overwriting.
    static void CopyFolder(const std::string& sourcePath, const std::string& destPath);
  };

  static void Copy(const std::string& sourceFolderName, const std::string& destFolderName);
  // The folder itself, under its own name, into destFolderName, without ".meta" files. With overwrite
  // off an existing target file fails the copy.
  static void Copy(const std::string& sourceFolderName, const std::string& destFolderName, bool overwrite);
  // Gives every file below dirPath whose extension is neither ".meta" nor suffixName that suffix.
  static void GetDirs(const std::string& dirPath, const std::string& suffixName);
  static void ReplaceSuffix(const std::string& path, const std::string& suffixName);
};

}  // namespace bingo
