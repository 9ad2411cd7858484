// The tween library: value tweens bound weakly to their targets, sequences, shortcuts on transforms
// and widgets, and the settings and controls scripts reach through the bridge. Tweens step in the
// animation phase after behaviours and routines (late tweens after audio and animation); the timing
// rules are in README.md ("Tweens").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class Graphic;
class Image;
class Text;
class CanvasGroup;

// Integer values are what scripts pass; keep the order.
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };
enum class UpdateKind : int { Normal = 0, Late = 1, Manual = 2 };
enum class RotateMode : int { Fast = 0, FastBeyond360 = 1, LocalAxisAdd = 2, WorldAxisAdd = 3 };
enum class AxisConstraint : int { None = 0, X = 2, Y = 4, Z = 8 };
enum class PathKind : int { Linear = 0, CatmullRom = 1, CubicBezier = 2 };
enum class ScrambleMode : int { None = 0, All, Uppercase, Lowercase, Numerals, Custom };
enum class TweenLogLevel : int { Quiet = 0, Default = 1, Verbose = 2 };

namespace tweening {
struct Node;
}

using TweenCallback = std::function<void()>;

// A weak handle: every call on a killed tween (or on an empty handle) does nothing and reads as
// inactive. Setters return the handle so that settings chain.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<tweening::Node> node) : node_(node) {}

  // --- settings ---
  Tween& SetEase(Ease kind);
  Tween& SetEase(Ease kind, float amplitudeOrOvershoot, float period = 0);
  Tween& SetEase(EaseFunction custom);
  Tween& SetDelay(float seconds);
  // count -1 loops forever.
  Tween& SetLoops(int count, LoopType kind = LoopType::Restart);
  Tween& SetRelative(bool relative = true);
  // Plays from the given end value (or from the value plus the offset, when relative) to the current.
  Tween& From(bool relative = false);
  Tween& SetAxis(AxisConstraint axis);
  Tween& SetUnscaled(bool unscaled);
  Tween& SetUpdate(UpdateKind kind);
  Tween& SetUpdate(UpdateKind kind, bool unscaled);
  Tween& SetAutoKill(bool autoKill);
  Tween& SetAutoPlay(bool autoPlay);
  Tween& SetId(std::string id);
  Tween& OnStart(TweenCallback fn);
  Tween& OnUpdate(TweenCallback fn);
  Tween& OnStepComplete(TweenCallback fn);
  Tween& OnComplete(TweenCallback fn);
  Tween& OnKill(TweenCallback fn);

  // --- control ---
  void Play();
  void Pause();
  void TogglePause();
  // From the start (the delay included); start values already taken are kept.
  void Restart();
  // Back to the start values, paused.
  void Rewind();
  // Jumps to a time of the whole tween (loops included, the delay excluded); fires no step callbacks.
  void Goto(float seconds, bool andPlay = false);
  // Writes the end values and fires completion; an endless tween completes its current loop.
  void Complete();
  void Kill(bool complete = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // In a sequence: the tween belongs to it and takes no control calls of its own.
  bool IsNested() const;
  // Time played, the delay excluded; loops included unless asked otherwise.
  float Elapsed(bool includeLoops = true) const;
  // One loop's duration, or all loops' (-1 when endless).
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;
  const std::string& Id() const;

  explicit operator bool() const { return IsActive(); }
  std::shared_ptr<tweening::Node> Node() const { return node_.lock(); }

 protected:
  std::weak_ptr<tweening::Node> node_;
};

// Tweens and callbacks laid out on one time line. A nested tween belongs to its sequence: it steps
// only as part of it and takes its start values when the sequence reaches it.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<tweening::Node> node) : Tween(std::move(node)) {}

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float at, const Tween& tween);
  Sequence& Prepend(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback fn);
  Sequence& InsertCallback(float at, TweenCallback fn);
};

// A tween target: the exact object or component given when the tween was made (a transform stands for
// its object).
struct TweenTarget {
  TweenTarget() = default;
  TweenTarget(const SceneObject* object);
  TweenTarget(const Component* component);
  TweenTarget(const Transform& transform);
  std::shared_ptr<LifeToken> token;
  uint64_t id = 0;
};

class Tweens {
 public:
  // --- transforms ---
  static Tween Move(Transform& t, Vector3 to, float duration);
  static Tween MoveLocal(Transform& t, Vector3 to, float duration);
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveLocalX(Transform& t, float to, float duration);
  static Tween MoveLocalY(Transform& t, float to, float duration);
  // Each of the jumps adds power x 4u(1 - u) to y on top of the eased straight move.
  static Tween Jump(Transform& t, Vector3 to, float power, int jumps, float duration, bool local = false);
  static Tween Scale(Transform& t, float to, float duration);
  static Tween Scale(Transform& t, Vector3 to, float duration);
  static Tween Rotate(Transform& t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
  // offset(t) = punch x (1 - t) x sin(pi x vibrato x t), swings against punch scaled by elasticity.
  static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                             bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  // Through the points from the current position at constant speed. CubicBezier takes each segment
  // as (control 1, control 2, end point).
  static Tween Path(Transform& t, std::vector<Vector3> points, float duration, PathKind kind = PathKind::Linear,
                    bool closed = false, bool local = false);

  // --- widgets ---
  static Tween Fade(Graphic& g, float to, float duration);
  static Tween Fade(CanvasGroup& g, float to, float duration);
  static Tween Color(Graphic& g, engine::Color to, float duration);
  static Tween Fill(Image& image, float to, float duration);
  // At progress p the first round(p x L) visible characters of the target show (markup tags kept
  // whole when richText), then the rest of the previous text when that is longer.
  static Tween Type(Text& text, std::string target, float duration, bool richText = true,
                    ScrambleMode scramble = ScrambleMode::None, std::string scrambleChars = {});

  // --- values ---
  static Tween Number(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  static Tween Number(std::function<int()> getter, std::function<void(int)> setter, int to, float duration);
  static Tween Number(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                      float duration);
  // A tween that writes nothing: a timer for callbacks.
  static Tween Delay(float duration);

  static engine::Sequence NewSequence();

  // --- many at once ---
  static int KillTarget(const TweenTarget& target, bool complete = false);
  static int KillId(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static int PauseTarget(const TweenTarget& target);
  static int PlayTarget(const TweenTarget& target);
  static int CompleteTarget(const TweenTarget& target);
  static bool IsTweening(const TweenTarget& target);
  // Active top-level tweens and sequences.
  static int ActiveCount();

  // Steps the tweens made with SetUpdate(Manual).
  static void ManualUpdate(float delta, float unscaledDelta);

  static void SetLogLevel(TweenLogLevel level);
  static TweenLogLevel LogLevel();

  // Drops every tween without running a callback (the runtime was reset).
  static void ResetForTests();

  // Frame steps, called by the animation phase.
  static void StepNormal();
  static void StepLate();
};

// The typing text at progress p (0..1): exposed for the tests of markup handling.
std::string TypingText(const std::string& previous, const std::string& target, float progress, bool richText,
                       ScrambleMode scramble = ScrambleMode::None, const std::string& scrambleChars = {});

}  // namespace engine
