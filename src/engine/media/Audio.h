// Headless audio: sources keep the state a mixer would need and advance on unscaled time in the
// animation phase; no sound device is opened. The play log lets tests and the demo see what played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  bool playOnCreate = false;

  // From the start. A source without a clip, or on an inactive object, stays silent.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // False while paused or stopped, and with no clip.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the clip.
  float Time() const { return static_cast<float>(time_); }
  void SetTime(float seconds);

  // "audio <clip> playing|paused|stopped", plus "loop" and "muted" when set.
  std::string Describe() const override;
  void OnCreate() override;
  void OnDestroy() override;

  // Advances by the unscaled delta (the animation phase calls it).
  void Advance(double dt);

 private:
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  int64_t playFrame_ = -1;
};

struct AudioPlayRecord {
  int64_t frame = 0;
  std::string path;  // the source's object path
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;
};

class Audio {
 public:
  // Every Play of a source with a clip, oldest first; the oldest entries are dropped beyond
  // kPlayLogLimit so that a long run does not grow without bound.
  static const std::vector<AudioPlayRecord>& PlayLog();
  static void ClearPlayLog();
  static constexpr size_t kPlayLogLimit = 4096;

  // Steps every source (the animation phase calls it).
  static void Step();
  // Clears the log and forgets sources of an old world.
  static void ResetState();

  // Internal to AudioSource.
  static void Track(AudioSource* source);
  static void Record(AudioPlayRecord record);
};

void RegisterAudioTypes();

}  // namespace engine
