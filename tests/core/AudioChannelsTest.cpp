// The root object's audio channels: the sound switch rule, the channel that must not restart, the
// clip cache shared by name across folders, the bundle music volume and the game scene's music.
#include <gtest/gtest.h>

#include "core/GameBGMusic.h"
#include "core/CoreFixture.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "network/Player.h"

namespace {

using engine::AudioSource;

// Plays clips through the root object gm and checks the result on the AudioSource behind a channel
// index, in the play log and in the static clip dictionary. Each test starts from the built-in
// clips that SetUp registers; the bundle tests also write a bundle file under the persistent
// folder before they play. The clip lengths all differ, so a length read back from a source tells
// which asset was loaded.
class AudioChannels : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    // Shared_effect is in both folders with different lengths, 0.5 and 1.5, so a test can tell
    // which folder supplied the clip.
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .Clip("Audio/Hall/Hall_music", 2.0)
        .Clip("Audio/Hall/Shared_effect", 0.5)
        .Clip("Audio/Game/Shared_effect", 1.5)
        .Clip("Audio/Game/NumberChange_effect", 1.0);
    Builtin(builtin);
  }

  // The game's bundle at the path the game scene's music reads, relative to the persistent folder.
  std::string WriteGameBundle(int gameId, bool withMusic) {
    // For id 5 the result is Game/Game5/Game5Res/game5res.respak: the folders have a capital G,
    // the file and the bundle name a small one.
    const std::string id = std::to_string(gameId);
    const std::string rel = "Game/Game" + id + "/Game" + id + "Res/game" + id + "res.respak";
    testsupport::BundleBuilder bundle("game" + id + "res");
    if (withMusic) bundle.Clip("Game" + id + "_bg_music", 3.0);
    bundle.Clip("Win_effect", 0.4);
    // Written below the persistent folder, while the caller gets the relative path back, the form
    // PlayAudioFromAssetBundle is given.
    bundle.WriteTo(persistent / rel);
    return rel;
  }
};

struct SwitchCase {
  const char* stored;  // nullptr: no preference
  bool mutedBefore;
  bool mutedAfter;
};

TEST_F(AudioChannels, SwitchRuleAbsentOrOneUnmutesTwoMutesAnythingElseKeeps) {
  // Each stored value is tried from both starting states, because one state alone cannot tell
  // "keeps" from a fixed result: "0" leaves true as true and false as false.
  const SwitchCase cases[] = {
      {nullptr, true, false}, {nullptr, false, false}, {"1", true, false}, {"1", false, false},
      {"2", true, true},      {"2", false, true},      {"0", true, true},  {"0", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "absent") + (c.mutedBefore ? " muted" : " unmuted"));
    // Removed on each pass so that a null row really means absent and not the value of the row
    // before.
    engine::Prefs::DeleteKey("Music_Off_ON");
    if (c.stored) engine::Prefs::SetString("Music_Off_ON", c.stored);
    AudioSource* channel = gm->Channel(0);
    ASSERT_NE(channel, nullptr);
    channel->mute = c.mutedBefore;
    bingo::GameManager::ApplyAudioSwitch(channel, "Music_Off_ON");
    EXPECT_EQ(channel->mute, c.mutedAfter);
  }
}

TEST_F(AudioChannels, StartUpSwitchesGoToMusicEffectsAndVoiceAndLeaveChannelThree) {
  engine::Prefs::SetString("Music_Off_ON", "2");
  engine::Prefs::SetString("MSound_Off_ON", "1");
  engine::Prefs::SetString("Voice_Off_ON", "2");
  // Muted by hand first, so the unmuted state expected below can only come from the stored "1"
  // being applied.
  gm->Channel(1)->mute = true;
  gm->ApplySoundSwitches();
  EXPECT_TRUE(gm->Channel(0)->mute);
  EXPECT_FALSE(gm->Channel(1)->mute);
  EXPECT_TRUE(gm->Channel(2)->mute);
  EXPECT_FALSE(gm->Channel(3)->mute);
  gm->CloseMusic(3);
  EXPECT_TRUE(gm->Channel(3)->mute);
  gm->OpenMusic(3);
  EXPECT_FALSE(gm->Channel(3)->mute);
}

TEST_F(AudioChannels, ChannelThreeIsNotRestartedWhilePlayingAndStartsAgainAfterStop) {
  gm->PlayAudio(3, "NumberChange_effect", true);
  AudioSource* channel = gm->Channel(3);
  ASSERT_TRUE(channel->IsPlaying());
  // The clip lasts 1.0 s, so this stops in mid-play, where a restart would show as Time() falling
  // back to 0.
  engine::Runtime::RunFor(0.5);
  const float played = channel->Time();
  ASSERT_GT(played, 0.3f);
  const size_t plays = engine::Audio::PlayLog().size();

  gm->PlayAudio(3, "NumberChange_effect", true);
  EXPECT_EQ(engine::Audio::PlayLog().size(), plays) << "no second start";
  EXPECT_FLOAT_EQ(channel->Time(), played);

  // Stopping lifts the guard: the same call that was ignored above now adds one entry to the play
  // log.
  gm->StopMusic(3);
  EXPECT_FALSE(channel->IsPlaying());
  gm->PlayAudio(3, "NumberChange_effect", true);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_EQ(engine::Audio::PlayLog().size(), plays + 1);
  EXPECT_TRUE(channel->loop);
}

