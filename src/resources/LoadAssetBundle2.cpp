/*
 * Runs one download attempt by handing a job to FetchBundleEntries, then decides from its error
 * flag whether to finish, retry or give up. A retry is a new routine with the same arguments and a
 * higher attempt count, so the end of one routine does not mean that the download is over.
 * Progress and the requests in flight live in members of the object, which its downloads share.
 * Saving goes through a path check and an atomic write.
 */
#include "resources/LoadAssetBundle2.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "resources/BundleEntries.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "resources/UrlPath.h"

namespace bingo {

LoadAssetBundle2::LoadAssetBundle2() : path(engine::Folders::Persistent().string()) {}

// Not a coroutine itself: it hands back the routine of the longer overload, with an empty Sink.
engine::Routine LoadAssetBundle2::DownLoadAssetsWithDependencies2Local(
    std::string AssetsHost, std::string AssetsMainfiestName, std::string AssetName, std::string saveLocalPath,
    dlg_OnAssetBundleDownLoadOver OnDownloadOver, dlg_downloadProgress downloadProgress, int downloadTimeWhenError) {
  return DownLoadAssetsWithDependencies2Local(std::move(AssetsHost), std::move(AssetsMainfiestName),
                                              std::move(AssetName), std::move(saveLocalPath),
                                              std::move(OnDownloadOver), std::move(downloadProgress),
                                              downloadTimeWhenError, Sink{});
}

engine::Routine LoadAssetBundle2::DownLoadAssetsWithDependencies2Local(
    std::string AssetsHost, std::string AssetsMainfiestName, std::string AssetName, std::string saveLocalPath,
    dlg_OnAssetBundleDownLoadOver OnDownloadOver, dlg_downloadProgress downloadProgress, int downloadTimeWhenError,
    Sink sink) {
  // Captures by reference, which holds because the fetch is awaited inside this routine, whose
  // frame keeps downloadProgress alive.
  auto report = [&](float value, bool error) {
    if (downloadProgress) downloadProgress(value, error, std::string());
  };
  const std::string manifestUrl = AssetsHost + "/" + EncodeUrlPath(AssetsMainfiestName);
  BundleEntriesJob job;
  job.host = AssetsHost;
  job.manifest = AssetsMainfiestName;
  job.asset = AssetName;
  job.saveLocalPath = saveLocalPath;
  // Copied, not moved, because a retry and the final failure below still need sink.
  job.sink = sink;
  job.report = report;
  job.progress = &progress;
  job.wwwAsset = &wwwAsset;
  job.mainfiestWWW = &mainfiestWWW;
  bool hasError = false;
  co_await FetchBundleEntries(std::move(job), &hasError);

  // Without a completion the outcome is dropped: no retry, no status line and no call of
  // sink.failed.
  if (OnDownloadOver) {
    // Counts 0 and 1 start another attempt; count 2 equals kLastAttempt and falls to the final
    // failure, so the log shows attempts 1, 2 and 3.
    if (hasError && downloadTimeWhenError < kLastAttempt) {
      engine::Log::Warning("下载失败:" + manifestUrl + " attempt " + std::to_string(downloadTimeWhenError + 1));
      engine::Component* current = engine::CurrentRoutineOwner();
      // Null when no Behaviour runs this routine; RetryOwnerOr then has to supply the owner.
      auto* callerOwner = dynamic_cast<engine::Behaviour*>(current);
      if (engine::Behaviour* owner = ResourceLinks::RetryOwnerOr(callerOwner, "bundle downloader")) {
        owner->StartRoutine(DownLoadAssetsWithDependencies2Local(AssetsHost, AssetsMainfiestName, AssetName,
                                                                 saveLocalPath, OnDownloadOver, downloadProgress,
                                                                 downloadTimeWhenError + 1, sink));
      } else {
        engine::Log::Error("bundle downloader: no owner left to retry " + manifestUrl);
      }
    } else if (hasError) {
      engine::Log::Error("下载失败:" + manifestUrl + " attempt " + std::to_string(downloadTimeWhenError + 1));
      ResourceLinks::SetStatus("Updating Game Failed!");
      // Raises the error flag at the percentage last reached, before sink.failed runs.
      report(progress, true);
      if (sink.failed) sink.failed();
    } else {
      OnDownloadOver();
    }
  }
  co_await engine::NextFrame();
}

bool LoadAssetBundle2::SaveAsset2LocalFile(const std::string& folder, const std::string& name,
                                           std::string_view info, int length) {
  std::string why;
  auto target = engine::SafeJoin(folder, name, &why);
  if (!target) {
    engine::Log::Warning("SaveAsset2LocalFile refused: " + why);
    return false;
  }
  // The sign is tested before the cast, since -1 would become a huge size_t and write everything.
  // A length of 25 for 10 bytes writes 10; a negative one writes an empty file.
  const size_t size = length < 0 ? 0 : std::min(info.size(), static_cast<size_t>(length));
  if (!engine::WriteFileAtomic(*target, info.substr(0, size), &why)) {
    engine::Log::Warning("SaveAsset2LocalFile: " + why);
    return false;
  }
  engine::Log::Info(name + "成功保存到本地~");
  return true;
}

bool LoadAssetBundle2::SaveAsset2LocalFile(const std::string& folder, const std::string& name,
                                           std::span<const uint8_t> info, int length) {
  return SaveAsset2LocalFile(folder, name,
                             std::string_view(reinterpret_cast<const char*>(info.data()), info.size()), length);
}

// Resets the fields in place, so pointers to Instance stay valid; path is read again because the
// constructor took it only once.
void LoadAssetBundle2::ResetForTests() {
  LoadAssetBundle2& d = *Instance;
  d.progress = 0;
  d.wwwAsset = nullptr;
  d.mainfiestWWW = nullptr;
  d.assetBundleRefDic.clear();
  d.path = engine::Folders::Persistent().string();
  d.loadKey.clear();
}

}  // namespace bingo
