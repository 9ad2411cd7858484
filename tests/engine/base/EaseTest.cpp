/*
 * Compares easing curves with values worked out beforehand, then checks their end points and the
 * curve object that applies an ease to elapsed time and duration. The tables go through EaseValue
 * directly; EaseCurve turns elapsed time into progress or hands both numbers to a custom function.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
  Ease kind;
  // A param of -1 and a period of 0 ask for the ease's own defaults.
  double param;
  double period;
  double t;
  double expected;
};

// Worked out by hand from the standard easing equations.
TEST(EaseTest, ValuesAtFixedPoints) {
  // Two samples: OutBounce at 0.25 is 7.5625 * 0.0625 = 0.47265625, and InCirc at 0.6 is 1 -
  // sqrt(1 - 0.36) = 0.2.
  const EaseCase cases[] = {
      {Ease::OutQuad, -1, 0, 0.5, 0.75},
      {Ease::InBack, 1.70158, 0, 0.5, -0.0876975},
      {Ease::OutBack, -1, 0, 0.25, 0.817410},
      {Ease::OutBounce, -1, 0, 0.25, 0.47265625},
      {Ease::OutBounce, -1, 0, 0.5, 0.765625},
      {Ease::OutBounce, 2.2, 0, 0.5, 0.765625},  // a given parameter changes nothing
      {Ease::OutElastic, 1, 0.3, 0.25, 0.911612},
      {Ease::OutElastic, -1, 0, 0.25, 0.911612},  // amplitude 1 and period 0.3 are the defaults
      {Ease::OutElastic, 0.5, 0.3, 0.25, 0.911612},  // below 1 counts as 1
      {Ease::OutElastic, 1.7, 0.3, 0.1, 1.845294},
      {Ease::InExpo, -1, 0, 0.5, 0.03125},
      {Ease::InOutSine, -1, 0, 0.25, 0.146447},
      {Ease::Linear, -1, 0, 0.3, 0.3},
      {Ease::InQuad, -1, 0, 0.5, 0.25},
      {Ease::InOutQuad, -1, 0, 0.25, 0.125},
      {Ease::InCubic, -1, 0, 0.5, 0.125},
      {Ease::OutCubic, -1, 0, 0.5, 0.875},
      {Ease::InOutCubic, -1, 0, 0.75, 0.9375},
      {Ease::InQuart, -1, 0, 0.5, 0.0625},
      {Ease::OutQuint, -1, 0, 0.5, 0.96875},
      {Ease::OutExpo, -1, 0, 0.5, 0.96875},
      {Ease::InCirc, -1, 0, 0.6, 0.2},
      {Ease::InBounce, -1, 0, 0.75, 1 - 0.47265625},
      {Ease::InOutBounce, -1, 0, 0.25, (1 - 0.765625) / 2},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.kind, c.t, c.param, c.period), c.expected, 5e-7)
        << engine::EaseName(c.kind) << " at " << c.t << " param " << c.param;
}

TEST(EaseTest, EveryEaseIsExactAtBothEnds) {
  for (int i = 0; i < engine::kEaseCount; ++i) {
    auto kind = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(kind, 0.0), 0.0) << engine::EaseName(kind);
    // Compared exactly, without a tolerance, so a tween lands on its target with no rounding
    // residue, even with an amplitude of 1.7.
    EXPECT_EQ(EaseValue(kind, 1.0), 1.0) << engine::EaseName(kind);
    EXPECT_EQ(EaseValue(kind, 1.0, 1.7, 0.3), 1.0) << engine::EaseName(kind);
    EXPECT_TRUE(std::isfinite(EaseValue(kind, 0.37))) << engine::EaseName(kind);
  }
}

TEST(EaseTest, CurveUsesCustomFunctionAndDuration) {
  engine::EaseCurve curve;  // the library default: out-quad
  EXPECT_FLOAT_EQ(curve.Evaluate(1, 2), 0.75f);
  // Dividing 0 by 0 would give NaN, so a zero duration needs its own answer.
  EXPECT_FLOAT_EQ(curve.Evaluate(0, 0), 1.0f);  // a zero-length tween is at its end
  // The custom function replaces the ease and gets the raw times: 1 / 2 * 0.5 = 0.25.
  curve.custom = [](float elapsed, float duration) { return elapsed / duration * 0.5f; };
  EXPECT_FLOAT_EQ(curve.Evaluate(1, 2), 0.25f);
}

}  // namespace
