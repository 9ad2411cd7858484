// The web layer's lines on the play-event channel: a start, each further quarter of a body of known
// size, and the end, for http and https addresses only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/PlayEvents.h"
#include "engine/platform/Web.h"
#include "support/HttpServer.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using engine::PlayEvents;
using engine::Web;
using testsupport::HttpRoute;
using testsupport::HttpServer;

// Stores each event as "kind detail" in order of arrival, so a test can compare the complete
// sequence and notice extra or missing lines.
class WebPlayEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The listener captures this and therefore must not outlive the fixture; TearDown removes it.
    // The views are copied into strings because they need not stay valid after the call.
    PlayEvents::Subscribe([this](std::string_view kind, std::string_view detail) {
      lines_.push_back(std::string(kind) + " " + std::string(detail));
    });
  }
  void TearDown() override {
    // Shutdown cancels pending requests, and a cancel reports a line, so it runs while the
    // listener and lines_ still exist.
    Web::Shutdown();
    PlayEvents::ResetForTests();
  }
  // Gives up after 10 seconds and returns false, so a stuck transfer fails the test instead of
  // hanging it.
  static bool PollUntilDone(const std::shared_ptr<engine::WebRequest>& request) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
      Web::Poll();
      Web::WaitForActivity(5);
    }
    return request->IsDone();
  }

  HttpServer server_;
  std::vector<std::string> lines_;
};

// Four chunks of 1000 bytes, 20 ms apart, make each chunk one quarter of the 4000. The last
// quarter appears as "done 4000", not as 100%, and the query "?v=3" is left out of the reported
// path.
TEST_F(WebPlayEvents, ADownloadReportsItsStartEachQuarterAndItsEnd) {
  server_.Route("/web/bingo/1.0.1/android/config/AllVersion.csv",
                HttpRoute{.body = std::string(4000, 'x'), .delayPerChunk = 20ms, .chunkSize = 1000});
  auto request = Web::Get(server_.Url("/web/bingo/1.0.1/android/config/AllVersion.csv?v=3"));
  ASSERT_TRUE(PollUntilDone(request));
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  const std::string path = "download /web/bingo/1.0.1/android/config/AllVersion.csv";
  EXPECT_EQ(lines_, (std::vector<std::string>{path + " 0%", path + " 25%", path + " 50%", path + " 75%",
                                              path + " done 4000"}));
}

TEST_F(WebPlayEvents, FailuresAndCancelsEndTheirLinesWithTheReason) {
  auto missing = Web::Get(server_.Url("/missing.txt"));
  ASSERT_TRUE(PollUntilDone(missing));
  server_.Route("/slow.bin", HttpRoute{.body = "late", .delayBefore = 2000ms});
  auto cancelled = Web::Get(server_.Url("/slow.bin"));
  // One Poll starts the request; the server holds its answer for 2 seconds, so the cancel comes
  // before any of the body.
  Web::Poll();
  cancelled->Cancel();
  Web::Poll();
  EXPECT_EQ(lines_, (std::vector<std::string>{"download /missing.txt 0%", "download /missing.txt failed HTTP status 404",
                                              "download /slow.bin 0%", "download /slow.bin failed cancelled"}));
}

TEST_F(WebPlayEvents, FileReadsAndRequestsMadeBeforeAnyoneListenedAreNotReported) {
  testsupport::TempDir dir("web-play-events");
  std::FILE* f = std::fopen((dir / "local.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("local", f);
  std::fclose(f);
  auto local = Web::Get((dir / "local.txt").string());
  ASSERT_TRUE(PollUntilDone(local));
  EXPECT_TRUE(local->Succeeded()) << local->Error();

  // Drops the fixture's listener, so the next request is made while nobody listens. The listener
  // added after it must hear nothing, even though the transfer only runs then.
  PlayEvents::ResetForTests();
  server_.Body("/early.txt", "early");
  auto early = Web::Get(server_.Url("/early.txt"));
  std::vector<std::string> late;
  PlayEvents::Subscribe([&](std::string_view kind, std::string_view detail) {
    late.push_back(std::string(kind) + " " + std::string(detail));
  });
  ASSERT_TRUE(PollUntilDone(early));
  // Covers the local read, which took place while the fixture's listener was still subscribed.
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(late.empty()) << late.front();
}

}  // namespace
