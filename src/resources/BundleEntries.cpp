/*
 * Downloads one bundle together with what its manifest says it depends on, as a coroutine that
 * yields while requests run. It fetches the manifest first, builds the list of entries from it,
 * then downloads, checks and saves them one after another. A failed manifest download or check
 * ends the job, whereas a failed entry only marks the error and the loop goes on. Progress and
 * results leave through the job's optional pointers and callbacks and through hasError.
 */
#include "resources/BundleEntries.h"

#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "resources/DownloadLimits.h"
#include "resources/UrlPath.h"

namespace bingo {

// The job is taken by value so that it lives in the coroutine across suspensions. hasError is a
// bare pointer written without a test: it must not be null and must outlive the routine.
engine::Routine FetchBundleEntries(BundleEntriesJob job, bool* hasError) {
  auto report = [&](float value, bool error) {
    if (job.report) job.report(value, error);
  };
  auto setProgress = [&](float value) {
    if (job.progress) *job.progress = value;
  };
  // A limit of 0 in the sink selects the AnyFile options; another value becomes the size limit for
  // the manifest and the entries alike.
  const engine::WebOptions options = job.sink.maxBytes ? DownloadLimits::With(job.sink.maxBytes) : DownloadLimits::AnyFile();
  *hasError = false;
  setProgress(0);
  if (job.mainfiestWWW) *job.mainfiestWWW = nullptr;
  // An empty manifest name ends the job with no error, no download and progress at 0.
  if (job.manifest.empty()) co_return;
  const std::string manifestUrl = job.host + "/" + EncodeUrlPath(job.manifest);

  auto request = engine::Web::Get(manifestUrl, options);
  co_await request;
  std::string why;
  if (!request->Succeeded()) {
    engine::Log::Warning("bundle downloader: " + manifestUrl + " failed: " + request->Error());
    *hasError = true;
    co_return;
  }
  // This is a view into the request's text, so the request has to stay alive until the bundle has
  // been opened.
  const std::string_view manifestBytes(request->Text());
  if (job.sink.checkManifest && !job.sink.checkManifest(job.manifest, manifestBytes, &why)) {
    engine::Log::Warning("bundle downloader: manifest " + job.manifest + " refused: " + why);
    *hasError = true;
    co_return;
  }

  engine::Log::Info("AssetsMainfiestName 加载:" + job.manifest);
  std::string error;
  std::shared_ptr<engine::BundleManifest> manifest;
  auto bundle = engine::Bundle::OpenBytes(manifestBytes, manifestUrl, &error);
  if (bundle) manifest = bundle->Load<engine::BundleManifest>(engine::kManifestAssetName);
  // A missing manifest is not an error here: the list then holds the asset alone.
  if (!manifest) engine::Log::Warning("bundle downloader: no manifest in " + manifestUrl + "; only " + job.asset);
  engine::Log::Info("AssetsMainfiestName 加载完成:" + job.manifest);

  std::vector<std::string> entries;
  if (manifest) {
    std::vector<std::string> deps = manifest->AllDependencies(job.asset);
    // Dependencies are taken in reverse, then the asset, then the manifest. Dependencies [a, b]
    // give b, a, asset, manifest, a count of 4.
    entries.assign(deps.rbegin(), deps.rend());
  }
  entries.push_back(job.asset);
  if (manifest) entries.push_back(job.manifest);
  // The names were copied into entries as strings, so the loop does not need the manifest bundle
  // open.
  if (bundle) bundle->Close(true);

  int index = 1;
  const float count = static_cast<float>(entries.size());
  for (const std::string& name : entries) {
    engine::Log::Info("需要更新：" + name);
    // Names from a manifest are outside text: each must stay below the save folder.
    auto target = engine::SafeJoin(job.saveLocalPath, name, &why);
    if (!target) {
      engine::Log::Warning("bundle downloader: refused the entry name: " + why);
      *hasError = true;
      // A refused name still counts as a step: the second of four moves progress to 50 and is
      // reported as failed.
      setProgress(static_cast<float>(index) * 100.0f / count);
      report(static_cast<float>(index) * 100.0f / count, true);
      ++index;
      continue;
    }
    // Folders are made only for the default save path; a sink with its own save receives the name
    // and bytes instead.
    if (!job.sink.save) engine::MakeFolders(target->parent_path());
    const std::string url = job.host + "/" + EncodeUrlPath(name);
    auto entry = engine::Web::Get(url, options);
    if (job.wwwAsset) *job.wwwAsset = entry;
    const bool isBundle = name.ends_with(".respak");
    while (!entry->IsDone()) {
      const float fraction = entry->Progress();
      // For entry 2 of 4 at half its download, the scaled value is 2/4 * 0.5 * 100 = 25, and the
      // unscaled one is 50.
      const float inFlight = job.scaleInFlight ? static_cast<float>(index) / count * fraction * 100.0f : fraction * 100.0f;
      setProgress(inFlight);
      // Running reports are sent for .respak names only; the closing report below goes out for
      // each entry.
      if (isBundle) report(inFlight, false);
      co_await engine::Wait(LoadAssetBundle2::kPollSeconds);
    }
    const float done = static_cast<float>(index) * 100.0f / count;
    setProgress(done);
    bool failed = false;
    const std::string_view body(entry->Text());
    // The order matters: the body is checked only after a successful download and saved only after
    // the check passed.
    if (!entry->Succeeded()) {
      engine::Log::Warning("bundle downloader: " + url + " failed: " + entry->Error());
      failed = true;
    } else if (job.sink.checkEntry && !job.sink.checkEntry(name, body, &why)) {
      engine::Log::Warning("bundle downloader: " + name + " refused: " + why);
      failed = true;
    } else if (job.sink.save) {
      if (!job.sink.save(name, body, &why)) {
        engine::Log::Warning("bundle downloader: " + name + " not saved: " + why);
        failed = true;
      }
    } else if (!LoadAssetBundle2::Instance->SaveAsset2LocalFile(job.saveLocalPath, name, body,
                                                                static_cast<int>(body.size()))) {
      failed = true;
    }
    *hasError = *hasError || failed;
    report(done, failed);
    ++index;
  }
}

}  // namespace bingo
