// Hand-over from background threads to the main thread, and the one worker runner. The engine
// core and everything the system draws run on the main thread only; a worker's result reaches them
// as an action that the runtime drains once per frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Records the calling thread as the main thread. The thread that starts the process is recorded
// before main runs; the runtime calls this again when it starts its frame loop.
void SetMainThread();
bool IsMainThread();

class MainThreadQueue {
 public:
  // Safe from any thread.
  static void Post(std::function<void()> action);
  // Runs, in posting order, the actions posted before the call; actions they post wait for the next
  // drain. An action that throws is logged and the rest still run. Returns how many ran.
  static size_t Drain();
  // Drops every pending action without running it.
  static void Clear();
  static size_t Pending();
};

class Workers {
 public:
  // Queues the job for the worker thread (started on first use). When the job has ended, even by an
  // exception (logged), the completion is posted to the main-thread queue.
  static void Run(std::function<void()> job, std::function<void()> completion = {});
  // Lets the job in flight finish, drops the jobs not yet started (their completions never run) and
  // joins the thread. A later Run starts a new thread.
  static void Shutdown();
  // Jobs queued or running.
  static size_t Pending();
};

}  // namespace engine
