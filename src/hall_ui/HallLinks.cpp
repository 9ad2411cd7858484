/*
 * Sets up the hall-interface layers at start-up and gives them null-tolerant shortcuts to
 * GameManager and Helper. RegisterHallUi runs the lower layers' registration first, then adds its
 * own types, the script binders and the recommendation hook; the hall_links functions forward
 * their arguments unchanged when a root object exists.
 */
#include "hall_ui/HallLinks.h"

#include "core/GameManager.h"
#include "core/Helper.h"
#include "network/UiHooks.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/LuaCallVelkRecommend.h"
#include "hall_ui/bind/HallUiBinders.h"
#if defined(BINGO_DEV_TOOLS)
#include "hall_ui/devtools/TestEditBtnControl.h"
#endif

namespace bingo {

void RegisterHallUi() {
  GameManager::RegisterLayers();
  RegisterHallUiTypes();
  bind::AddHallUiBinders();
  // The account record's recommendations open their windows here.
  UiHooks::Current().AddRecommendModel = [](std::shared_ptr<SystemUIBtnModel> recModel) {
    // The hook owns its copy of the pointer, so it can be moved on. A repeated registration just
    // replaces the hook with an equal one.
    LuaCallVelk::AddRecommendModel(std::move(recModel));
  };
#if defined(BINGO_DEV_TOOLS)
  // Built only with BINGO_DEV_TOOLS, under the same condition as the include that declares it.
  InstallTestPanelPlacement();
#endif
}

}  // namespace bingo

namespace bingo::hall_links {

void PlayHallAudio(int channel, const std::string& name, bool loop) {
  if (GameManager::Instance) GameManager::Instance->PlayHallAudio(channel, name, loop);
}

void PlayAudio(int channel, const std::string& name, bool loop) {
  if (GameManager::Instance) GameManager::Instance->PlayAudio(channel, name, loop);
}

void StopMusic(int channel) {
  if (GameManager::Instance) GameManager::Instance->StopMusic(channel);
}

void SetChannelMuted(int channel, bool muted) {
  if (!GameManager::Instance) return;
  if (muted)
    GameManager::Instance->CloseMusic(channel);
  else
    GameManager::Instance->OpenMusic(channel);
}

void BackToHall() {
  if (GameManager::Instance) GameManager::Instance->BackToHall();
}

void UIOpenSwoosher(engine::SceneObject* obj) {
  if (obj) Helper::UIOpenSwoosher(&obj->GetTransform());
}

}  // namespace bingo::hall_links
