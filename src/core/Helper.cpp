#include "core/Helper.h"

#include <span>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "network/CryptologyHelper.h"

namespace bingo {

std::string Helper::GetAssetsPath() {
  std::string path = engine::Folders::Persistent().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<ByteArray> Helper::getLuaScript(const std::string& path) {
  auto bytes = engine::ReadFile(path);
  if (!bytes) {
    engine::Log::Info("文件未找到=======================================================  " + path);
    return std::nullopt;
  }
  ByteArray out(bytes->begin(), bytes->end());
  CryptologyHelper::LuaFileDecrypt(std::span<uint8_t>(out.data(), out.size()));
  return out;
}

}  // namespace bingo
