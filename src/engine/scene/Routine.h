// Resumable routines: C++20 coroutines owned by a component and stepped once per frame by the
// runtime's routine phase (end-of-frame waits resume in the end-of-frame phase).
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// What a suspended routine waits for. Also the answer of a RoutineStep.
enum class WaitKind { Done, NextFrame, EndOfFrame, Scaled, Unscaled, Until };

// A plain wait (frames or seconds): what Wait, NextFrame and friends return. Trivially copied, so
// the common co_await costs no allocation and no type erasure.
struct PlainWait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
};

struct WaitFor {
  using Kind = WaitKind;
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> until;

  WaitFor() = default;
  WaitFor(Kind k, double s = 0, std::function<bool()> u = {}) : kind(k), seconds(s), until(std::move(u)) {}
  WaitFor(PlainWait w) : kind(w.kind), seconds(w.seconds) {}
  static WaitFor Finished() { return {Kind::Done}; }
};

inline PlainWait Wait(double seconds) { return {WaitKind::Scaled, seconds}; }
inline PlainWait WaitUnscaled(double seconds) { return {WaitKind::Unscaled, seconds}; }
inline PlainWait NextFrame() { return {WaitKind::NextFrame, 0}; }
inline PlainWait EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// g++ 12 destroys a lambda written inside a co_await expression twice: one whose captures own
// something (a string, a shared_ptr) is made into a wait first, then awaited:
//   auto wait = WaitUntil([name] { ... });
//   co_await std::move(wait);
inline WaitFor WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

template <class T>
concept HasIsDone = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

namespace detail {
void SetWait(RoutineState* state, std::coroutine_handle<> leaf, WaitFor&& wait);
void SetWait(RoutineState* state, std::coroutine_handle<> leaf, PlainWait wait);
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    WaitFor wait;
    bool await_ready() const noexcept { return wait.kind == WaitFor::Kind::Done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      detail::SetWait(h.promise().state, h, std::move(wait));
    }
    void await_resume() const noexcept {}
  };

  struct PlainAwaiter {
    PlainWait wait;
    bool await_ready() const noexcept { return wait.kind == WaitKind::Done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      detail::SetWait(h.promise().state, h, wait);
    }
    void await_resume() const noexcept {}
  };

  struct SubAwaiter;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitFor w) { return {std::move(w)}; }
    PlainAwaiter await_transform(PlainWait w) { return {w}; }
    SubAwaiter await_transform(Routine&& r);
    // Anything that reports IsDone(): web requests, scene loads, bundle loads. A finished operation
    // does not suspend; otherwise it is polled in each routine phase.
    template <HasIsDone T>
    WaitAwaiter await_transform(T& op) {
      if (op.IsDone()) return {WaitFor::Finished()};
      return {WaitUntil([p = &op] { return p->IsDone(); })};
    }
    template <HasIsDone T>
    WaitAwaiter await_transform(const std::shared_ptr<T>& op) {
      if (!op || op->IsDone()) return {WaitFor::Finished()};
      return {WaitUntil([op] { return op->IsDone(); })};
    }
    template <HasIsDone T>
    WaitAwaiter await_transform(std::shared_ptr<T>&& op) {
      return await_transform(static_cast<const std::shared_ptr<T>&>(op));
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Destroys the coroutine frame without resuming it: its locals' destructors run.
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }
  Handle GetHandle() const { return handle_; }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

struct Routine::SubAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() {
    if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
  }
};

inline Routine::SubAwaiter Routine::promise_type::await_transform(Routine&& r) { return {std::move(r)}; }

// A routine driven by calls instead of a coroutine: each call of Next returns the next wait, or
// WaitFor::Finished() when it is done. Script coroutines run this way.
class RoutineStep {
 public:
  virtual ~RoutineStep() = default;
  virtual WaitFor Next() = 0;
};

// The component whose routine is being stepped right now (the innermost one), or null outside a
// routine step. A routine that starts further work "on its own owner" asks here.
Component* CurrentRoutineOwner();

// A started routine. Empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return !state_.expired(); }
  const std::weak_ptr<RoutineState>& State() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
