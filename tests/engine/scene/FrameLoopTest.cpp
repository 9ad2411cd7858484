/*
 * Runs the engine's frame loop and checks the clock, the phase order, nested runs, deferred
 * destruction, screen size and pacing. Most tests step a virtual clock whose frame counts and
 * times can be compared exactly, while the last two also measure real time with steady_clock.
 * Behaviours, hooks and routines append to a local vector as the loop reaches them, and that list
 * is then compared with the expected order. The expected numbers count from zero, so each test
 * needs a freshly started clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineWorld.h"

namespace {

using engine::FramePhase;
using engine::Runtime;
using engine::Time;

using FrameLoop = testsupport::EngineWorld;

TEST_F(FrameLoop, VirtualClockMakesExactSecondsAtTheTargetRate) {
  Runtime::RunFrames(30);
  EXPECT_EQ(Time::FrameCount(), 30);
  // The rounded deltas must still add up without drift: twenty of 33333 and ten of 33334
  // microseconds make 666660 + 333340 = 1000000, so exact equality is fair here.
  EXPECT_EQ(Time::UnscaledNow(), 1.0);
  EXPECT_EQ(Time::RealNow(), 1.0);
  EXPECT_NEAR(Time::Now(), 1.0, 1e-9);
  // Deltas are whole microseconds: 33333 or 33334.
  EXPECT_TRUE(Time::UnscaledDelta() == 0.033333 || Time::UnscaledDelta() == 0.033334) << Time::UnscaledDelta();
  Time::SetTargetFrameRate(60);
  Runtime::RunFrames(60);
  // Sixty frames at the new rate add one second to the one already counted; changing the rate must
  // not restart the clock.
  EXPECT_EQ(Time::UnscaledNow(), 2.0);
  Time::SetScale(0.5);
  Runtime::RunFrames(1);
  EXPECT_DOUBLE_EQ(Time::Delta(), Time::UnscaledDelta() * 0.5);
}

TEST_F(FrameLoop, RunForAndRunUntil) {
  Runtime::RunFor(1.0);
  EXPECT_EQ(Time::FrameCount(), 30);
  Runtime::RunFor(0.1);
  EXPECT_EQ(Time::FrameCount(), 33);
  // The condition holds after 7 more frames, far inside the 5 second limit, which would be 150
  // frames at this rate.
  EXPECT_TRUE(Runtime::RunUntil([] { return Time::FrameCount() == 40; }, 5));
  EXPECT_EQ(Time::FrameCount(), 40);
  EXPECT_FALSE(Runtime::RunUntil([] { return false; }, 0.5));
  // A condition that never holds uses up the whole limit: 0.5 seconds is 15 frames, and 40 + 15 =
  // 55.
  EXPECT_EQ(Time::FrameCount(), 55);
}

TEST_F(FrameLoop, PhasesRunInTheirFixedOrderWithHooks) {
  std::vector<std::string> seen;
  std::vector<int> ids;
  // Listed out of order on purpose, so the order seen can come from the phases and not from the
  // registration.
  const std::pair<FramePhase, const char*> phases[] = {
      {FramePhase::EndOfFrame, "end"},   {FramePhase::Input, "input"},   {FramePhase::Layout, "layout"},
      {FramePhase::Clock, "clock"},      {FramePhase::Animation, "anim"}, {FramePhase::Platform, "platform"},
      {FramePhase::ImmediateMode, "gui"}, {FramePhase::Routines, "routines"}};
  for (auto& [phase, name] : phases)
    ids.push_back(Runtime::AddPhaseHook(phase, name, [&seen, n = std::string(name)] { seen.push_back(n); }));
  auto* rec = MakeRecorder("o", "o")->Get<testsupport::RecordingBehaviour>();
  rec->onFrame = [&](testsupport::RecordingBehaviour&) { seen.push_back("update"); };
  rec->onStart = [&](testsupport::RecordingBehaviour&) { seen.push_back("start"); };
  rec->CallLater(0, [&] { seen.push_back("delayed"); });
  engine::MainThreadQueue::Post([&] { seen.push_back("queued"); });
  Runtime::RunFrames(1);
  // The hooks write to a local vector, so they must be gone before the test returns. Removing them
  // here also leaves the second frame with the update alone, which shows that the start, posted
  // and delayed calls happen once.
  for (int id : ids) Runtime::RemovePhaseHook(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"clock", "queued", "platform", "input", "start", "update", "routines",
                                            "delayed", "anim", "layout", "gui", "end"}));
  seen.clear();
  Runtime::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"update"}));
}

TEST_F(FrameLoop, RunningFramesFromInsideAFrameIsRefused) {
  auto* rec = MakeRecorder("o", "o")->Get<testsupport::RecordingBehaviour>();
  rec->onFrame = [](testsupport::RecordingBehaviour&) { Runtime::RunFrames(5); };
  Runtime::RunFrames(2);
  // The nested calls add no frames: the count is 2, not 2 + 5 + 5.
  EXPECT_EQ(Time::FrameCount(), 2);
  EXPECT_EQ(log.Count("called from inside a frame"), 2);
}

TEST_F(FrameLoop, EndOfFrameRoutinesRunBeforeTheFramesDestroys) {
  auto* owner = MakeRecorder("owner", "owner")->Get<testsupport::RecordingBehaviour>();
  engine::Ref<engine::SceneObject> victim(engine::SceneObject::Create("victim"));
  std::vector<std::string> seen;
  // A coroutine reads its captures through the lambda object, so the lambda is kept in a local
  // that outlives the frames; calling a temporary would leave them dangling.
  auto body = [&]() -> engine::Routine {
    co_await engine::NextFrame();
    engine::Destroy(victim.Get());
    co_await engine::EndOfFrame();
    seen.push_back(victim ? "alive at end of frame" : "gone");
    co_await engine::NextFrame();
    seen.push_back(victim ? "alive next frame" : "gone next frame");
  };
  owner->StartRoutine(body());
  Runtime::RunFrames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"alive at end of frame", "gone next frame"}));
}

TEST_F(FrameLoop, ScreenSizeChangesForTheNextFrame) {
  engine::Device::SetScreenSize(1280, 720);
  Runtime::RunFrames(1);
  engine::Device::SetScreenSize(800, 600);
  // The new size waits for a frame to begin, so code within one frame sees a single size.
  EXPECT_EQ(engine::Screen::Width(), 1280);
  Runtime::RunFrames(1);
  EXPECT_EQ(engine::Screen::Width(), 800);
  EXPECT_EQ(engine::Screen::Height(), 600);
}

TEST_F(FrameLoop, RealTimeLoopPacesFramesAndStopsOnQuit) {
  Time::SetTargetFrameRate(100);
  auto start = std::chrono::steady_clock::now();
  int64_t first = Time::FrameCount();
  Runtime::RunRealTime([&] {
    if (Time::FrameCount() - first == 5) Runtime::Quit();
    // A fallback that ends the loop at 20 frames if the quit request is ignored.
    return Time::FrameCount() - first >= 20;
  });
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(Time::FrameCount() - first, 6);  // the quit notice is delivered in the next frame
  EXPECT_GE(took, 0.05);
  EXPECT_LE(Time::UnscaledDelta(), 1.0 / 3.0);
}

TEST_F(FrameLoop, SpeedLimitKeepsVirtualTimeBehindRealTime) {
  Runtime::SetSpeedLimit(10);  // 1 virtual second per 0.1 real seconds
  auto start = std::chrono::steady_clock::now();
  Runtime::RunFor(1.0);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Runtime::SetSpeedLimit(0);
  // One virtual second at ten times speed takes about 0.1 real seconds. There is no upper bound,
  // because a busy machine may take longer.
  EXPECT_GE(took, 0.09);
  EXPECT_EQ(Time::UnscaledNow(), 1.0);
}

}  // namespace
