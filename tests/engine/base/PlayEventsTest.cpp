/*
 * Tests a static publish and subscribe channel that carries a kind and a detail text to its
 * listeners. Posts arrive in subscription order on the main thread, a post made by a listener
 * waits until the current one has reached everybody, and a post from another thread is dropped
 * with a log entry. Subscriptions are process-wide, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/PlayEvents.h"
#include "support/LogCapture.h"

namespace {

using engine::PlayEvents;

class PlayEventsTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayEvents::ResetForTests(); }
};

TEST_F(PlayEventsTest, SubscribersHearPostsInOrderUntilTheyUnsubscribe) {
  EXPECT_FALSE(PlayEvents::Active());
  // A post with no subscribers is simply lost: it is not kept for those who subscribe later, as
  // the exact contents of both lists show below.
  PlayEvents::Post("download", "nobody hears this");
  std::vector<std::string> first, second;
  int a = PlayEvents::Subscribe([&](std::string_view k, std::string_view d) { first.push_back(std::string(k) + " " + std::string(d)); });
  int b = PlayEvents::Subscribe([&](std::string_view k, std::string_view d) { second.push_back(std::string(k) + " " + std::string(d)); });
  EXPECT_TRUE(PlayEvents::Active());
  PlayEvents::Post("recv", "501 SC_Login");
  PlayEvents::Unsubscribe(a);
  PlayEvents::Post("local", "1013 CC_RefreshHallMapIsDownload");
  PlayEvents::Unsubscribe(b);
  EXPECT_FALSE(PlayEvents::Active());
  PlayEvents::Post("recv", "after everybody left");
  EXPECT_EQ(first, (std::vector<std::string>{"recv 501 SC_Login"}));
  EXPECT_EQ(second, (std::vector<std::string>{"recv 501 SC_Login", "local 1013 CC_RefreshHallMapIsDownload"}));
}

TEST_F(PlayEventsTest, APostFromAListenerComesAfterTheCurrentOneAndAThrowingListenerIsLogged) {
  testsupport::LogCapture log;
  std::vector<std::string> heard;
  PlayEvents::Subscribe([&](std::string_view kind, std::string_view) {
    // Posted before this listener records "outer", so immediate delivery would put "a:inner"
    // first. The expected order shows that the post is queued.
    if (kind == "outer") PlayEvents::Post("inner", "");
    heard.push_back("a:" + std::string(kind));
  });
  // It sits between the two recording listeners to prove that an exception neither reaches the
  // poster nor keeps later listeners from hearing the event.
  PlayEvents::Subscribe([](std::string_view, std::string_view) { throw std::runtime_error("broken listener"); });
  PlayEvents::Subscribe([&](std::string_view kind, std::string_view) { heard.push_back("c:" + std::string(kind)); });
  PlayEvents::Post("outer", "");
  EXPECT_EQ(heard, (std::vector<std::string>{"a:outer", "c:outer", "a:inner", "c:inner"}));
  EXPECT_TRUE(log.Contains("broken listener"));
}

TEST_F(PlayEventsTest, APostFromAnotherThreadIsDroppedAndLogged) {
  testsupport::LogCapture log;
  int heard = 0;
  PlayEvents::Subscribe([&](std::string_view, std::string_view) { ++heard; });
  std::thread worker([] { PlayEvents::Post("recv", "from a worker"); });
  worker.join();
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(log.Contains("off the main thread"));
}

}  // namespace
