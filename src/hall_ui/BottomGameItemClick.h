// One button of the hall's game-variant list. Its update path decides by the digest of the pack's
// version file whether the variant's pack on the resource server differs from the local one, downloads
// the pack when it does (checked, staged, and the pack folder replaced whole once it is complete),
// shows the download on the button's own progress view, and then calls the button's completion.
#pragma once

#include <cstdint>
#include <functional>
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

  // The variant's pack is current (unchanged, or downloaded and committed).
  void DownLoadEnd() {}
  // Called by name 2 s after a download error.
  void DownLoadFail() {}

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
};

namespace bind {
void BindBottomGameItemClick(Bindings& b);
}

}  // namespace bingo
