#include "resources/LoadAssetBundle2.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "resources/DownloadLimits.h"
#include "resources/ResourceLinks.h"
#include "resources/UrlPath.h"

namespace bingo {

namespace {

std::string_view BodyOf(const engine::WebRequest& request) {
  return std::string_view(request.Text());
}

}  // namespace

LoadAssetBundle2::LoadAssetBundle2() : path(engine::Folders::Persistent().string()) {}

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
  auto report = [&](float value, bool error) {
    if (downloadProgress) downloadProgress(value, error, std::string());
  };
  bool hasError = false;
  progress = 0;
  mainfiestWWW = nullptr;
  const std::string manifestUrl = AssetsHost + "/" + EncodeUrlPath(AssetsMainfiestName);

  if (!AssetsMainfiestName.empty()) {
    auto request = engine::Web::Get(manifestUrl, DownloadLimits::AnyFile());
    co_await request;
    std::string why;
    if (!request->Succeeded()) {
      engine::Log::Warning("bundle downloader: " + manifestUrl + " failed: " + request->Error());
      hasError = true;
    } else if (sink.checkManifest && !sink.checkManifest(AssetsMainfiestName, BodyOf(*request), &why)) {
      engine::Log::Warning("bundle downloader: manifest " + AssetsMainfiestName + " refused: " + why);
      hasError = true;
    }

    if (!hasError) {
      engine::Log::Info("AssetsMainfiestName 加载:" + AssetsMainfiestName);
      std::string error;
      std::shared_ptr<engine::BundleManifest> manifest;
      auto bundle = engine::Bundle::OpenBytes(BodyOf(*request), manifestUrl, &error);
      if (bundle) manifest = bundle->Load<engine::BundleManifest>(engine::kManifestAssetName);
      if (!manifest) engine::Log::Warning("bundle downloader: no manifest in " + manifestUrl + "; only " + AssetName);
      engine::Log::Info("AssetsMainfiestName 加载完成:" + AssetsMainfiestName);

      std::vector<std::string> entries;
      if (manifest) {
        std::vector<std::string> deps = manifest->AllDependencies(AssetName);
        entries.assign(deps.rbegin(), deps.rend());
      }
      entries.push_back(AssetName);
      if (manifest) entries.push_back(AssetsMainfiestName);
      if (bundle) bundle->Close(true);

      int index = 1;
      const float count = static_cast<float>(entries.size());
      for (const std::string& name : entries) {
        engine::Log::Info("需要更新：" + name);
        std::string why;
        // Names from a manifest are outside text: each must stay below the save folder.
        auto target = engine::SafeJoin(saveLocalPath, name, &why);
        if (!target) {
          engine::Log::Warning("bundle downloader: refused the entry name: " + why);
          hasError = true;
          progress = static_cast<float>(index) * 100.0f / count;
          report(progress, true);
          ++index;
          continue;
        }
        if (!sink.save) engine::MakeFolders(target->parent_path());
        const std::string url = AssetsHost + "/" + EncodeUrlPath(name);
        auto entry = engine::Web::Get(url, DownloadLimits::AnyFile());
        wwwAsset = entry;
        const bool isBundle = name.ends_with(".respak");
        while (!entry->IsDone()) {
          progress = entry->Progress() * 100.0f;
          if (isBundle) report(progress, false);
          co_await engine::Wait(kPollSeconds);
        }
        progress = static_cast<float>(index) * 100.0f / count;
        bool failed = false;
        if (!entry->Succeeded()) {
          engine::Log::Warning("bundle downloader: " + url + " failed: " + entry->Error());
          failed = true;
        } else if (sink.checkEntry && !sink.checkEntry(name, BodyOf(*entry), &why)) {
          engine::Log::Warning("bundle downloader: " + name + " refused: " + why);
          failed = true;
        } else if (sink.save) {
          if (!sink.save(name, BodyOf(*entry), &why)) {
            engine::Log::Warning("bundle downloader: " + name + " not saved: " + why);
            failed = true;
          }
        } else if (!SaveAsset2LocalFile(saveLocalPath, name, BodyOf(*entry), static_cast<int>(entry->Text().size()))) {
          failed = true;
        }
        hasError = hasError || failed;
        report(progress, failed);
        ++index;
      }
    }
  }

  if (OnDownloadOver) {
    if (hasError && downloadTimeWhenError < kLastAttempt) {
      engine::Log::Warning("下载失败:" + manifestUrl + " attempt " + std::to_string(downloadTimeWhenError + 1));
      engine::Component* current = engine::CurrentRoutineOwner();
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
