// Shortcut tweens on transforms and plain values. Every shortcut holds its target as a Ref, so a
// target that dies makes the tween die at its next step instead of writing into freed memory.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

using tweening::Node;
using tweening::ValueNode;

// Builds a ValueNode from a getter, a setter and a value, and registers it. Nothing is read here:
// the node calls the getter in Capture, where param becomes the end, an offset or the start,
// depending on its relative and from settings.
template <class T>
Tween MakeValue(const TweenTarget& target, bool hasTarget, std::function<T()> get, std::function<void(T)> set, T to,
                float duration) {
  auto node = std::make_shared<ValueNode<T>>();
  node->get = std::move(get);
  node->set = std::move(set);
  node->param = to;
  return tweening::Register(node, target, hasTarget, duration);
}

// Ties a getter and setter pair to the object that owns the transform. The lambdas look the
// transform up through the Ref on each call and do not test it first, so they may run only while
// the object lives; TweenTarget(t) goes to Register for that check.
Tween TransformValue(Transform& t, Vector3 to, float duration, Vector3 (*get)(Transform&),
                     void (*set)(Transform&, Vector3)) {
  Ref<SceneObject> obj(&t.Object());
  return MakeValue<Vector3>(
      TweenTarget(t), true, [obj, get] { return get(obj->GetTransform()); },
      [obj, set](Vector3 v) { set(obj->GetTransform(), v); }, to, duration);
}

// Plain functions for TransformValue to point at, so one pair of lambdas serves world position,
// local position and scale.
Vector3 GetPos(Transform& t) { return t.Position(); }
void SetPos(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 GetLocalPos(Transform& t) { return t.LocalPosition(); }
void SetLocalPos(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 GetScale(Transform& t) { return t.LocalScale(); }
void SetScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }

// Angle differences folded into (-180, 180], the shortest way round.
float Shortest(float delta) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 350
  // becomes -10 and -270 becomes 90.
  float d = std::fmod(delta, 360.0f);
  if (d > 180) d -= 360;
  // The <= sends exactly -180 to 180, so a half turn goes the same way whichever sign it came
  // with.
  if (d <= -180) d += 360;
  return d;
}

// Turns an object from its captured start rotation. Each write is rebuilt from startEuler or
// startQ instead of adding to the last one, so uneven frames cause no drift and a loop can run
// backwards. The two Fast modes blend Euler angles axis by axis; the two AxisAdd modes compose
// quaternions with startQ.
struct RotateNode : Node {
  Ref<SceneObject> obj;
  bool local = false;
  RotateMode mode = RotateMode::Fast;
  Vector3 param;
  Quaternion startQ;
  Vector3 startEuler, change;

  Quaternion Read() const { return local ? obj->GetTransform().LocalRotation() : obj->GetTransform().Rotation(); }
  void Write(Quaternion q) const {
    if (local) obj->GetTransform().SetLocalRotation(q);
    else obj->GetTransform().SetRotation(q);
  }
  // Reduces the four modes to one change vector, so that Apply only has to scale it.
  void Capture() override {
    startQ = Read();
    startEuler = startQ.EulerAngles();
    switch (mode) {
      // Each axis is folded on its own, for relative turns too: going from 350 to 10 turns by 20,
      // and a relative 270 turns by -90.
      case RotateMode::Fast: {
        Vector3 end = relative ? startEuler + param : param;
        change = {Shortest(end.x - startEuler.x), Shortest(end.y - startEuler.y), Shortest(end.z - startEuler.z)};
        break;
      }
      // Left unfolded, so a relative 720 makes two full turns.
      case RotateMode::FastBeyond360: change = relative ? param : param - startEuler; break;
      // Here param is an amount to turn by, whether or not relative is set.
      case RotateMode::LocalAxisAdd:
      case RotateMode::WorldAxisAdd: change = param; break;
    }
    if (from) {
      // From the given angles back to the current ones.
      startEuler = startEuler + change * -1.0f;
      startQ = Quaternion::Euler(startEuler);
    }
  }
  void Apply(double eased, double, int k, bool) override {
    // An incremental loop goes on from where the last one ended: with a change of 90, k = 2 at
    // half progress is 2.5 changes, or 225 degrees.
    double turns = (loopType == LoopType::Incremental ? k : 0) + eased;
    Vector3 delta = change * static_cast<float>(turns);
    switch (mode) {
      case RotateMode::Fast:
      case RotateMode::FastBeyond360: Write(Quaternion::Euler(startEuler + delta)); break;
      // With the delta on the right, the turn is about the object's own axes as they stood at the
      // start.
      case RotateMode::LocalAxisAdd: Write(startQ * Quaternion::Euler(delta)); break;
      case RotateMode::WorldAxisAdd: {
        // About the world axes: the turn comes before the start rotation, in world terms.
        if (!local) {
          Write(Quaternion::Euler(delta) * startQ);
        } else {
          // startQ is a local rotation here: lift it to world terms with the parent's rotation,
          // turn it there, then take the parent off again. The parent is read on each write, so
          // its current rotation counts; without a parent the identity changes nothing.
          Transform* parent = obj->GetTransform().Parent();
          Quaternion parentQ = parent ? parent->Rotation() : Quaternion::Identity();
          Write(parentQ.Inverse() * (Quaternion::Euler(delta) * (parentQ * startQ)));
        }
        break;
      }
    }
  }
};

