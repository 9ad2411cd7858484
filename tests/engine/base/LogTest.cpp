/*
 * Exercises the static logger through what its listeners receive. Registered secrets are masked in
 * both the message and the stack trace, parallel writers lose no entries, and an entry logged from
 * inside a listener is queued behind the one being delivered. Because the logger's state is shared
 * by the whole process, each test silences stderr first and ends with ResetForTests.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

TEST(Log, RegisteredSecretNeverReachesASink) {
  engine::Log::SetStderr(false);
  testsupport::LogCapture capture;
  engine::Log::AddSecret("tok-12345-secret");
  engine::Log::Info("login with token=tok-12345-secret done");
  engine::Log::Exception("failed", "at tok-12345-secret\n");
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries) {
    EXPECT_EQ(e.message.find("tok-12345"), std::string::npos);
    EXPECT_EQ(e.stackTrace.find("tok-12345"), std::string::npos);
  }
  EXPECT_EQ(entries[0].message, "login with token=*** done");
  engine::Log::ResetForTests();
}

TEST(Log, ListenerSeesEveryEntryOncePerThreadInOrder) {
  engine::Log::SetStderr(false);
  testsupport::LogCapture capture;
  constexpr int kThreads = 4, kPer = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kPer; ++i) engine::Log::Info(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), size_t(kThreads * kPer));
  // next[t] is the number expected next from thread t. Threads may interleave freely, so "2:0",
  // "0:0", "2:1" passes, but a lost, repeated or swapped entry within one thread fails.
  std::vector<int> next(kThreads, 0);
  for (const auto& e : entries) {
    auto colon = e.message.find(':');
    int t = std::stoi(e.message.substr(0, colon));
    EXPECT_EQ(std::stoi(e.message.substr(colon + 1)), next[t]++);
  }
  engine::Log::ResetForTests();
}

TEST(Log, EntryLoggedFromAListenerIsDeliveredAfterTheCurrentOne) {
  engine::Log::SetStderr(false);
  std::vector<std::string> seen;
  int id = engine::Log::AddListener([&](const engine::LogEntry& e) {
    seen.push_back(e.message);
    // The check on "outer" stops the listener from answering its own "inner" entry and logging
    // without end.
    if (e.message == "outer") engine::Log::Info("inner");
  });
  engine::Log::Info("outer");
  engine::Log::RemoveListener(id);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
  engine::Log::ResetForTests();
}

}  // namespace
