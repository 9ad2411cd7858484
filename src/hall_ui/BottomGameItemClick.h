// One button of the hall's game-variant list. Its update path decides by the digest of the pack's
// version file whether the variant's pack on the resource server differs from the local one, downloads
// the pack when it does (checked, staged, and the pack folder replaced whole once it is complete),
// shows the download on the button's own progress view, and then calls the button's completion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "scripting/Convert.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace bingo {

class Bindings;

class BottomGameItemClick : public engine::Behaviour {
 public:
  static constexpr double kFailDelay = 2;

  engine::Ref<engine::SceneObject> progressModel;
  engine::Ref<engine::Image> progressImg;
  engine::Ref<engine::Text> progressText;
  int32_t gameId = 0;
  std::string RootAssetName;
  std::string SceneAssetName;
  std::string SceneName;
  bool isNeedUpdate = false;

  static constexpr const char* kVersionFile = "HotfixMain.lua.txt";

  // The tap: the variant becomes the current game and its pack is brought up to date, then entered.
  void BottonGameBtnClick();
  // The variant's pack is current (unchanged, or downloaded and committed): enters the ready room,
  // only while the player is still in the hall.
  void DownLoadEnd();
  // Called by name 2 s after a download error.
  void DownLoadFail();
  // Whether a tap's update path is still running: its check, an attempt or the retry of one.
  bool IsUpdating() const { return !tap_.expired(); }
  // The scene bundle as the ready room's loader reads it, relative to the persistent data folder.
  std::string SceneBundlePath() const;

  void OnStart() override;

  engine::Routine CheckGameUpdate(std::string url, std::string versionFileName, std::string localPath,
                                  std::string assetMainfiestName, std::string assetName, std::function<void()> action);
  static std::string GetFileMD5Hash(const std::string& filePath);
  bool CreateFile(const std::string& path, const std::string& name, const ByteArray& info);
  bool DeleteFile(const std::string& path, const std::string& name);
  void deleteDirs(const std::string& dirs);

  // The component type and its binder.
  static void Register();

 private:
  std::string Label() const;

  // Held by every callback of the running tap's update path, so that it expires when the last of
  // them is gone: the completion, the end of the check without a download, the last failed attempt,
  // or the routines stopped along with their owners.
  std::weak_ptr<void> tap_;
};

namespace bind {
void BindBottomGameItemClick(Bindings& b);
}

}  // namespace bingo
