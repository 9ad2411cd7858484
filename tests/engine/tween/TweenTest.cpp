/*
 * Drives tweens and sequences in two ways, by Goto for an exact moment and by running frames for
 * the real update path, and compares the animated objects with values worked out by hand.
 * TweenTest gives each test one object, Box, reached through T(), and clears the tween engine
 * before and after. Frames are 1/30 s long unless a test changes the rate, which is how frame
 * counts turn into seconds. A tween that completes is killed unless auto-kill is off, so tests
 * that inspect or replay a finished one switch it off first. The last test joins the parts:
 * template, tap, fade and tree dump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/base/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/scene/TreeDump.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "support/EngineWorld.h"
#include "support/UiWorld.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Runtime;
using engine::SceneObject;
using engine::Sequence;
using engine::Time;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// The tween engine and the time scale are global, so TearDown restores both; a scale of 0 left
// behind would stop the scaled tweens of the next test. Box is created after the base SetUp has
// prepared the world.
class TweenTest : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    Tweens::ResetForTests();
    obj = SceneObject::Create("Box");
  }
  void TearDown() override {
    Tweens::ResetForTests();
    Time::SetScale(1);
    EngineWorld::TearDown();
  }
  engine::Transform& T() { return obj->GetTransform(); }
  SceneObject* obj = nullptr;
};

void ExpectVec(Vector3 v, Vector3 e, float tol = 1e-4f) {
  EXPECT_NEAR(v.x, e.x, tol);
  EXPECT_NEAR(v.y, e.y, tol);
  EXPECT_NEAR(v.z, e.z, tol);
}

// Half way through, the elastic curve gives about 0.9784 of the distance, so the scale reads 0.3 +
// 0.7 x 0.9784, about 0.985.
TEST_F(TweenTest, PopInScaleReadsTheElasticValueHalfWay) {
  T().SetLocalScale({0.3f, 0.3f, 0.3f});
  Tween t = Tweens::Scale(T(), 1.0f, 0.7f).SetEase(Ease::OutElastic, 1.7f);
  t.Goto(0.35f);
  EXPECT_NEAR(T().LocalScale().x, 0.984893f, 1e-5f);
  EXPECT_NEAR(T().LocalScale().z, 0.984893f, 1e-5f);
  t.Goto(0.7f);
  EXPECT_EQ(T().LocalScale(), (Vector3{1, 1, 1}));  // the end value exactly
  EXPECT_FALSE(t.IsActive());                      // completed and auto-killed
}

TEST_F(TweenTest, TweenMadeInAFrameFirstMovesInTheNextOne) {
  // Made between frames and inside a behaviour's update: in both, the frame of creation writes nothing.
  std::vector<float> seen;
  bool zeroDone = false;
  Tween fromUpdate;
  auto* rec = MakeRecorder("Maker", "maker");
  rec->GetTransform().SetLocalPosition({0, 0, 0});
  rec->Get<testsupport::RecordingBehaviour>()->onFrame = [&](testsupport::RecordingBehaviour& b) {
    // The condition holds in one frame, so the two tweens are made once, from inside the frame 2
    // update.
    if (Time::FrameCount() == 2) {
      fromUpdate = Tweens::MoveLocal(b.Object().GetTransform(), {30, 0, 0}, 1.0f).SetEase(Ease::Linear);
      Tweens::Delay(0).OnComplete([&] { zeroDone = true; });
    }
  };
  Tween outside = Tweens::MoveLocal(T(), {30, 0, 0}, 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(T().LocalPosition().x, 0);
  Runtime::RunFrames(1);
  // 30 units in one second is 1 unit for each frame of 1/30 s, so the x value counts the frames in
  // which the tween has moved.
  EXPECT_NEAR(T().LocalPosition().x, 1, 1e-3);
  Runtime::RunFrames(1);  // frame 2: made inside the update phase
  EXPECT_EQ(rec->GetTransform().LocalPosition().x, 0);
  EXPECT_FALSE(zeroDone);
  Runtime::RunFrames(1);
  EXPECT_NEAR(rec->GetTransform().LocalPosition().x, 1, 1e-3);
  EXPECT_TRUE(zeroDone);  // a zero-length tween completes at its first step
  (void)seen;
}

TEST_F(TweenTest, OneLongFrameCrossesASequenceFiringEachCallbackOnceInOrder) {
  std::vector<std::string> calls;
  Sequence seq = Tweens::NewSequence();
  // The move fills 0 to 0.2 and the interval 0.2 to 0.3. Join starts the scale together with the
  // interval, at 0.2, so it lasts until 0.5. The second callback is appended after the longest
  // part, at 0.5 and not at 0.3.
  seq.Append(Tweens::MoveLocal(T(), {10, 0, 0}, 0.2f))
      .AppendCallback([&] { calls.push_back("first"); })
      .AppendInterval(0.1f)
      .Join(Tweens::Scale(T(), 2.0f, 0.3f))
      .AppendCallback([&] { calls.push_back("second"); });
  seq.OnComplete([&] { calls.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  Time::SetTargetFrameRate(1);  // one frame of a whole second
  Runtime::RunFrames(1);
  // The single frame of one second runs past the whole 0.5 s, yet the callbacks keep their order
  // on the time line and OnComplete comes last.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "complete"}));
  EXPECT_EQ(T().LocalPosition(), (Vector3{10, 0, 0}));
  EXPECT_EQ(T().LocalScale(), (Vector3{2, 2, 2}));
  Runtime::RunFrames(3);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceChildTakesStartValuesWhenReached) {
  // The second move starts from wherever the first left the object, not from where it stood at build.
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::MoveLocal(T(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveLocal(T(), {10, 20, 0}, 0.5f).SetEase(Ease::Linear));
  Runtime::RunFrames(24);  // 0.8 s: 0.3 s into the second move
  // 0.3 of 0.5 s is 60 % of the way, so y is 12. Had the second move taken its start when it was
  // built, at x = 0, x would read 6 here and not 10.
  ExpectVec(T().LocalPosition(), {10, 12, 0}, 0.01f);
  Runtime::RunFrames(6);
  EXPECT_EQ(T().LocalPosition(), (Vector3{10, 20, 0}));
}

TEST_F(TweenTest, DelayEndsBeforeStartValuesAreTaken) {
  Tween t = Tweens::MoveLocal(T(), {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Runtime::RunFrames(6);  // 0.2 s, inside the delay
  T().SetLocalPosition({5, 0, 0});
  Runtime::RunFrames(15);  // 0.2 s into the move
  // The delay ends after 15 of the 21 frames, so the move starts from the x of 5 set in between: 5
  // + 5 x 0.4 = 7. A start taken at creation would give 4. Elapsed leaves the delay out.
  EXPECT_NEAR(T().LocalPosition().x, 7.0f, 1e-3f);
  EXPECT_NEAR(t.Elapsed(), 0.2f, 1e-4f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int completes = 0, kills = 0;
  Tween a = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Runtime::RunFrames(5);
  // Kill(false) leaves the object where it is and runs OnKill without OnComplete. Kill(true), used
  // for b below, jumps to the end value and runs both.
  a.Kill(false);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_LT(T().LocalPosition().x, 10);
  EXPECT_FALSE(a.IsActive());
  a.Kill(true);  // a call on a killed tween does nothing
  a.Play();
  EXPECT_EQ(completes, 0);

  Tween b = Tweens::MoveLocal(T(), {20, 0, 0}, 1.0f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Runtime::RunFrames(2);
  b.Kill(true);
  EXPECT_EQ(T().LocalPosition(), (Vector3{20, 0, 0}));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 2);

  // Killing itself from its own update callback, and killing its sequence from a nested callback.
  int updates = 0;
  Tween self;
  // The lambda captures self by reference. It runs in a later frame, when the assignment has
  // already filled the handle.
  self = Tweens::MoveLocal(T(), {0, 0, 0}, 1.0f).OnUpdate([&] {
    ++updates;
    self.Kill();
  });
  Sequence seq = Tweens::NewSequence();
  seq.AppendCallback([&] { seq.Kill(); }).Append(Tweens::Scale(T(), 3.0f, 0.5f));
  Runtime::RunFrames(5);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(seq.IsActive());
  // The sequence was killed by its first callback, so the scale tween behind it never began.
  EXPECT_EQ(T().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCompletion) {
  bool completed = false, killed = false;
  SceneObject* other = SceneObject::Create("Doomed");
  Tween t = Tweens::MoveLocal(other->GetTransform(), {10, 0, 0}, 1.0f)
                .OnComplete([&] { completed = true; })
                .OnKill([&] { killed = true; });
  Sequence seq = Tweens::NewSequence();
  // This scale has the doomed object as its target but the move after it does not. The object dies
  // after 0.1 s, in the middle of the scale.
  seq.Append(Tweens::Scale(other->GetTransform(), 2.0f, 0.2f)).Append(Tweens::MoveLocal(T(), {5, 0, 0}, 0.2f));
  Runtime::RunFrames(3);
  engine::Destroy(other);
  Runtime::RunFrames(30);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
  // The sequence goes on without its dead child.
  EXPECT_EQ(T().LocalPosition(), (Vector3{5, 0, 0}));
  // Losing a target is ordinary, so it is reported only at the Verbose level that the second half
  // of the test turns on.
  EXPECT_EQ(log.Count("tween"), 0);  // quietly at the default log level

  Tweens::SetLogLevel(engine::TweenLogLevel::Verbose);
  SceneObject* second = SceneObject::Create("Doomed2");
  Tweens::Scale(second->GetTransform(), 2.0f, 1.0f);
  Runtime::RunFrames(1);
  engine::Destroy(second);
  Runtime::RunFrames(2);
  EXPECT_TRUE(log.Contains("target destroyed"));
}

TEST_F(TweenTest, RuntimeResetDropsOldTweensUnrun) {
  // Callbacks of the old world may capture what the reset freed: they must never run.
  int calls = 0;
  // Both OnUpdate and OnKill count, so the unchanged 3 shows that the reset drops the tween
  // without running even its kill callback. The 30 frames afterwards would have carried the 0.5 s
  // delay to its end.
  Tweens::Delay(0.5f).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
  Runtime::RunFrames(3);
  ASSERT_EQ(calls, 3);
  Runtime::Reset();
  Runtime::RunFrames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // A tween of the new world made before its first frame survives the detection.
  float v = 0;
  Runtime::Reset();
  // Created after the reset but before a frame has run, this tween belongs to the new world and
  // must not be dropped with the old ones.
  Tweens::Number([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f);
  Runtime::RunFrames(5);
  EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, UnscaledTweenMovesUnderTimeScaleZero) {
  SceneObject* other = SceneObject::Create("Unscaled");
  Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f);
  Tweens::MoveLocal(other->GetTransform(), {10, 0, 0}, 1.0f).SetUnscaled(true);
  Time::SetScale(0);
  Runtime::RunFrames(10);
  EXPECT_EQ(T().LocalPosition().x, 0);
  EXPECT_GT(other->GetTransform().LocalPosition().x, 1);
  // Together with the 10 frames before, more than the tween's one second goes by although the time
  // scale is still 0.
  Runtime::RunFor(1.0);
  EXPECT_EQ(other->GetTransform().LocalPosition().x, 10);
}

TEST_F(TweenTest, LoopKinds) {
  struct Case {
    LoopType kind;
    int loops;
    double runFor;
    float expected;
  };
  // Each loop lasts one second and covers 10 units. Yoyo after 1.8 s is 0.8 into the way back, 10
  // - 8 = 2; Incremental after 1.5 s has added half a loop to the 10 of the first, 15.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.5, 5},       // half way through the second loop
      {LoopType::Restart, 3, 4.0, 10},      // ends at the end value
      {LoopType::Yoyo, 3, 1.5, 5},          // on its way back
      {LoopType::Yoyo, 2, 1.8, 2},          // coming back
      {LoopType::Yoyo, 2, 3.0, 0},          // an even count ends at the start
      {LoopType::Incremental, 3, 1.5, 15},  // continues from the previous end
      {LoopType::Incremental, 3, 4.0, 30},
  };
  for (const auto& c : cases) {
    // Without this the tween of the previous case could go on writing to the same object.
    Tweens::ResetForTests();
    T().SetLocalPosition({0, 0, 0});
    int steps = 0;
    Tween t = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.kind)
                  .OnStepComplete([&] { ++steps; });
    Runtime::RunFor(c.runFor);
    EXPECT_NEAR(T().LocalPosition().x, c.expected, 0.05f)
        << "kind " << static_cast<int>(c.kind) << " loops " << c.loops << " after " << c.runFor;
    // OnStepComplete runs at the end of each loop, the last included: 1.8 s gives 1 step, and 4 s
    // of a three-loop tween gives 3.
    EXPECT_EQ(steps, std::min(c.loops, static_cast<int>(c.runFor)));
  }
}

TEST_F(TweenTest, EndlessIncrementalTurnShowsNoJumpAtTheLoopBoundary) {
  Time::SetScale(0.5);  // unscaled: the time scale must not matter
  Tween spin = Tweens::RotateLocal(T(), {0, 0, 360}, 1.0f, engine::RotateMode::FastBeyond360)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Incremental)
                   .SetUnscaled(true);
  // Reads the turn from where the x axis points, since Euler angles can describe one rotation in
  // several ways.
  auto angleOf = [&] {
    engine::Vector3 up = T().LocalRotation() * engine::Vector3{1, 0, 0};
    return std::atan2(up.y, up.x) * 180.0 / 3.14159265358979;
  };
  double previous = angleOf();
  double maxStep = 0;
  for (int i = 0; i < 45; ++i) {
    Runtime::RunFrames(1);
    double a = angleOf();
    // The remainder brings the difference into -180 to 180, so passing from 179 to -169 counts as
    // 12 degrees and not 348.
    double step = std::fabs(std::remainder(a - previous, 360.0));
    maxStep = std::max(maxStep, step);
    previous = a;
  }
  // If the 0.5 time scale applied, the steps would be 6 degrees; a frame that took a double step
  // at the boundary would read 24.
  EXPECT_NEAR(maxStep, 12.0, 0.1);  // 360 degrees / 30 frames, also across the boundary at frame 30
  EXPECT_NEAR(std::fabs(std::remainder(angleOf(), 360.0)), 180.0, 0.1);  // one and a half turns
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_EQ(spin.CompletedLoops(), 1);
}

TEST_F(TweenTest, RotateModes) {
  using engine::Quaternion;
  using engine::RotateMode;
  // The z angle half way and at the end, read as the direction of the rotated x axis.
  auto zAngle = [](Quaternion q) {
    Vector3 x = q * Vector3{1, 0, 0};
    return std::atan2(x.y, x.x) * 180.0 / 3.14159265358979;
  };
  struct Case {
    const char* what;
    float startZ;
    float toZ;
    RotateMode mode;
    double half;
    double end;
  };
  // Fast from 10 to 350 goes back 20 degrees through 0 and ends at -10. FastBeyond360 covers all
  // 540, passing 270, which reads as -90. The two add modes count from the start angle of 30: 30 +
  // 45 = 75 and 30 - 30 = 0 half way.
  const Case cases[] = {
      {"shortest way across 0", 10, 350, RotateMode::Fast, 0, -10},
      {"beyond 360 turns the long way", 0, 540, RotateMode::FastBeyond360, -90, 180},
      {"local add adds to the current angle", 30, 90, RotateMode::LocalAxisAdd, 75, 120},
      {"world add adds about world z", 30, -60, RotateMode::WorldAxisAdd, 0, -30},
  };
  for (const auto& c : cases) {
    Tweens::ResetForTests();
    T().SetLocalEulerAngles({0, 0, c.startZ});
    Tween t = Tweens::RotateLocal(T(), {0, 0, c.toZ}, 1.0f, c.mode).SetEase(Ease::Linear);
    t.Goto(0.5f);
    // Comparing through the remainder makes angles a full turn apart equal, such as 180 and -180.
    EXPECT_NEAR(std::remainder(zAngle(T().LocalRotation()) - c.half, 360.0), 0, 1e-3) << c.what;
    t.Goto(1.0f);
    EXPECT_NEAR(std::remainder(zAngle(T().LocalRotation()) - c.end, 360.0), 0, 1e-3) << c.what;
  }
  // World-axis add under a rotated parent still turns about the world z.
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetLocalEulerAngles({0, 0, 45});
  SceneObject* child = SceneObject::Create("Child", parent);
  Tweens::Rotate(child->GetTransform(), {0, 0, 90}, 1.0f, RotateMode::WorldAxisAdd).Complete();
  // The child starts at the parent's 45 degrees in the world, and the added 90 make 135. Taking
  // the parent's 45 off again leaves 90 as the local angle. Complete applies the end value without
  // a frame being run.
  EXPECT_NEAR(zAngle(child->GetTransform().Rotation()), 135, 1e-3);
  EXPECT_NEAR(zAngle(child->GetTransform().LocalRotation()), 90, 1e-3);
}

TEST_F(TweenTest, SequenceTimeLine) {
  std::vector<std::string> calls;
  // Makes a callback that notes its name. calls is captured by reference and what by value,
  // because what is a parameter that is gone when the callback runs.
  auto mark = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  Sequence seq = Tweens::NewSequence();
  // After both prepends p runs from 0.5 to 1 and a from 1 to 2. The inserts come later and so are
  // not shifted: i stays at 0.25 and cb at 1.75, which puts cb before a's completion although a
  // was added first.
  seq.Append(Tweens::Delay(1).OnComplete(mark("a")))         // 0..1
      .Prepend(Tweens::Delay(0.5f).OnComplete(mark("p")))    // 0..0.5, a moves to 0.5..1.5
      .PrependInterval(0.5f)                                  // everything 0.5 later
      .Insert(0.25f, Tweens::Delay(0).OnComplete(mark("i")))
      .InsertCallback(1.75f, mark("cb"));
  Sequence inner = Tweens::NewSequence();
  inner.AppendInterval(0.25f).AppendCallback(mark("inner"));
  seq.Append(inner);  // 2.0 .. 2.25
  EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);
  Runtime::RunFrames(15);  // 0.5 s
  EXPECT_EQ(calls, (std::vector<std::string>{"i"}));
  Runtime::RunFrames(15);
  EXPECT_EQ(calls, (std::vector<std::string>{"i", "p"}));
  Runtime::RunFor(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"i", "p", "cb", "a", "inner"}));
  EXPECT_FALSE(seq.IsActive());
  // A sequence added to another is run and killed by the outer one; its handle goes dead along
  // with it.
  EXPECT_FALSE(inner.IsActive());  // belonged to the outer sequence
}

TEST_F(TweenTest, YoyoSequenceRunsBackAndItsChildrenFollow) {
  T().SetLocalPosition({0, 0, 0});
  Sequence seq = Tweens::NewSequence();
  // The way back needs the start values that the children took on the way out: the second move
  // returns to (10, 0, 0) and the first to the origin.
  seq.Append(Tweens::MoveLocal(T(), {10, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::MoveLocal(T(), {10, 10, 0}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Runtime::RunFrames(30);
  EXPECT_EQ(T().LocalPosition(), (Vector3{10, 10, 0}));
  Runtime::RunFrames(15);  // back through the second move
  ExpectVec(T().LocalPosition(), {10, 0, 0}, 0.01f);
  Runtime::RunFrames(15);
  EXPECT_EQ(T().LocalPosition(), (Vector3{0, 0, 0}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, PunchAndShakeEndExactlyAtTheStart) {
  const Vector3 start{3, 4, 0};
  T().SetLocalPosition(start);
  T().SetLocalScale({1, 1, 1});
  Tweens::PunchScale(T(), {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1);
  Tweens::ShakePosition(T(), 0.6f, Vector3{20, 10, 0}, 10, 90, false, true);
  bool moved = false, scaled = false;
  // 12 frames are 0.4 s, inside both the punch of 0.5 s and the shake of 0.6 s, so movement has to
  // be seen by then.
  for (int i = 0; i < 12; ++i) {
    Runtime::RunFrames(1);
    moved = moved || !(T().LocalPosition() == start);
    scaled = scaled || !(T().LocalScale() == Vector3{1, 1, 1});
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(scaled);
  Runtime::RunFor(1);
  // Compared exactly, because a small remainder would add up when an effect is played again and
  // again on one object.
  EXPECT_EQ(T().LocalPosition(), start);
  EXPECT_EQ(T().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeed) {
  // Each run starts from the same state: no tweens, the object at the origin, and the seed set
  // before the shake is made. The 15 frames cover its full 0.5 s, so the last point is the start
  // position.
  auto run = [&](uint64_t seed) {
    Tweens::ResetForTests();
    T().SetLocalPosition({0, 0, 0});
    engine::Random::SetSeed(seed);
    Tweens::ShakePosition(T(), 0.5f, Vector3{10, 10, 0}, 10, 90, false, true);
    std::vector<Vector3> path;
    for (int i = 0; i < 15; ++i) {
      Runtime::RunFrames(1);
      path.push_back(T().LocalPosition());
    }
    return path;
  };
  auto a = run(42), b = run(42), c = run(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.back(), (Vector3{0, 0, 0}));
}

TEST_F(TweenTest, PunchFollowsTheDampedWave) {
  T().SetLocalScale({1, 1, 1});
  Tween t = Tweens::PunchScale(T(), {1, 1, 1}, 1.0f, 2, 0.5f);
  t.Goto(0.25f);  // (1 - 0.25) sin(pi/2) = 0.75
  EXPECT_NEAR(T().LocalScale().x, 1.75f, 1e-4f);
  t.Goto(0.75f);  // (0.25) sin(3pi/2) = -0.25, against the punch: x elasticity 0.5
  // The backward half of the wave is scaled by the elasticity, so -0.25 becomes -0.125, while the
  // forward half above counts in full.
  EXPECT_NEAR(T().LocalScale().x, 1 - 0.125f, 1e-4f);
}

TEST_F(TweenTest, JumpReachesItsApexHalfWayThroughASingleJump) {
  T().SetPosition({0, 0, 0});
  Tween t = Tweens::Jump(T(), {100, 0, 0}, 20, 1, 1.0f).SetEase(Ease::Linear);
  t.Goto(0.5f);
  ExpectVec(T().Position(), {50, 20, 0});
  // Goto can also move backwards in time. The end comes last in this test because reaching it
  // completes the tween, after which auto-kill makes further calls do nothing.
  t.Goto(0.25f);
  ExpectVec(T().Position(), {25, 15, 0});  // 20 x 4 x 0.25 x 0.75
  t.Goto(1.0f);
  EXPECT_EQ(T().Position(), (Vector3{100, 0, 0}));
}

TEST_F(TweenTest, TypingKeepsMarkupTagsWhole) {
  const std::string target = "ab<color=#ff0000>cd</color>ef";
  // Twelve steps for six visible characters, so the positions between two characters are tried as
  // well.
  for (int step = 0; step <= 12; ++step) {
    std::string s = engine::TypingText("", target, step / 12.0f, true);
    // Every '<' opens a complete tag.
    for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1))
      EXPECT_NE(s.find('>', i), std::string::npos) << s;
    // Finding the beginning of the opening tag without the rest would mean that it was cut.
    EXPECT_EQ(s.find("<col") != std::string::npos, s.find("<color=#ff0000>") != std::string::npos) << s;
  }
  // Tags don't count towards the length: half of the six visible characters is "abc", and the
  // opening tag comes whole ahead of the c. The closing tag waits, as d is not typed yet.
  EXPECT_EQ(engine::TypingText("", target, 0.5f, true), "ab<color=#ff0000>c");
  EXPECT_EQ(engine::TypingText("", target, 1.0f, true), target);
  // Without rich text the tag is just characters.
  EXPECT_EQ(engine::TypingText("", "<b>", 1.0f / 3, false), "<");
  // The rest of a longer previous text follows the typed part.
  EXPECT_EQ(engine::TypingText("123456", "abc", 1.0f / 3, true), "a23456");
  // Scrambled positions use the chosen set.
  std::string sc = engine::TypingText("", "abcd", 0.5f, false, engine::ScrambleMode::Numerals);
  ASSERT_EQ(sc.size(), 4u);
  EXPECT_EQ(sc.substr(0, 2), "ab");
  EXPECT_TRUE(isdigit(sc[2]) && isdigit(sc[3])) << sc;
}

TEST_F(TweenTest, TypeShortcutWritesTheTextWidget) {
  auto* text = obj->Add<engine::Text>();
  text->richText = true;
  text->SetText("old text here");
  Tweens::Type(*text, "<color=red>New</color>", 0.3f, true).SetEase(Ease::Linear);
  Runtime::RunFrames(3);  // one third of the way: one visible character
  // One visible character takes the place of one old character, so "N" is followed by the old text
  // from its second character on. At completion the rest of the longer old text is gone.
  EXPECT_EQ(text->GetText(), "<color=red>Nld text here");
  Runtime::RunFor(0.3);
  EXPECT_EQ(text->GetText(), "<color=red>New</color>");
}

TEST_F(TweenTest, WidgetShortcutsReachTheirEndValues) {
  auto* image = SceneObject::Create("Img", obj, true)->Add<engine::Image>();
  auto* text = SceneObject::Create("Label", obj, true)->Add<engine::Text>();
  auto* group = obj->Add<engine::CanvasGroup>();
  image->SetFillAmount(0);
  // The cases hold functions that make the tweens and not the tweens themselves; made in advance,
  // they would all start together and share the same frames.
  struct Case {
    const char* what;
    std::function<Tween()> make;
    std::function<float()> read;
    float half, end;
  };
  // The cases run in order on shared widgets, so each starts from what the ones before left. The
  // image fade changes alpha alone, so the colour case still finds green at 1 and reads 0.75 half
  // way to 0.5.
  const Case cases[] = {
      {"image fade", [&] { return Tweens::Fade(*image, 0.0f, 1.0f); }, [&] { return image->Alpha(); }, 0.5f, 0},
      {"text fade", [&] { return Tweens::Fade(*text, 0.5f, 1.0f); }, [&] { return text->Alpha(); }, 0.75f, 0.5f},
      {"group fade", [&] { return Tweens::Fade(*group, 0.0f, 1.0f); }, [&] { return group->alpha; }, 0.5f, 0},
      {"colour", [&] { return Tweens::Color(*image, engine::Color(0, 0.5f, 1, 1), 1.0f); },
       [&] { return image->GetColor().g; }, 0.75f, 0.5f},
      {"fill", [&] { return Tweens::Fill(*image, 1.0f, 1.0f); }, [&] { return image->FillAmount(); }, 0.5f, 1},
  };
  for (const auto& c : cases) {
    Tween t = c.make().SetEase(Ease::Linear);
    Runtime::RunFrames(15);
    EXPECT_NEAR(c.read(), c.half, 1e-4f) << c.what;
    Runtime::RunFrames(15);
    EXPECT_EQ(c.read(), c.end) << c.what;  // exact at completion, a fill of exactly 1 included
    EXPECT_FALSE(t.IsActive()) << c.what;
  }
  // Killing by a widget target leaves the transform's tweens alone.
  Tween move = Tweens::MoveLocal(T(), {1, 0, 0}, 1.0f);
  Tween fade = Tweens::Fade(*image, 1.0f, 1.0f);
  // Returns the number of tweens killed. The move's target is the transform of Box, the parent of
  // the image's object, so it does not match.
  EXPECT_EQ(Tweens::KillTarget(image), 1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, NumberRollInAKeptSequenceReplays) {
  // The roll of the score texts: a kept sequence, a number tween with a per-step callback.
  float value = 0;
  std::string shown = "100";
  Sequence seq = Tweens::NewSequence();
  // Without this the sequence would be killed at its first completion, and the Restart further
  // down would do nothing.
  seq.SetAutoKill(false);
  seq.Append(Tweens::Number([&] { return value; }, [&](float v) { value = v; }, 100.0f, 1.0f).OnUpdate([&] {
    shown = std::to_string(static_cast<int>(std::floor(value)));
  }));
  int completes = 0;
  seq.OnComplete([&] { ++completes; });
  Runtime::RunFrames(0);
  EXPECT_EQ(shown, "100");  // the frame it is built writes nothing
  Runtime::RunFor(0.5);
  // More than half after half of the time: the default ease, unlike a linear one, runs ahead in
  // its first half.
  EXPECT_GT(value, 50);
  EXPECT_LT(value, 100);
  seq.Pause();
  float paused = value;
  Runtime::RunFrames(5);
  EXPECT_EQ(value, paused);
  seq.Play();
  Runtime::RunFor(1);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(shown, "100");
  EXPECT_EQ(completes, 1);
  ASSERT_TRUE(seq.IsActive());  // kept after completion
  seq.Restart();
  // Restart writes the start value at once, before a frame is run. The tween stored the 0 from its
  // first run; reading the getter again would have given 100.
  EXPECT_EQ(value, 0);  // the start value again
  Runtime::RunFor(0.5);
  EXPECT_GT(value, 0);
  Runtime::RunFor(1);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(completes, 2);

  // Appended to a caller's sequence.
  Sequence outer = Tweens::NewSequence();
  int ints = -1;
  outer.AppendInterval(0.5f).Append(Tweens::Number([&] { return 0; }, [&](int v) { ints = v; }, 7, 0.5f));
  Runtime::RunFor(0.4);
  // 0.4 s is still inside the interval, so the setter has not been called and ints keeps its -1;
  // the tween's start value would have been 0.
  EXPECT_EQ(ints, -1);
  Runtime::RunFor(1);
  EXPECT_EQ(ints, 7);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheOthersRun) {
  int after = 0;
  // Both delays end in the same update, the throwing one first. The exception must not leave the
  // update loop, or the second callback would be lost.
  Tweens::Delay(0.1f).OnComplete([] { throw std::runtime_error("broken callback"); });
  Tweens::Delay(0.1f).OnComplete([&] { ++after; });
  Runtime::RunFor(0.5);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains("broken callback"));
  EXPECT_TRUE(log.Contains("OnComplete"));
}

TEST_F(TweenTest, KillTargetMatchesTheExactTarget) {
  SceneObject* other = SceneObject::Create("Other");
  Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f);
  Tweens::Scale(T(), 2.0f, 1.0f);
  Tween keep = Tweens::MoveLocal(other->GetTransform(), {10, 0, 0}, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(obj));
  // The true argument completes the tweens before they are killed, so both end values are in
  // place. IsTweening takes the object here and still finds the tweens on its transform.
  EXPECT_EQ(Tweens::KillTarget(T(), true), 2);
  EXPECT_EQ(T().LocalPosition(), (Vector3{10, 0, 0}));
  EXPECT_EQ(T().LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(Tweens::IsTweening(obj));
  EXPECT_TRUE(keep.IsActive());
}

TEST_F(TweenTest, CallbackMadeTweensStartNextFrame) {
  Tween inner;
  // This tween is made while the tweens are being updated. It must not be stepped in that same
  // pass, so its first movement comes one frame later.
  Tweens::Delay(0).OnComplete([&] { inner = Tweens::MoveLocal(T(), {30, 0, 0}, 1.0f).SetEase(Ease::Linear); });
  Runtime::RunFrames(1);
  ASSERT_TRUE(inner.IsActive());
  EXPECT_EQ(T().LocalPosition().x, 0);
  Runtime::RunFrames(1);
  EXPECT_NEAR(T().LocalPosition().x, 1, 1e-3);
}

TEST_F(TweenTest, SettingsAxisRelativeFromAndLateUpdate) {
  T().SetLocalPosition({1, 2, 3});
  // The other two axes are not written at all, so x and z keep 1 and 3 although the target says
  // 10.
  Tweens::MoveLocal(T(), {10, 10, 10}, 0.5f).SetAxis(engine::AxisConstraint::Y);
  Runtime::RunFor(1);
  EXPECT_EQ(T().LocalPosition(), (Vector3{1, 10, 3}));

  Tweens::MoveLocal(T(), {5, 0, 0}, 0.5f).SetRelative();
  Runtime::RunFor(1);
  // A relative target is added to the start: 1 + 5 = 6, and the zeros leave y and z unchanged.
  EXPECT_EQ(T().LocalPosition(), (Vector3{6, 10, 3}));

  // From turns the direction round: the tween starts at the given 0 and ends at the scale the
  // object has now, 1.
  Tween from = Tweens::Scale(T(), 0.0f, 1.0f).From().SetEase(Ease::Linear);
  Runtime::RunFrames(15);
  EXPECT_NEAR(T().LocalScale().x, 0.5f, 0.01f);
  from.Complete();
  EXPECT_EQ(T().LocalScale(), (Vector3{1, 1, 1}));

  // A late tween sees what a normal one wrote in the same frame.
  float normal = 0, seen = -1;
  // A zero-length tween writes its end value in its first step, so within one frame the late
  // callback can read the 1.
  Tweens::Number([&] { return normal; }, [&](float v) { normal = v; }, 1.0f, 0.0f);
  Tweens::Delay(0).SetUpdate(engine::UpdateKind::Late).OnComplete([&] { seen = normal; });
  Runtime::RunFrames(1);
  EXPECT_EQ(seen, 1);

  // Manual tweens wait for ManualUpdate.
  float manual = 0;
  Tweens::Number([&] { return manual; }, [&](float v) { manual = v; }, 1.0f, 1.0f)
      .SetUpdate(engine::UpdateKind::Manual)
      .SetEase(Ease::Linear);
  Runtime::RunFrames(10);
  EXPECT_EQ(manual, 0);
  Tweens::ManualUpdate(0.5f, 0.5f);
  EXPECT_NEAR(manual, 0.5f, 1e-5f);
}

TEST_F(TweenTest, PathAtConstantSpeed) {
  T().SetPosition({0, 0, 0});
  // The path starts at the current position, which is not in the list. Its two legs are 10 and 30
  // long, so half of the 40 units is the first leg plus 10 of the second.
  Tween t = Tweens::Path(T(), {{10, 0, 0}, {10, 30, 0}}, 1.0f, engine::PathKind::Linear).SetEase(Ease::Linear);
  t.Goto(0.5f);  // 20 of 40 units
  ExpectVec(T().Position(), {10, 10, 0});
  t.Goto(1.0f);
  ExpectVec(T().Position(), {10, 30, 0});

  T().SetPosition({0, 0, 0});
  // The first two points are the control points and the third is the end. In the middle the curve
  // gives x = (3 x 10 + 10) / 8 = 5 and y = (3 x 10 + 3 x 10) / 8 = 7.5.
  Tween curve = Tweens::Path(T(), {{0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, 1.0f, engine::PathKind::CubicBezier)
                    .SetEase(Ease::Linear);
  curve.Goto(0.5f);  // symmetric curve: the middle is the middle
  ExpectVec(T().Position(), {5, 7.5f, 0}, 0.05f);
}

TEST_F(TweenTest, ClosedSmoothPathPassesThroughEveryPointAndReturns) {
  T().SetPosition({0, 0, 0});
  const std::vector<Vector3> points{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  Tween t = Tweens::Path(T(), points, 1.0f, engine::PathKind::CatmullRom, true).SetEase(Ease::Linear).SetAutoKill(false);
  // Starts far above any real distance, so the first sample replaces it.
  std::vector<float> nearest(points.size(), 1e9f);
  float longestStep = 0;
  Vector3 last{0, 0, 0};
  for (int i = 1; i <= 400; ++i) {
    t.Goto(i / 400.0f);
    Vector3 p = T().Position();
    for (size_t k = 0; k < points.size(); ++k) nearest[k] = std::min(nearest[k], (p - points[k]).Length());
    longestStep = std::max(longestStep, (p - last).Length());
    last = p;
  }
  for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.2f) << "point " << k;
  EXPECT_EQ(T().Position(), (Vector3{0, 0, 0}));  // closed: back at the start
  // The square through the four points has a perimeter of 40, so 400 even steps are about 0.1
  // long, a little more on the curve. The limit of 0.2 allows for that but not for a jump.
  EXPECT_LT(longestStep, 0.2f);                   // constant speed: no jumps along the way
}

TEST_F(TweenTest, AutoPlayOffWaitsForPlayAndRewindRestores) {
  T().SetLocalPosition({0, 0, 0});
  // Two settings with separate effects: without auto-play the tween waits for Play, and without
  // auto-kill it can still be asked and rewound after its end.
  Tween t = Tweens::MoveLocal(T(), {10, 0, 0}, 1.0f).SetAutoPlay(false).SetAutoKill(false);
  Runtime::RunFrames(10);
  EXPECT_EQ(T().LocalPosition().x, 0);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Runtime::RunFor(2);
  EXPECT_EQ(T().LocalPosition().x, 10);
  EXPECT_TRUE(t.IsComplete());
  t.Rewind();
  EXPECT_EQ(T().LocalPosition().x, 0);
  // Rewind stops as well as restoring the start value, unlike Restart, which plays again.
  EXPECT_FALSE(t.IsPlaying());
}

}  // namespace

// --- the whole road: a canvas from a template, a tap by path, a tween watched to its end ---

namespace {

// Uses UiWorld and not the TweenTest fixture, as a tap needs the UI support.
class TweenUiTest : public testsupport::UiWorld {};

TEST_F(TweenUiTest, TapStartsAFadeThatTheDumpShowsFinished) {
  // The Button sits inside the Panel that its click fades, and the root carries the Canvas and
  // HitTester. No names are repeated, so the paths below are unambiguous.
  const char* tree = R"({"name": "Popup", "transform": {"rect": {"sizeDelta": [1920, 1080]}},
    "components": [{"type": "Canvas"}, {"type": "HitTester"}],
    "children": [
      {"name": "Panel", "transform": {"rect": {"sizeDelta": [400, 300]}},
       "components": [{"type": "Image"}],
       "children": [{"name": "Close", "transform": {"rect": {"sizeDelta": [80, 80]}},
                     "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
  auto asset = engine::TemplateAsset::Parse("Popup", tree);
  ASSERT_TRUE(asset);
  SceneObject* popup = engine::Clone(asset);
  ASSERT_NE(popup, nullptr);
  auto* panel = popup->Find("Panel")->Get<engine::Image>();
  auto* close = popup->Find("Panel/Close")->Get<engine::Button>();
  ASSERT_TRUE(panel && close);
  bool done = false;
  // The fade is made only when the tap reaches the button, and it is unscaled, so it does not
  // depend on the time scale.
  close->onClick.Add([&] {
    Tweens::Fade(*panel, 0.0f, 0.5f).SetUnscaled(true).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  });
  // The tap path starts at the root's name in the world, which has the "(Clone)" suffix. The Find
  // calls above start below the root and so don't need it.
  ASSERT_TRUE(engine::UiDriver::Tap("Popup(Clone)/Panel/Close"));
  Runtime::RunFor(0.25);
  // A linear fade of 0.5 s stands near 0.5 after 0.25 s. The limits are wide so that a frame more
  // or less does not matter; the end value is compared exactly.
  EXPECT_GT(panel->Alpha(), 0.2f);
  EXPECT_LT(panel->Alpha(), 0.8f);
  std::string half = engine::TreeDump::Text();
  EXPECT_NE(half.find("alpha=0."), std::string::npos) << half;
  EXPECT_FALSE(done);
  Runtime::RunFor(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(panel->Alpha(), 0);
  std::string end = engine::TreeDump::Text();
  EXPECT_NE(end.find("alpha=0"), std::string::npos) << end;
}

}  // namespace
