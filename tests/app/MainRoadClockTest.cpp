// The road in-process on the tiny scene set, with a probe in the first scene that samples the
// engine's wall clock against the steady clock: with --fast --time-scale K the client reads a wall
// clock K times faster than real time; at 0 and in real time it reads the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "app/MainRoad.h"
#include "app/TinyScenes.h"
#include "engine/base/Clock.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "support/EngineWorld.h"

namespace {

struct Sample {
  engine::Clock::WallTime wall;
  std::chrono::steady_clock::time_point steady;
  double rate;
};

class WallClockProbe : public engine::Behaviour {
 public:
  static inline std::vector<Sample> samples;
  void OnStart() override { Take(); }
  void OnFrame() override { Take(); }

 private:
  static void Take() {
    samples.push_back({engine::Clock::Now(), std::chrono::steady_clock::now(), engine::Clock::WallClockRate()});
  }
};

class MainRoadClock : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    static bool registered = [] {
      engine::ComponentRegistry::Instance().Register<WallClockProbe>("WallClockProbe", "Behaviour");
      return true;
    }();
    (void)registered;
    engine::Folders::SetPersistent(temp->Path() / "persistent");
    std::filesystem::remove_all(builtinFolder);
    apptest::WriteTinyScenes(builtinFolder, apptest::SplashScene({{{"type", "WallClockProbe"}}}));
    engine::Resources::Reload();
    WallClockProbe::samples.clear();
  }
  void TearDown() override {
    engine::Folders::SetPersistent(engine::Folders::DefaultPersistent());
    engine::Clock::ResetForTests();
    EngineWorld::TearDown();
  }

  // Wall seconds per steady second between the first and the last sample.
  static double Rate() {
    const auto& s = WallClockProbe::samples;
    if (s.size() < 2) return 0;
    double wall = std::chrono::duration<double>(s.back().wall - s.front().wall).count();
    double steady = std::chrono::duration<double>(s.back().steady - s.front().steady).count();
    return steady > 0 ? wall / steady : 0;
  }
};

TEST_F(MainRoadClock, TheWallClockRunsAtTheTimeScaleOfAFastRunAndIsRealOtherwise) {
  struct Case {
    const char* name;
    bool fast;
    std::optional<double> scale;
    double seconds;
    double rate;  // set while the road runs
  };
  const Case cases[] = {
      {"fast at 10", true, 10.0, 3, 10},
      {"fast without a factor", true, std::nullopt, 0.5, 1},
      {"fast without pacing", true, 0.0, 3, 1},
      {"real time", false, std::nullopt, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallClockProbe::samples.clear();
    app::RunOptions options;
    options.fast = c.fast;
    options.timeScale = c.scale;
    options.seconds = c.seconds;
    EXPECT_EQ(app::MainRoad(options, {}).Run(), app::kExitOk);
    ASSERT_GT(WallClockProbe::samples.size(), 10u);
    for (const Sample& s : WallClockProbe::samples) EXPECT_EQ(s.rate, c.rate);
    // Without pacing the road takes next to no real time, so there is no rate to measure.
    if (c.scale != 0.0) {
      EXPECT_NEAR(Rate(), c.rate, c.rate * 0.15);
    }
    EXPECT_EQ(engine::Clock::WallClockRate(), 1) << "the real clock again after the run";
  }
}

}  // namespace
