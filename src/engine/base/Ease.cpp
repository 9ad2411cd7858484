/*
 * Computes easing curves for tweens. EaseCurve::Evaluate turns elapsed time and duration into a
 * fraction and passes it to EaseValue, unless a custom function takes over. EaseValue settles the
 * end points and default parameters first, then picks the equation by kind; OutBounce and
 * ElasticShape hold the maths shared by the bounce and elastic families.
 */
#include "engine/base/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Four parabolas, each shifted to its own lowest point; 7.5625 is 2.75 squared, so the pieces meet
// at 1. At t = 2/2.75 the second gives 0.25 + 0.75 = 1, where the third takes over.
double OutBounce(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

// s is the phase shift that makes the curve start at rest: p/4 for an amplitude of 1 (or less,
// which counts as 1), else p/(2 pi) asin(1/a).
void ElasticShape(double param, double period, double fallbackPeriod, double& a, double& p, double& s) {
  p = period > 0 ? period : fallbackPeriod;
  a = param;
  // Raising the amplitude to 1 also keeps asin's argument within its domain. With a = 2 and p =
  // 0.3 the other branch gives s = 0.3/12 = 0.025.
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    s = p / kTwoPi * std::asin(1 / a);
  }
}

}  // namespace

double EaseValue(Ease kind, double t, double param, double period) {
  // The ends return before any equation runs because some do not reach them exactly: InExpo at 0
  // would give 2^-10, about 0.001.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // A negative param selects the default, while 0 is a real value: with it InBack becomes a plain
  // cubic.
  const double back = param >= 0 ? param : kDefaultOvershoot;
  const double amplitude = param >= 0 ? param : 1;
  switch (kind) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { double u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: {
      if (t < 0.5) return 4 * t * t * t;
      double u = 2 * t - 2;
      return u * u * u / 2 + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { double u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: {
      if (t < 0.5) return 8 * t * t * t * t;
      double u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { double u = t - 1; return u * u * u * u * u + 1; }
    case Ease::InOutQuint: {
      if (t < 0.5) return 16 * t * t * t * t * t;
      double u = 2 * t - 2;
      return u * u * u * u * u / 2 + 1;
    }
    case Ease::InExpo: return std::pow(2.0, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : (2 - std::pow(2.0, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { double u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc: {
      if (t < 0.5) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
      double u = 2 * t - 2;
      return (std::sqrt(1 - u * u) + 1) / 2;
    }
    case Ease::InElastic: {
      double a, p, s;
      ElasticShape(amplitude, period, kDefaultElasticPeriod, a, p, s);
      double u = t - 1;
      return -(a * std::pow(2.0, 10 * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      double a, p, s;
      ElasticShape(amplitude, period, kDefaultElasticPeriod, a, p, s);
      // Overshoots 1 and settles: with the defaults, s is 0.075 and t = 0.15 puts the sine at its
      // peak, giving 1 + 2^-1.5, about 1.354.
      return a * std::pow(2.0, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      double a, p, s;
      ElasticShape(amplitude, period, kDefaultElasticPeriod * 1.5, a, p, s);
      // Maps t to -1..1, with the growing half below 0 and the decaying half above. Both give 0.5
      // at u = 0, so the curve has no step in the middle.
      double u = 2 * t - 1;
      if (u < 0) return -0.5 * (a * std::pow(2.0, 10 * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::pow(2.0, -10 * u) * std::sin((u - s) * kTwoPi / p) * 0.5 + 1;
    }
    // Dips below 0 first: with the default overshoot, t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((back + 1) * t - back);
    case Ease::OutBack: { double u = t - 1; return u * u * ((back + 1) * u + back) + 1; }
    case Ease::InOutBack: {
      // The overshoot is enlarged because each half is scaled down by 2.
      double s = back * 1.525;
      double u = 2 * t;
      if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5 * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // The first half is the mirrored bounce and the second the plain one, each at half size. At t
    // = 0.25, OutBounce(0.5) is 0.765625, so the result is about 0.117.
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached by a kind outside the enum, for instance a bad integer cast to Ease, which then acts
  // as linear.
  return t;
}

float EaseCurve::Evaluate(float elapsed, float duration) const {
  // The custom function gets the raw times before the check below, so it must cope with a zero
  // duration and with elapsed beyond duration itself.
  if (custom) return custom(elapsed, duration);
  // A tween without length counts as complete, which also avoids dividing by zero.
  if (duration <= 0) return 1;
  return static_cast<float>(EaseValue(kind, static_cast<double>(elapsed) / duration, param, period));
}

std::string_view EaseName(Ease kind) {
  // Indexed by the enum value, so the order must match Ease. A kind added without a name here
  // still compiles and yields an empty name.
  static constexpr std::array<std::string_view, kEaseCount> kNames = {
      "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",   "InQuad",     "OutQuad",
      "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",     "OutQuart",   "InOutQuart",
      "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",     "InOutExpo",  "InCirc",
      "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",    "OutBack",
      "InOutBack", "InBounce",   "OutBounce",   "InOutBounce"};
  int i = static_cast<int>(kind);
  return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

}  // namespace engine
