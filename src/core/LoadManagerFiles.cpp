// The loader's file operations.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  if (!engine::WriteFileAtomic(fs::path(path) / name, info, &why)) throw StorageError("CreateFile: " + why);
}

void LoadManager::CreateFile(const std::string& path, const std::string& name, std::span<const uint8_t> info) {
  CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

void LoadManager::DeleteFile(const std::string& path, const std::string& name) {
  std::error_code ec;
  fs::remove(fs::path(path) / name, ec);
  if (ec) engine::Log::Warning("DeleteFile " + path + "/" + name + ": " + ec.message());
}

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

bool LoadManager::WriteTransient(const std::string& path, std::string_view bytes, std::string* why) {
  // Deleted right after use, and removed by the next start's recovery when a kill comes first: it
  // needs no sync, which for a large archive would cost a full write-back for nothing.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *why = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = engine::WriteAllToFd(fd, bytes.data(), bytes.size());
  const int err = errno;
  ::close(fd);
  if (!ok) {
    *why = "cannot write " + path + ": " + std::strerror(err);
    DeleteFile(fs::path(path).parent_path().string(), fs::path(path).filename().string());
  }
  return ok;
}

bool LoadManager::LoadStringAssets(StagedInstall& install, std::string_view subfolder, const std::string& dest_path,
                                   std::string_view bytes, std::string* why) {
  const fs::path archive(dest_path);
  engine::Log::Info("LoadStringAssets " + dest_path + " size:" + std::to_string(bytes.size()));
  if (!WriteTransient(dest_path, bytes, why)) return false;
  const bool ok = install.StageArchive(subfolder, archive, why);
  DeleteFile(archive.parent_path().string(), archive.filename().string());
  return ok;
}

}  // namespace bingo
