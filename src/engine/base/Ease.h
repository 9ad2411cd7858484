// Easing curves of the tween library: linear and the standard in, out and in-out equations. Values
// are exact at both ends (0 at t = 0, 1 at t = 1) so that end values written at completion never
// jump.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The integer values are what scripts pass; keep the order.
enum class Ease : int {
  Unset = 0,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// (elapsed, duration) -> eased progress; a custom curve may leave 0..1.
using EaseFunction = std::function<float(float elapsed, float duration)>;

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;  // a fraction of the duration

// An ease with its parameters. `param` is the elastic amplitude (default 1) or the back overshoot
// (default 1.70158); bounce ignores it. `period` is the elastic period as a fraction of the duration
// (0 takes the default: 0.3, or 0.45 for in-out).
struct EaseCurve {
  Ease kind = Ease::OutQuad;
  float param = -1;   // negative: the kind's default
  float period = 0;
  EaseFunction custom;  // overrides kind when set

  float Evaluate(float elapsed, float duration) const;
};

// The eased value at normalised time t (clamped to 0..1).
double EaseValue(Ease kind, double t, double param = -1, double period = 0);

std::string_view EaseName(Ease kind);

}  // namespace engine
