// Internal to the tween library: the node every tween and sequence is, and the hooks the shortcut
// files build on. Nothing outside src/engine includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tweening {

struct Node : std::enable_shared_from_this<Node> {
  virtual ~Node() = default;

  // --- settings ---
  EaseCurve ease;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool from = false;
  bool fromRelative = false;
  AxisConstraint axis = AxisConstraint::None;
  bool unscaled = false;
  UpdateKind update = UpdateKind::Normal;
  bool autoKill = true;
  bool playing = true;
  std::string id;
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
  bool hasTarget = false;
  TweenTarget target;

  // --- state ---
  double duration = 0;      // one loop
  double delayElapsed = 0;
  double position = 0;      // loops included, delay excluded
  int completedLoops = 0;
  bool started = false;     // start values taken
  bool startFired = false;
  bool complete = false;
  bool killed = false;
  bool nested = false;
  int64_t createdFrame = 0;

  bool IsSequence() const { return sequence; }
  double FullDuration() const;  // loops included; infinity when endless
  bool TargetAlive() const { return !hasTarget || (target.token && target.token->target); }

  // Top-level frame step by the frame's delta.
  void Step(double dt);
  // Moves to a played time (delay excluded). Step callbacks only when `callbacks`; completion always.
  void MoveTo(double newPosition, bool callbacks);
  // Nested drive: the sequence's local time of this child, its delay included.
  void Drive(double local, bool callbacks);
  void Kill();
  void CompleteNow();
  void RestartNow(bool andPlay);
  void Fire(const TweenCallback& fn, const char* what);

  // Takes the start values.
  virtual void Capture() {}
  // Writes the value of loop k at eased progress `eased` (raw progress `raw` in 0..1, after the
  // back-and-forth turn); `atEnd` when this is loop k's exact end.
  virtual void Apply(double eased, double raw, int k, bool atEnd) = 0;
  // Writes loop k at loop-local time t (sequences override to drive their children).
  virtual void ApplyLoop(int k, double t, bool callbacks);
  // A nested child with endless loops plays one loop.
  virtual void OnRewind() {}

 protected:
  bool sequence = false;
};

// Registers a new top-level node with the manager (it first steps in the next frame).
Tween Register(std::shared_ptr<Node> node, const TweenTarget& target, bool hasTarget, float duration);
void LogVerbose(const std::string& message);
void LogWarning(const std::string& message);

// Value tweens over a getter and a setter.
template <class T>
struct ValueOps;
template <>
struct ValueOps<float> {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Mul(float a, double f) { return static_cast<float>(a * f); }
};
template <>
struct ValueOps<Vector3> {
  static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
  static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
  static Vector3 Mul(Vector3 a, double f) { return a * static_cast<float>(f); }
};
template <>
struct ValueOps<Color> {
  static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static Color Mul(Color a, double f) {
    float s = static_cast<float>(f);
    return {a.r * s, a.g * s, a.b * s, a.a * s};
  }
};

template <class T>
struct ValueNode : Node {
  std::function<T()> get;
  std::function<void(T)> set;
  T param{};
  T start{}, change{}, end{};

  void Capture() override {
    using O = ValueOps<T>;
    T current = get();
    if (from) {
      start = fromRelative || relative ? O::Add(current, param) : param;
      end = current;
    } else {
      start = current;
      end = relative ? O::Add(current, param) : param;
    }
    change = O::Sub(end, start);
  }
  void Apply(double eased, double, int k, bool) override {
    using O = ValueOps<T>;
    T base = loopType == LoopType::Incremental && k > 0 ? O::Add(start, O::Mul(change, k)) : start;
    bool plain = loopType != LoopType::Incremental || k == 0;
    T v = plain && eased == 1.0 ? end : plain && eased == 0.0 ? start : O::Add(base, O::Mul(change, eased));
    if constexpr (std::is_same_v<T, Vector3>) {
      if (axis != AxisConstraint::None) {
        Vector3 now = get();
        if (axis != AxisConstraint::X) v.x = now.x;
        if (axis != AxisConstraint::Y) v.y = now.y;
        if (axis != AxisConstraint::Z) v.z = now.z;
      }
    }
    set(v);
  }
};

}  // namespace engine::tweening
