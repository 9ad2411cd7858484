// Every SDK test starts from fresh stand-ins, an empty script, no pending main-thread actions and
// a clean log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "sdk/SdkScript.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace sdktest {

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::ResetForTests();
    engine::Log::SetStderr(false);
    engine::MainThreadQueue::Clear();
    sdk::ResetForTests();
  }
  void TearDown() override {
    // Pending actions may hold references to a test's local variables, so they are dropped, not
    // run.
    engine::MainThreadQueue::Clear();
    sdk::ResetForTests();
    engine::Log::ResetForTests();
  }

  // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
  // on.
  static void Script(const nlohmann::json& script) { ASSERT_TRUE(sdk::Script::SetJson(script.dump())); }
  static size_t Drain() { return engine::MainThreadQueue::Drain(); }

  // The recorded calls of one SDK, parsed.
  static std::vector<nlohmann::json> Calls(const std::string& sdkName) {
    std::vector<nlohmann::json> calls;
    for (const std::string& line : sdk::CallRecord::Lines()) {
      auto call = nlohmann::json::parse(line);
      if (call["sdk"] == sdkName) calls.push_back(call);
    }
    return calls;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as written, for exact comparisons. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The test framework builds a new fixture for each test, so tests do not share this member.
  testsupport::TempDir dir_{"sdk-test"};
};

}  // namespace sdktest