// The local transform value that a punch or a shake swings.
enum class Channel { Position, Scale, Rotation };

Vector3 ReadChannel(Transform& t, Channel c) {
  switch (c) {
    case Channel::Position: return t.LocalPosition();
    case Channel::Scale: return t.LocalScale();
    case Channel::Rotation: return t.LocalEulerAngles();
  }
  return {};
}
void WriteChannel(Transform& t, Channel c, Vector3 v) {
  switch (c) {
    case Channel::Position: t.SetLocalPosition(v); break;
    case Channel::Scale: t.SetLocalScale(v); break;
    case Channel::Rotation: t.SetLocalEulerAngles(v); break;
  }
}

// Swings a channel along punch and back, fading to nothing by the end. vibrato counts half swings:
// 10 gives five forward and five backward.
struct PunchNode : Node {
  Ref<SceneObject> obj;
  Channel channel = Channel::Position;
  Vector3 punch;
  int vibrato = 10;
  float elasticity = 1;
  Vector3 start;
  Quaternion startQ;

  void Capture() override {
    start = ReadChannel(obj->GetTransform(), channel);
    // Kept as a quaternion as well, so that rotation is restored without a round trip through
    // Euler angles.
    startQ = obj->GetTransform().LocalRotation();
  }
  // Ignores the ease: the raw progress shapes the swing, and the last write is the start itself.
  void Apply(double, double raw, int, bool) override {
    Transform& t = obj->GetTransform();
    // The sine of a multiple of pi is not exactly zero in floating point, so both ends write the
    // captured start itself. Raw 0 matters too, because a back-and-forth loop ends there.
    if (raw >= 1 || raw <= 0) {
      if (channel == Channel::Rotation) t.SetLocalRotation(startQ);
      else WriteChannel(t, channel, start);
      return;
    }
    double wave = std::sin(std::numbers::pi * vibrato * raw);
    // With vibrato 10, raw 0.05 is the first peak: the sine is 1 and f is 0.95. At raw 0.15 the
    // sine is -1 and f is -0.85, which an elasticity of 0.5 cuts to -0.425.
    double f = (1 - raw) * wave;
    // Scales only the swings against punch: 0 removes them, 1 leaves them full.
    if (wave < 0) f *= elasticity;
    Vector3 offset = punch * static_cast<float>(f);
    if (channel == Channel::Rotation) t.SetLocalRotation(startQ * Quaternion::Euler(offset));
    else WriteChannel(t, channel, start + offset);
  }
};

// Walks straight lines between offsets drawn beforehand, each line taking an equal share of the
// eased progress. As the points are fixed, a repeated or reversed loop goes over the same shake.
struct ShakeNode : Node {
  Ref<SceneObject> obj;
  Channel channel = Channel::Position;
  bool snapping = false;
  std::vector<Vector3> points;  // turning points as offsets; the last is zero
  Vector3 start;
  Quaternion startQ;

