#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Runtime.h"
#include "support/EngineWorld.h"

namespace {

using engine::FramePhase;
using engine::Runtime;

using PhaseHookChanges = testsupport::EngineWorld;

// Hooks change while hooks run: a phase runs the hooks it had when it began, and a hook added for a
// later phase already runs in that phase of the same frame.
TEST_F(PhaseHookChanges, EachPhaseRunsTheHooksItHadWhenItBegan) {
  std::vector<std::string> seen;
  std::vector<int> ids;
  bool changed = false, animAdded = false;
  int late = 0;
  ids.push_back(Runtime::AddPhaseHook(FramePhase::Layout, "first", [&] {
    seen.push_back("first");
    if (changed) return;
    changed = true;
    Runtime::RemovePhaseHook(late);
    ids.push_back(Runtime::AddPhaseHook(FramePhase::Layout, "added", [&] { seen.push_back("added"); }));
  }));
  late = Runtime::AddPhaseHook(FramePhase::Layout, "removed", [&] { seen.push_back("removed"); });
  ids.push_back(Runtime::AddPhaseHook(FramePhase::Input, "input", [&] {
    seen.push_back("input");
    if (std::exchange(animAdded, true)) return;
    ids.push_back(Runtime::AddPhaseHook(FramePhase::Animation, "anim", [&] { seen.push_back("anim"); }));
  }));

  Runtime::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "anim", "first", "removed"}));
  seen.clear();
  Runtime::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "anim", "first", "added"}));
  for (int id : ids) Runtime::RemovePhaseHook(id);
  seen.clear();
  Runtime::RunFrames(1);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
