/*
 * Holds process-wide links between the resource layer and the root object: status text, callbacks,
 * the retry owner and the base of download paths. An unset callback is skipped, with a warning for
 * the pop-up and the audio.
 */
#include "resources/ResourceLinks.h"

#include "config/StoragePaths.h"
#include "engine/base/Log.h"
#include "network/GameManagerStatics.h"

namespace bingo {

void ResourceLinks::SetStatus(const std::string& text) {
  // Stored before the observer runs, so an observer that reads the field sees the new text.
  loadShowTips = text;
  if (statusObserver) statusObserver(loadShowTips);
}

void ResourceLinks::ShowPrefabClick(ABName abName, const std::string& localPath, const std::string& prefabName) {
  if (!showPrefabClick) {
    engine::Log::Warning("ShowPrefabClick: no root object for " + prefabName);
    return;
  }
  showPrefabClick(abName, localPath, prefabName);
}

void ResourceLinks::PlayHallAudio(int32_t channel, const std::string& name, bool loop) {
  if (!playHallAudio) {
    engine::Log::Warning("PlayHallAudio: no root object for " + name);
    return;
  }
  playHallAudio(channel, name, loop);
}

std::string ResourceLinks::ResourceBase() {
  // Host "h", version "1.0" and platform "P" give "h/1.0/P"; while the version is empty the result
  // is "h//P".
  return GameManagerStatics::HostUrl + "/" + serverVersionStr + "/" + StoragePaths::GetPlatformName();
}

engine::Behaviour* ResourceLinks::RetryOwnerOr(engine::Behaviour* callerOwner, const std::string& what) {
  // An owner marked for destruction counts as missing, since a retry started on it could not rely
  // on its lifetime.
  if (engine::Behaviour* root = retryOwner.Get(); root && !root->IsMarkedForDestroy()) return root;
  engine::Log::Warning(what + ": no root object to retry on; the retry runs on the caller's owner");
  if (callerOwner && !callerOwner->IsMarkedForDestroy()) return callerOwner;
  return nullptr;
}

void ResourceLinks::ResetForTests() {
  serverVersionStr.clear();
  loadShowTips.clear();
  retryOwner = nullptr;
  statusObserver = {};
  showPrefabClick = {};
  playHallAudio = {};
}

}  // namespace bingo
