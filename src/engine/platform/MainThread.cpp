/*
 * Runs jobs one at a time on a background thread and hands their completions back as actions,
 * which run on the thread that calls Drain. Run queues a job and starts the worker if there is
 * none; Shutdown drops the jobs not yet started and joins the worker, and a later Run starts a new
 * one. Jobs and actions run with no queue lock held, so they may queue more work themselves.
 */
#include "engine/platform/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// A function-local static, so static initialisers in other places can use it whatever order they
// run in.
std::atomic<std::thread::id>& MainId() {
  static std::atomic<std::thread::id> id{std::this_thread::get_id()};
  return id;
}

// Touches the id during static initialisation, which runs on the thread that starts the process.
[[maybe_unused]] const bool kMainRecorded = (MainId(), true);

std::string Describe(std::exception_ptr error) {
  // An exception_ptr can't be inspected directly; rethrowing lets the handlers sort it by type.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

struct ActionQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> actions;
};

ActionQueue& Actions() {
  static ActionQueue queue;
  return queue;
}

struct Job {
  std::function<void()> work;
  std::function<void()> completion;
};

struct WorkerState {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::thread thread;
  std::atomic<std::thread::id> workerId{};
  std::mutex stopMutex;  // one Stop at a time, so none clears the flag another one waits on
  bool stopping = false;
  bool busy = false;

  ~WorkerState() { Stop(false); }

  void Loop() {
    // Lets Stop recognise a call that comes from inside a job.
    workerId = std::this_thread::get_id();
    std::unique_lock lock(mutex);
    for (;;) {
      // The condition is tested before sleeping, so a notification sent before this thread waits
      // is not lost.
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      if (stopping) return;
      Job job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      // Run and Pending can take the lock while the job works; busy stands in for the job already
      // taken off the queue.
      lock.unlock();
      try {
        if (job.work) job.work();
      } catch (...) {
        Log::Error("Workers: a job failed: " + Describe(std::current_exception()));
      }
      // Posted even when the job threw, so a completion can't take its own call as proof of
      // success.
      if (job.completion) MainThreadQueue::Post(std::move(job.completion));
      job = {};  // the job's captures die on the worker, before Shutdown can return
      lock.lock();
      // Cleared after the completion is posted, so Pending counts the job until its action is
      // queued.
      busy = false;
    }
  }

  void Stop(bool report) {
    if (workerId.load() == std::this_thread::get_id()) {
      if (report) Log::Error("Workers: Shutdown called from a job; the worker cannot join itself");
      return;
    }
    std::lock_guard serial(stopMutex);
    std::deque<Job> dropped;
    std::thread running;
    {
      std::lock_guard lock(mutex);
      stopping = true;
      dropped.swap(jobs);
      // Moved out so that the join runs without the mutex, which the worker must take again before
      // it can see stopping. The emptied handle also tells a later Run to start a new thread.
      running = std::move(thread);
    }
    wake.notify_all();
    if (running.joinable()) running.join();
    workerId = std::thread::id();
    // The log core may already be gone when this runs at process exit.
    if (report && !dropped.empty())
      Log::Warning("Workers: dropped " + std::to_string(dropped.size()) + " job(s) not started");
    // Destroyed without the mutex, because destructors of captured objects may call back into
    // Workers. Completions of dropped jobs are not posted.
    dropped.clear();
    std::lock_guard lock(mutex);
    stopping = false;
  }
};

WorkerState& Worker() {
  // The action queue is made first so that it outlives the worker, whose last job may post to it
  // while the process exits.
  Actions();
  static WorkerState state;
  return state;
}

}  // namespace

void SetMainThread() { MainId().store(std::this_thread::get_id()); }
bool IsMainThread() { return MainId().load() == std::this_thread::get_id(); }

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  ActionQueue& q = Actions();
  std::lock_guard lock(q.mutex);
  q.actions.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
  ActionQueue& q = Actions();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    // Actions posted while the batch runs wait for the next Drain, so one that posts itself again
    // can't keep this call going forever.
    batch.swap(q.actions);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      Log::Error("MainThreadQueue: an action failed: " + Describe(std::current_exception()));
    }
    // Frees the captures right after each action rather than at the end of the batch.
    action = nullptr;
  }
  return batch.size();
}

void MainThreadQueue::Clear() {
  ActionQueue& q = Actions();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    // The actions are destroyed when dropped goes out of scope, after the lock is released, so
    // their destructors may post again.
    dropped.swap(q.actions);
  }
}

size_t MainThreadQueue::Pending() {
  ActionQueue& q = Actions();
  std::lock_guard lock(q.mutex);
  return q.actions.size();
}

void Workers::Run(std::function<void()> job, std::function<void()> completion) {
  WorkerState& w = Worker();
  bool refused = false;
  {
    std::lock_guard lock(w.mutex);
    // Read under the mutex Stop holds when it sets the flag, so a job is either queued in time for
    // Stop to collect it or refused here.
    refused = w.stopping;
    if (!refused) {
      w.jobs.push_back(Job{std::move(job), std::move(completion)});
      if (!w.thread.joinable()) w.thread = std::thread([&w] { w.Loop(); });
    }
  }
  if (refused) {
    Log::Warning("Workers: a job queued during shutdown was dropped");
    return;
  }
  w.wake.notify_one();
}

void Workers::Shutdown() { Worker().Stop(true); }

size_t Workers::Pending() {
  WorkerState& w = Worker();
  std::lock_guard lock(w.mutex);
  return w.jobs.size() + (w.busy ? 1 : 0);
}

}  // namespace engine
