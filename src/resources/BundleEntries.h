// The core that both bundle downloaders share: the manifest fetched and read, the entry list
// (dependencies last first, the bundle, the manifest), entry names through the safe join, each entry
// fetched, checked and saved in turn, with a report after each look at a transfer. What differs between
// the two (attempts, retries, completion, the in-flight scaling) stays with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Routine.h"
#include "resources/LoadAssetBundle2.h"

namespace engine {
class WebRequest;
}

namespace bingo {

struct BundleEntriesJob {
  std::string host;
  std::string manifest;
  std::string asset;
  std::string saveLocalPath;
  LoadAssetBundle2::Sink sink;
  // (percent, error flag); empty: no reports.
  std::function<void(float, bool)> report;
  // In-flight reports scaled by the entry's place (index x share x fraction), instead of the fraction.
  bool scaleInFlight = false;
  // The downloader's shared fields.
  float* progress = nullptr;
  std::shared_ptr<engine::WebRequest>* wwwAsset = nullptr;
  std::shared_ptr<engine::WebRequest>* mainfiestWWW = nullptr;
};

// One pass over the entries; *hasError tells whether the manifest or any entry failed.
engine::Routine FetchBundleEntries(BundleEntriesJob job, bool* hasError);

}  // namespace bingo
