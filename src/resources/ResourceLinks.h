// What the resource layer needs of the root object, kept below it: the resource version and the
// start-up status line (the root object's fields of those names refer to these), the object that
// downloads retry on, and the resource base of every download path.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "resources/ABName.h"

namespace bingo {

class ResourceLinks {
 public:
  // The resource version folder of every download path; empty until the version check sets it.
  static inline std::string serverVersionStr;
  // The start-up status line, shared by the start-up, the loading screens and the downloaders.
  static inline std::string loadShowTips;
  // The root object while one is registered: downloads start their retries on it, because it lives for
  // the whole run.
  static inline engine::Ref<engine::Behaviour> retryOwner;
  // Called with the new text on every SetStatus (the client runner's play log and the tests listen).
  static inline std::function<void(const std::string&)> statusObserver;

  // The root object's pop-up opener and hall sounds, filled by the root object.
  static inline std::function<void(ABName abName, const std::string& localPath, const std::string& prefabName)>
      showPrefabClick;
  static inline std::function<void(int32_t channel, const std::string& name, bool loop)> playHallAudio;

  static void SetStatus(const std::string& text);
  // With nothing registered, each logs one line and does nothing.
  static void ShowPrefabClick(ABName abName, const std::string& localPath, const std::string& prefabName);
  static void PlayHallAudio(int32_t channel, const std::string& name, bool loop);

  // GameManager::HostUrl + "/" + serverVersionStr + "/" + the platform name.
  static std::string ResourceBase();

  // The owner a retry starts on: the root object, or else the caller's own (one log line says so);
  // null when neither lives.
  static engine::Behaviour* RetryOwnerOr(engine::Behaviour* callerOwner, const std::string& what);

  static void ResetForTests();
};

}  // namespace bingo
