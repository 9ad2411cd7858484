/*
 * Checks which lifecycle calls components get and in which frame, when destroyed objects stop
 * being reachable, and how the loop carries on after an exception. RecordingBehaviour notes its
 * calls as label.Call@frame, where the number is the frame count at that moment and 0 means before
 * the first frame. The table cases run a script and compare the complete list, so an extra call
 * fails as surely as a missing one. The later tests hold Refs across the frame in which a Destroy
 * takes effect, because destruction is deferred, not immediate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SingleInstance.h"
#include "support/EngineWorld.h"

namespace {

using engine::Ref;
using engine::Runtime;
using engine::SceneObject;
using testsupport::RecordingBehaviour;

class Solo : public RecordingBehaviour {
 public:
  using RecordingBehaviour::RecordingBehaviour;
  void OnCreate() override {
    // The base call comes first so that the OnCreate line is recorded ahead of Duplicate.
    RecordingBehaviour::OnCreate();
    // No Destroy call is needed here: after a refused claim the table expects the second instance
    // to get neither OnEnable nor OnStart, and to be destroyed in the next frame.
    if (!engine::SingleInstance<Solo>::Claim(this)) Record("Duplicate");
  }
};

struct LifecycleCase {
  // Also becomes the name of the generated test, so it must be unique and made of letters, digits
  // or underscores.
  std::string name;
  std::function<void()> script;
  std::vector<std::string> expected;
};

RecordingBehaviour* Rec(SceneObject* o) { return o->Get<RecordingBehaviour>(); }

class LifecycleOrder : public testsupport::EngineWorld, public ::testing::WithParamInterface<LifecycleCase> {
 public:
  // Static and public because the scripts in the table are plain lambdas that run without a
  // fixture object.
  static SceneObject* Make(const std::string& name) {
    auto* o = SceneObject::Create(name);
    o->Add<RecordingBehaviour>(name);
    return o;
  }
};

TEST_P(LifecycleOrder, CallsAndFramesMatch) {
  GetParam().script();
  EXPECT_EQ(Lines(), GetParam().expected);
}

const std::vector<LifecycleCase> kLifecycleCases = {
    {"CreatedActive",
     [] {
       // Adding to an active object runs OnCreate and OnEnable at once, at frame 0; OnStart waits
       // for the next frame.
       LifecycleOrder::Make("a");
       Runtime::RunFrames(2);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "a.OnFrame@1", "a.OnFrame@2"}},
    {"CreatedInactiveThenActivated",
     [] {
       auto* o = SceneObject::Create("a");
       // The object is made inactive before the component is added. In the other order OnCreate
       // and OnEnable would already run at frame 0.
       o->SetActive(false);
       o->Add<RecordingBehaviour>("a");
       Runtime::RunFrames(1);
       o->SetActive(true);
       Runtime::RunFrames(1);
     },
     {"a.OnCreate@1", "a.OnEnable@1", "a.OnStart@2", "a.OnFrame@2"}},
    {"ChildOfInactiveParentWaitsForAncestor",
     [] {
       auto* p = SceneObject::Create("p");
       p->SetActive(false);
       auto* c = SceneObject::Create("c", p);
       c->Add<RecordingBehaviour>("c");
       Runtime::RunFrames(1);
       // The child's own active flag is never touched; activating the parent is enough to release
       // the waiting OnCreate and OnEnable.
       p->SetActive(true);
       Runtime::RunFrames(1);
     },
     {"c.OnCreate@1", "c.OnEnable@1", "c.OnStart@2", "c.OnFrame@2"}},
    {"DeactivateThenReactivate",
     [] {
       auto* o = LifecycleOrder::Make("a");
       Runtime::RunFrames(1);
       o->SetActive(false);
       Runtime::RunFrames(1);
       // Frame 2 leaves no line because the object was inactive. OnEnable comes back with @2,
       // before frame 3 begins, and OnStart is not repeated.
       o->SetActive(true);
       Runtime::RunFrames(1);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "a.OnFrame@1", "a.OnDisable@1", "a.OnEnable@2",
      "a.OnFrame@3"}},
    {"DisableThenEnable",
     [] {
       auto* o = LifecycleOrder::Make("a");
       Runtime::RunFrames(1);
       // Expects the same list as the previous case: to a component, being disabled looks the same
       // as having its object deactivated.
       Rec(o)->SetEnabled(false);
       Runtime::RunFrames(1);
       Rec(o)->SetEnabled(true);
       Runtime::RunFrames(1);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "a.OnFrame@1", "a.OnDisable@1", "a.OnEnable@2",
      "a.OnFrame@3"}},
    {"AddedDuringAnotherFrameStartsNextFrame",
     [] {
       auto* o = LifecycleOrder::Make("a");
       Rec(o)->onFrame = [](RecordingBehaviour& self) {
         // The check on the frame count stops a second b from being added in frame 2. By the time
         // of this call the start phase of frame 1 is over, so b is created and enabled now but
         // starts in frame 2, ahead of that frame's updates.
         if (engine::Time::FrameCount() == 1) self.Object().Add<RecordingBehaviour>("b");
       };
       Runtime::RunFrames(2);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "a.OnFrame@1", "b.OnCreate@1", "b.OnEnable@1",
      "b.OnStart@2", "a.OnFrame@2", "b.OnFrame@2"}},
    {"MadeDuringStartPhaseStartsInIt",
     [] {
       auto* o = LifecycleOrder::Make("a");
       // The start phase also takes in what is created while it runs, so b starts and updates
       // within frame 1. Compare the case above, where the object's component arrives during the
       // updates.
       Rec(o)->onStart = [](RecordingBehaviour&) { LifecycleOrder::Make("b"); };
       Runtime::RunFrames(1);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "b.OnCreate@1", "b.OnEnable@1", "b.OnStart@1",
      "a.OnFrame@1", "b.OnFrame@1"}},
    {"DestroyDuringFrame",
     [] {
       auto* o = LifecycleOrder::Make("a");
       // Destroy lets the current call finish; OnDisable and OnDestroy follow in the same frame,
       // and frames 2 and 3 add nothing.
       Rec(o)->onFrame = [](RecordingBehaviour& self) { engine::Destroy(&self.Object()); };
       Runtime::RunFrames(3);
     },
     {"a.OnCreate@0", "a.OnEnable@0", "a.OnStart@1", "a.OnFrame@1", "a.OnDisable@1", "a.OnDestroy@1"}},
    {"DuplicateSingleInstanceDestroysItself",
     [] {
       SceneObject::Create("first")->Add<Solo>("first");
       SceneObject::Create("second")->Add<Solo>("second");
       Runtime::RunFrames(2);
     },
     {"first.OnCreate@0", "first.OnEnable@0", "second.OnCreate@0", "second.Duplicate@0", "first.OnStart@1",
      "first.OnFrame@1", "second.OnDestroy@1", "first.OnFrame@2"}},
    {"UpdateOrderFollowsFirstEnable",
     [] {
       auto* a = SceneObject::Create("a");
       a->SetActive(false);
       auto* ra = a->Add<RecordingBehaviour>("a");
       // Disabled while its object is inactive, so activation brings OnCreate without OnEnable. As
       // b is enabled before a, both starts and updates run b, a, c although a was created first.
       ra->SetEnabled(false);
       a->SetActive(true);
       LifecycleOrder::Make("b");
       ra->SetEnabled(true);
       auto* c = LifecycleOrder::Make("c");
       Rec(c)->SetEnabled(false);
       Rec(c)->SetEnabled(true);
       Runtime::RunFrames(1);
     },
     {"a.OnCreate@0", "b.OnCreate@0", "b.OnEnable@0", "a.OnEnable@0", "c.OnCreate@0", "c.OnEnable@0",
      "c.OnDisable@0", "c.OnEnable@0", "b.OnStart@1", "a.OnStart@1", "c.OnStart@1", "b.OnFrame@1",
      "a.OnFrame@1", "c.OnFrame@1"}},
    {"FocusPauseQuitGoToEnabledComponentsNextFrame",
     [] {
       LifecycleOrder::Make("a");
       auto* b = LifecycleOrder::Make("b");
       Runtime::RunFrames(1);
       Rec(b)->SetEnabled(false);
       // The three notices wait for the next frame and arrive before its updates, in the order
       // they were raised. The disabled b gets none of them.
       Runtime::SetFocus(false);
       Runtime::SetPaused(true);
       Runtime::Quit();
       Runtime::RunFrames(1);
       // The request stays set after it has been delivered, and RunFrames still completes the
       // frame, as a.OnFrame@2 shows.
       EXPECT_TRUE(Runtime::QuitRequested());
     },
     {"a.OnCreate@0", "a.OnEnable@0", "b.OnCreate@0", "b.OnEnable@0", "a.OnStart@1", "b.OnStart@1",
      "a.OnFrame@1", "b.OnFrame@1", "b.OnDisable@1", "a.OnFocus(false)@2", "a.OnPause(true)@2", "a.OnQuit@2",
      "a.OnFrame@2"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------

using DestroyAndRefs = testsupport::EngineWorld;

TEST_F(DestroyAndRefs, ResetRunsEveryDestroyStepAndRestartsTheClock) {
  auto* scene = MakeRecorder("scene", "s");
  auto* survivor = MakeRecorder("survivor", "v");
  // Reset destroys objects marked as survivors as well, which the second Ref checks.
  engine::MarkSurvivor(survivor);
  Ref<SceneObject> a(scene), b(survivor);
  bool guard = false;
  struct Flag {
    bool* f;
    ~Flag() { *f = true; }
  };
  auto body = [&]() -> engine::Routine {
    // The routine never finishes by itself, so this destructor can run only when the suspended
    // coroutine is destroyed. That shows Reset frees its locals instead of merely no longer
    // resuming it.
    Flag g{&guard};
    for (;;) co_await engine::NextFrame();
  };
  survivor->Get<RecordingBehaviour>()->StartRoutine(body());
  Runtime::RunFrames(3);
  Runtime::Reset();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(guard);
  // The frame number is still 3 here, so the destroy calls come before the clock goes back to 0.
  EXPECT_EQ(journal.Of("s").back(), "OnDestroy@3");
  EXPECT_EQ(journal.Of("v").back(), "OnDestroy@3");
  EXPECT_EQ(engine::Time::FrameCount(), 0);
  EXPECT_EQ(engine::Time::Now(), 0.0);
}

TEST_F(DestroyAndRefs, RefsReadAliveUntilTheEndOfTheFrameThenNull) {
  auto* root = SceneObject::Create("root");
  auto* child = SceneObject::Create("child", root);
  auto* comp = child->Add<RecordingBehaviour>("c");
  Ref<SceneObject> rootRef(root), childRef(child);
  Ref<RecordingBehaviour> compRef(comp);
  bool aliveInFrame = false;
  // Starts at -1 so that a callback that never ran cannot be mistaken for a count of zero.
  int childCountInFrame = -1;
  root->Add<RecordingBehaviour>("r")->onFrame = [&](RecordingBehaviour& self) {
    engine::Destroy(&self.Object());
    // Inside the frame the object, its child and the child's component still read as alive, even
    // though the root is already marked.
    aliveInFrame = static_cast<bool>(rootRef) && static_cast<bool>(childRef) && static_cast<bool>(compRef);
    childCountInFrame = self.Object().ChildCount();
  };
  Runtime::RunFrames(1);
  EXPECT_TRUE(aliveInFrame);
  EXPECT_EQ(childCountInFrame, 1);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.Get(), nullptr);
  // The two ways of reading a dead Ref differ: Get returns null, while the arrow operator throws.
  EXPECT_THROW(rootRef->Name(), engine::DeadObject);
  EXPECT_EQ(Ref<SceneObject>::FromId(rootRef.Id()).Get(), nullptr);
}

TEST_F(DestroyAndRefs, DestroyingOneComponentLeavesTheObject) {
  auto* o = SceneObject::Create("o");
  auto* a = o->Add<RecordingBehaviour>("a");
  o->Add<RecordingBehaviour>("b");
  Ref<RecordingBehaviour> aRef(a);
  engine::Destroy(a);
  EXPECT_TRUE(aRef);
  // The marked component still counts until a frame has run.
  EXPECT_EQ(o->ComponentCount(), 2);
  Runtime::RunFrames(1);
  EXPECT_FALSE(aRef);
  ASSERT_EQ(o->ComponentCount(), 1);
  EXPECT_EQ(o->Get<RecordingBehaviour>()->label, "b");
  // It was marked before its first frame, so there is no OnStart or OnFrame. Its last two calls
  // carry @1 because pending destroys are carried out in the frame, not in the call to Destroy.
  EXPECT_EQ(journal.Of("a"), (std::vector<std::string>{"OnCreate@0", "OnEnable@0", "OnDisable@1", "OnDestroy@1"}));
  EXPECT_EQ(journal.Of("b").back(), "OnFrame@1");
}

TEST_F(DestroyAndRefs, ChildrenAndComponentsAreDestroyedDepthFirst) {
  auto* a = MakeRecorder("a", "a");
  auto* b = MakeRecorder("b", "b", a);
  MakeRecorder("c", "c", b);
  MakeRecorder("d", "d", a);
  journal.Clear();
  engine::Destroy(a);
  Runtime::RunFrames(1);
  std::vector<std::string> destroys;
  for (auto& l : Lines())
    if (l.find("OnDestroy") != std::string::npos) destroys.push_back(l);
  // A parent comes before its children, and b's whole branch is finished before its sibling d.
  EXPECT_EQ(destroys, (std::vector<std::string>{"a.OnDestroy@1", "b.OnDestroy@1", "c.OnDestroy@1", "d.OnDestroy@1"}));
}

TEST_F(DestroyAndRefs, IdsAreNeverReusedAndFromIdFindsLiveObjects) {
  auto* first = SceneObject::Create("same");
  Ref<SceneObject> firstRef(first);
  // Copied now because the plain pointer dangles once the next frame has run. The second object
  // gets the same name on purpose, so the ids alone tell them apart.
  uint64_t firstId = first->Id();
  engine::Destroy(first);
  Runtime::RunFrames(1);
  auto* second = SceneObject::Create("same");
  Ref<SceneObject> secondRef(second);
  EXPECT_NE(second->Id(), firstId);
  EXPECT_FALSE(firstRef == secondRef);
  EXPECT_TRUE(Ref<SceneObject>::FromId(second->Id()) == secondRef);
  EXPECT_EQ(Ref<SceneObject>::FromId(second->Id()).Get(), second);
}

TEST_F(DestroyAndRefs, DestroyChildrenKeepsTheParent) {
  auto* p = SceneObject::Create("p");
  for (int i = 0; i < 3; ++i) SceneObject::Create("c" + std::to_string(i), p);
  engine::DestroyChildren(p);
  // The children stay attached until the frame ends, so code that refills a parent right after
  // this call still sees the old ones.
  EXPECT_EQ(p->ChildCount(), 3);
  Runtime::RunFrames(1);
  EXPECT_EQ(p->ChildCount(), 0);
  EXPECT_EQ(SceneObject::FindGlobal("p"), p);
}

// ---------------------------------------------------------------------------------------------

class Thrower : public engine::Behaviour {
 public:
  int calls = 0;
  void OnFrame() override {
    // Counted before the throw, so failed calls count too and the messages read boom 1, boom 2,
    // boom 3.
    ++calls;
    throw std::runtime_error("boom " + std::to_string(calls));
  }
};

using ExceptionsInTheLoop = testsupport::EngineWorld;

TEST_F(ExceptionsInTheLoop, ThrowingBehaviourIsCalledEveryFrameAndOthersGoOn) {
  auto* parent = SceneObject::Create("Hall");
  auto* bad = SceneObject::Create("Bad", parent)->Add<Thrower>();
  MakeRecorder("good", "good");
  Runtime::RunFrames(3);
  // Throwing does not disable the behaviour: it is called again in each of the three frames.
  EXPECT_EQ(bad->calls, 3);
  EXPECT_EQ(journal.Of("good").size(), 2u + 1u + 3u);  // create, enable, start, 3 frames
  EXPECT_EQ(log.Count("boom"), 3);
  auto entries = log.Entries();
  int exceptions = 0;
  for (auto& e : entries)
    if (e.type == engine::LogType::Exception) {
      ++exceptions;
      EXPECT_NE(e.message.find("\"Hall/Bad\""), std::string::npos) << e.message;
      EXPECT_NE(e.message.find("Thrower.OnFrame"), std::string::npos) << e.message;
    }
  EXPECT_EQ(exceptions, 3);
}

TEST_F(ExceptionsInTheLoop, DeadRefDereferenceIsLoggedWithThePath) {
  Ref<SceneObject> gone(SceneObject::Create("gone"));
  engine::Destroy(gone.Get());
  Runtime::RunFrames(1);
  auto* user = MakeRecorder("user", "u");
  // The exception leaves the callback, so the log names the object whose callback was running, not
  // the destroyed one.
  user->Get<RecordingBehaviour>()->onFrame = [&](RecordingBehaviour&) { (void)gone->Name(); };
  Runtime::RunFrames(2);
  EXPECT_EQ(log.Count("RecordingBehaviour.OnFrame on \"user\""), 2);
  EXPECT_EQ(log.Count("destroyed object"), 2);
}

}  // namespace

namespace {

using MainThreadOnly = testsupport::EngineWorld;

TEST_F(MainThreadOnly, TreeChangesOffTheMainThreadAbortInDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // This style starts the test program afresh for the child process instead of continuing from a
  // fork, which suits a statement that creates threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the abort does not end the test run. The thread is
  // joined inside it, which keeps the child alive until the check has been reached.
  EXPECT_DEATH(
      {
        std::thread t([] { engine::SceneObject::Create("off"); });
        t.join();
      },
      "");
#endif
}

}  // namespace
