// The one-attempt bundle downloader of the activity packs: the same entries, order and checks as
// LoadAssetBundle2, but a failed attempt is not restarted, its completion is never called after a
// failure (the start-up status line says so instead), reports carry (percent, error flag) only, and an
// entry in flight reports its share scaled by its place in the list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "resources/LoadAssetBundle2.h"

namespace engine {
class Bundle;
class WebRequest;
}  // namespace engine

namespace bingo {

class LoadAssetBundle3 {
 public:
  using dlg_OnAssetBundleDownLoadOver = std::function<void()>;
  using dlg_downloadProgress = std::function<void(float progress, bool hasDowloadError)>;
  using Sink = LoadAssetBundle2::Sink;

  static inline std::shared_ptr<LoadAssetBundle3> Instance = std::make_shared<LoadAssetBundle3>();

  float progress = 0;
  std::shared_ptr<engine::WebRequest> wwwAsset;
  std::shared_ptr<engine::WebRequest> mainfiestWWW;
  std::map<std::string, std::shared_ptr<engine::Bundle>> assetBundleRefDic;
  std::string path;
  std::vector<std::string> loadKey;

  LoadAssetBundle3();
  std::string GetThePathWithPlathform() const { return path; }

  engine::Routine DownLoadAssetsWithDependencies2Local(std::string AssetsHost, std::string AssetsMainfiestName,
                                                       std::string AssetName, std::string saveLocalPath,
                                                       dlg_OnAssetBundleDownLoadOver OnDownloadOver,
                                                       dlg_downloadProgress downloadProgress, Sink sink = {});
  bool SaveAsset2LocalFile(const std::string& path, const std::string& name, std::string_view info, int length);

  static void ResetForTests();
};

}  // namespace bingo
