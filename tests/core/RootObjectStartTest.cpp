// The root object's place in the hook set and what its start puts in place: the sound switches, the
// terminate handler and the engine-log reporter.
#include <gtest/gtest.h>

#include <exception>

#include "core/CoreFixture.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "network/UiHooks.h"

namespace {

using bingo::GameManager;
using bingo::UiHooks;
using engine::SceneObject;

// The tests count this line to tell whether the reporter ran, so it must stay the same as the text
// the reporter logs.
constexpr const char* kReportLine = "290行 发送异常信息到服务器";

class RootObjectStart : public testsupport::CoreWorld {
 protected:
  // Replaces the fixture's root object with a fresh one of four channels, not yet started.
  SceneObject* FreshRoot() {
    // The old root object must be gone before the new one is added, which takes a frame. A
    // GameManager added while another lives destroys itself, and gm would then point at a dying
    // component.
    engine::Destroy(root);
    engine::Runtime::RunFrames(1);
    root = SceneObject::Create("GameManager");
    for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
    gm = root->Add<GameManager>();
    return root;
  }
};

TEST_F(RootObjectStart, TheHookHoldsTheRootObjectWhileItLives) {
  EXPECT_EQ(UiHooks::Current().rootObject.Get(), root);

  // The second GameManager removes its whole object within a frame, and neither its arrival nor
  // its removal may touch the hook.
  SceneObject* second = SceneObject::Create("GameManager2");
  second->Add<GameManager>();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(SceneObject::FindGlobal("GameManager2"), nullptr);
  EXPECT_EQ(UiHooks::Current().rootObject.Get(), root) << "a second root object leaves the hook alone";

  engine::Destroy(root);
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(UiHooks::Current().rootObject);
  EXPECT_EQ(GameManager::Instance.Get(), nullptr);

  SceneObject* next = SceneObject::Create("GameManager3");
  next->Add<GameManager>();
  // No frame runs before this check: adding the component is enough to set the hook.
  EXPECT_EQ(UiHooks::Current().rootObject.Get(), next);
  // The fixture's pointer still names the destroyed object, so it is moved to the live one.
  root = next;
}

TEST_F(RootObjectStart, RemovingOnlyTheComponentClearsTheHook) {
  // The object stays and only its component goes, which shows that the hook follows the
  // component's life and not the object's.
  engine::Destroy(gm);
  engine::Runtime::RunFrames(1);
  EXPECT_NE(SceneObject::FindGlobal("GameManager"), nullptr);
  EXPECT_FALSE(UiHooks::Current().rootObject);
}

TEST_F(RootObjectStart, StartAppliesTheStoredSoundSwitchesToChannelsZeroToTwo) {
  // A stored "2" mutes a channel and "1" turns it on. The values are written before the new root
  // object exists because its start reads them.
  engine::Prefs::SetString("Music_Off_ON", "2");
  engine::Prefs::SetString("MSound_Off_ON", "1");
  engine::Prefs::SetString("Voice_Off_ON", "2");
  FreshRoot();
  // Channels 1 and 3 start out muted, so that switching channel 1 on, and leaving channel 3 alone,
  // can both be seen.
  gm->Channel(1)->mute = true;
  gm->Channel(3)->mute = true;
  EXPECT_FALSE(gm->Channel(0)->mute) << "nothing switches before the start";
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(gm->Channel(0)->mute);
  EXPECT_FALSE(gm->Channel(1)->mute);
  EXPECT_TRUE(gm->Channel(2)->mute);
  EXPECT_TRUE(gm->Channel(3)->mute) << "channel 3 is not switched at the start";
}

TEST_F(RootObjectStart, StartHooksTheEngineLogAndTheTerminateHandler) {
  FreshRoot();
  // Taken before the new root object's first frame, so a different handler afterwards comes from
  // its start.
  const std::terminate_handler before = std::get_terminate();
  engine::Log::Error("before the start");
  EXPECT_EQ(log.Count(kReportLine), 0);

  engine::Runtime::RunFrames(1);
  EXPECT_NE(std::get_terminate(), before);
  engine::Log::Error("after the start");
  EXPECT_EQ(log.Count(kReportLine), 1);
  engine::Log::Warning("only a warning");
  EXPECT_EQ(log.Count(kReportLine), 1);

  // A second root object's copy never starts, so the log is hooked once.
  SceneObject::Create("GameManager2")->Add<GameManager>();
  engine::Runtime::RunFrames(2);
  engine::Log::Error("once more");
  // One error must add one line, from 1 to 2. With the log hooked twice, the same error would have
  // given 3.
  EXPECT_EQ(log.Count(kReportLine), 2);
}

}  // namespace
