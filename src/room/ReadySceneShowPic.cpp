/*
 * Shows the level's collected pieces against the number needed, and opens the details window
 * through the hall's pop-up queue. A click only queues the opening; ShowBtnClick does the work
 * when the queue reaches it, and must hand the queue on if it fails.
 */
#include "room/ReadySceneShowPic.h"

#include <string>

#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

void ReadySceneShowPic::OnStart() {
  const int32_t* pieces = csvBigMapModel::scaleID.Find(Player::gameId);
  if (!pieces) {
    engine::Log::Error("ReadySceneShowPic: level " + std::to_string(Player::gameId) +
                       " has no piece count in the map table; the counter is left as it is");
  } else if (numberText) {
    // A level with no entry counts as 0 owned; 3 owned of 9 reads "3/9". The owned number is not
    // capped.
    auto owned = Player::pictureCountDict.find(Player::gameId);
    numberText->SetText(std::to_string(owned == Player::pictureCountDict.end() ? 0 : owned->second) + "/" +
                        std::to_string(*pieces));
  }
  if (showBtn) showBtn->onClick.Add(this, [this] { BtnClick(); });
}

// Without the hall canvas the click does nothing. The queued action checks its reference because
// it may run after this component is gone.
void ReadySceneShowPic::BtnClick() {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) return;
  engine::Ref<ReadySceneShowPic> self(this);
  mid->AddPush(ABName::None, "", "", 0, nullptr,
               [self] {
                 if (self) self->ShowBtnClick();
               },
               false, true, 3, true);
  // If the background is already active, a pop-up is showing and the new entry waits its turn.
  if (!(mid->blackBg && mid->blackBg->ActiveSelf())) mid->ShowPush();
}

void ReadySceneShowPic::ShowBtnClick() {
  if (GameManager::Instance) GameManager::Instance->PlayHallAudio(1, "Click_effect", false);
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::SceneObject* bg = mid ? mid->blackBg.Get() : nullptr;
  // The cast gives null both for a missing asset and for one of another type, so one check covers
  // both.
  auto window = std::dynamic_pointer_cast<engine::TemplateAsset>(
      LuaCallVelk::GetAssetFromAB(kDetailsBundle, kDetailsWindow, engine::AssetKind::Template, 0, false));
  if (!window || !bg) {
    engine::Log::Error(std::string("ReadySceneShowPic: no window \"") + kDetailsWindow + "\" in \"" + kDetailsBundle +
                       "\"; the queue goes on");
    // The queue is waiting on this entry; without this call the later pop-ups would not get their
    // turn.
    if (mid) mid->CloseAndShowNext();
    return;
  }
  // Cloned under the background, so the window is visible only while the background is active.
  engine::SceneObject* shown = engine::Clone(window, bg, engine::Placement::KeepLocal);
  shown->GetTransform().SetLocalPosition({0, 0, 0});
  shown->SetActive(true);
  bg->SetActive(true);
  Helper::UIOpenSwoosher(&shown->GetTransform());
}

void ReadySceneShowPic::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ReadySceneShowPic")) return;
  registry.Register<ReadySceneShowPic>("ReadySceneShowPic", "Behaviour")
      .Field("showBtn", &ReadySceneShowPic::showBtn)
      .Field("numberText", &ReadySceneShowPic::numberText)
      .Operation("BtnClick", &ReadySceneShowPic::BtnClick)
      .Operation("ShowBtnClick", &ReadySceneShowPic::ShowBtnClick);
}

}  // namespace bingo
