// BottomGameItemClick for scripts: the variant button's fields and its update path (the routine starts
// on the button and returns nothing).
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/BottomGameItemClick.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindBottomGameItemClick(Bindings& b) {
  using B = BottomGameItemClick;
  b.Class<B, engine::Behaviour>("BottomGameItemClick")
      .Property("progressModel", &B::progressModel)
      .Property("progressImg", &B::progressImg)
      .Property("progressText", &B::progressText)
      .Property("gameId", &B::gameId)
      .Property("RootAssetName", &B::RootAssetName)
      .Property("SceneAssetName", &B::SceneAssetName)
      .Property("SceneName", &B::SceneName)
      .Property("isNeedUpdate", &B::isNeedUpdate)
      .Method("BottonGameBtnClick", &B::BottonGameBtnClick)
      .Method("DownLoadEnd", &B::DownLoadEnd)
      .Method("DownLoadFail", &B::DownLoadFail)
      .Method("CheckGameUpdate",
              [](B& button, std::string url, std::string versionFileName, std::string localPath, std::string manifest,
                 std::string assetName, std::function<void()> action) {
                button.StartRoutine(
                    button.CheckGameUpdate(url, versionFileName, localPath, manifest, assetName, std::move(action)));
              })
      .Static("GetFileMD5Hash", [](std::string filePath) { return B::GetFileMD5Hash(filePath); })
      .Method("CreateFile", &B::CreateFile)
      .Method("DeleteFile", &B::DeleteFile)
      .Method("deleteDirs", &B::deleteDirs);
}

}  // namespace bingo::bind
