// Shared helpers of the root layer. The script-file members read and unscramble with the connection
// core's scrambling and the engine's folders; the UI tweens join them later.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"

#include "engine/tween/Tween.h"
#include "scripting/Convert.h"

namespace engine {
class Transform;
}

namespace bingo {

class Helper {
 public:
  // The persistent data folder, without a "file://" prefix and without a trailing "/".
  static std::string GetAssetsPath();
  // The whole file at a plain path, unscrambled in place; nothing (and the log line) when it is missing.
  // The caller checks the bytes against the digest list before anything runs them.
  static std::optional<ByteArray> getLuaScript(const std::string& path);

  // ---- File statics (HelperFiles.cpp). Failures throw StorageError unless a member says otherwise. ----
  // The whole content of path, replacing a file there (temporary name, sync, rename).
  static void CreatFile(const std::string& path, std::string_view bytes);
  // Appends every file below the folder whose full path holds none of the excluded texts, files of a
  // folder before its subfolders, in listing order; returns the list.
  static std::vector<std::string>& GetFiles(const std::string& path, std::vector<std::string>& FileList,
                                            const std::vector<std::string>& excludeFile);
  // Copies one file over dest, creating dest's folder.
  static void Copy(const std::string& sourc, const std::string& dest);
  // Every file below sourc except ".meta" and ".zip" ones, to the same place below dest.
  static void CopyDirectory(const std::string& sourc, const std::string& dest);
  // 32 lower-case hex digits; "" (and a log line) on any failure.
  static std::string GetMD5HashFromFile(const std::string& fileName);
  // Requests path through the web layer and ends when the request is done; nothing is kept.
  engine::Routine loadAssets(std::string path, std::string sceneName);
  // Deletes what lies directly inside srcPath unless its path holds one of the excluded texts; stops
  // quietly at the first failure.
  static void DelectDir(const std::string& srcPath, const std::vector<std::string>& excludeDict);

  // ---- UI tweens (HelperTweens.cpp) ----
  // Open when no sequenced bounce runs anywhere in the process.
  static inline bool isReadToClickBig = true;
  // Unscaled runtime seconds of this helper's last accepted plain and sequenced bounce.
  float lastClick = 0;
  float lastClick2 = 0;

  // The pop-in: all axes from 0.3 to the former x scale (or to 1) in 0.7 s, out-elastic 1.7.
  static void UIOpenSwoosher(engine::Transform* tf);
  static engine::Tween UIOpenSwoosherWithReturn(engine::Transform* tf);
  static engine::Tween UIOpenSwoosherWithReturn(engine::Transform* tf, bool useOldScale);
  // The click bounce, at most once per 0.3 s per helper.
  void ButtonClickSwoosher(engine::Transform* tf);
  // The same, and at most one of these in the whole process at a time.
  void ButtonClickSwoosherWithSeq(engine::Transform* tf);
};

}  // namespace bingo
