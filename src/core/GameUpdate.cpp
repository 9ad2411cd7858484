#include "core/GameUpdate.h"

#include <cstdint>

#include "config/StoragePaths.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"

namespace bingo {

namespace {

// A version file holds one short line; anything far larger is not one.
constexpr std::uint64_t kMaxVersionFileBytes = 64 * 1024;

}  // namespace

std::optional<std::string> GameUpdate::GetVersionInfo(const std::string& path) {
  if (!engine::Exists(path)) return std::nullopt;
  std::string error;
  auto text = engine::ReadFile(path, &error, kMaxVersionFileBytes);
  if (!text) {
    engine::Log::Warning("version file " + path + " not read: " + error);
    return std::nullopt;
  }
  if (text->empty()) return std::nullopt;
  std::string line = text->substr(0, text->find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string GameUpdate::GetLocalVersionStr() {
  const std::string path = StoragePaths::GetPersistentDataPathWithOutFile("version.txt");
  std::string version = "0.0.0";
  if (!path.empty())
    if (auto line = GetVersionInfo(path); line && !line->empty()) version = *line;
  return version == "0.0.0" ? ApplicationVersionName() : version;
}

std::string GameUpdate::ApplicationVersionName() { return BINGO_VERSION_NAME; }

}  // namespace bingo
