// A writer killed at any moment leaves the file at one whole version.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/FileSystem.h"
#include "support/TempDir.h"

namespace {

// A version carries its own number and length, and every filler byte is derived from the number, so
// any mix of two versions or a cut-off write is detected.
std::string Version(std::uint32_t n) {
  std::size_t size = 1024 + (n * 7919u) % (192 * 1024);
  std::string header = "v" + std::to_string(n) + ":" + std::to_string(size) + ":";
  std::string out = header;
  out.resize(size, static_cast<char>('a' + n % 26));
  return out;
}

bool IsWholeVersion(const std::string& content) {
  auto first = content.find(':');
  auto second = content.find(':', first + 1);
  if (content.empty() || content[0] != 'v' || first == std::string::npos || second == std::string::npos) return false;
  std::uint32_t n = static_cast<std::uint32_t>(std::stoul(content.substr(1, first - 1)));
  return content == Version(n);
}

TEST(AtomicWriteUnderKill, FileAlwaysHoldsOneWholeVersion) {
  testsupport::TempDir dir;
  const auto file = dir / "state.bin";
  ASSERT_TRUE(engine::WriteFileAtomic(file, Version(0)));
  std::mt19937 random(12345);
  std::uint32_t start = 1;
  for (int round = 0; round < 25; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (std::uint32_t n = start;; ++n)
        if (!engine::WriteFileAtomic(file, Version(n))) ::_exit(3);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    auto content = engine::ReadFile(file);
    ASSERT_TRUE(content) << "round " << round;
    ASSERT_TRUE(IsWholeVersion(*content)) << "round " << round << ": " << content->substr(0, 40);
    start += 100000;  // each round writes numbers of its own
  }
}

}  // namespace
