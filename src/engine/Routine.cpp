/*
 * Runs coroutines as frame-stepped routines owned by components. StartRoutine links a state into
 * the component's and the world's lists and runs it up to its first suspension, where SetWait
 * records what it waits for. StepRoutines later resumes the routines whose wait is met, and Resume
 * cleans up after those that end. Stopping sets a flag first; the coroutine is freed at once or,
 * if it is in the middle of a step, when that step suspends.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/WorldState.h"

namespace engine {
namespace {

// Seconds of slack for timed waits, so rounding in the clock sums cannot cost an extra frame: a
// wait of 0.1 is met at 0.0999995.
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

// An empty token or target means the owner is gone, and s.owner must not be followed. The erase
// drops one shared reference, so callers keep another one while they use s.
void Unlink(RoutineState& s) {
  if (!s.ownerToken || !s.ownerToken->target) return;
  auto& list = WorldAccess::RoutinesOf(*s.owner);
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &s; });
  if (it != list.end()) list.erase(it);
}

void Finish(RoutineState& s) {
  s.stopped = true;
  s.until = nullptr;
  s.root.Reset();
  Unlink(s);
}

// Resumes the leaf, the innermost suspended coroutine, not the root. The running flag keeps
// StopRoutineState from freeing a frame that is still executing.
void Resume(RoutineState& s) {
  s.running = true;
  s.leaf.resume();
  s.running = false;
  // A routine that stopped itself, or whose owner went away during the step, is freed here, at its
  // suspension, never resumed again.
  if (s.stopped) {
    Finish(s);
    return;
  }
  auto h = s.root.GetHandle();
  if (h.done()) {
    // The error lives in the root's promise, so it is logged before Finish resets the root.
    if (h.promise().error) LogRoutineError(s.owner, h.promise().error);
    Finish(s);
  }
}

// Wraps a step object as a coroutine. The parameter is taken by value, so the object lives in the
// coroutine frame across suspensions.
Routine RunStepObject(std::unique_ptr<RoutineStep> step) {
  for (;;) {
    WaitFor w = step->Next();
    if (w.kind == WaitFor::Kind::Done) co_return;
    co_await std::move(w);
  }
}

}  // namespace

namespace detail {

void SetWait(RoutineState* s, std::coroutine_handle<> leaf, WaitFor wait) {
  auto& w = World();
  s->leaf = leaf;
  s->kind = wait.kind;
  s->length = wait.seconds;
  s->until = std::move(wait.until);
  // Scaled waits are measured on the scaled clock and the rest on the unscaled one; StepRoutines
  // has to compare against the same clock.
  s->start = wait.kind == WaitFor::Kind::Scaled ? w.scaledNow : static_cast<double>(w.unscaledMicros) / 1e6;
  int64_t thisFrame = w.frame, next = w.frame + 1;
  // A wait may be met in the current frame if the pass that checks it is still ahead. A timed wait
  // set in frame 10 before the Routines phase is eligible in frame 10, one set during that phase
  // in frame 11. NextFrame skips to 11 in both cases.
  switch (wait.kind) {
    case WaitFor::Kind::NextFrame:
      s->eligibleFrame = next;
      break;
    case WaitFor::Kind::EndOfFrame:
      s->eligibleFrame = w.inFrame && w.phase < FramePhase::EndOfFrame ? thisFrame : next;
      break;
    default:
      s->eligibleFrame = w.inFrame && w.phase < FramePhase::Routines ? thisFrame : next;
      break;
  }
}

}  // namespace detail

// The child shares the parent's state and remembers the parent as its continuation. Returning its
// handle starts it directly, without going back through StepRoutines.
std::coroutine_handle<> Routine::SubAwaiter::await_suspend(Handle parent) {
  auto ch = child.handle_;
  ch.promise().state = parent.promise().state;
  ch.promise().continuation = parent;
  parent.promise().state->leaf = ch;
  return ch;
}

// A finished child hands control back to its parent within the same step. The root has no
// continuation, so the no-op handle returns to Resume, which then sees the root as done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto cont = h.promise().continuation;
  if (cont) {
    h.promise().state->leaf = cont;
    return cont;
  }
  return std::noop_coroutine();
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->stopped;
}

void StopRoutineState(RoutineState& s) {
  // Already stopped and freed, so a repeated stop does nothing.
  if (s.stopped && !s.root.Valid()) return;
  s.stopped = true;
  if (s.running) return;  // freed when its current step suspends
  Finish(s);
}

void StopRoutinesOf(Component& c) {
  auto& list = WorldAccess::RoutinesOf(c);
  if (list.empty()) return;
  // The list is moved out first because Finish, through Unlink, erases from the component's list
  // and would invalidate this loop. The moved copy also keeps the states alive.
  auto taken = std::move(list);
  list.clear();
  for (auto& s : taken) StopRoutineState(*s);
}

void ClearRoutines() {
  auto& w = World();
  auto all = std::move(w.routines);
  w.routines.clear();
  for (auto& s : all) StopRoutineState(*s);
}

void StepRoutines(bool endOfFrame) {
  auto& w = World();
  const double scaledNow = w.scaledNow;
  const double unscaledNow = static_cast<double>(w.unscaledMicros) / 1e6;
  // The count is fixed up front, so routines started by a step are not visited in this pass.
  // Access is by index because such a start may reallocate the vector, and stopped entries are
  // erased after the loop to keep the indexes valid.
  size_t n = w.routines.size();
  bool anyStopped = false;
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = w.routines[i].get();
    if (s->stopped) {
      anyStopped = true;
      continue;
    }
    if ((s->kind == WaitFor::Kind::EndOfFrame) != endOfFrame || s->eligibleFrame > w.frame) continue;
    if (s->owner->IsMarkedForDestroy()) continue;
    bool ready = false;
    switch (s->kind) {
      case WaitFor::Kind::NextFrame:
      case WaitFor::Kind::EndOfFrame:
      case WaitFor::Kind::Done:
        ready = true;
        break;
      case WaitFor::Kind::Scaled:
        ready = scaledNow - s->start >= s->length - kTolerance;
        break;
      case WaitFor::Kind::Unscaled:
        ready = unscaledNow - s->start >= s->length - kTolerance;
        break;
      case WaitFor::Kind::Until:
        Guarded(s->owner, "routine wait", [&] { ready = !s->until || s->until(); });
        break;
    }
    if (ready) {
      Resume(*s);
      if (s->stopped) anyStopped = true;
    }
  }
  if (anyStopped)
    w.routines.erase(std::remove_if(w.routines.begin(), w.routines.end(), [](auto& p) { return p->stopped; }),
                     w.routines.end());
}

// The first step runs before this returns, so a routine that never waits has already ended when
// the caller gets the handle. Linking and setting the promise's state come before Resume because
// the first step may already use them.
RoutineHandle Component::StartRoutine(Routine routine) {
  Runtime::AssertMainThread("StartRoutine");
  if (!routine.Valid()) return {};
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
  s->leaf = s->root.GetHandle();
  routines_.push_back(s);
  World().routines.push_back(s);
  Resume(*s);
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

// A routine stopped in the middle of its step no longer counts, though it is not yet freed.
size_t Component::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& s : routines_)
    if (!s->stopped) ++n;
  return n;
}

}  // namespace engine
