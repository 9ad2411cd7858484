// The root object's storage-path statics (forwards to StoragePaths) and its file writes. Scripts call
// CreateFile and DeleteFile with any text, so both are confined to the persistent data folder before
// StoragePaths, which only formats, sees the path.
#include <filesystem>
#include <string>

#include "config/StoragePaths.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"

namespace bingo {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Refuse(const char* op, std::string_view path, std::string_view name, const std::string& why) {
  std::string line = std::string("GameManager.") + op + " refused \"" + std::string(path) + "\" / \"" +
                     std::string(name) + "\": " + why;
  engine::Log::Error(line);
  throw StorageError(line);
}

// The file path/name when path is the persistent data folder or a folder inside it and name stays
// below it with no symbolic link on the way.
fs::path Confined(const char* op, std::string_view path, std::string_view name) {
  const fs::path base = engine::Folders::Persistent().lexically_normal();
  const fs::path folder(std::string{path});
  if (!folder.is_absolute()) Refuse(op, path, name, "the folder is not an absolute path");
  for (const auto& part : folder)
    if (part == "..") Refuse(op, path, name, "the folder holds a \"..\" segment");
  const fs::path rel = folder.lexically_normal().lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") Refuse(op, path, name, "the folder lies outside the persistent data folder");
  std::string relative = rel == "." ? std::string() : rel.generic_string();
  while (!relative.empty() && relative.back() == '/') relative.pop_back();
  relative = relative.empty() ? std::string(name) : relative + "/" + std::string(name);
  std::string why;
  auto file = engine::SafeJoin(base, relative, &why);
  if (!file) Refuse(op, path, name, why);
  if (!engine::NoLinkBetween(base, *file)) Refuse(op, path, name, "a symbolic link lies on the way");
  return *file;
}

}  // namespace

std::string GameManager::GetPersistentDataPath(std::string_view path) { return StoragePaths::GetPersistentDataPath(path); }

std::string GameManager::GetPersistentDataPathWithOutFile(std::string_view path) {
  return StoragePaths::GetPersistentDataPathWithOutFile(path);
}

std::string GameManager::GetStreamingAssetsPath(std::string_view path) { return StoragePaths::GetStreamingAssetsPath(path); }

std::string GameManager::GetPERSISTENT_PATH_DATABASE() { return StoragePaths::GetPERSISTENT_PATH_DATABASE(); }

std::string GameManager::GetPlatformName() { return StoragePaths::GetPlatformName(); }

void GameManager::CreateFile(std::string_view path, std::string_view name, std::span<const uint8_t> info,
                             bool deleteOld) {
  const fs::path file = Confined("CreateFile", path, name);
  StoragePaths::CreateFile(file.parent_path().string(), file.filename().string(), info, deleteOld);
}

void GameManager::DeleteFile(std::string_view path, std::string_view name) {
  const fs::path file = Confined("DeleteFile", path, name);
  StoragePaths::DeleteFile(file.parent_path().string(), file.filename().string());
}

void GameManager::DeleteLocalNextVersionImage(int32_t index) {
  for (int64_t n = index; n <= INT32_MAX; ++n) {
    const std::string path = GetPersistentDataPathWithOutFile("a00" + std::to_string(n) + ".jpg");
    if (path.empty() || !engine::IsFile(path)) return;
    std::error_code ec;
    if (!fs::remove(path, ec)) {
      // A picture that stays would be found again at every start; stop here rather than loop.
      engine::Log::Warning("cannot delete " + path + ": " + ec.message());
      return;
    }
  }
}

}  // namespace bingo