  void Capture() override {
    start = ReadChannel(obj->GetTransform(), channel);
    startQ = obj->GetTransform().LocalRotation();
  }
  void Apply(double eased, double raw, int, bool) override {
    Transform& t = obj->GetTransform();
    Vector3 offset;
    // Once either progress reaches 1 no offset is computed, so the last write is the captured
    // start. An ease that passes 1 early rests there until it drops below 1 again.
    if (raw < 1 && eased < 1) {
      // With 10 points and eased 0.25, p is 2.5: i is 2 and f is 0.5, halfway from points[1] to
      // points[2]. The first line begins at no offset.
      double p = std::clamp(eased, 0.0, 1.0) * static_cast<double>(points.size());
      // The min holds the index on the last point if rounding takes p up to the size. It needs a
      // non-empty list; ShakePoints returns at least two points.
      size_t i = std::min(points.size() - 1, static_cast<size_t>(p));
      double f = p - static_cast<double>(i);
      Vector3 a = i == 0 ? Vector3{} : points[i - 1];
      Vector3 b = points[i];
      offset = a + (b - a) * static_cast<float>(f);
      // Rounds the offset, not the position, so an object that starts at 0.5 stays on halves.
      if (snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    }
    if (channel == Channel::Rotation) t.SetLocalRotation(startQ * Quaternion::Euler(offset));
    else WriteChannel(t, channel, start + offset);
  }
};

// Draws the turning points. vibrato is points per second: 10 over half a second gives 5, the
// closing zero among them. At least 2 are made, so even a vibrato of 0 has one swing and a return.
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  int n = std::max(2, static_cast<int>(std::ceil(std::max(0, vibrato) * duration)));
  std::vector<Vector3> pts;
  pts.reserve(n);
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < n - 1; ++i) {
    // Each point lies roughly opposite the last, off by up to randomness degrees; with 0 the shake
    // runs back and forth along one line.
    if (i > 0) angle = angle + 180 + Random::Range(-randomness, randomness);
    // Falls in even steps: with n = 5 the four drawn points get 1, 0.8, 0.6 and 0.4, and the
    // closing zero follows.
    float shrink = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
    double rad = angle * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    // y and z share the sine, so with equal strengths they move together.
    pts.push_back(Vector3{strength.x * c, strength.y * s, strength.z * s} * shrink);
  }
  pts.push_back({});
  return pts;
}

// duration is used twice: for the number of turning points and for the length of the tween.
Tween MakeShake(Transform& t, Channel channel, float duration, Vector3 strength, int vibrato, float randomness,
                bool snapping, bool fadeOut) {
  auto node = std::make_shared<ShakeNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->channel = channel;
  node->snapping = snapping;
  // Drawn now, so that a seed set just before the call fixes the whole shake.
  node->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
  return tweening::Register(node, TweenTarget(t), true, duration);
}

Tween MakePunch(Transform& t, Channel channel, Vector3 punch, float duration, int vibrato, float elasticity) {
  auto node = std::make_shared<PunchNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->channel = channel;
  node->punch = punch;
  node->vibrato = vibrato;
  // Above 1 the backward swings would outgrow the forward ones, and below 0 they would flip to the
  // forward side.
  node->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return tweening::Register(node, TweenTarget(t), true, duration);
}

// Moves to the end point while adding arcs to y. The ground line follows the ease but the arcs
// follow raw progress, so the hops take equal time whatever the ease.
struct JumpNode : Node {
  Ref<SceneObject> obj;
  bool local = false;
  Vector3 param;
  float power = 0;
  int jumps = 1;
  Vector3 start, end;

  Vector3 Read() const { return local ? obj->GetTransform().LocalPosition() : obj->GetTransform().Position(); }
  void Write(Vector3 v) const {
    if (local) obj->GetTransform().SetLocalPosition(v);
    else obj->GetTransform().SetPosition(v);
  }
  void Capture() override {
    start = Read();
    end = relative ? start + param : param;
  }
  void Apply(double eased, double raw, int, bool) override {
    // Lands exactly on end, even with an ease that does not finish at 1.
    if (raw >= 1) return Write(end);
    Vector3 v = eased == 0 ? start : start + (end - start) * static_cast<float>(eased);
    // u is the progress within the current hop. With 2 jumps, raw 0.25 gives u = 0.5, where 4 * u
    // * (1 - u) is 1, so y rises by the whole power; at u = 0 it adds nothing.
    double u = raw * jumps;
    u -= std::floor(u);
    v.y += static_cast<float>(power * 4 * u * (1 - u));
    Write(v);
  }
};