TEST_F(AudioChannels, OtherChannelsAndHallClipsAlwaysStartFromTheBeginning) {
  gm->PlayAudio(2, "NumberChange_effect", false);
  gm->PlayHallAudio(0, "Hall_music", true);
  // Moves both sources off 0; without it the time checks below would pass even if the second calls
  // did nothing. Two channels with two calls each make the four log entries.
  engine::Runtime::RunFor(0.5);
  gm->PlayAudio(2, "NumberChange_effect", false);
  gm->PlayHallAudio(0, "Hall_music", true);
  EXPECT_FLOAT_EQ(gm->Channel(2)->Time(), 0);
  EXPECT_FLOAT_EQ(gm->Channel(0)->Time(), 0);
  EXPECT_EQ(engine::Audio::PlayLog().size(), 4u);
}

TEST_F(AudioChannels, HallAndGameClipsOfOneNameShareTheCacheEntry) {
  // The cache key is the bare clip name, so the order of these two calls matters: the hall call
  // stores the 0.5 s clip, and the game call then gets that entry instead of its own 1.5 s clip.
  gm->PlayHallAudio(1, "Shared_effect", false);
  gm->PlayAudio(2, "Shared_effect", false);
  ASSERT_TRUE(gm->Channel(1)->clip);
  EXPECT_EQ(gm->Channel(2)->clip, gm->Channel(1)->clip);
  EXPECT_FLOAT_EQ(gm->Channel(2)->clip->length, 0.5f) << "the folder read first supplies both";
  EXPECT_EQ(bingo::GameManager::clipDict.size(), 1u);
  EXPECT_NE(bingo::GameManager::clipDict.at("Shared_effect"), engine::Resources::Load<engine::AudioClip>("Audio/Hall/Shared_effect"))
      << "a copy is cached";
}

TEST_F(AudioChannels, AMissingClipCachesNothingAndLeavesTheChannel) {
  // Gives the channel a known clip with loop off. The failing calls ask for loop on, so a change
  // to either would show.
  gm->PlayHallAudio(1, "Click_effect", false);
  auto before = gm->Channel(1)->clip;
  gm->PlayHallAudio(1, "No_such_effect", true);
  gm->PlayAudio(1, "No_such_effect", true);
  EXPECT_EQ(gm->Channel(1)->clip, before);
  EXPECT_FALSE(gm->Channel(1)->loop);
  EXPECT_FALSE(bingo::GameManager::clipDict.contains("No_such_effect"));
  gm->PlayHallAudio(7, "Click_effect", false);  // no such channel: a log line, nothing else
  EXPECT_TRUE(log.Contains("no audio channel 7"));
}

TEST_F(AudioChannels, BundleMusicSetsVolumeSixTenthsAndTheChannelKeepsIt) {
  const std::string path = WriteGameBundle(bingo::Player::gameId, true);
  const std::string music = "Game" + std::to_string(bingo::Player::gameId) + "_bg_music";
  gm->PlayAudioFromAssetBundle(0, path, music, true);
  AudioSource* channel = gm->Channel(0);
  ASSERT_TRUE(channel->clip);
  EXPECT_FLOAT_EQ(channel->clip->length, 3.0f);
  EXPECT_FLOAT_EQ(channel->volume, 0.6f);
  EXPECT_TRUE(channel->IsPlaying());

  gm->PlayAudioFromAssetBundle(0, path, "Win_effect", false);
  EXPECT_FLOAT_EQ(channel->clip->length, 0.4f);
  EXPECT_FLOAT_EQ(channel->volume, 0.6f) << "kept after a bg_music clip";
  gm->PlayHallAudio(0, "Hall_music", true);
  EXPECT_FLOAT_EQ(channel->volume, 0.6f);

  // Channel 1 has played no music in this test, so its volume still reads 1.0 while channel 0
  // stays at 0.6.
  gm->PlayAudioFromAssetBundle(1, path, "Missing_effect", false);
  EXPECT_FALSE(gm->Channel(1)->clip) << "a missing asset leaves the channel silent";
  EXPECT_FLOAT_EQ(gm->Channel(1)->volume, 1.0f);
}

TEST_F(AudioChannels, GameMusicStartsThreeTenthsLaterAndFollowsTheSwitchNextFrame) {
  // The bundle must be on disk before the first frame, as the component has its clip by the end of
  // that frame.
  WriteGameBundle(bingo::Player::gameId, true);
  auto* carrier = engine::SceneObject::Create("GameMusic");
  auto* source = carrier->Add<AudioSource>();
  auto* music = carrier->Add<bingo::GameBGMusic>();
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(source->clip);
  EXPECT_FLOAT_EQ(source->clip->length, 3.0f);
  EXPECT_FLOAT_EQ(source->volume, 0.6f);
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->IsPaused());
  const double started = engine::Time::Now();

  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return source->IsPlaying(); }, 2.0));
  // The tolerance is 0.05 s, so a start between 0.25 and 0.35 s after the first frame passes.
  EXPECT_NEAR(engine::Time::Now() - started, 0.3, 1.5 / 30);

  engine::Prefs::SetString("Music_Off_ON", "2");
  // Only a frame runs between the new preference and the check, so the component has to read the
  // key while running, not just at its start.
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(source->mute);
  engine::Prefs::SetString("Music_Off_ON", "1");
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(source->mute);
  // The test never assigns this field; the component finds the source on its own object.
  EXPECT_EQ(music->audio.Get(), source);
}

TEST_F(AudioChannels, GameMusicFallsBackToItsOwnClipWithoutTheGamesBundle) {
  auto* carrier = engine::SceneObject::Create("GameMusic");
  auto* source = carrier->Add<AudioSource>();
  auto* music = carrier->Add<bingo::GameBGMusic>();
  auto fallback = engine::Resources::Load<engine::AudioClip>("Audio/Hall/Hall_music");
  // Set before any frame runs, and no bundle is written here, so this clip is the one left to
  // play. The 0.5 s run below outlasts the 0.3 s start delay.
  music->ac = fallback;
  engine::Runtime::RunFor(0.5);
  EXPECT_EQ(source->clip, fallback);
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
