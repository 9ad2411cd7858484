/*
 * Writes, deletes and digests pack files. The writing and deleting calls first turn their absolute
 * path into a relative one through Inside and go on only with that result, so a new operation that
 * changes files should start the same way. GetFileMD5Hash just forwards to FileDigest.
 */
#include "resources/PackFiles.h"

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "resources/FileDigest.h"
#include "resources/PackPlaces.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

// The part of path strictly inside the persistent data folder, through the safe join; logged when not.
std::optional<std::string> Inside(const std::string& path, std::string_view operation) {
  auto relative = PackPlaces::RelativeToPersistent(path);
  // Preset for the case where no relative part is found, since SafeJoin then never runs to give a
  // reason.
  std::string why = "outside the persistent data folder";
  if (relative && engine::SafeJoin(engine::Folders::Persistent(), *relative, &why)) return relative;
  engine::Log::Error(std::string(operation) + ": path \"" + path.substr(0, 200) + "\" refused (" + why + ")");
  return std::nullopt;
}

// Only logs, children before their folder. It has to run before the deletion, while there is still
// a tree to list, so its lines appear even if the deletion then fails.
void LogTree(const fs::path& folder) {
  for (const auto& entry : engine::ListFolder(folder)) {
    const fs::path full = folder / entry.name;
    if (entry.isFolder) {
      LogTree(full);
    } else {
      engine::Log::Info("删除文件:" + full.string() + "__over");
    }
  }
  engine::Log::Info("删除文件夹:" + folder.string() + "__over");
}

}  // namespace

bool PackFiles::CreateFile(const std::string& path, const std::string& name, std::string_view info) {
  // Path and name are checked as one, so ".." in the name is refused as well.
  auto relative = Inside(path + "/" + name, "CreateFile");
  if (!relative) return false;
  std::string why;
  if (!engine::WriteFileAtomic(engine::Folders::Persistent() / *relative, info, &why)) {
    engine::Log::Error("CreateFile: " + why);
    return false;
  }
  return true;
}

bool PackFiles::DeleteFile(const std::string& path, const std::string& name) {
  auto relative = Inside(path + "/" + name, "DeleteFile");
  if (!relative) return false;
  return engine::DeleteFileConfined(engine::Folders::Persistent(), *relative);
}

void PackFiles::deleteDirs(const std::string& dirs) {
  // Trailing slashes are dropped because they would leave an empty last segment, which the join
  // refuses.
  std::string path = dirs;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  auto relative = Inside(path, "deleteDirs");
  if (!relative) return;
  const fs::path folder = engine::Folders::Persistent() / *relative;
  if (!engine::IsFolder(folder)) return;
  LogTree(folder);
  std::string why;
  if (!engine::DeleteTreeConfined(engine::Folders::Persistent(), *relative, &why))
    engine::Log::Error("deleteDirs: " + why);
}

std::string PackFiles::GetFileMD5Hash(const std::string& filePath) { return FileDigest::GetFileMD5Hash(filePath); }

}  // namespace bingo