// Constant speed along a polyline sampled from the path.
struct PathNode : Node {
  Ref<SceneObject> obj;
  bool local = false;
  bool closed = false;
  PathKind kind = PathKind::Linear;
  std::vector<Vector3> given;
  std::vector<Vector3> samples;
  // lengths[i] is the distance along the samples from the first one to sample i. It has one entry
  // per sample and never decreases, which the binary search in Apply needs.
  std::vector<double> lengths;  // cumulative

  Vector3 Read() const { return local ? obj->GetTransform().LocalPosition() : obj->GetTransform().Position(); }
  void Write(Vector3 v) const {
    if (local) obj->GetTransform().SetLocalPosition(v);
    else obj->GetTransform().SetPosition(v);
  }
  // Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the direction there.
  static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
  }
  static Vector3 Bezier(Vector3 a, Vector3 c1, Vector3 c2, Vector3 b, float t) {
    float u = 1 - t;
    return a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t);
  }
  // Flattens the path into samples and measures it. The object's own position is the first point,
  // so given holds only what comes after.
  void Capture() override {
    constexpr int kPerSegment = 20;
    Vector3 start = Read();
    samples.clear();
    samples.push_back(start);
    if (kind == PathKind::CubicBezier) {
      Vector3 a = start;
      // Points are read in threes: two controls, then the segment's end, which starts the next
      // segment. Six points make two segments and 41 samples; one or two left over at the end are
      // not used.
      for (size_t i = 0; i + 2 < given.size(); i += 3) {
        // Starts at 1 because the segment's first point is already the last sample.
        for (int s = 1; s <= kPerSegment; ++s)
          samples.push_back(Bezier(a, given[i], given[i + 1], given[i + 2], static_cast<float>(s) / kPerSegment));
        a = given[i + 2];
      }
    } else {
      std::vector<Vector3> pts{start};
      pts.insert(pts.end(), given.begin(), given.end());
      if (closed) pts.push_back(start);
      if (kind == PathKind::Linear) {
        samples = pts;
      } else {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          // The curve needs a neighbour on both sides. A closed path wraps round: pts ends with
          // the start again, so the point before the start is pts[size - 2] and the point after
          // the end is pts[1]. An open path repeats its end point instead.
          Vector3 p0 = i > 0 ? pts[i - 1] : (closed && pts.size() > 2 ? pts[pts.size() - 2] : pts[i]);
          Vector3 p3 = i + 2 < pts.size() ? pts[i + 2] : (closed && pts.size() > 2 ? pts[1] : pts[i + 1]);
          for (int s = 1; s <= kPerSegment; ++s)
            samples.push_back(CatmullRom(p0, pts[i], pts[i + 1], p3, static_cast<float>(s) / kPerSegment));
        }
      }
    }
    lengths.assign(samples.size(), 0);
    for (size_t i = 1; i < samples.size(); ++i) lengths[i] = lengths[i - 1] + (samples[i] - samples[i - 1]).Length();
  }
  void Apply(double eased, double raw, int, bool) override {
    if (samples.empty()) return;
    if (raw >= 1 && eased >= 1) return Write(samples.back());
    double total = lengths.back();
    // A path without length, such as one with no given points, holds its first sample.
    if (total <= 0) return Write(samples.front());
    // Clamped, so an ease that overshoots stops at the ends of the path.
    double d = std::clamp(eased, 0.0, 1.0) * total;
    // Finds the first sample farther along than d: with lengths 0, 3, 5 and d = 4, i is 2 and f is
    // 0.5, halfway along the second piece. The strict comparison also steps over pieces of zero
    // length.
    size_t i = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin());
    if (i >= samples.size()) return Write(samples.back());
    if (i == 0) return Write(samples.front());
    double seg = lengths[i] - lengths[i - 1];
    float f = seg > 0 ? static_cast<float>((d - lengths[i - 1]) / seg) : 0.0f;
    Write(samples[i - 1] + (samples[i] - samples[i - 1]) * f);
  }
};

// Writes nothing; only its running time counts.
struct IdleNode : Node {
  void Apply(double, double, int, bool) override {}
};

}  // namespace

