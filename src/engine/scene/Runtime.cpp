/*
 * Drives the frame loop: it advances the clock, then runs a fixed sequence of phases, from queued
 * work through starts, updates, routines and delayed calls to destruction and scene requests.
 * Virtual runs derive each frame's time from the target rate, while a real-time run measures it
 * and sleeps between frames. The state sits in one WorldData reached through World(). Component
 * code may grow its lists in mid-loop, so the loops index them afresh and several fix their count
 * beforehand. Focus, pause and quit wait as notices for the platform phase.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/base/Log.h"
#include "engine/scene/WorldState.h"
#if __has_include("engine/platform/MainThread.h")
#include "engine/platform/MainThread.h"
#define ENGINE_HAS_MAIN_THREAD_QUEUE 1
#endif
#if __has_include("engine/platform/Web.h")
#include "engine/platform/Web.h"
#define ENGINE_HAS_WEB 1
#endif

namespace engine {
namespace {

constexpr double kTolerance = 1e-6;
// After a stall of 2 s the clock therefore moves on by 0.333333 s, not by 2 s.
constexpr int64_t kRealTimeDeltaCap = 333333;  // us: 1/3 s

int64_t VirtualMicrosAt(const WorldData& w, int64_t frame) {
  // round(k x 1,000,000 / rate), in integers so that 30 frames make exactly one second
  int64_t k = frame - w.rateBaseFrame;
  // At rate 30, k = 1, 2, 3 give 33333, 66667 and 100000. Counting from the base frame instead of
  // adding up deltas keeps rounding errors from piling up.
  return w.rateBaseMicros + (k * 2000000 + w.targetRate) / (2 * static_cast<int64_t>(w.targetRate));
}

void RunHooks(FramePhase phase) {
  auto& w = World();
  // Most phases have no hook; the snapshot (a hook may add or remove hooks) is taken only when one
  // is due, and holds only the due ones.
  size_t due = 0;
  for (auto& h : w.hooks) due += h.phase == phase;
  if (due == 0) return;
  std::vector<PhaseHook> hooks;
  hooks.reserve(due);
  for (auto& h : w.hooks)
    if (h.phase == phase) hooks.push_back(h);
  // A hook removed by an earlier one in this loop still runs this once; a hook added now waits
  // until its phase comes round again.
  for (auto& h : hooks) {
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log::Exception("phase hook \"" + h.name + "\": " + e.what());
    } catch (...) {
      Log::Exception("phase hook \"" + h.name + "\": unknown exception");
    }
  }
}

void EnterPhase(FramePhase phase) { World().phase = phase; }

void AdvanceClock(int64_t deltaMicros) {
  auto& w = World();
  ++w.frame;
  w.unscaledMicros += deltaMicros;
  w.unscaledDelta = static_cast<double>(deltaMicros) / 1e6;
  // The scale is read once per frame, so SetScale acts from the next clock step on. At scale 0.5 a
  // frame of 33333 us adds 0.0166665 s of scaled time.
  w.delta = w.unscaledDelta * w.scale;
  w.scaledNow += w.delta;
  // Sampled once per frame, so that all later phases lay out against the same size.
  w.screenWidth = Device::ScreenWidth();
  w.screenHeight = Device::ScreenHeight();
}

// Runs due calls in the order they were registered, not by due time. The count is fixed first, so
// a call registered by a callback waits for the next frame, even with zero delay.
void RunDelayedCalls() {
  auto& w = World();
  size_t n = w.delayed.size();
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    if (w.delayed[i].cancelled) {
      any = true;
      continue;
    }
    if (!w.delayed[i].token->target) {
      w.delayed[i].cancelled = true;
      any = true;
      continue;
    }
    Component* owner = w.delayed[i].owner;
    // The call is held back but stays listed until the owner's token loses its target.
    if (owner->IsMarkedForDestroy()) continue;
    // A call made at 2.0 with length 0.5 runs in the first frame whose scaled time reaches
    // 2.499999.
    if (w.scaledNow - w.delayed[i].start < w.delayed[i].length - kTolerance) continue;
    // Moved out and marked before it runs: the callback may append to w.delayed and move its
    // elements, and IsPendingNamed no longer counts this call meanwhile.
    auto fn = std::move(w.delayed[i].fn);
    w.delayed[i].cancelled = true;
    any = true;
    Guarded(owner, "delayed call", fn);
  }
  if (any)
    w.delayed.erase(std::remove_if(w.delayed.begin(), w.delayed.end(), [](auto& d) { return d.cancelled; }),
                    w.delayed.end());
}

void RunFrame(int64_t deltaMicros) {
  auto& w = World();
  w.inFrame = true;
  EnterPhase(FramePhase::Clock);
  AdvanceClock(deltaMicros);
  RunHooks(FramePhase::Clock);

  EnterPhase(FramePhase::Platform);
  WorldAccess::DeliverNotices();
#ifdef ENGINE_HAS_MAIN_THREAD_QUEUE
  MainThreadQueue::Drain();
#endif
#ifdef ENGINE_HAS_WEB
  Web::Poll();
#endif
  Bundle::PumpPending();
  RunHooks(FramePhase::Platform);

  EnterPhase(FramePhase::Input);
  RunHooks(FramePhase::Input);

  EnterPhase(FramePhase::Start);
  // Comes before the updates, since RunUpdates skips behaviours that have not started.
  WorldAccess::RunStarts();
  RunHooks(FramePhase::Start);

  EnterPhase(FramePhase::Update);
  WorldAccess::RunUpdates();
  RunHooks(FramePhase::Update);

  EnterPhase(FramePhase::Routines);
  StepRoutines(false);
  RunHooks(FramePhase::Routines);

  EnterPhase(FramePhase::DelayedCalls);
  RunDelayedCalls();
  RunHooks(FramePhase::DelayedCalls);

  EnterPhase(FramePhase::Animation);
  RunHooks(FramePhase::Animation);
  EnterPhase(FramePhase::Layout);
  RunHooks(FramePhase::Layout);
  EnterPhase(FramePhase::ImmediateMode);
  RunHooks(FramePhase::ImmediateMode);

  EnterPhase(FramePhase::EndOfFrame);
  StepRoutines(true);
  WorldAccess::ProcessDestroyQueue();
  ProcessSceneRequests();
  // The second pass takes what ProcessSceneRequests has put on the queue, so that it does not wait
  // for another frame.
  WorldAccess::ProcessDestroyQueue();
  RunHooks(FramePhase::EndOfFrame);
  WorldAccess::CompactLists();
  w.inFrame = false;
}

// A nested frame would run the phases over lists that the outer frame is still walking, so the run
// calls give up here.
bool RefuseNested(const char* what) {
  if (!World().inFrame) return false;
  Log::Error(std::string(what) + " called from inside a frame; ignored");
  return true;
}

void RunVirtualFrame() {
  auto& w = World();
  int64_t next = VirtualMicrosAt(w, w.frame + 1);
  if (w.speedLimit > 0) {
    // Virtual time may not run ahead of real time x speed.
    double aheadUs = static_cast<double>(next - w.speedBaseMicros) / w.speedLimit;
    // At speed 2, a frame that ends 100000 us after the base waits until 50000 us of real time
    // have passed. A moment already past makes sleep_until return at once.
    auto due = w.speedBase + std::chrono::microseconds(static_cast<int64_t>(aheadUs));
    std::this_thread::sleep_until(due);
  }
  // In virtual runs the real clock follows frame time, and it is set first so that the whole frame
  // sees it.
  w.realNow = static_cast<double>(next) / 1e6;
  // The difference to the exact grid gives deltas of 33333, 33334, 33333 at rate 30, which add up
  // to 100000.
  RunFrame(next - w.unscaledMicros);
}

}  // namespace

WorldData* g_world = nullptr;

WorldData& CreateWorld() {
  // Later calls return the same world, so references to it stay good.
  if (!g_world) g_world = new WorldData();
  return *g_world;
}

void LogComponentException(Component* c, std::string_view step, std::string_view what) {
  if (!c) {
    Log::Exception(std::string(step) + ": " + std::string(what));
    return;
  }
  std::string path = c->Object().Path();
  Log::Exception(c->TypeName() + "." + std::string(step) + " on \"" + path + "\": " + std::string(what),
                 "at " + path + " (" + c->TypeName() + "." + std::string(step) + ")");
}

// ---------------------------------------------------------------------------------------------
// Frame-phase work that needs the private state of components

void WorldAccess::RunStarts() {
  auto& w = World();
  // Components made during this phase start in it too.
  for (size_t i = 0; i < w.startQueue.size(); ++i) {
    Component* c = w.startQueue[i].Get();
    if (!c) continue;
    // Cleared before the checks, so a component passed over here can be queued again.
    c->startQueued_ = false;
    if (c->started_ || c->marked_ || !c->enableNotified_ || !c->IsActiveAndEnabled()) continue;
    // Set before the call, so OnStart is not repeated even if it throws.
    c->started_ = true;
    Guarded(c, "OnStart", [&] { c->OnStart(); });
  }
  w.startQueue.clear();
}

void WorldAccess::RunUpdates() {
  auto& w = World();
  // Behaviours appended during the pass get their first OnFrame in a later frame.
  const size_t n = w.updateList.size();
  constexpr size_t kAhead = 8;  // behaviours live apart on the heap: fetch a few ahead of the calls
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(w.updateList[i + kAhead]);
    Behaviour* b = w.updateList[i];
    // enableNotified_ is set exactly while the behaviour is enabled on an object active in the
    // hierarchy, so the check stays inside the component.
    if (!b || !b->enableNotified_ || !b->started_ || b->marked_) continue;
    Guarded(b, "OnFrame", [b] { b->OnFrame(); });
  }
}

void WorldAccess::DeliverNotices() {
  auto& w = World();
  if (w.notices.empty()) return;
  // Taken out first: a notice posted by a handler goes into the emptied list and waits for the
  // next delivery, while this loop stays valid.
  auto notices = std::move(w.notices);
  w.notices.clear();
  for (auto& n : notices) n();
}

void WorldAccess::ForEachNoticeTarget(const std::function<void(Component&)>& fn) {
  auto& w = World();
  const size_t n = w.live.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = w.live[i];
    // started_ is not asked for, so a component whose OnStart is still to come is told as well.
    if (!c || !c->created_ || !c->enabled_ || c->marked_ || !c->object_->activeInHierarchy_) continue;
    fn(*c);
  }
}

// ---------------------------------------------------------------------------------------------
// Runtime

void Runtime::Reset() {
  auto& w = World();
  // The thread that calls Reset becomes the one AssertMainThread accepts.
  w.mainThread = std::this_thread::get_id();
  w.inFrame = false;
  // Emptied before the objects go, so no entry is left pointing at one destroyed below.
  w.destroyQueue.clear();
  ResetScenes();
  // Scene objects first, then the survivors; each goes through its destroy steps.
  while (!w.sceneRoots.empty()) DestroyNow(w.sceneRoots.front().get());
  while (!w.survivorRoots.empty()) DestroyNow(w.survivorRoots.front().get());
  w.destroyQueue.clear();
  // Comes after the objects, and ends whatever routines their destruction has left.
  ClearRoutines();
  w.delayed.clear();
  w.startQueue.clear();
  w.live.clear();
  w.liveHoles = 0;
  w.updateList.clear();
  w.updateHoles = 0;
  w.notices.clear();
  w.quitRequested = false;
  w.sceneName.clear();
  w.mode = ClockMode::Virtual;
  w.targetRate = 30;
  w.frame = 0;
  // The rate base must go back together with the frame and the clock, since VirtualMicrosAt counts
  // from it.
  w.rateBaseFrame = 0;
  w.rateBaseMicros = 0;
  w.unscaledMicros = 0;
  w.delta = 0;
  w.unscaledDelta = 0;
  w.scaledNow = 0;
  w.scale = 1;
  w.realNow = 0;
  w.speedLimit = 0;
  w.phase = FramePhase::Clock;
  w.screenWidth = Device::ScreenWidth();
  w.screenHeight = Device::ScreenHeight();
}

ClockMode Runtime::Mode() { return World().mode; }

void Runtime::RunFrames(int frames) {
  AssertMainThread("Runtime::RunFrames");
  if (RefuseNested("Runtime::RunFrames")) return;
  World().mode = ClockMode::Virtual;
  for (int i = 0; i < frames; ++i) RunVirtualFrame();
}

void Runtime::RunFor(double seconds) {
  AssertMainThread("Runtime::RunFor");
  if (RefuseNested("Runtime::RunFor")) return;
  auto& w = World();
  w.mode = ClockMode::Virtual;
  // Runs whole frames until the time is reached: from zero at rate 30, 0.05 s takes two frames and
  // ends at 66667 us. The loop's 1 us of slack keeps a rounded target from costing an extra frame.
  int64_t target = w.unscaledMicros + static_cast<int64_t>(seconds * 1e6 + 0.5);
  while (w.unscaledMicros < target - 1) RunVirtualFrame();
}

bool Runtime::RunUntil(const std::function<bool()>& predicate, double limitSeconds) {
  AssertMainThread("Runtime::RunUntil");
  if (RefuseNested("Runtime::RunUntil")) return false;
  auto& w = World();
  w.mode = ClockMode::Virtual;
  // Asked before any frame, so a condition that already holds moves no time.
  if (predicate()) return true;
  int64_t limit = w.unscaledMicros + static_cast<int64_t>(limitSeconds * 1e6 + 0.5);
  while (w.unscaledMicros < limit - 1) {
    RunVirtualFrame();
    if (predicate()) return true;
  }
  return false;
}

void Runtime::RunRealTime(const std::function<bool()>& stop) {
  AssertMainThread("Runtime::RunRealTime");
  if (RefuseNested("Runtime::RunRealTime")) return;
  auto& w = World();
  w.mode = ClockMode::RealTime;
  auto origin = std::chrono::steady_clock::now();
  // Real time goes on from its earlier value instead of restarting at zero.
  double originReal = w.realNow;
  auto last = origin;
  bool first = true;
  while (!w.quitRequested && !(stop && stop())) {
    auto frameStart = std::chrono::steady_clock::now();
    // The first frame has no predecessor to measure from and takes the nominal period, 33333 us at
    // rate 30.
    int64_t delta = first ? 1000000 / w.targetRate
                          : std::chrono::duration_cast<std::chrono::microseconds>(frameStart - last).count();
    first = false;
    last = frameStart;
    delta = std::clamp<int64_t>(delta, 0, kRealTimeDeltaCap);
    w.realNow = originReal + std::chrono::duration<double>(frameStart - origin).count();
    RunFrame(delta);
    // Counted from the frame's start, so the work done is part of the period. A frame that overran
    // is followed at once by the next, and the lost time is not made up.
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / w.targetRate));
  }
  w.mode = ClockMode::Virtual;
  // Measured frames do not lie on the virtual grid. Without a new base, the next virtual frame
  // could be placed before the present time and get a negative delta.
  w.rateBaseFrame = w.frame;
  w.rateBaseMicros = w.unscaledMicros;
}

void Runtime::SetSpeedLimit(double speed) {
  auto& w = World();
  // Zero or a negative speed turns the limit off. The base pair below starts at the present, so
  // time already spent is neither owed nor credited.
  w.speedLimit = speed > 0 ? speed : 0;
  w.speedBase = std::chrono::steady_clock::now();
  w.speedBaseMicros = w.unscaledMicros;
}

void Runtime::SetFocus(bool focused) {
  World().notices.push_back(
      [focused] { WorldAccess::ForEachNoticeTarget([&](Component& c) { Guarded(&c, "OnFocus", [&] { c.OnFocus(focused); }); }); });
}

void Runtime::SetPaused(bool paused) {
  World().notices.push_back(
      [paused] { WorldAccess::ForEachNoticeTarget([&](Component& c) { Guarded(&c, "OnPause", [&] { c.OnPause(paused); }); }); });
}

// The flag rises on delivery, not at the call, and before the OnQuit handlers run. RunRealTime
// completes that frame and then leaves its loop; the virtual runs do not look at the flag.
void Runtime::Quit() {
  World().notices.push_back([] {
    World().quitRequested = true;
    WorldAccess::ForEachNoticeTarget([&](Component& c) { Guarded(&c, "OnQuit", [&] { c.OnQuit(); }); });
  });
}

bool Runtime::QuitRequested() { return World().quitRequested; }

// Hooks of one phase run in the order they were added. The returned id is what RemovePhaseHook
// takes; an id that is not listed removes nothing.
int Runtime::AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook) {
  auto& w = World();
  int id = w.nextHookId++;
  w.hooks.push_back({id, phase, std::move(name), std::move(hook)});
  return id;
}

void Runtime::RemovePhaseHook(int id) {
  auto& h = World().hooks;
  h.erase(std::remove_if(h.begin(), h.end(), [&](auto& x) { return x.id == id; }), h.end());
}

void Runtime::Invoke(Component* component, std::string_view step, const std::function<void()>& fn) {
  // A string_view need not end in a null character, and Guarded is given a C string, hence the
  // copy.
  std::string s(step);
  Guarded(component, s.c_str(), fn);
}

FramePhase Runtime::CurrentPhase() { return World().phase; }
bool Runtime::InFrame() { return World().inFrame; }

void Runtime::AssertMainThread([[maybe_unused]] std::string_view what) {
#ifndef NDEBUG
  if (std::this_thread::get_id() != World().mainThread) {
    Log::Assert(std::string(what) + " called off the main thread");
    std::abort();
  }
#endif
}

// ---------------------------------------------------------------------------------------------
// Time and screen

double Time::Delta() { return World().delta; }
double Time::UnscaledDelta() { return World().unscaledDelta; }
double Time::Now() { return World().scaledNow; }
double Time::UnscaledNow() { return static_cast<double>(World().unscaledMicros) / 1e6; }
double Time::RealNow() { return World().realNow; }
int64_t Time::FrameCount() { return World().frame; }
double Time::Scale() { return World().scale; }
// A negative scale becomes 0: scaled time can stand still, but a scale cannot turn it back.
void Time::SetScale(double scale) { World().scale = scale < 0 ? 0 : scale; }
int Time::TargetFrameRate() { return World().targetRate; }
void Time::SetTargetFrameRate(int rate) {
  auto& w = World();
  // The new rate counts from here. After 30 frames at rate 30, a change to 60 puts the next frame
  // at 1016667 us; counted from frame 0 it would fall at 516667, before the present.
  w.rateBaseFrame = w.frame;
  w.rateBaseMicros = w.unscaledMicros;
  w.targetRate = rate > 0 ? rate : 30;
}

// Before the first frame no size has been sampled by a clock step, so the device is asked
// directly.
int Screen::Width() { return World().frame == 0 ? Device::ScreenWidth() : World().screenWidth; }
int Screen::Height() { return World().frame == 0 ? Device::ScreenHeight() : World().screenHeight; }

// ---------------------------------------------------------------------------------------------
// Delayed calls and named operations

namespace {

const OperationInfo* LookUpOperation(const Component& c, std::string_view name) {
  auto& reg = ComponentRegistry::Instance();
  // typeid of a reference to a polymorphic object gives its dynamic type, so the lookup uses the
  // most derived class.
  const ClassInfo* info = reg.FindByType(typeid(c));
  const OperationInfo* op = info ? reg.FindOperation(*info, name) : nullptr;
  if (!op)
    Log::Error("unknown operation \"" + std::string(name) + "\" on " + c.TypeName() + " at \"" + c.Object().Path() +
               "\"");
  return op;
}

// True means that the operation was found and called, not that it succeeded.
bool Invoke(Component& c, std::string_view name, const FieldValue& arg) {
  const OperationInfo* op = LookUpOperation(c, name);
  if (!op) return false;
  auto call = op->call;
  std::string step = "operation " + std::string(name);
  Guarded(&c, step.c_str(), [&] { call(c, arg); });
  return true;
}

}  // namespace

void Component::CallLater(double seconds, std::function<void()> fn) {
  Runtime::AssertMainThread("CallLater");
  if (!fn || marked_) return;
  DelayedCall d;
  d.owner = this;
  d.token = Token();
  // Measured in scaled time, so a scale of 0 holds the call back. With zero delay, a call
  // registered before this frame's delayed-call phase runs in that phase.
  d.start = World().scaledNow;
  d.length = seconds;
  d.fn = std::move(fn);
  World().delayed.push_back(std::move(d));
}

bool Component::CallNamedLater(std::string_view name, double seconds) {
  Runtime::AssertMainThread("CallNamedLater");
  // Resolved now, so an unknown name is reported to the caller at once and not when the call falls
  // due.
  const OperationInfo* op = LookUpOperation(*this, name);
  if (!op || marked_) return false;
  DelayedCall d;
  d.owner = this;
  d.token = Token();
  d.start = World().scaledNow;
  d.length = seconds;
  d.name = std::string(name);
  // Capturing this relies on RunDelayedCalls, which drops the entry when the owner's token has no
  // target.
  d.fn = [this, call = op->call] { call(*this, FieldValue()); };
  World().delayed.push_back(std::move(d));
  return true;
}

void Component::CancelNamed(std::string_view name) {
  // Entries are flagged and not erased, so this may be called from a delayed callback while
  // RunDelayedCalls is indexing the list. The token is compared too, because a new component may
  // occupy the address of a destroyed one.
  for (auto& d : World().delayed)
    if (d.owner == this && d.token == Token() && !d.name.empty() && d.name == name) d.cancelled = true;
}

// Takes named and unnamed calls alike, whereas CancelNamed leaves those from CallLater alone.
void Component::CancelAllLater() {
  for (auto& d : World().delayed)
    if (d.owner == this && d.token == Token()) d.cancelled = true;
}

bool Component::IsPendingNamed(std::string_view name) const {
  for (auto& d : World().delayed)
    if (d.owner == this && d.token == Token() && !d.cancelled && d.name == name) return true;
  return false;
}

bool Component::InvokeNamed(std::string_view name) { return Invoke(*this, name, FieldValue()); }
bool Component::InvokeNamed(std::string_view name, std::string_view arg) {
  return Invoke(*this, name, FieldValue(std::string(arg)));
}
// Widened to int64_t here, as float is to double below, so an operation receives one integer and
// one floating type.
bool Component::InvokeNamed(std::string_view name, int arg) { return Invoke(*this, name, FieldValue(int64_t{arg})); }
bool Component::InvokeNamed(std::string_view name, float arg) {
  return Invoke(*this, name, FieldValue(static_cast<double>(arg)));
}

}  // namespace engine
