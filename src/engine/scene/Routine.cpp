/*
 * Runs coroutines in per-frame steps. A started routine has a RoutineState, shared by the world
 * and its owner, and a RoutineSlot at the same position in a parallel array. Suspending writes the
 * wait and the suspended coroutine into the slot; StepRoutines compares it with the frame and the
 * clocks and resumes that coroutine. A stack of RunningStep records shows which routines are in
 * mid-step, so that one stopped there is destroyed only after it has suspended.
 */
#include "engine/scene/Routine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/WorldState.h"

namespace engine {
namespace {

// In seconds. Due times are set this much early, because thirty deltas of 1/30 may add up to just
// under 1.0 and would otherwise cost a one-second wait an extra frame.
constexpr double kTolerance = 1e-6;

void LogRoutineError(Component* owner, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogComponentException(owner, "routine", e.what());
  } catch (...) {
    LogComponentException(owner, "routine", "unknown exception");
  }
}

void Unlink(RoutineState& s) {
  // The owner is a raw pointer, so it is touched only while its token still has a target.
  if (!s.ownerToken || !s.ownerToken->target) return;
  auto& list = WorldAccess::RoutinesOf(*s.owner);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &s; });
  if (it != list.end()) list.erase(it);
}

void Finish(RoutineState& s) {
  s.stopped = true;
  auto& w = World();
  if (s.slot < w.routineSlots.size() && w.routineSlots[s.slot].state == &s) {
    RoutineSlot& slot = w.routineSlots[s.slot];
    // endOfFrameWaiters counts the unstopped slots that wait for the end of the frame. Testing the
    // stopped flag keeps a second Finish from lowering it again.
    if (slot.kind == WaitFor::Kind::EndOfFrame && !slot.stopped) --w.endOfFrameWaiters;
    slot.stopped = true;
    slot.leaf = {};
  }
  s.until = nullptr;
  s.root.Reset();
  Unlink(s);
}

// Walks the whole stack: a routine whose step started another one is still in progress, though no
// longer innermost.
bool IsRunning(const RoutineState& s) {
  for (RunningStep* r = World().runningTop; r; r = r->outer)
    if (r->state == &s) return true;
  return false;
}

inline void Resume(WorldData& w, RoutineState* s, size_t index) {
  RunningStep step{s, index, w.runningTop};
  w.runningTop = &step;
  w.routineSlots[index].leaf.resume();
  w.runningTop = step.outer;
  // Looked up only after the resume, since a StartRoutine inside the step may have moved the slot
  // array.
  const RoutineSlot& slot = w.routineSlots[index];
  // A routine that stopped itself, or whose owner went away during the step, is freed here, at its
  // suspension, never resumed again.
  if (slot.stopRequested) {
    Finish(*s);
    return;
  }
  if (slot.finished) {
    auto h = s->root.GetHandle();
    // The error lives in the promise inside the coroutine frame, so it is logged before Finish
    // destroys that frame.
    if (h && h.promise().error) LogRoutineError(s->owner, h.promise().error);
    Finish(*s);
  }
}

// The predicate of a wait-until is component code: it may start routines (the slot array grows and
// may move), stop its own routine (Finish drops the predicate while it runs) or mark its owner for
// destruction. So it runs from a local, and the slot is read again afterwards. True when the routine
// is to be resumed now.
bool PollUntil(WorldData& w, RoutineState& s, size_t index) {
  std::function<bool()> until = std::move(s.until);
  bool ready = false;
  // An empty predicate counts as met.
  Guarded(s.owner, "routine wait", [&] { ready = !until || until(); });
  const RoutineSlot& slot = w.routineSlots[index];
  if (slot.stopped) return false;
  if (!ready || slot.ownerMarked) {
    // Put back, because the next routine phase asks the same predicate again.
    s.until = std::move(until);
    return false;
  }
  return true;
}

// Adapts a call-driven step to a coroutine. The step is a by-value parameter, so the coroutine
// frame owns it and destroys it when the routine ends or is stopped.
Routine RunStepObject(std::unique_ptr<RoutineStep> step) {
  for (;;) {
    WaitFor w = step->Next();
    if (w.kind == WaitKind::Done) co_return;
    co_await std::move(w);
  }
}

}  // namespace

