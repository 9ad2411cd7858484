// The autoplay's preference step: a device's stored state set before the road reads it.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.h"
#include "app/PlayLog.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "support/TempDir.h"

namespace {

// Plays the steps for at most ten frames; the last autoplay line.
std::string Play(const std::string& text) {
  auto parse = app::Autoplay::FromText(text, "t.autoplay");
  EXPECT_TRUE(parse.steps) << parse.error;
  if (!parse.steps) return "";
  app::PlayLog log(nullptr);
  std::string last;
  log.AddListener([&](std::string_view kind, std::string_view detail) {
    if (kind == "autoplay") last = std::string(detail);
  });
  app::Autoplay autoplay(*parse.steps, log);
  for (int i = 0; i < 10 && !autoplay.Done() && !autoplay.Failed(); ++i) {
    engine::Runtime::RunFrames(1);
    autoplay.Frame();
  }
  EXPECT_TRUE(autoplay.Done() || autoplay.Failed());
  return last;
}

TEST(AutoplayPref, TheStepStoresTheTextUnderTheKeyAtOnceAndTheStepsGoOn) {
  engine::Runtime::Reset();
  testsupport::TempDir dir("autoplay-pref");
  ASSERT_TRUE(engine::Prefs::Open(dir / "prefs.sqlite"));
  ASSERT_TRUE(engine::Prefs::SetString("guide", "false"));
  Play("pref guide \"true\"\npref \"name with space\" \"\"\nwait 0\n");
  EXPECT_EQ(engine::Prefs::GetString("guide"), "true");
  EXPECT_TRUE(engine::Prefs::HasKey("name with space"));
  EXPECT_EQ(engine::Prefs::GetString("name with space", "unset"), "");
  engine::Prefs::Close();
  // Durable: the store opened again reads it.
  ASSERT_TRUE(engine::Prefs::Open(dir / "prefs.sqlite"));
  EXPECT_EQ(engine::Prefs::GetString("guide"), "true");
  engine::Prefs::Close();
  engine::Runtime::Reset();
}

}  // namespace
