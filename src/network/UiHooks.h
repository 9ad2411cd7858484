// Upward calls into the hall-interface layers. Code below hall_ui (network, scripting, resources,
// core) reaches the pop-up queue, the top overlay, the guide and banner layers, the ad manager and
// the root object only through this set; each layer fills its members when it becomes Instance and
// clears them when it is destroyed, so no lower folder includes a header of a higher one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"

namespace bingo {

struct SystemUIBtnModel;

// Layouts of the disconnect panel; the heartbeat watch picks one too.
enum class DisconnUIType : int32_t {
  QuiteAndReconnectType = 0,
  ReconnectType = 1,
};

// The members; an empty member means nothing is registered.
struct UiHookSet {
  // Pop-up queue. The bundle name travels as its ABName value (0 = None): the enumeration lives with
  // the bundle cache above this folder.
  std::function<void(int32_t abName, const std::string& localPath, const std::string& prefabName, int32_t msgId,
                     std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst,
                     bool showBlackBgAlph, int32_t type, bool isClearBgBeforeShow)>
      AddPush;
  std::function<void()> ShowPush;
  std::function<void()> CloseAndShowNext;
  std::function<void()> DestroyAllAndHidden;
  std::function<engine::Ref<engine::SceneObject>()> GetBlackBg;
  std::function<bool()> BlackBgActive;
  std::function<int32_t()> PushCount;
  // The pop-up layer's own scene object: start-up hosts a script there, and download progress views
  // are parked under it across scene loads.
  std::function<engine::Ref<engine::SceneObject>()> GetMidCanvasObject;

  // Top overlay.
  std::function<void()> ShowProgressUI;
  std::function<void()> HiddenProgressUI;
  std::function<void()> ShowDisconnect;
  std::function<void(DisconnUIType)> SetDisconnectType;
  std::function<void(const std::string&)> ShowMessage;
  std::function<void()> HideDisconnect;

  // Scene jumps of the script interface (root layer): the disconnect dialog's quit goes to the hall,
  // the reconnection dialog's button to the ready room.
  std::function<void()> LoadHallScene;
  std::function<void()> LoadReadyScene;

  // The recommendation step of the account record: one system-button row, or null when the table
  // has none for the id.
  std::function<void(std::shared_ptr<SystemUIBtnModel>)> AddRecommendModel;

  // Guide layer.
  std::function<void(engine::Ref<engine::SceneObject>)> SetGuideTarget;

  // Banners.
  std::function<void()> ShowDailyProgressWithDownAnimation;

  // Ads: the reward offer window (the local action of reply 274).
  std::function<void()> ShowUIadvertising;

  // The account log-out (kind 0: social account, 1: Apple ID), filled by the code that owns it; the
  // settings window calls it.
  std::function<void(int32_t kind)> AccountLogOut;

  // The root object's scene object; GameManager sets it.
  engine::Ref<engine::SceneObject> rootObject;
};

class UiHooks {
 public:
  static UiHookSet& Current();
  static void ResetForTests();

  // The calls. With nothing registered each logs one line and does nothing (queries answer null,
  // false or 0).
  static void AddPush(int32_t abName, const std::string& localPath, const std::string& prefabName, int32_t msgId,
                      std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst,
                      bool showBlackBgAlph, int32_t type, bool isClearBgBeforeShow);
  static void ShowPush();
  static void CloseAndShowNext();
  static void DestroyAllAndHidden();
  static engine::Ref<engine::SceneObject> GetBlackBg();
  static bool BlackBgActive();
  static int32_t PushCount();
  static engine::Ref<engine::SceneObject> GetMidCanvasObject();

  static void ShowProgressUI();
  static void HiddenProgressUI();
  static void ShowDisconnect();
  static void SetDisconnectType(DisconnUIType type);
  static void ShowMessage(const std::string& text);
  static void HideDisconnect();

  static void LoadHallScene();
  static void LoadReadyScene();
  static void AddRecommendModel(std::shared_ptr<SystemUIBtnModel> recModel);

  static void SetGuideTarget(engine::Ref<engine::SceneObject> target);
  static void ShowDailyProgressWithDownAnimation();
  static void ShowUIadvertising();
  static void AccountLogOut(int32_t kind);

  static engine::Ref<engine::SceneObject> RootObject();
};

}  // namespace bingo
