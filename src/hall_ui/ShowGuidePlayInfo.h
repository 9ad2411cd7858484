// The how-to-play button of the current level: a level of play type 1 shows the shared win-way window
// in place of everything the pop-up queue held; any other level opens its own hint window from its
// resource bundle directly under the pop-up background.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class ShowGuidePlayInfo : public engine::Behaviour {
 public:
  static constexpr const char* kWinWayPath = "Common/Prefab/prefab.respak";
  static constexpr const char* kWinWayTemplate = "CommonWinWayModel";

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Button> btn2;

  void BtnClick();

  // "Game/Game<id>/Game<id>Res/game<id>res.respak" and "Game<id>_Hint".
  static std::string HintBundlePath(int32_t gameId);
  static std::string HintTemplateName(int32_t gameId);

  void OnStart() override;

  static void Register();
};

}  // namespace bingo
