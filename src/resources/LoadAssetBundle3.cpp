/*
 * Runs a bundle download as a single attempt through FetchBundleEntries, with no retry. Success
 * calls the completion; failure is logged and shown on the status line. The object's members hold
 * the progress and the current requests, and saving is passed on to LoadAssetBundle2.
 */
#include "resources/LoadAssetBundle3.h"

#include "engine/base/Log.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "resources/BundleEntries.h"
#include "resources/ResourceLinks.h"
#include "resources/UrlPath.h"

namespace bingo {

LoadAssetBundle3::LoadAssetBundle3() : path(engine::Folders::Persistent().string()) {}

engine::Routine LoadAssetBundle3::DownLoadAssetsWithDependencies2Local(std::string AssetsHost,
                                                                       std::string AssetsMainfiestName,
                                                                       std::string AssetName, std::string saveLocalPath,
                                                                       dlg_OnAssetBundleDownLoadOver OnDownloadOver,
                                                                       dlg_downloadProgress downloadProgress, Sink sink) {
  BundleEntriesJob job;
  job.host = AssetsHost;
  job.manifest = AssetsMainfiestName;
  job.asset = AssetName;
  job.saveLocalPath = saveLocalPath;
  job.sink = std::move(sink);
  // Holds its own copy of the callback; with an empty one, job.report stays unset.
  if (downloadProgress) job.report = [downloadProgress](float p, bool e) { downloadProgress(p, e); };
  job.scaleInFlight = true;
  // The job writes through these pointers into the object, so it must outlive the fetch.
  job.progress = &progress;
  job.wwwAsset = &wwwAsset;
  job.mainfiestWWW = &mainfiestWWW;
  bool hasError = false;
  co_await FetchBundleEntries(std::move(job), &hasError);
  // An empty completion ends the routine here, so a failure is then neither logged nor shown.
  if (!OnDownloadOver) co_return;
  if (!hasError) {
    OnDownloadOver();
    co_return;
  }
  engine::Log::Error("下载失败:" + AssetsHost + "/" + EncodeUrlPath(AssetsMainfiestName));
  ResourceLinks::SetStatus("Updating Game Failed!");
}

// Writes below the given folder; the path member of neither object plays a part.
bool LoadAssetBundle3::SaveAsset2LocalFile(const std::string& folder, const std::string& name, std::string_view info,
                                           int length) {
  return LoadAssetBundle2::Instance->SaveAsset2LocalFile(folder, name, info, length);
}

// Clears the shared instance in place and takes the persistent folder anew.
void LoadAssetBundle3::ResetForTests() {
  LoadAssetBundle3& d = *Instance;
  d.progress = 0;
  d.wwwAsset = nullptr;
  d.mainfiestWWW = nullptr;
  d.assetBundleRefDic.clear();
  d.path = engine::Folders::Persistent().string();
  d.loadKey.clear();
}

}  // namespace bingo
