// The bundle downloader: one bundle with everything its folder's manifest says it depends on, and the
// manifest itself, fetched one at a time into a local folder. A failed attempt starts again on the
// root object (three attempts in all); after the third the start-up status line reads "Updating Game
// Failed!" and the completion is never called.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {
class Bundle;
class WebRequest;
}  // namespace engine

namespace bingo {

class LoadAssetBundle2 {
 public:
  // (percent 0 to 100, error flag, error text: always empty).
  using dlg_downloadProgress = std::function<void(float progress, bool hasDowloadError, const std::string& errorStr)>;
  using dlg_OnAssetBundleDownLoadOver = std::function<void()>;

  // Where a caller takes over the checks and the saving (the start-up stages every file of its
  // update). Names are relative to AssetsHost. Each answers false, with why, to refuse; a refusal
  // counts as that entry's error.
  struct Sink {
    std::function<bool(const std::string& name, std::string_view bytes, std::string* why)> checkManifest;
    std::function<bool(const std::string& name, std::string_view bytes, std::string* why)> checkEntry;
    std::function<bool(const std::string& name, std::string_view bytes, std::string* why)> save;
    // Once, after the last attempt has failed (the completion is never called then).
    std::function<void()> failed;
    // The body cap of each fetch; 0: the downloads' general cap.
    std::uint64_t maxBytes = 0;
  };

  static inline std::shared_ptr<LoadAssetBundle2> Instance = std::make_shared<LoadAssetBundle2>();
  static constexpr int kLastAttempt = 2;
  // Seconds of scaled time between two looks at a download in flight.
  static constexpr double kPollSeconds = 0.2;

  float progress = 0;
  std::shared_ptr<engine::WebRequest> wwwAsset;
  std::shared_ptr<engine::WebRequest> mainfiestWWW;
  std::map<std::string, std::shared_ptr<engine::Bundle>> assetBundleRefDic;
  std::string path;
  std::vector<std::string> loadKey;

  LoadAssetBundle2();

  // The persistent data folder as taken at creation.
  std::string GetThePathWithPlathform() const { return path; }

  // One attempt as a routine that the caller starts on its own component; downloadTimeWhenError is
  // the number of attempts already made (0 for a first call).
  engine::Routine DownLoadAssetsWithDependencies2Local(std::string AssetsHost, std::string AssetsMainfiestName,
                                                       std::string AssetName, std::string saveLocalPath,
                                                       dlg_OnAssetBundleDownLoadOver OnDownloadOver,
                                                       dlg_downloadProgress downloadProgress,
                                                       int downloadTimeWhenError);
  engine::Routine DownLoadAssetsWithDependencies2Local(std::string AssetsHost, std::string AssetsMainfiestName,
                                                       std::string AssetName, std::string saveLocalPath,
                                                       dlg_OnAssetBundleDownLoadOver OnDownloadOver,
                                                       dlg_downloadProgress downloadProgress, int downloadTimeWhenError,
                                                       Sink sink);

  // Writes the first length bytes as path/name (name safe-joined below path) under a temporary name,
  // synced and renamed into place. False, logged, when refused or not written.
  bool SaveAsset2LocalFile(const std::string& path, const std::string& name, std::span<const uint8_t> info, int length);
  bool SaveAsset2LocalFile(const std::string& path, const std::string& name, std::string_view info, int length);

  static void ResetForTests();
};

}  // namespace bingo
