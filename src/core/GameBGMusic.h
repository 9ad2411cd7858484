// The game scene's background music: the game's own "bg_music" clip from its bundle (or the clip set
// on the component), started 0.3 s after the component starts and following the music switch.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/base/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace bingo {

class GameBGMusic : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> audio;
  // The fallback clip; the game's bundle clip replaces it when found.
  std::shared_ptr<engine::AudioClip> ac;

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace bingo
