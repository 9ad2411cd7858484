/*
 * These tests follow work from Workers::Run to a background thread and back through
 * MainThreadQueue, where its completion waits until Drain is called. The test's own thread is
 * recorded as the main thread, so a test decides when completions run. Because the worker and the
 * queue are shared by the whole process, the fixture empties them around each test. Atomics,
 * promises and short sleeps hold a job at a known point, so that ordering, shutdown and failure
 * can be checked while it is still running.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "support/LogCapture.h"

namespace {

using namespace std::chrono_literals;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::SetMainThread();
    engine::MainThreadQueue::Clear();
  }
  // The worker is stopped before the queue is cleared, because a job that is still finishing can
  // add its completion. In the other order that completion could outlive the test and refer to its
  // destroyed locals.
  void TearDown() override {
    engine::Workers::Shutdown();
    engine::MainThreadQueue::Clear();
    engine::Log::ResetForTests();
  }
  // Waits until the worker has nothing queued or running; false after a generous bound.
  static bool WaitIdle() {
    // The bound is 20000 sleeps of at least 1 ms, so roughly 20 seconds or more. The count is read
    // again for the result, because the loop can also end by running out of turns.
    for (int i = 0; i < 20000 && engine::Workers::Pending() > 0; ++i) std::this_thread::sleep_for(1ms);
    return engine::Workers::Pending() == 0;
  }
};

TEST_F(MainThreadTest, CompletionRunsOnTheMainThreadAtTheNextDrain) {
  // It starts as true, so the later expectation of false holds only if the job really ran and
  // stored its answer.
  std::atomic<bool> jobOnMain{true};
  std::thread::id jobThread, completionThread;
  int completions = 0;
  engine::Workers::Run(
      [&] {
        jobOnMain = engine::IsMainThread();
        jobThread = std::this_thread::get_id();
      },
      [&] {
        completionThread = std::this_thread::get_id();
        EXPECT_TRUE(engine::IsMainThread());
        ++completions;
      });
  // Once Pending reaches zero the completion must already be in the main-thread queue; the count
  // of 1 checked below depends on that order.
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(jobOnMain);
  EXPECT_NE(jobThread, std::this_thread::get_id());
  EXPECT_EQ(completions, 0) << "nothing runs before the drain";
  EXPECT_EQ(engine::MainThreadQueue::Pending(), 1u);
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 1u);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completionThread, std::this_thread::get_id());
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 0u);
  EXPECT_EQ(completions, 1);
}

TEST_F(MainThreadTest, JobsRunOneAtATimeInOrderOnOneThread) {
  constexpr int kJobs = 64;
  std::mutex mutex;
  std::vector<int> jobOrder, completionOrder;
  std::vector<std::thread::id> threads;
  std::atomic<int> running{0}, mostAtOnce{0};
  for (int i = 0; i < kJobs; ++i) {
    // The index is captured by value because i has moved on by the time the job runs. The other
    // captures are references to locals, which stay alive because the test waits and drains before
    // it returns.
    engine::Workers::Run(
        [&, i] {
          int now = ++running;
          if (now > mostAtOnce) mostAtOnce = now;
          // The pause stretches each job, so that a second one running beside it would overlap and
          // push the highest count above 1.
          std::this_thread::sleep_for(100us);
          {
            // The lock keeps the vectors intact even if jobs did overlap, so the test can report
            // that instead of crashing. completionOrder needs none, as it is filled during Drain
            // on this thread.
            std::lock_guard lock(mutex);
            jobOrder.push_back(i);
            threads.push_back(std::this_thread::get_id());
          }
          --running;
        },
        [&, i] { completionOrder.push_back(i); });
  }
  ASSERT_TRUE(WaitIdle());
  engine::MainThreadQueue::Drain();
  ASSERT_EQ(jobOrder.size(), size_t(kJobs));
  for (int i = 0; i < kJobs; ++i) EXPECT_EQ(jobOrder[i], i);
  EXPECT_EQ(completionOrder, jobOrder);
  EXPECT_EQ(mostAtOnce.load(), 1);
  for (auto id : threads) EXPECT_EQ(id, threads.front());
}

TEST_F(MainThreadTest, PostsFromManyThreadsKeepEachThreadsOrder) {
  constexpr int kThreads = 4, kPer = 500;
  std::vector<std::pair<int, int>> seen;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([t, &seen] {
      // Posting threads only add to the queue; seen is changed inside Drain, on this thread, and
      // therefore needs no lock.
      for (int i = 0; i < kPer; ++i) engine::MainThreadQueue::Post([t, i, &seen] { seen.emplace_back(t, i); });
    });
  for (auto& p : posters) p.join();
  EXPECT_EQ(engine::MainThreadQueue::Drain(), size_t(kThreads * kPer));
  std::vector<int> next(kThreads, 0);
  // Each thread has its own counter, so its numbers have to arrive as 0, 1, 2 and so on, while the
  // interleaving between threads is left free.
  for (auto [t, i] : seen) EXPECT_EQ(i, next[t]++);
  EXPECT_EQ(seen.size(), size_t(kThreads * kPer));
}

TEST_F(MainThreadTest, ADrainRunsOnlyWhatWasPostedBeforeIt) {
  std::vector<std::string> order;
  engine::MainThreadQueue::Post([&] {
    order.push_back("first");
    engine::MainThreadQueue::Post([&] { order.push_back("posted by first"); });
  });
  engine::MainThreadQueue::Post([&] { order.push_back("second"); });
  // Two actions were waiting when the drain began, so it returns 2 although the first has posted a
  // third. Without this bound, an action that posts itself again would keep a drain from ending.
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 2u);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 1u);
  EXPECT_EQ(order.back(), "posted by first");
}

TEST_F(MainThreadTest, FailuresAreLoggedAndTheRestStillRuns) {
  testsupport::LogCapture log;
  int ran = 0;
  engine::MainThreadQueue::Post([] { throw std::runtime_error("action broke"); });
  engine::MainThreadQueue::Post([&] { ++ran; });
  engine::Workers::Run([] { throw std::runtime_error("job broke"); }, [&] { ran += 10; });
  ASSERT_TRUE(WaitIdle());
  engine::MainThreadQueue::Drain();
  // The surviving action adds 1 and the failed job's completion adds 10, so 11 shows that both
  // ran.
  EXPECT_EQ(ran, 11) << "the completion of a failed job still tells the main thread it ended";
  EXPECT_TRUE(log.Contains("action broke"));
  EXPECT_TRUE(log.Contains("job broke"));
}

TEST_F(MainThreadTest, ClearDropsPendingActionsAndWhatTheyHold) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  bool ran = false;
  // The move leaves the queued action as the only owner of the integer, so the expired weak
  // pointer after Clear proves that the action was destroyed and not merely skipped.
  engine::MainThreadQueue::Post([held = std::move(held), &ran] { ran = true; });
  engine::MainThreadQueue::Clear();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 0u);
  EXPECT_FALSE(ran);
}

// The job in flight finishes and hands back its completion; queued jobs are dropped with everything
// they captured, and the worker is joined.
TEST_F(MainThreadTest, ShutdownWithJobsInFlightFinishesTheRunningOneAndDropsTheRest) {
  testsupport::LogCapture log;
  std::promise<void> started;
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  engine::Workers::Run(
      [&] {
        started.set_value();
        while (!release) std::this_thread::sleep_for(1ms);
        ++ran;
      },
      [&] { ran += 100; });
  // Waiting here makes sure the first job is running and no longer queued; otherwise the shutdown
  // could drop it along with the others.
  started.get_future().wait();

  std::vector<std::weak_ptr<int>> captured;
  for (int i = 0; i < 10; ++i) {
    // Both pointers go out of scope at the end of each turn, which leaves the queued job and its
    // completion as the owners that the expiry check watches.
    auto jobHold = std::make_shared<int>(i), doneHold = std::make_shared<int>(i);
    captured.push_back(jobHold);
    captured.push_back(doneHold);
    engine::Workers::Run([jobHold, &ran] { ran += 1000; }, [doneHold, &ran] { ran += 1000; });
  }
  EXPECT_EQ(engine::Workers::Pending(), 11u);

  // Shutdown blocks this thread until the running job ends, and that job waits for release, so the
  // flag has to be set from another thread.
  std::thread releaser([&] {
    std::this_thread::sleep_for(50ms);
    release = true;
  });
  engine::Workers::Shutdown();
  releaser.join();

  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(engine::Workers::Pending(), 0u);
  for (const auto& w : captured) EXPECT_TRUE(w.expired());
  EXPECT_TRUE(log.Contains("dropped 10 job(s)"));
  EXPECT_EQ(engine::MainThreadQueue::Drain(), 1u);
  // The running job added 1 and its completion 100. Any dropped job or completion that still ran
  // would have added 1000.
  EXPECT_EQ(ran.load(), 101);

  // A later job starts a new worker.
  bool again = false;
  engine::Workers::Run([] {}, [&] { again = true; });
  ASSERT_TRUE(WaitIdle());
  engine::MainThreadQueue::Drain();
  EXPECT_TRUE(again);
  engine::Workers::Shutdown();
  engine::Workers::Shutdown();  // twice is harmless
}

TEST_F(MainThreadTest, ConcurrentShutdownsAllReturn) {
  std::promise<void> started;
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  engine::Workers::Run([&] {
    started.set_value();
    while (!release) std::this_thread::sleep_for(1ms);
    ++ran;
  });
  started.get_future().wait();
  for (int i = 0; i < 5; ++i) engine::Workers::Run([&] { ran += 10; });
  std::vector<std::thread> stoppers;
  for (int i = 0; i < 3; ++i) stoppers.emplace_back([] { engine::Workers::Shutdown(); });
  // The pause gives the three stoppers time to enter Shutdown while the job is still held, so that
  // their calls overlap.
  std::this_thread::sleep_for(20ms);
  release = true;
  for (auto& t : stoppers) t.join();
  // Only the held job counts; each of the five queued ones would have added 10.
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(engine::Workers::Pending(), 0u);
}

TEST_F(MainThreadTest, ShutdownFromAJobIsRefusedInsteadOfDeadlocking) {
  testsupport::LogCapture log;
  bool done = false;
  // The job calls Shutdown on the worker's own thread, where joining would mean waiting for
  // itself.
  engine::Workers::Run([] { engine::Workers::Shutdown(); }, [&] { done = true; });
  ASSERT_TRUE(WaitIdle());
  engine::MainThreadQueue::Drain();
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.Contains("cannot join itself"));
}

TEST_F(MainThreadTest, OnlyTheRecordedThreadIsTheMainThread) {
  EXPECT_TRUE(engine::IsMainThread());
  bool otherIsMain = true;
  std::thread([&] { otherIsMain = engine::IsMainThread(); }).join();
  EXPECT_FALSE(otherIsMain);
}

}  // namespace
