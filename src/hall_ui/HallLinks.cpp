#include "hall_ui/HallLinks.h"

#include "engine/Audio.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Tween.h"
#include "network/Player.h"
#include "network/UiHooks.h"

namespace bingo::hall_links {

void PlayHallAudio(int channel, const std::string& name, bool loop) {
  auto root = UiHooks::RootObject();
  if (!root) return;
  auto channels = root->GetAll<engine::AudioSource>();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) {
    engine::Log::Warning("PlayHallAudio: no audio channel " + std::to_string(channel));
    return;
  }
  auto clip = engine::Resources::Load<engine::AudioClip>("Audio/Hall/" + name);
  if (!clip) {
    engine::Log::Warning("PlayHallAudio: no clip Audio/Hall/" + name);
    return;
  }
  auto* source = channels[static_cast<size_t>(channel)];
  source->clip = clip;
  source->loop = loop;
  source->Play();
}

void SetChannelMuted(int channel, bool muted) {
  auto root = UiHooks::RootObject();
  if (!root) return;
  auto channels = root->GetAll<engine::AudioSource>();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) return;
  channels[static_cast<size_t>(channel)]->mute = muted;
}

void BackToHall() {
  if (Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) return;
  UiHooks::DestroyAllAndHidden();
  Player::hasGetSettlement = false;
  engine::Scenes::Load("1Main");
}

void UIOpenSwoosher(engine::SceneObject* obj) {
  if (!obj) return;
  auto& t = obj->GetTransform();
  float former = t.LocalScale().x;
  t.SetLocalScale({0.3f, 0.3f, 0.3f});
  engine::Tweens::Scale(t, engine::Vector3{former, former, former}, 0.7f).SetEase(engine::Ease::OutElastic, 1.7f);
}

}  // namespace bingo::hall_links
