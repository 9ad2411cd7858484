/*
 * Gives scripts a small set of engine operations and checks their arguments first: null objects,
 * unknown class names and paths outside the data folders are turned away instead of being passed
 * on. FileExists depends on the two path helpers, which resolve a path before comparing it with a
 * folder.
 */
#include "scripting/LuaCallVelkEngine.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Folders.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiMath.h"

namespace bingo::LuaCallVelk {

namespace fs = std::filesystem;

namespace {

// The path with its symbolic links resolved as far as it exists, and "." and ".." taken out.
fs::path Normalised(const fs::path& path) {
  std::error_code ec;
  // The error_code overload does not throw; on failure the path is only cleaned up lexically.
  fs::path out = fs::weakly_canonical(path, ec);
  if (ec) out = path;
  return out.lexically_normal();
}

// Whether path lies inside folder (the folder itself excluded).
bool Inside(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
  // Only folder is normalised here, so path must arrive normalised. The comparison goes by
  // component, not by text: against /data/app, the path /data/app2/x fails because "app2" differs
  // from "app".
  const fs::path base = Normalised(folder);
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (b->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *b) return false;
  }
  return p != path.end() && !p->empty();
}

}  // namespace

void AddComponent(engine::SceneObject* obj, const std::string& ComponentStr) {
  if (!obj) {
    engine::Log::Warning("AddComponent: no object for " + ComponentStr);
    return;
  }
  // "UiRect" skips the registry lookup; any other name needs an entry with a factory.
  if (ComponentStr != "UiRect") {
    const auto* info = engine::ComponentRegistry::Instance().Find(ComponentStr);
    if (!info || !info->factory) {
      engine::Log::Warning("AddComponent: no class \"" + ComponentStr + "\" that scripts may add");
      return;
    }
  }
  obj->AddByName(ComponentStr);
}

bool MyRectangleContainsScreenPoint(engine::SceneObject* Image, engine::SceneObject* Pos) {
  if (!Image || !Pos) return false;
  const engine::Vector3 world = Pos->GetTransform().Position();
  return engine::UiMath::RectContainsScreenPoint(Image->GetTransform(), {world.x, world.y}, nullptr);
}

void DebugLog(const std::string& str) { engine::Log::Info(str); }

void DubugLogNowTime(const std::string& fileName, const std::string& functionName, int32_t lineNumber) {
  const std::string now = engine::FormatTimeOfDay(engine::Clock::Ticks());
  engine::Log::Info(engine::Format("文件:{0} -方法:{1}-  第{2}行： {3}", fileName, functionName, lineNumber, now));
}

std::string GetAssetsPath() {
  std::string path = engine::Folders::Persistent().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool FileExists(const std::string& path) {
  // Scripts may only probe the two data folders: anything else would let them map the device.
  const fs::path given(path);
  // A relative path would depend on the working directory, and a NUL would cut the name short in a
  // system call.
  if (path.empty() || path.find('\0') != std::string::npos || !given.is_absolute()) {
    engine::Log::Warning("FileExists: refused \"" + path + "\": not a path inside the data folders");
    return false;
  }
  const fs::path normal = Normalised(given);
  if (!Inside(normal, engine::Folders::Persistent()) && !Inside(normal, engine::Folders::Streaming())) {
    engine::Log::Warning("FileExists: refused \"" + path + "\": outside the data folders");
    return false;
  }
  std::error_code ec;
  // Tests the resolved path that passed the folder check, not the text given; an error counts as
  // no file.
  return fs::is_regular_file(normal, ec);
}

bool CheckIsLiuHai() {
  const int height = engine::Screen::Height();
  // Guards the division. 2400 by 1080 gives about 2.22 and true, 1920 by 1080 about 1.78 and
  // false; a portrait 1080 by 2400 gives 0.45 and false.
  if (height <= 0) return false;
  return static_cast<double>(engine::Screen::Width()) / static_cast<double>(height) >= 2.0;
}

}  // namespace bingo::LuaCallVelk
