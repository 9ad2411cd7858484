// The pop-up queue on the persistent middle canvas: windows from every screen wait here ordered by
// type and are shown one at a time under the dimmed background blackBg. The queue never starts by
// itself; queuers call ShowPush while blackBg is hidden, and every window closes through
// CloseAndShowNext.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Package.h"
#include "resources/ABName.h"

namespace bingo {

struct PushModel {
  ABName abName = ABName::None;
  std::string localPath;
  std::string prefabName;
  std::function<void()> doLocalPush;
  int32_t msgId = 0;
  std::shared_ptr<Package> pack;
  bool showBlackBgAlph = true;
  int32_t type = 0;
  bool clearBgBeforeShow = true;
};

class MidCanvasControl : public engine::Behaviour {
 public:
  static inline engine::Ref<MidCanvasControl> Instance;
  // Dimmed background alpha (160/255).
  static constexpr float kDimAlpha = 0.627451f;

  engine::Ref<engine::SceneObject> blackBg;
  engine::Ref<engine::Text> versionText;
  std::vector<std::shared_ptr<PushModel>> pushPrefabArr;

  void AddPush(ABName abname, const std::string& localPath, const std::string& prefabName, int32_t msgId,
               std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst, bool showBlackBgAlph,
               int32_t type, bool isClearBgBeforeShow);
  void ShowPush();
  // True when the entry is on screen (or its local action ran); false when its template could not be
  // found, leaving blackBg as it was. Takes its own hold on the entry, which a local action may remove
  // from the queue while it runs.
  bool Show(std::shared_ptr<PushModel> model);
  void CloseAndShowNext();
  void DestroyAllAndHidden();
  void Stop();
  void HiddenBlackBg();
  engine::Ref<engine::SceneObject> GetBlackBg() const { return blackBg; }
  engine::Routine AddRank(std::shared_ptr<PushModel> model);

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();
  static void ResetForTests();

 private:
  bool BlackBgActive() const { return blackBg && blackBg->ActiveSelf(); }
  void SetBlackBgActive(bool active);
  void ClearBlackBg();
  void FillHooks();
};

}  // namespace bingo
