#include "hall_ui/AchievementCanvasControl.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

void AchievementCanvasControl::ShowUserAchievement() {
  if (Player::achievementArr.empty()) return;
  engine::Log::Info("ShowUserAchievement id:" + std::to_string(Player::achievementArr.back()));
  // Only the last achievement of a batch is shown.
  Player::achievementArr.clear();
}

void AchievementCanvasControl::ShowDailyProgressWithDownAnimation() {
  auto prefab = std::dynamic_pointer_cast<engine::TemplateAsset>(
      LuaCallVelk::GetAssetFromAB(kDailyAwardBundle, "UItop_chcShow", engine::AssetKind::Template, 0, false));
  if (!prefab) return;
  engine::SceneObject* banner = engine::Clone(prefab, &Object(), engine::Placement::KeepLocal);
  showObjArr.push_back(banner);
  if (defaultPos) banner->GetTransform().SetPosition(defaultPos->GetTransform().Position());
  if (showPos) engine::Tweens::Move(banner->GetTransform(), showPos->GetTransform().Position(), 1.0f);
}

void AchievementCanvasControl::OnCreate() {
  if (Instance && Instance.Get() != this) {
    if (AchievementObjModel) engine::Destroy(AchievementObjModel.Get());
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
  if (AchievementObjModel) engine::MarkSurvivor(AchievementObjModel.Get());
  UiHooks::Current().ShowDailyProgressWithDownAnimation = [] {
    if (Instance) Instance->ShowDailyProgressWithDownAnimation();
  };
}

void AchievementCanvasControl::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance = nullptr;
  UiHooks::Current().ShowDailyProgressWithDownAnimation = nullptr;
}

void AchievementCanvasControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("AchievementCanvasControl")) return;
  registry.Register<AchievementCanvasControl>("AchievementCanvasControl", "Behaviour")
      .Field("AchievementObjModel", &AchievementCanvasControl::AchievementObjModel)
      .Field("leftIconImage", &AchievementCanvasControl::leftIconImage)
      .Field("midText", &AchievementCanvasControl::midText)
      .Field("rightIconImage", &AchievementCanvasControl::rightIconImage)
      .Field("numText", &AchievementCanvasControl::numText)
      .Field("defaultPos", &AchievementCanvasControl::defaultPos)
      .Field("showPos", &AchievementCanvasControl::showPos)
      .Field("showObj", &AchievementCanvasControl::showObj)
      .Operation("ShowUserAchievement", &AchievementCanvasControl::ShowUserAchievement)
      .Operation("ShowDailyProgressWithDownAnimation", &AchievementCanvasControl::ShowDailyProgressWithDownAnimation);
}

void AchievementCanvasControl::ResetForTests() {
  Instance = nullptr;
  showObjArr.clear();
}

}  // namespace bingo
