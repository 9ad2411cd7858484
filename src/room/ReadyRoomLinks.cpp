/*
 * Thin forwards to the shared objects of the game, each looked up at the moment of the call, so
 * panels need not hold or check them. The one longer piece is the panel swap, which fills the
 * static animation queue step by step and then starts it.
 */
#include "room/ReadyRoomLinks.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "hall_ui/AnimationManager.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "scripting/LuaCallVelkPackets.h"

namespace bingo::room_links {

namespace {

// The name passed in is used only as the start of the log line. Callers must still check for null.
NetLobby* Lobby(const char* what) {
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) engine::Log::Warning(std::string(what) + ": no hall connection, the local event is dropped");
  return lobby;
}

}  // namespace

void PlayAudio(int32_t channel, const std::string& name, bool loop) {
  if (GameManager* root = GameManager::Instance.Get()) root->PlayAudio(channel, name, loop);
}

void PlayHallAudio(int32_t channel, const std::string& name, bool loop) {
  if (GameManager* root = GameManager::Instance.Get()) root->PlayHallAudio(channel, name, loop);
}

void PlayAudioFromAssetBundle(int32_t channel, const std::string& path, const std::string& name, bool loop) {
  if (GameManager* root = GameManager::Instance.Get()) root->PlayAudioFromAssetBundle(channel, path, name, loop);
}

// Does not go through Lobby, so no warning is logged here.
void PostLocal(const std::shared_ptr<Package>& pack) { LuaCallVelk::LuaPushLocalMessage(1, pack); }

void RefreshClientUserInfoUI() {
  if (NetLobby* lobby = Lobby("RefreshClientUserInfoUI")) lobby->RefreshClientUserInfoUI();
}

void HideGuideToDefult() {
  if (NetLobby* lobby = Lobby("HideGuideToDefult")) lobby->HideGuideToDefult();
}

void PayOutChange() {
  if (NetLobby* lobby = Lobby("PayOutChange")) lobby->PayOutChange();
}

// Without the overlay object both calls are skipped silently.
void BeginNetToSever() {
  if (NetToSever* busy = NetToSever::Instance.Get()) busy->BeginNetToSever();
}

void EndNetToSever() {
  if (NetToSever* busy = NetToSever::Instance.Get()) busy->EndNetToSever();
}

// Both panels are checked before the queue is touched, so a refused swap leaves running steps
// alone.
void SwapPanels(engine::SceneObject* from, engine::SceneObject* to) {
  if (!from || !to) {
    engine::Log::Warning("ready room: a panel of the swap is missing");
    return;
  }
  // Read now because the steps below shrink the panel to 0. A panel at 1.2 goes to 0, is hidden
  // and then gets 1.2 back.
  const float x = from->GetTransform().LocalScale().x;
  // The list is shared by all users of the sequencer; clearing it drops whatever another caller
  // had queued.
  AnimationManager::AnimationModelArr.clear();
  using T = MyAnimationType;
  AnimationManager::AddAnimation(
      std::make_shared<MyAnimationModel>(from, T::PunchScale, engine::Vector3{0.1f, 0.1f, 0.1f}, 0.05f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(from, T::Scale, 0.0f, 0.1f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(from, T::HiddenObj, 0.0f));
  // Comes after the hiding step so that the panel is not seen jumping back to full size, and is
  // needed so that it does not stay at zero scale for its next showing.
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(from, T::Scale, x, 0.0f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(to, T::ShowObj, 0.0f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(to, T::ViewPushOutWithHelper));
  AnimationManager::StartAnimation();
}

}  // namespace bingo::room_links
