/*
 * Checks when routines and delayed calls owned by a component run, what stops them, and that a
 * stopped routine's frame is freed. Tests take recorder components from the fixture, start
 * routines or calls on them, step the world with Runtime::RunFrames and compare the frame numbers
 * or steps noted on the way. Time advances 1/30 second a frame, so 0.1 seconds is 3 frames. A
 * start made before the first RunFrames counts from frame 0, one made in onStart from frame 1,
 * which shifts the expected numbers by one. The coroutine lambdas reach the test's locals by
 * reference, so those locals must outlive the last resume.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineWorld.h"

namespace {

using engine::Routine;
using engine::Runtime;
using engine::SceneObject;
using engine::Time;
using testsupport::RecordingBehaviour;

struct FakeOp {
  bool done = false;
  bool IsDone() const { return done; }
};

// Sets a flag when its routine frame is destroyed.
struct Guard {
  // The destructor writes through this pointer, so the flag has to outlive the routine frame that
  // holds the guard.
  bool* flag;
  ~Guard() { *flag = true; }
};

class Routines : public testsupport::EngineWorld {
 protected:
  // Uses one name for both the object and its recorder label, so log lines and journal entries can
  // be matched to the same owner.
  RecordingBehaviour* Owner(const std::string& name = "owner") { return MakeRecorder(name, name)->Get<RecordingBehaviour>(); }
  std::vector<int64_t> frames;
  // Takes the wait by value so that it lives in the coroutine frame; a reference would dangle once
  // the caller's temporary is gone. As a member coroutine it also keeps using this fixture after
  // each suspension.
  Routine Record(engine::WaitFor w) {
    co_await std::move(w);
    frames.push_back(Time::FrameCount());
  }
};

struct WaitCase {
  // Becomes part of the test name, where GoogleTest accepts only letters, digits and underscores;
  // hence Wait0_1 for 0.1 seconds.
  std::string name;
  // A factory rather than a ready WaitFor, so the wait is built at the moment the routine starts
  // and not when the suite is registered.
  std::function<engine::WaitFor()> wait;
  int64_t expectedFrame;
};

class WaitTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

// Starting in frame 1 adds one to the length of the wait: 0.1 s is 3 frames and resumes in frame
// 4, 1.0 s is 30 frames and resumes in frame 31. Wait(0) and EndOfFrame still resume within frame
// 1, NextFrame in frame 2. Forty frames cover the longest case, and comparing the whole vector
// also proves that the routine resumed exactly once.
TEST_P(WaitTiming, ResumesInTheExpectedFrame) {
  auto* owner = Owner();
  owner->onStart = [&](RecordingBehaviour& self) { self.StartRoutine(Record(GetParam().wait())); };
  Runtime::RunFrames(40);
  EXPECT_EQ(frames, (std::vector<int64_t>{GetParam().expectedFrame}));
}

// Started in the start phase of frame 1.
INSTANTIATE_TEST_SUITE_P(At30Fps, WaitTiming,
                         ::testing::Values(WaitCase{"Wait0_1", [] { return engine::Wait(0.1); }, 4},
                                           WaitCase{"Wait1_0", [] { return engine::Wait(1.0); }, 31},
                                           WaitCase{"Wait0", [] { return engine::Wait(0); }, 1},
                                           WaitCase{"WaitUnscaled0_5", [] { return engine::WaitUnscaled(0.5); }, 16},
                                           WaitCase{"NextFrame", [] { return engine::NextFrame(); }, 2},
                                           WaitCase{"EndOfFrame", [] { return engine::EndOfFrame(); }, 1}),
                         [](const auto& info) { return info.param.name; });

// Any object with an IsDone() method can be awaited. The owner's frame hook sets the flag in frame
// 5 and the routine resumes in that same frame, so the check comes after the hook.
TEST_F(Routines, IsDoneRequestResumesInTheFrameItCompletes) {
  auto* owner = Owner();
  FakeOp op;
  // The lambda needs a name: a coroutine reaches its captures through the closure object, which
  // must therefore still exist when the routine resumes. A temporary lambda would be destroyed at
  // the end of the statement.
  auto wait = [&]() -> Routine {
    co_await op;
    frames.push_back(Time::FrameCount());
  };
  owner->StartRoutine(wait());
  owner->onFrame = [&](RecordingBehaviour&) {
    if (Time::FrameCount() == 5) op.done = true;
  };
  Runtime::RunFrames(8);
  EXPECT_EQ(frames, (std::vector<int64_t>{5}));
  // A finished operation does not suspend at all.
  auto again = [&]() -> Routine {
    co_await op;
    frames.push_back(-1);
  };
  // StartRoutine runs the body up to its first real suspension. With the operation already done
  // there is none, so -1 is recorded before the call returns, without another RunFrames.
  owner->StartRoutine(again());
  EXPECT_EQ(frames.back(), -1);
}

TEST_F(Routines, WaitFollowsTheTimeScaleAndUnscaledDoesNot) {
  auto* owner = Owner();
  std::vector<std::string> done;
  auto scaled = [&]() -> Routine {
    co_await engine::Wait(0.5);
    done.push_back("scaled@" + std::to_string(Time::FrameCount()));
  };
  auto unscaled = [&]() -> Routine {
    co_await engine::WaitUnscaled(0.5);
    done.push_back("unscaled@" + std::to_string(Time::FrameCount()));
  };
  // With scale 0 the game clock stands still. The unscaled wait ends after 15 frames, while the
  // scaled one makes no progress in 60 frames and needs 15 more once the scale is 1 again, giving
  // frame 75.
  Time::SetScale(0);
  owner->StartRoutine(scaled());
  owner->StartRoutine(unscaled());
  Runtime::RunFrames(60);
  EXPECT_EQ(done, (std::vector<std::string>{"unscaled@15"}));
  EXPECT_EQ(Time::Now(), 0.0);
  Time::SetScale(1);
  Runtime::RunFrames(15);
  EXPECT_EQ(done, (std::vector<std::string>{"unscaled@15", "scaled@75"}));
}

// The wait would need 15 frames, but the owner is ended after 2. One more frame is enough for the
// frame to be freed, which the guard shows, and for the handle to report that nothing runs.
TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsWithoutResuming) {
  for (bool destroy : {false, true}) {
    auto* owner = Owner(destroy ? "destroyed" : "deactivated");
    bool guardRan = false, resumed = false;
    auto body = [&]() -> Routine {
      Guard g{&guardRan};
      co_await engine::Wait(0.5);
      resumed = true;
    };
    auto handle = owner->StartRoutine(body());
    Runtime::RunFrames(2);
    if (destroy)
      engine::Destroy(&owner->Object());
    else
      owner->Object().SetActive(false);
    Runtime::RunFrames(1);
    EXPECT_TRUE(guardRan) << destroy;
    EXPECT_FALSE(handle.IsRunning()) << destroy;
    // Reactivating the object must not revive the routine: deactivation ended it for good, it did
    // not pause it. The 30 frames that follow are twice the original wait.
    if (!destroy) owner->Object().SetActive(true);
    Runtime::RunFrames(30);
    EXPECT_FALSE(resumed) << destroy;
  }
}

// Only the state of the object matters to a routine, not the enabled flag of its component. The
// wait begins in frame 0 and ends on time in frame 3.
TEST_F(Routines, DisablingTheComponentDoesNotStopIt) {
  auto* owner = Owner();
  auto body = [&]() -> Routine {
    co_await engine::Wait(0.1);
    frames.push_back(Time::FrameCount());
  };
  owner->StartRoutine(body());
  owner->SetEnabled(false);
  Runtime::RunFrames(5);
  EXPECT_EQ(frames, (std::vector<int64_t>{3}));
}

// A routine belongs to the component whose StartRoutine was called, not to the code that made the
// call. Started in frame 1, it ticks in frames 2 to 5, of which 3 to 5 come after the starter was
// destroyed, so the count is 4.
TEST_F(Routines, RoutineOnAnotherOwnerOutlivesTheStarter) {
  auto* root = Owner("root");
  auto* starter = Owner("starter");
  int ticks = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      co_await engine::NextFrame();
      ++ticks;
    }
  };
  starter->onStart = [&](RecordingBehaviour&) { root->StartRoutine(body()); };
  Runtime::RunFrames(2);
  engine::Destroy(&starter->Object());
  Runtime::RunFrames(3);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(root->RunningRoutineCount(), 1u);
}

TEST_F(Routines, StopOneAndStopAll) {
  auto* owner = Owner();
  int a = 0, b = 0, c = 0;
  // Captures nothing and takes its counter as a parameter, so one lambda can serve three routines
  // with separate counters.
  auto loop = [](int& n) -> Routine {
    for (;;) {
      co_await engine::NextFrame();
      ++n;
    }
  };
  auto ha = owner->StartRoutine(loop(a));
  owner->StartRoutine(loop(b));
  owner->StartRoutine(loop(c));
  Runtime::RunFrames(1);
  owner->StopRoutine(ha);
  Runtime::RunFrames(1);
  owner->StopAllRoutines();
  Runtime::RunFrames(2);
  // All three tick in frame 1. Stopping the first leaves it at 1, the others tick once more in
  // frame 2, and after StopAllRoutines two further frames change nothing.
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 2}));
  EXPECT_EQ(owner->RunningRoutineCount(), 0u);
}

// Ending the owner from inside its own routine must not pull the frame away from under the running
// code. The step goes on to its next co_await, which is why "after" is recorded even with
// DestroyNow; the routine is then freed instead of being resumed.
TEST_F(Routines, RoutineThatEndsItsOwnerFinishesTheStepAndIsFreed) {
  const std::pair<const char*, std::function<void(SceneObject*)>> ways[] = {
      {"Destroy", [](SceneObject* o) { engine::Destroy(o); }},
      {"DestroyNow", [](SceneObject* o) { engine::DestroyNow(o); }},
      {"SetActive(false)", [](SceneObject* o) { o->SetActive(false); }}};
  for (auto& [name, end] : ways) {
    auto* owner = Owner(name);
    bool guardRan = false;
    std::vector<std::string> steps;
    // The init-capture gives the closure its own copy of the function, since end is a structured
    // binding of the loop.
    auto body = [&, end = end]() -> Routine {
      Guard g{&guardRan};
      co_await engine::NextFrame();
      end(&owner->Object());
      steps.push_back("after");
      co_await engine::EndOfFrame();  // would be due in this very frame
      steps.push_back("resumed");
    };
    owner->StartRoutine(body());
    Runtime::RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"after"})) << name;
    EXPECT_TRUE(guardRan) << name;
  }
}

// A wait-until predicate is component code like any other: it may start routines (more slots), stop
// its own routine or end its owner while it runs, and then answer true.
TEST_F(Routines, PredicateThatStartsStopsOrEndsItsOwnerIsSafe) {
  auto idle = []() -> Routine {
    for (;;) co_await engine::NextFrame();
  };
  struct Case {
    const char* name;
    std::function<void(RecordingBehaviour& self, RecordingBehaviour& other)> act;
    std::vector<std::string> steps;
    size_t othersRunning;
  } cases[] = {
      {"starts routines",
       [&](RecordingBehaviour&, RecordingBehaviour& other) {
         for (int i = 0; i < 100; ++i) other.StartRoutine(idle());
       },
       {"resumed@2", "next@3"}, 100},
      {"stops its own routine", [](RecordingBehaviour& self, RecordingBehaviour&) { self.StopAllRoutines(); }, {}, 0},
      {"deactivates its owner",
       [](RecordingBehaviour& self, RecordingBehaviour&) { self.Object().SetActive(false); }, {}, 0},
      {"destroys its owner", [](RecordingBehaviour& self, RecordingBehaviour&) { engine::Destroy(&self.Object()); }, {}, 0},
  };
  // After the reset and one frame the routine starts in frame 1. Its predicate is polled first in
  // frame 2, so the surviving case resumes at 2 and continues at 3. In the other cases the
  // predicate also answers true, yet nothing resumes, because the routine was stopped during the
  // poll.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Reset();
    auto* self = Owner("self");
    auto* other = Owner("other");
    Runtime::RunFrames(1);
    bool guardRan = false;
    int polls = 0;
    std::vector<std::string> steps;
    const std::string kept(64, 'k');  // held by the predicate: freed while it runs if it is not kept alive
    auto body = [&]() -> Routine {
      Guard g{&guardRan};
      // Reading kept after act() touches the predicate's own captured copy, which must still be
      // alive although act() may just have ended the routine. At 64 characters the text exceeds
      // the usual small-string buffer and so sits on the heap.
      auto wait = engine::WaitUntil([&, kept] {
        ++polls;
        c.act(*self, *other);
        return kept.size() == 64;
      });
      co_await std::move(wait);
      steps.push_back("resumed@" + std::to_string(Time::FrameCount()));
      co_await engine::NextFrame();
      steps.push_back("next@" + std::to_string(Time::FrameCount()));
    };
    self->StartRoutine(body());
    Runtime::RunFrames(2);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(other->RunningRoutineCount(), c.othersRunning);
    EXPECT_TRUE(guardRan) << "finished or stopped, and freed";
    engine::DestroyNow(&other->Object());
  }
}

// The exception leaves the first routine in frame 1 and is logged once, together with the
// component type and the object name. The second routine still ticks in frames 1, 2 and 3 and is
// the one left running.
TEST_F(Routines, ExceptionEndsTheRoutineOthersGoOn) {
  auto* owner = Owner();
  int other = 0;
  bool after = false;
  auto bad = [&]() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("routine failed");
    after = true;
  };
  auto good = [&]() -> Routine {
    for (;;) {
      co_await engine::NextFrame();
      ++other;
    }
  };
  owner->StartRoutine(bad());
  owner->StartRoutine(good());
  Runtime::RunFrames(3);
  EXPECT_FALSE(after);
  EXPECT_EQ(other, 3);
  EXPECT_EQ(log.Count("routine failed"), 1);
  EXPECT_EQ(log.Count("RecordingBehaviour.routine on \"owner\""), 1);
  EXPECT_EQ(owner->RunningRoutineCount(), 1u);
}

// Awaiting a Routine starts the child at once, and when it ends the parent goes on in the same
// frame: the first child ends in frame 1, and the second starts there too. The second throws in
// frame 2, and the error surfaces at the parent's co_await, where an ordinary catch takes it.
TEST_F(Routines, SubRoutineRunsInlineAndPropagatesItsError) {
  auto* owner = Owner();
  std::vector<std::string> steps;
  auto child = [&](bool fail) -> Routine {
    steps.push_back("child start@" + std::to_string(Time::FrameCount()));
    co_await engine::NextFrame();
    if (fail) throw std::runtime_error("child failed");
    steps.push_back("child end@" + std::to_string(Time::FrameCount()));
  };
  auto parent = [&]() -> Routine {
    co_await child(false);
    steps.push_back("parent@" + std::to_string(Time::FrameCount()));
    try {
      co_await child(true);
    } catch (const std::exception& e) {
      steps.push_back(std::string("caught ") + e.what());
    }
  };
  owner->StartRoutine(parent());
  EXPECT_EQ(steps, (std::vector<std::string>{"child start@0"}));
  Runtime::RunFrames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"child start@0", "child end@1", "parent@1", "child start@1",
                                             "caught child failed"}));
}

class CountdownStep : public engine::RoutineStep {
 public:
  CountdownStep(int n, std::vector<int64_t>* frames) : n_(n), frames_(frames) {}
  // Notes the frame before testing the counter, so the call that returns Finished leaves an entry
  // as well. A count of 2 gives three calls: 2 and 1 each wait 3 frames, 0 finishes, hence frames
  // 0, 3 and 6.
  engine::WaitFor Next() override {
    frames_->push_back(Time::FrameCount());
    if (n_-- == 0) return engine::WaitFor::Finished();
    return engine::Wait(0.1);
  }

 private:
  int n_;
  std::vector<int64_t>* frames_;
};

TEST_F(Routines, StepObjectIsDrivenToCompletion) {
  auto* owner = Owner();
  auto handle = owner->StartRoutine(std::make_unique<CountdownStep>(2, &frames));
  Runtime::RunFrames(10);
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 3, 6}));
  EXPECT_FALSE(handle.IsRunning());
}

// Calling body() only creates the routine; its code waits for StartRoutine to run it, so a refused
// start leaves ran false. Destroy takes the component here, and no frame runs before the second
// attempt: the refusal holds from the Destroy call on.
TEST_F(Routines, StartOnInactiveOrDestroyedOwnerIsRefused) {
  auto* owner = Owner();
  owner->Object().SetActive(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  EXPECT_FALSE(owner->StartRoutine(body()));
  owner->Object().SetActive(true);
  engine::Destroy(owner);
  EXPECT_FALSE(owner->StartRoutine(body()));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.Count("StartRoutine refused"), 2);
}

// ---------------------------------------------------------------------------------------------

using DelayedCalls = testsupport::EngineWorld;

// Unlike a routine, a delayed call survives deactivation of its owner. Scheduled after frame 1
// with 0.5 s, or 15 frames, it runs in frame 16 and is then no longer pending.
TEST_F(DelayedCalls, NamedCallRunsWhileTheOwnerIsInactive) {
  auto* o = MakeRecorder("o", "o");
  auto* rec = o->Get<RecordingBehaviour>();
  Runtime::RunFrames(1);
  // Drops the start-up hooks of frame 1, so that the comparison below sees only what follows the
  // scheduling.
  journal.Clear();
  EXPECT_TRUE(rec->CallNamedLater("Mark", 0.5));
  EXPECT_TRUE(rec->IsPendingNamed("Mark"));
  o->SetActive(false);
  Runtime::RunFrames(20);
  EXPECT_EQ(journal.Of("o"), (std::vector<std::string>{"OnDisable@1", "Mark@16"}));
  EXPECT_FALSE(rec->IsPendingNamed("Mark"));
}

TEST_F(DelayedCalls, DroppedWithTheOwnerAndCancelledByName) {
  auto* a = MakeRecorder("a", "a")->Get<RecordingBehaviour>();
  auto* b = MakeRecorder("b", "b")->Get<RecordingBehaviour>();
  int plain = 0;
  a->CallNamedLater("Mark", 0.2);
  a->CallLater(0.2, [&] { ++plain; });
  b->CallNamedLater("Mark", 0.2);
  b->CallNamedLater("Mark", 0.3);
  // One cancel removes both pending calls of that name, the one at 0.2 s and the one at 0.3 s.
  // Twenty frames are well past either time.
  b->CancelNamed("Mark");
  engine::Destroy(a);
  Runtime::RunFrames(20);
  EXPECT_EQ(plain, 0);
  for (auto& l : Lines()) EXPECT_EQ(l.find("Mark"), std::string::npos) << l;
}

TEST_F(DelayedCalls, RunInScheduleOrderOnScaledTime) {
  auto* a = MakeRecorder("a", "a")->Get<RecordingBehaviour>();
  std::vector<std::string> order;
  a->CallLater(0.1, [&] { order.push_back("first@" + std::to_string(Time::FrameCount())); });
  a->CallLater(0.1, [&] { order.push_back("second@" + std::to_string(Time::FrameCount())); });
  // Scheduled last but due first. A zero delay does not run inside CallLater; it waits for the
  // next frame, which is 1. The two calls due together in frame 3 keep the order in which they
  // were scheduled.
  a->CallLater(0, [&] { order.push_back("zero@" + std::to_string(Time::FrameCount())); });
  Runtime::RunFrames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"zero@1", "first@3", "second@3"}));
}

// An unknown name is rejected when the call is scheduled, not when it would fall due. InvokeNamed
// with a known name runs immediately, still in frame 0.
TEST_F(DelayedCalls, UnknownNameIsLoggedAndNothingRuns) {
  auto* a = MakeRecorder("a", "a")->Get<RecordingBehaviour>();
  EXPECT_FALSE(a->CallNamedLater("NoSuchOperation", 0.1));
  EXPECT_FALSE(a->InvokeNamed("NoSuchOperation"));
  EXPECT_EQ(log.Count("unknown operation \"NoSuchOperation\""), 2);
  EXPECT_TRUE(a->InvokeNamed("Mark"));
  EXPECT_EQ(journal.Of("a").back(), "Mark@0");
}

}  // namespace