namespace detail {

// The predicate goes into the RoutineState, where PollUntil fetches it; the kind and the seconds
// go on to the slot.
void SetWait(RoutineState* s, std::coroutine_handle<> leaf, WaitFor&& wait) {
  if (wait.until) {
    auto& w = World();
    (w.runningTop ? w.runningTop->state : s)->until = std::move(wait.until);
  }
  SetWait(s, leaf, PlainWait{wait.kind, wait.seconds});
}

void SetWait(RoutineState* s, std::coroutine_handle<> leaf, PlainWait wait) {
  // Only a started routine suspends, and starting one made the world: no creation path here keeps
  // this per-step call free of a stack frame.
  auto& w = *g_world;
  // The suspending coroutine belongs to the innermost step in progress.
  size_t index = w.runningTop ? w.runningTop->slot : s->slot;
  RoutineSlot& slot = w.routineSlots[index];
  slot.leaf = leaf;
  // Leaves the old wait before entering the new one, so the waiter count stays exact.
  if (slot.kind == WaitFor::Kind::EndOfFrame) --w.endOfFrameWaiters;
  slot.kind = wait.kind;
  int64_t thisFrame = w.frame, next = w.frame + 1;
  switch (wait.kind) {
    case WaitFor::Kind::NextFrame:
      slot.eligibleFrame = next;
      break;
    case WaitFor::Kind::EndOfFrame:
      ++w.endOfFrameWaiters;
      // A wait begun before the end-of-frame phase of frame 10 ends in that phase; one begun
      // during it ends in frame 11.
      slot.eligibleFrame = w.inFrame && w.phase < FramePhase::EndOfFrame ? thisFrame : next;
      break;
    case WaitFor::Kind::Scaled:
      slot.due = w.scaledNow + wait.seconds - kTolerance;
      // Begun before the routine phase, a short wait can end in this frame. Begun in that phase or
      // later, even Wait(0) lasts until the next frame.
      slot.eligibleFrame = w.inFrame && w.phase < FramePhase::Routines ? thisFrame : next;
      break;
    case WaitFor::Kind::Unscaled:
      slot.due = static_cast<double>(w.unscaledMicros) / 1e6 + wait.seconds - kTolerance;
      slot.eligibleFrame = w.inFrame && w.phase < FramePhase::Routines ? thisFrame : next;
      break;
    default:
      slot.eligibleFrame = w.inFrame && w.phase < FramePhase::Routines ? thisFrame : next;
      break;
  }
}

}  // namespace detail

// Starts the child at once, within the parent's step. The child shares the parent's state and
// becomes the slot's leaf, so its waits suspend the whole routine and the next resume enters the
// child, not the parent.
std::coroutine_handle<> Routine::SubAwaiter::await_suspend(Handle parent) {
  auto ch = child.handle_;
  ch.promise().state = parent.promise().state;
  ch.promise().continuation = parent;
  auto& w = World();
  if (w.runningTop) w.routineSlots[w.runningTop->slot].leaf = ch;
  return ch;
}

// A finished child passes control straight back to the coroutine that awaited it. A root has no
// continuation: it flags its slot, and Resume frees it once control is back there.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto cont = h.promise().continuation;
  auto& w = World();
  RoutineSlot* slot = w.runningTop ? &w.routineSlots[w.runningTop->slot] : nullptr;
  if (cont) {
    if (slot) slot->leaf = cont;
    return cont;
  }
  if (slot) slot->finished = true;
  return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->stopped;
}

void StopRoutineState(RoutineState& s) {
  // Stopped without a frame means Finish has already run. Stopped with a frame may still need
  // freeing, so that case goes on.
  if (s.stopped && !s.root.Valid()) return;
  s.stopped = true;
  if (IsRunning(s)) {
    // Freed when its current step suspends.
    auto& w = World();
    // Resume acts on this flag. The rest of the step, up to its next suspension, still runs.
    if (s.slot < w.routineSlots.size() && w.routineSlots[s.slot].state == &s) w.routineSlots[s.slot].stopRequested = true;
    return;
  }
  Finish(s);
}

void StopRoutinesOf(Component& c) {
  auto& list = WorldAccess::RoutinesOf(c);
  if (list.empty()) return;
  // Finish unlinks states from the owner's list, so the loop walks a moved-out copy, which also
  // keeps the states alive.
  auto taken = std::move(list);
  list.clear();
  for (auto& s : taken) StopRoutineState(*s);
}

// Sets a flag and frees nothing: the coroutines keep their locals, but StepRoutines passes over
// them.
void FreezeRoutinesOf(Component& c) {
  auto& w = World();
  for (auto& s : WorldAccess::RoutinesOf(c))
    if (s->slot < w.routineSlots.size() && w.routineSlots[s->slot].state == s.get())
      w.routineSlots[s->slot].ownerMarked = true;
}

void ClearRoutines() {
  auto& w = World();
  auto all = std::move(w.routines);
  w.routines.clear();
  for (auto& s : all) StopRoutineState(*s);
  // Cleared after the loop, because Finish finds a routine's slot through its index.
  w.routineSlots.clear();
  w.endOfFrameWaiters = 0;
  w.runningTop = nullptr;
}