Tween Tweens::Move(Transform& t, Vector3 to, float duration) { return TransformValue(t, to, duration, GetPos, SetPos); }
Tween Tweens::MoveLocal(Transform& t, Vector3 to, float duration) {
  return TransformValue(t, to, duration, GetLocalPos, SetLocalPos);
}
Tween Tweens::MoveX(Transform& t, float to, float duration) {
  Vector3 p = t.Position();
  return Move(t, {to, p.y, p.z}, duration).SetAxis(AxisConstraint::X);
}
Tween Tweens::MoveY(Transform& t, float to, float duration) {
  Vector3 p = t.Position();
  return Move(t, {p.x, to, p.z}, duration).SetAxis(AxisConstraint::Y);
}
Tween Tweens::MoveLocalX(Transform& t, float to, float duration) {
  Vector3 p = t.LocalPosition();
  return MoveLocal(t, {to, p.y, p.z}, duration).SetAxis(AxisConstraint::X);
}
Tween Tweens::MoveLocalY(Transform& t, float to, float duration) {
  Vector3 p = t.LocalPosition();
  return MoveLocal(t, {p.x, to, p.z}, duration).SetAxis(AxisConstraint::Y);
}

Tween Tweens::Jump(Transform& t, Vector3 to, float power, int jumps, float duration, bool local) {
  auto node = std::make_shared<JumpNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->local = local;
  node->param = to;
  node->power = power;
  // With 0 jumps the arc would stay flat, so at least one is made.
  node->jumps = std::max(1, jumps);
  return tweening::Register(node, TweenTarget(t), true, duration);
}

Tween Tweens::Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }
Tween Tweens::Scale(Transform& t, Vector3 to, float duration) {
  return TransformValue(t, to, duration, GetScale, SetScale);
}

// toEuler holds the angles to reach, or the amount to turn by when the tween is relative or the
// mode is one of the AxisAdd pair.
Tween Tweens::Rotate(Transform& t, Vector3 toEuler, float duration, RotateMode mode) {
  auto node = std::make_shared<RotateNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->mode = mode;
  node->param = toEuler;
  return tweening::Register(node, TweenTarget(t), true, duration);
}
Tween Tweens::RotateLocal(Transform& t, Vector3 toEuler, float duration, RotateMode mode) {
  auto node = std::make_shared<RotateNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->local = true;
  node->mode = mode;
  node->param = toEuler;
  return tweening::Register(node, TweenTarget(t), true, duration);
}

Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(t, Channel::Position, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(t, Channel::Scale, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(t, Channel::Rotation, punch, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return MakeShake(t, Channel::Position, duration, strength, vibrato, randomness, snapping, fadeOut);
}
Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  return MakeShake(t, Channel::Position, duration, {strength, strength, strength}, vibrato, randomness, snapping,
                   fadeOut);
}
// Snapping is offered for position only; the scale and rotation shakes pass false.
Tween Tweens::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return MakeShake(t, Channel::Scale, duration, strength, vibrato, randomness, false, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(t, Channel::Rotation, duration, strength, vibrato, randomness, false, fadeOut);
}

Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return ShakeScale(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::Path(Transform& t, std::vector<Vector3> points, float duration, PathKind kind, bool closed,
                   bool local) {
  auto node = std::make_shared<PathNode>();
  node->obj = Ref<SceneObject>(&t.Object());
  node->local = local;
  // Bezier points bring their own controls and there are none for a closing segment, so such a
  // path closes only if its last point lies on the start.
  node->closed = closed && kind != PathKind::CubicBezier;
  node->kind = kind;
  node->given = std::move(points);
  return tweening::Register(node, TweenTarget(t), true, duration);
}

// No target is registered here, so whatever the two functions capture must last as long as the
// tween runs.
Tween Tweens::Number(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  return MakeValue<float>({}, false, std::move(getter), std::move(setter), to, duration);
}
// Runs as a float tween and rounds on the way out: 2.4 sets 2 and 2.5 sets 3. Truncating would
// hold a rising count one short until the very end.
Tween Tweens::Number(std::function<int()> getter, std::function<void(int)> setter, int to, float duration) {
  return MakeValue<float>(
      {}, false, [getter = std::move(getter)] { return static_cast<float>(getter()); },
      [setter = std::move(setter)](float v) { setter(static_cast<int>(std::lround(v))); }, static_cast<float>(to),
      duration);
}
Tween Tweens::Number(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                     float duration) {
  return MakeValue<Vector3>({}, false, std::move(getter), std::move(setter), to, duration);
}
Tween Tweens::Delay(float duration) {
  return tweening::Register(std::make_shared<IdleNode>(), {}, false, duration);
}

}  // namespace engine
