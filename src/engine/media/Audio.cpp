/*
 * Plays clips without a sound device: each source holds a position that moves with unscaled time.
 * Creating a source puts it in a process-wide list and hooks Audio::Step into the animation phase;
 * each step drops dead references, then advances the live sources. Play restarts a source and adds
 * a record to a shared log, which keeps its own copies of the path and clip name. Nothing here
 * locks, so the calls must not overlap between threads.
 */
#include "engine/media/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/AnimationPhase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct AudioState {
  std::vector<Ref<AudioSource>> sources;  // creation order
  std::vector<AudioPlayRecord> log;
};

// Allocated once and not deleted, so the state stays usable while other static objects are
// destroyed at exit.
AudioState& S() {
  static AudioState* s = new AudioState();
  return *s;
}

}  // namespace

void AudioSource::OnCreate() {
  EnsureAnimationPhase(AnimationSlot::Audio, &Audio::Step, &Audio::ResetState);
  Audio::Track(this);
  if (playOnCreate) Play();
}

void AudioSource::OnDestroy() {
  playing_ = false;
  paused_ = false;
}

// Restarts from zero even when already playing or paused. Each accepted call adds a log record,
// muted or not.
void AudioSource::Play() {
  if (!clip) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("cannot play a disabled audio source at \"" + Object().Path() + "\"");
    return;
  }
  EnsureAnimationPhase(AnimationSlot::Audio, &Audio::Step, &Audio::ResetState);
  playing_ = true;
  paused_ = false;
  time_ = 0;
  playFrame_ = engine::Time::FrameCount();
  Audio::Record({playFrame_, Object().Path(), clip->name, loop, volume, mute});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  // playing_ stays true under a pause, which lets UnPause resume at the same time_ and lets
  // Describe tell paused from stopped.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::IsPlaying() const { return clip && playing_ && !paused_; }

void AudioSource::SetTime(float seconds) {
  double len = clip ? clip->length : 0;
  // Without a clip the only position is 0.
  time_ = std::clamp(static_cast<double>(seconds), 0.0, len);
}

void AudioSource::Advance(double dt) {
  if (!IsPlaying()) return;
  // A play started in this frame runs from the next one, as tweens do.
  if (playFrame_ == engine::Time::FrameCount()) return;
  if (!IsActiveAndEnabled()) return;
  time_ += dt;
  double len = clip->length;
  if (time_ < len - 1e-6) return;  // deltas are whole microseconds
  if (loop && len > 0) {
    // Takes off whole laps and keeps the remainder of a long frame: length 2 and time 4.5 give 4.5
    // - 2 * 2 = 0.5. The tolerance counts 1.9999995 as a full lap, which leaves -0.0000005, and
    // max lifts that to 0.
    time_ = std::max(0.0, time_ - len * std::floor((time_ + 1e-6) / len));
  } else {
    playing_ = false;
    time_ = 0;
  }
}

std::string AudioSource::Describe() const {
  std::string s = "audio " + (clip ? clip->name : std::string("none"));
  s += IsPlaying() ? " playing" : (clip && playing_ && paused_ ? " paused" : " stopped");
  if (loop) s += " loop";
  if (mute) s += " muted";
  return s;
}

const std::vector<AudioPlayRecord>& Audio::PlayLog() { return S().log; }
void Audio::ClearPlayLog() { S().log.clear(); }

void Audio::Track(AudioSource* source) {
  auto& v = S().sources;
  // A second entry for the same source would advance it twice per step.
  if (std::none_of(v.begin(), v.end(), [&](const Ref<AudioSource>& r) { return r.Get() == source; }))
    v.emplace_back(source);
}

void Audio::Record(AudioPlayRecord record) {
  auto& log = S().log;
  // A full log loses its oldest quarter at once: at 4096 records 1024 go, so the costly shift
  // happens once per 1024 calls.
  if (log.size() >= kPlayLogLimit) log.erase(log.begin(), log.begin() + static_cast<long>(kPlayLogLimit / 4));
  log.push_back(std::move(record));
}

void Audio::Step() {
  auto& v = S().sources;
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<AudioSource>& r) { return !r; }), v.end());
  double dt = engine::Time::UnscaledDelta();
  for (size_t i = 0; i < v.size(); ++i)
    if (AudioSource* s = v[i].Get()) s->Advance(dt);
}

void Audio::ResetState() {
  auto& s = S();
  s.log.clear();
  // A live source stays listed, since only its OnCreate would add it again.
  s.sources.erase(std::remove_if(s.sources.begin(), s.sources.end(), [](const Ref<AudioSource>& r) { return !r; }),
                  s.sources.end());
}

void RegisterAudioTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Instance()
      .Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnCreate", &AudioSource::playOnCreate)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}

namespace {
// Registers during static initialization; the done flag turns a later explicit call into a no-op.
const bool kRegistered = (RegisterAudioTypes(), true);
}

}  // namespace engine
