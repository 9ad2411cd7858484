/*
 * Tests audio sources as timers advanced by the frame loop, with no sound needed. A source is
 * started, paused or stopped, frames of 1/30 s are run, and its play time, state and description
 * are compared. Starts that succeed are also written to a static play log, which gives their order
 * and frame. One source is built by name through the registry to check that play-on-create waits
 * for activation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeDump.h"
#include "support/EngineWorld.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::Runtime;
using engine::SceneObject;
using engine::Time;

class AudioTest : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    // The play log is static, so entries left by an earlier test would upset the counts and
    // indexes checked here.
    Audio::ResetState();
    // A real clip decoded from WAVE bytes in a bundle.
    auto path = WriteBundle(testsupport::BundleBuilder("sounds").Clip("Click_effect", 1.0), "sounds.respak");
    bundle = engine::Bundle::Open(path);
    ASSERT_TRUE(bundle);
    clip = bundle->Load<AudioClip>("Click_effect");
    ASSERT_TRUE(clip);
    ASSERT_NEAR(clip->length, 1.0f, 1e-3f);
    channel = SceneObject::Create("Audio")->Add<AudioSource>();
    channel->clip = clip;
  }
  void TearDown() override {
    // The time scale is static too, and one test sets it to zero; it goes back to 1 even if that
    // test fails.
    Time::SetScale(1);
    EngineWorld::TearDown();
  }
  std::shared_ptr<engine::Bundle> bundle;
  std::shared_ptr<AudioClip> clip;
  AudioSource* channel = nullptr;
};

TEST_F(AudioTest, OneShotStopsAtItsLengthAndALoopWraps) {
  auto* looping = channel->Object().Add<AudioSource>();
  looping->clip = clip;
  looping->loop = true;
  channel->Play();
  looping->Play();
  // One frame short of the clip's one second, so the source is still playing at 29/30 s.
  Runtime::RunFrames(29);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_NEAR(channel->Time(), 29.0f / 30, 1e-4f);
  Runtime::RunFrames(1);  // 30 frames: one second
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->Time(), 0);
  EXPECT_TRUE(looping->IsPlaying());
  // The loop has now run 45 frames, or 1.5 s; taking off one full length of 1 s leaves 0.5.
  Runtime::RunFrames(15);
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_NEAR(looping->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, PauseKeepsTheTimeAndUnPauseResumes) {
  channel->Play();
  Runtime::RunFrames(9);
  channel->Pause();
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->Describe(), "audio Click_effect paused");
  Runtime::RunFrames(20);
  // Nine frames gave 0.3 s, and the 20 frames spent paused added nothing. Six more after UnPause
  // bring it to 0.5.
  EXPECT_NEAR(channel->Time(), 0.3f, 1e-4f);
  channel->UnPause();
  Runtime::RunFrames(6);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_NEAR(channel->Time(), 0.5f, 1e-4f);
  channel->Stop();
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->Time(), 0);
  channel->UnPause();  // a stopped source stays stopped
  EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(AudioTest, MutedSourcePlaysOnUnscaledTime) {
  channel->mute = true;
  channel->loop = true;
  // Scaled time now stands still, so the 0.2 s reached after six frames can only come from
  // unscaled time. Muting does not hold the source back either.
  Time::SetScale(0);
  channel->Play();
  Runtime::RunFrames(6);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_NEAR(channel->Time(), 0.2f, 1e-4f);
  EXPECT_EQ(channel->Describe(), "audio Click_effect playing loop muted");
}

TEST_F(AudioTest, NoClipOrInactiveObjectStaysSilent) {
  auto* empty = channel->Object().Add<AudioSource>();
  empty->Play();
  EXPECT_FALSE(empty->IsPlaying());
  EXPECT_EQ(empty->Describe(), "audio none stopped");
  channel->Object().SetActive(false);
  // Play on an inactive object is refused with a log entry. It is not remembered for later and
  // does not enter the play log, and neither does the attempt without a clip.
  channel->Play();
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_TRUE(log.Contains("disabled audio source"));
  EXPECT_TRUE(Audio::PlayLog().empty());
}

TEST_F(AudioTest, PlayLogRecordsEachPlayInOrder) {
  auto* second = channel->Object().Add<AudioSource>();
  second->clip = clip;
  second->volume = 0.5f;
  second->loop = true;
  Runtime::RunFrames(2);
  channel->Play();
  second->Play();
  Runtime::RunFrames(3);
  // Play on a source that is already playing starts it over: its time returns to 0 and the log
  // gets a third entry, at frame 2 + 3 = 5.
  channel->Play();  // from the start again
  const auto& entries = Audio::PlayLog();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].frame, 2);
  EXPECT_EQ(entries[0].path, "Audio");
  EXPECT_EQ(entries[0].clip, "Click_effect");
  EXPECT_FALSE(entries[0].loop);
  EXPECT_EQ(entries[1].volume, 0.5f);
  EXPECT_TRUE(entries[1].loop);
  EXPECT_FALSE(entries[1].mute);
  EXPECT_EQ(entries[2].frame, 5);
  EXPECT_EQ(channel->Time(), 0);
  // Several sources on one object keep their order.
  auto all = channel->Object().GetAll<AudioSource>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], channel);
  EXPECT_NE(engine::TreeDump::Text().find("audio Click_effect playing"), std::string::npos);
}

TEST_F(AudioTest, AddedByNameWithPlayOnCreate) {
  engine::RegisterAudioTypes();
  auto& reg = engine::ComponentRegistry::Instance();
  SceneObject* holder = SceneObject::Create("Music");
  // Made inactive before the component is added, so that clip and playOnCreate can be filled in
  // before the creation steps look at them.
  holder->SetActive(false);
  auto* src = dynamic_cast<AudioSource*>(holder->AddByName("AudioSource"));
  ASSERT_NE(src, nullptr);
  // The pointer is cast to the base Asset type first, because the field value holds assets of any
  // kind through that type.
  EXPECT_TRUE(reg.SetField(*src, "clip", engine::FieldValue(std::static_pointer_cast<engine::Asset>(clip))));
  EXPECT_TRUE(reg.SetField(*src, "playOnCreate", engine::FieldValue(true)));
  EXPECT_FALSE(src->IsPlaying());
  holder->SetActive(true);  // creation steps run on first activation
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(src->InvokeNamed("Stop"));
  EXPECT_FALSE(src->IsPlaying());
}

}  // namespace