void StepRoutines(bool endOfFrame) {
  auto& w = World();
  if (endOfFrame && w.endOfFrameWaiters == 0) return;
  const double scaledNow = w.scaledNow;
  const double unscaledNow = static_cast<double>(w.unscaledMicros) / 1e6;
  const int64_t frame = w.frame;
  // Fixed at entry: routines started during the pass are appended beyond n and have already had
  // their first step in StartRoutine.
  size_t n = w.routineSlots.size();
  bool anyStopped = false;
  constexpr size_t kAhead = 8;  // coroutine frames live apart on the heap: fetch a few ahead of the resumes
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(w.routineSlots[i + kAhead].leaf.address());
    const RoutineSlot& slot = w.routineSlots[i];
    if (slot.stopped) {
      anyStopped = true;
      continue;
    }
    if (slot.ownerMarked || slot.eligibleFrame > frame || (slot.kind == WaitFor::Kind::EndOfFrame) != endOfFrame) continue;
    bool ready = false;
    RoutineState* s = slot.state;
    switch (slot.kind) {
      case WaitFor::Kind::NextFrame:
      case WaitFor::Kind::Done:
        ready = true;
        break;
      case WaitFor::Kind::EndOfFrame:
        ready = true;
        --w.endOfFrameWaiters;
        // The wait was just counted down; changing the kind keeps SetWait and Finish from counting
        // it down again.
        w.routineSlots[i].kind = WaitFor::Kind::NextFrame;
        break;
      case WaitFor::Kind::Scaled:
        ready = scaledNow >= slot.due;
        break;
      case WaitFor::Kind::Unscaled:
        ready = unscaledNow >= slot.due;
        break;
      case WaitFor::Kind::Until:
        ready = PollUntil(w, *s, i);  // runs component code: `slot` is not used past this point
        if (w.routineSlots[i].stopped) anyStopped = true;
        break;
    }
    if (!ready) continue;
    Resume(w, s, i);  // may append slots: `slot` is not used past this point
    if (w.routineSlots[i].stopped) anyStopped = true;
  }
  // Compaction waits for the end of the pass because positions are in use until then. Both arrays
  // shift together and each state learns its new slot: with slot 1 of 0, 1, 2 stopped, slot 2
  // moves to 1 and the size becomes 2.
  if (anyStopped) {
    size_t out = 0;
    for (size_t i = 0; i < w.routineSlots.size(); ++i) {
      if (w.routineSlots[i].stopped) continue;
      if (out != i) {
        w.routineSlots[out] = w.routineSlots[i];
        w.routines[out] = std::move(w.routines[i]);
      }
      w.routineSlots[out].state->slot = out;
      ++out;
    }
    w.routineSlots.resize(out);
    w.routines.resize(out);
  }
}

Component* CurrentRoutineOwner() {
  RunningStep* top = World().runningTop;
  return top && top->state ? top->state->owner : nullptr;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Runtime::AssertMainThread("StartRoutine");
  if (!routine.Valid()) return {};
  // On refusal the routine parameter is destroyed, so its body never begins.
  if (!inWorld_ || marked_ || !object_ || !object_->ActiveInHierarchy()) {
    Log::Error("StartRoutine refused: " + TypeName() + " on \"" + (object_ ? object_->Path() : std::string("?")) +
               "\" is inactive or destroyed");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->owner = this;
  s->ownerToken = Token();
  s->root = std::move(routine);
  s->root.GetHandle().promise().state = s.get();
  auto& w = World();
  s->slot = w.routineSlots.size();
  RoutineSlot slot;
  slot.state = s.get();
  slot.leaf = s->root.GetHandle();
  w.routineSlots.push_back(slot);
  w.routines.push_back(s);
  routines_.push_back(s);
  // The first step runs here, inside the caller, up to the first wait. The routine is registered
  // beforehand because that step may stop it or start others.
  Resume(w, s.get(), s->slot);
  return RoutineHandle(s);
}

RoutineHandle Component::StartRoutine(std::unique_ptr<RoutineStep> step) {
  if (!step) return {};
  return StartRoutine(RunStepObject(std::move(step)));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (auto s = handle.State().lock()) StopRoutineState(*s);
}

void Component::StopAllRoutines() { StopRoutinesOf(*this); }

// A routine stopped in mid-step can still be in the list until it suspends, hence the test of the
// flag.
size_t Component::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& s : routines_)
    if (!s->stopped) ++n;
  return n;
}

}  // namespace engine
