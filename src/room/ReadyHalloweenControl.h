// The festival badge of a level in the ready room: on a main-line level that feeds a seasonal event,
// the event's progress and a tip naming the event level; on the event level itself a button that opens
// the event's rank list, which also opens by itself after a round of the event level.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class TemplateAsset;
}

namespace bingo {

class ReadyHalloweenControl : public engine::Behaviour {
 public:
  static constexpr const char* kRankBundle = "UI/UIRank/uirank.respak";
  static constexpr const char* kRankWindow = "RankUIDisplay";

  // The badge.
  engine::Ref<engine::Button> halloweenBg;
  // The badge's progress text.
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> rankListBtn;
  engine::Ref<engine::SceneObject> TipsBgObj;
  engine::Ref<engine::Text> TipsText;

  void ShowLeftHalloweenIcon();
  void ShowRankListBtn();
  void ShowTips();
  // The rank-list button's action.
  void ShowRankList();
  // Loads the rank bundle, caches it and opens the rank window.
  engine::Routine AddRank(bool fromQueue);

  void OnStart() override;

  static void Register();

 private:
  void OpenRankList(bool fromQueue);
  // The window under the background, popped in, then the rank request.
  void OpenWindow(const std::shared_ptr<engine::TemplateAsset>& window);
  void RankWindowFailed(const std::string& why, bool fromQueue);
};

}  // namespace bingo
