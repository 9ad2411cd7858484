// The loader's file operations.
#include <filesystem>
#include <system_error>

#include "config/StoragePaths.h"
#include "core/LoadManager.h"
#include "core/MyIO.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "resources/FileDigest.h"

namespace fs = std::filesystem;

namespace bingo {

void LoadManager::CreateFile(const std::string& path, const std::string& name, std::string_view info) {
  engine::Log::Info("CreateFile name:" + name + " path:" + path + " size:" + std::to_string(info.size()));
  std::string why;
  // Callers learn of a failure only through this exception; CheckVersion, for example, catches it
  // and ends its check.
  if (!engine::WriteFileAtomic(fs::path(path) / name, info, &why)) throw StorageError("CreateFile: " + why);
}

void LoadManager::CreateFile(const std::string& path, const std::string& name, std::span<const uint8_t> info) {
  // Views the same bytes as characters without copying them, so the text overload does the writing
  // for both.
  CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

void LoadManager::DeleteFile(const std::string& path, const std::string& name) {
  std::error_code ec;
  // With an error code, remove does not throw, and a missing file leaves the code clear; only real
  // failures reach the warning.
  fs::remove(fs::path(path) / name, ec);
  if (ec) engine::Log::Warning("DeleteFile " + path + "/" + name + ": " + ec.message());
}

// Works depth first: subfolders are emptied by recursion, then this folder's files go one by one
// so that each is logged, and the folder itself goes last. An empty path returns before anything
// is removed.
void LoadManager::deleteDirs(const std::string& dirs) {
  if (dirs.empty() || !engine::IsFolder(dirs)) return;
  const auto entries = engine::ListFolder(dirs);
  for (const auto& e : entries)
    if (e.isFolder) deleteDirs((fs::path(dirs) / e.name).string());
  std::error_code ec;
  for (const auto& e : entries) {
    if (e.isFolder) continue;
    fs::remove(fs::path(dirs) / e.name, ec);
    engine::Log::Info("deleteDirs file:" + (fs::path(dirs) / e.name).string());
  }
  // Links were not listed: whatever is left goes with the folder, without following them.
  fs::remove_all(dirs, ec);
  engine::Log::Info("deleteDirs folder:" + dirs);
}

std::string LoadManager::GetFileMD5Hash(const std::string& filePath) { return FileDigest::GetFileMD5Hash(filePath); }

// The archive exists on disk only during the extraction. An older file of that name is removed
// first, and the new one is deleted on both ways out; a failed extraction passes its exception on
// after the clean-up. For "a/b.zip" the folder is "a" and the name "b.zip".
bool LoadManager::LoadStringAssets(const std::string& persistentDataPath, const std::string& dest_path,
                                   std::string_view bytes) {
  DeleteFile(fs::path(dest_path).parent_path().string(), fs::path(dest_path).filename().string());
  CreateFile(fs::path(dest_path).parent_path().string(), fs::path(dest_path).filename().string(), bytes);
  try {
    MyIO::Zip::Decompression(dest_path, persistentDataPath);
  } catch (...) {
    DeleteFile(fs::path(dest_path).parent_path().string(), fs::path(dest_path).filename().string());
    throw;
  }
  DeleteFile(fs::path(dest_path).parent_path().string(), fs::path(dest_path).filename().string());
  return true;
}

// Reports failure through the return value and why, unlike the overload above, which throws.
bool LoadManager::LoadStringAssets(StagedInstall& install, std::string_view subfolder, const std::string& name,
                                   std::string_view bytes, std::string* why) {
  engine::Log::Info("LoadStringAssets " + name + " size:" + std::to_string(bytes.size()));
  // Extracted where the bytes lie: writing the archive out first would only copy it through the disk.
  return install.StageArchiveBytes(subfolder, name, bytes, why);
}

}  // namespace bingo
