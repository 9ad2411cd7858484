#include "config/StoragePaths.h"

#include <filesystem>
#include <system_error>

#include "config/ConfigFiles.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"

namespace bingo {
namespace {

enum class Platform { Android, Ios, WindowsBuild, Other };

Platform CurrentPlatform() {
  const std::string& name = engine::Settings::Current().platform;
  if (name == "android") return Platform::Android;
  if (name == "ios") return Platform::Ios;
  if (name == "win") return Platform::WindowsBuild;
  return Platform::Other;
}

std::string Joined(const std::filesystem::path& base, std::string_view path) {
  std::string out = base.string();
  out += '/';
  out.append(path);
  return out;
}

}  // namespace

std::string StoragePaths::GetPersistentDataPath(std::string_view path) {
  if (CurrentPlatform() == Platform::Other) return {};
  return "file://" + Joined(engine::Folders::Persistent(), path);
}

std::string StoragePaths::GetPersistentDataPathWithOutFile(std::string_view path) {
  if (CurrentPlatform() == Platform::Other) return {};
  return Joined(engine::Folders::Persistent(), path);
}

std::string StoragePaths::GetStreamingAssetsPath(std::string_view path) {
  switch (CurrentPlatform()) {
    case Platform::Android:
      return Joined(engine::Folders::Streaming(), path);
    case Platform::Ios:
    case Platform::WindowsBuild:
      return "file://" + Joined(engine::Folders::Streaming(), path);
    case Platform::Other:
      break;
  }
  return {};
}

std::string StoragePaths::GetPERSISTENT_PATH_DATABASE() { return "file://"; }

std::string StoragePaths::GetPlatformName() {
  switch (CurrentPlatform()) {
    case Platform::Android:
      return "android";
    case Platform::Ios:
      return "ios";
    case Platform::WindowsBuild:
      return "win";
    case Platform::Other:
      break;
  }
  return {};
}

void StoragePaths::CreateFile(std::string_view path, std::string_view name, std::string_view info, bool) {
  std::filesystem::path target(std::string(path) + "/" + std::string(name));
  std::string error;
  if (!configfiles::WriteWhole(target, info, &error))
    throw StorageError("cannot write " + target.string() + ": " + error);
}

void StoragePaths::CreateFile(std::string_view path, std::string_view name, std::span<const std::uint8_t> info,
                              bool deleteOld) {
  CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()), deleteOld);
}

void StoragePaths::DeleteFile(std::string_view path, std::string_view name) {
  std::filesystem::path target(std::string(path) + "/" + std::string(name));
  std::error_code ec;
  std::filesystem::remove(target, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw StorageError("cannot delete " + target.string() + ": " + ec.message());
}

}  // namespace bingo
