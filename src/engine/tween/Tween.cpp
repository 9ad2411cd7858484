/*
 * Holds the live tweens in one creation-ordered list and moves them forward in time. A frame or
 * manual step passes its delta to a node, which first spends its delay, then moves its position,
 * splits that into loops and applies each loop: a plain node eases and writes a value, while a
 * sequence drives its children to a local time. Handles point weakly at nodes, and their setters
 * write straight into the node's fields. A tween added to a sequence leaves the list and gets its
 * time from the sequence alone. User callbacks may kill or create tweens in the middle of a step,
 * so the killed flag is tested again after them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/AnimationPhase.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace tweening {
namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxLoopsPerStep = 1000;

// Loop counts stay far from int overflow even for a tiny endless loop left running for days.
int LoopIndex(double loopsPlayed) { return static_cast<int>(std::min(std::floor(loopsPlayed), 1e9)); }

struct Manager {
  std::vector<std::shared_ptr<Node>> nodes;  // top level, creation order
  TweenLogLevel logLevel = TweenLogLevel::Default;
  // Depth of StepKind passes now running: a callback may call ManualUpdate inside a pass. Only the
  // outermost pass compacts the list, so the indexes of the outer loops stay valid.
  int stepping = 0;
};

// Allocated once and never deleted, so the list outlives static destruction at exit.
Manager& M() {
  static Manager* m = new Manager();
  return *m;
}

// A nested node is dropped from here too; from then on its SequenceItem keeps it alive.
void Compact() {
  auto& n = M().nodes;
  n.erase(std::remove_if(n.begin(), n.end(), [](const auto& p) { return p->killed || p->nested; }), n.end());
}

void StepKind(UpdateKind kind, bool manual, double scaled, double unscaledDelta) {
  auto& m = M();
  int64_t frame = Time::FrameCount();
  ++m.stepping;
  // Tweens made during this pass (inside callbacks) are appended past `count` and wait a frame.
  size_t count = m.nodes.size();
  // Indexes are used because a callback may append and reallocate the vector. The second bound
  // covers ResetForTests emptying the list during the pass.
  for (size_t i = 0; i < count && i < m.nodes.size(); ++i) {
    // The copied pointer keeps the node alive while its own callbacks run, even if the list lets
    // go of it.
    std::shared_ptr<Node> node = m.nodes[i];
    if (node->killed || node->nested || node->update != kind) continue;
    // A tween made earlier in this frame waits for the next one, so it is not charged with a delta
    // from before it existed. Manual steps skip this test.
    if (!manual && node->createdFrame >= frame) continue;
    node->Step(node->unscaled ? unscaledDelta : scaled);
  }
  --m.stepping;
  if (m.stepping == 0) Compact();
}

struct SequenceItem {
  double at = 0;
  std::shared_ptr<Node> node;  // null for callbacks and intervals
  TweenCallback callback;
  bool isCallback = false;
  // Loop in which the callback last fired, or -1 for none; this is what limits it to once per
  // loop.
  int firedLoop = -1;
  double driven = -1;  // the local time the child was last driven to
  // Room taken on the time line, delay included: delay 0.5, duration 1 and 2 loops give 2.5. It
  // stays finite because Adopt and SetLoops turn endless children into single loops.
  double Length() const { return node ? node->delay + node->FullDuration() : 0; }
};

// The inherited `duration` is the length of one pass over the time line; loops, delay and
// callbacks of the whole sequence work as for any node.
struct SequenceNode : Node {
  SequenceNode() { sequence = true; }
  std::vector<SequenceItem> items;  // sorted by `at`, insertion order among equals
  double lastLocal = 0;
  int curLoop = 0;
  double lastStart = 0;  // where the last appended item began (Join joins there)

  // Starts from the present duration, so it can only grow: a trailing interval, which has no item,
  // is kept. With duration 3, an item at 1 of length 1 leaves it at 3.
  void Recompute() {
    double d = duration;
    for (const auto& it : items) d = std::max(d, it.at + it.Length());
    duration = d;
  }
  void Add(SequenceItem item) {
    // Inserts after items with the same time, so joined tweens and callbacks at one moment run in
    // the order they were added.
    auto pos = std::upper_bound(items.begin(), items.end(), item.at,
                                [](double at, const SequenceItem& it) { return at < it.at; });
    items.insert(pos, std::move(item));
    Recompute();
  }
  // Moving all items by the same amount keeps them sorted, so no new sort is needed.
  void Shift(double by) {
    for (auto& it : items) it.at += by;
    lastStart += by;
    duration += by;
  }
  // A sequence has no value of its own to write; its work is done in ApplyLoop.
  void Apply(double, double, int, bool) override {}
  // Drives a child only when its own time changes, so that a finished child never rewrites its end
  // values over a later child that animates the same target.
  void DriveItem(SequenceItem& it, double childLocal, bool callbacks) {
    if (it.driven >= 0 && std::fabs(childLocal - it.driven) <= kTimeEpsilon) return;
    it.driven = childLocal;
    it.node->Drive(childLocal, callbacks);
  }
  // Goes from last to first so that, where several children animate one target, the earliest child
  // writes last and leaves the value from before the sequence. Children that have not started hold
  // no start values and are skipped.
  void RewindChildren() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->node && it->node->started) DriveItem(*it, 0, false);
    lastLocal = 0;
  }
  void OnRewind() override {
    RewindChildren();
    // Without this, callbacks that fired in loop 0 would stay silent after a restart.
    for (auto& it : items) it.firedLoop = -1;
    curLoop = 0;
  }
  // Turns time t within loop k into a time on the line and drives the children there. An odd Yoyo
  // loop runs backwards: with duration 2, t = 0.5 in loop 1 gives local time 1.5.
  void ApplyLoop(int k, double t, bool callbacks) override {
    if (k != curLoop) {
      // Restart and Incremental loops both begin again from the children's start values. A Yoyo
      // loop begins where the last one ended, so nothing is rewound.
      if (loopType != LoopType::Yoyo) RewindChildren();
      curLoop = k;
    }
    double local = loopType == LoopType::Yoyo && (k % 2 == 1) ? duration - t : t;
    // Equal times count as forward, so a callback placed at 0 fires on a first step that lands on
    // 0.
    bool forward = local >= lastLocal;
    if (forward) {
      for (size_t i = 0; i < items.size(); ++i) {
        // A callback of an earlier item may have killed the sequence; the remaining children must
        // not write after that.
        if (killed) return;
        SequenceItem& it = items[i];
        if (it.at > local) break;
        if (it.isCallback) {
          // Each forward pass walks the items from the beginning again, hence the firedLoop test.
          // Callbacks stay silent in backward Yoyo loops.
          if (callbacks && it.firedLoop != k && !(loopType == LoopType::Yoyo && k % 2 == 1)) {
            it.firedLoop = k;
            // Copied because the callback may add items to this sequence, which can reallocate the
            // vector and destroy the function while it runs.
            TweenCallback fn = it.callback;
            Fire(fn, "sequence callback");
          }
          continue;
        }
        if (!it.node || it.node->killed) continue;
        // Capped at the child's length, so a step that jumps past its end still lands exactly on
        // it: at 1, length 0.5 and local 2 drive the child to 0.5.
        DriveItem(it, std::min(local - it.at, it.Length()), callbacks);
      }
    } else {
      // Going back, later children are undone first, so the earliest child on a shared target has
      // the last word.
      for (auto r = items.rbegin(); r != items.rend(); ++r) {
        if (!r->node || r->node->killed || !r->node->started) continue;
        // Children lying wholly after the local time clamp to 0, and those still finished stay at
        // their end.
        DriveItem(*r, std::clamp(local - r->at, 0.0, r->Length()), false);
      }
    }
    lastLocal = local;
  }
};

}  // namespace

// Leaves the delay out. Infinity for endless loops means that MoveTo's comparison with the end
// does not succeed for a finite position.
double Node::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

void LogVerbose(const std::string& message) {
  if (M().logLevel == TweenLogLevel::Verbose) Log::Info("tween: " + message);
}
void LogWarning(const std::string& message) {
  if (M().logLevel != TweenLogLevel::Quiet) Log::Warning("tween: " + message);
}

// Exceptions stop here. One escaping through StepKind would skip the remaining tweens and leave
// the stepping count raised, so the list would no longer be compacted.
void Node::Fire(const TweenCallback& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("tween callback ") + what + (id.empty() ? "" : " of \"" + id + "\"") + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("tween callback ") + what + (id.empty() ? "" : " of \"" + id + "\"") +
               ": unknown exception");
  }
}

// The flag is set before the callback runs, so a Kill from inside OnKill returns at once. Moving
// the callback out also frees what it captured. The node itself stays listed until Compact.
void Node::Kill() {
  if (killed) return;
  killed = true;
  playing = false;
  TweenCallback fn = std::move(onKill);
  onKill = nullptr;
  Fire(fn, "OnKill");
}

// Time left over after the delay goes into playing in the same step: with delay 0.5, 0.4 of it
// spent and dt 0.25, 0.1 finishes the delay and 0.15 moves the position.
void Node::Step(double dt) {
  if (killed || complete || !playing) return;
  if (!TargetAlive()) {
    LogVerbose("target destroyed; killed without completion");
    Kill();
    return;
  }
  double rest = dt;
  if (delayElapsed < delay) {
    double take = std::min(rest, delay - delayElapsed);
    delayElapsed += take;
    rest -= take;
    if (delayElapsed < delay) return;
  }
  MoveTo(position + rest, true);
}

// Takes an absolute time counted from the child's place in the sequence, delay included, not a
// delta. During the delay an unstarted child is left alone, so its start values are read when it
// really begins; a started one goes back to 0.
void Node::Drive(double local, bool callbacks) {
  if (killed) return;
  if (!TargetAlive()) {
    LogVerbose("target of a nested tween destroyed; it stops");
    Kill();
    return;
  }
  if (local < delay) {
    if (started) MoveTo(0, false);
    return;
  }
  MoveTo(local - delay, callbacks);
}

// Gives Apply both eased and linear progress. With duration 2, t = 0.5 in odd Yoyo loop 1 becomes
// time 1.5 and raw 0.75. A zero duration counts as progress 1, so the end value is written.
void Node::ApplyLoop(int k, double t, bool) {
  double tl = loopType == LoopType::Yoyo && (k % 2 == 1) ? duration - t : t;
  double raw = duration > 0 ? std::clamp(tl / duration, 0.0, 1.0) : 1.0;
  double eased;
  // At both ends the built-in eases are replaced by exact 0 and 1, so no rounding remains in the
  // final value. Custom curves are evaluated there, as they may end elsewhere.
  if (raw >= 1)
    eased = ease.custom ? ease.Evaluate(static_cast<float>(duration), static_cast<float>(duration)) : 1.0;
  else if (raw <= 0)
    eased = ease.custom ? ease.Evaluate(0, static_cast<float>(duration)) : 0.0;
  else
    eased = ease.Evaluate(static_cast<float>(tl), static_cast<float>(duration));
  // The last argument says that the loop is at its end, which also holds for a backward Yoyo loop,
  // where raw is 0.
  Apply(eased, raw, k, t >= duration);
}

// Moves to an absolute position, counted over all loops without the delay. The order matters:
// start values are captured before OnStart, and progress fields are updated before the callbacks
// that may read them.
void Node::MoveTo(double newPosition, bool callbacks) {
  if (killed) return;
  if (!started) {
    started = true;
    Capture();
  }
  // Kept apart from `started`, so a tween first moved by a silent Goto still fires OnStart at its
  // next ordinary step.
  if (callbacks && !startFired) {
    startFired = true;
    Fire(onStart, "OnStart");
    if (killed) return;
  }
  if (newPosition < 0) newPosition = 0;
  // Read after OnStart, since that callback can still change the loops.
  const double full = FullDuration();
  const bool zero = duration <= 0;
  // Frame deltas are rounded to whole microseconds: within one of the end counts as the end.
  const bool ends = zero || newPosition >= full - kTimeEpsilon;
  const int lastLoop = zero ? 0 : (loops < 0 ? -1 : loops - 1);

  if (newPosition < position) {
    // Going back (a sequence turning round, a rewind): no step callbacks.
    complete = false;
    // With duration 2 and 3 loops, going from 5 back to 2.5 gives 1 completed loop and 0.5 within
    // the next.
    completedLoops = zero ? 0 : LoopIndex(newPosition / duration);
    if (loops >= 0) completedLoops = std::min(completedLoops, loops - 1);
    position = newPosition;
    ApplyLoop(completedLoops, newPosition - completedLoops * duration, false);
    return;
  }

  int target = ends ? lastLoop : LoopIndex((newPosition + kTimeEpsilon) / duration);
  // Loops finished on the way: each ends exactly, once. A tiny loop under a huge step fires at most
  // kMaxLoopsPerStep of them, so one frame cannot stall.
  for (int k = std::max(completedLoops, target - kMaxLoopsPerStep); k < target; ++k) {
    ApplyLoop(k, duration, callbacks);
    if (killed) return;
    completedLoops = k + 1;
    if (callbacks) {
      Fire(onStepComplete, "OnStepComplete");
      if (killed) return;
    }
  }
  if (ends) {
    position = zero ? 0 : full;
    ApplyLoop(lastLoop, zero ? 0 : duration, callbacks);
    if (killed) return;
    // A zero-length tween counts as one loop, whatever its loop setting.
    completedLoops = zero ? 1 : loops;
    complete = true;
    if (callbacks) {
      Fire(onUpdate, "OnUpdate");
      if (killed) return;
      Fire(onStepComplete, "OnStepComplete");
      if (killed) return;
    }
    // Not subject to `callbacks`: a Goto that reaches the end also completes the tween.
    Fire(onComplete, "OnComplete");
    if (killed) return;
    // Nested nodes survive their end, because the sequence may rewind or replay them.
    if (autoKill && !nested) Kill();
    return;
  }
  position = newPosition;
  ApplyLoop(target, newPosition - target * duration, callbacks);
  if (killed) return;
  if (callbacks) Fire(onUpdate, "OnUpdate");
}

void Node::CompleteNow() {
  if (killed || complete) return;
  // Makes an endless tween finite: with 4 loops done, loops becomes 5 and FullDuration the end of
  // the current loop. This has to come before the MoveTo below.
  if (loops < 0) loops = completedLoops + 1;
  delayElapsed = delay;
  MoveTo(FullDuration(), true);
}

// `started` stays true, so start values are not captured again. OnRewind comes before ApplyLoop
// because a sequence must reset its children and loop index before time 0 is applied. A tween that
// has not started has written nothing and needs neither.
void Node::RestartNow(bool andPlay) {
  if (killed) return;
  complete = false;
  delayElapsed = 0;
  if (started) {
    position = 0;
    completedLoops = 0;
    OnRewind();
    ApplyLoop(0, 0, false);
  }
  position = 0;
  completedLoops = 0;
  playing = andPlay;
}

// Puts the node in the list, which owns it; the returned handle is weak, so dropping it does not
// stop the tween. The list has no lock, hence the main thread check.
Tween Register(std::shared_ptr<Node> node, const TweenTarget& target, bool hasTarget, float duration) {
  Runtime::AssertMainThread("tween");
  EnsureAnimationPhase(AnimationSlot::Tweens, &Tweens::StepNormal, &Tweens::ResetForTests);
  EnsureAnimationPhase(AnimationSlot::LateTweens, &Tweens::StepLate, &Tweens::ResetForTests);
  // Negative and NaN durations both become 0.
  node->duration = duration > 0 ? duration : 0;
  node->hasTarget = hasTarget;
  node->target = target;
  node->createdFrame = Time::FrameCount();
  M().nodes.push_back(node);
  return Tween(node);
}

}  // namespace tweening

using tweening::Node;

// ---------------------------------------------------------------------------------------------
// Targets

TweenTarget::TweenTarget(const SceneObject* object) {
  if (object) token = object->Token(), id = object->Id();
}
TweenTarget::TweenTarget(const Component* component) {
  if (component) token = component->Token(), id = component->Id();
}
TweenTarget::TweenTarget(const Transform& transform) : TweenTarget(&transform.Object()) {}

// ---------------------------------------------------------------------------------------------
// Handle

namespace {

// Settings apply to a live tween that has not started yet (and to nested ones before they run).
std::shared_ptr<Node> Live(const std::weak_ptr<Node>& w) {
  // Also filters out killed nodes that still wait in the list for Compact. Whether the tween has
  // started is not tested here.
  auto n = w.lock();
  return n && !n->killed ? n : nullptr;
}
// A nested tween's position is dictated by its sequence, so control calls yield null and the
// callers do nothing.
std::shared_ptr<Node> Controllable(const std::weak_ptr<Node>& w, const char* what) {
  auto n = Live(w);
  if (n && n->nested) {
    tweening::LogVerbose(std::string(what) + " on a tween inside a sequence is ignored");
    return nullptr;
  }
  return n;
}

}  // namespace

Tween& Tween::SetEase(Ease kind) {
  if (auto n = Live(node_)) n->ease = EaseCurve{kind == Ease::Unset ? Ease::OutQuad : kind, -1, 0, {}};
  return *this;
}
Tween& Tween::SetEase(Ease kind, float amplitudeOrOvershoot, float period) {
  if (auto n = Live(node_)) n->ease = EaseCurve{kind == Ease::Unset ? Ease::OutQuad : kind, amplitudeOrOvershoot, period, {}};
  return *this;
}
Tween& Tween::SetEase(EaseFunction custom) {
  if (auto n = Live(node_)) {
    // Resets kind, amplitude and period first, so nothing of an earlier ease remains beside the
    // custom function.
    n->ease = EaseCurve{};
    n->ease.custom = std::move(custom);
  }
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto n = Live(node_)) n->delay = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType kind) {
  if (auto n = Live(node_)) {
    // Any negative count becomes -1 and 0 becomes 1.
    n->loops = count < 0 ? -1 : std::max(count, 1);
    n->loopType = kind;
    // An endless child would give its sequence an infinite length; Adopt guards the same rule when
    // the order of calls is reversed.
    if (n->nested && n->loops < 0) {
      tweening::LogWarning("endless loops inside a sequence play once");
      n->loops = 1;
    }
  }
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (auto n = Live(node_)) n->relative = relative;
  return *this;
}
Tween& Tween::From(bool relative) {
  if (auto n = Live(node_)) {
    n->from = true;
    n->fromRelative = relative;
  }
  return *this;
}
Tween& Tween::SetAxis(AxisConstraint axis) {
  if (auto n = Live(node_)) n->axis = axis;
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto n = Live(node_)) n->unscaled = unscaled;
  return *this;
}
// StepKind reads this for top-level tweens; a nested one follows the sequence that drives it.
Tween& Tween::SetUpdate(UpdateKind kind) {
  if (auto n = Live(node_)) n->update = kind;
  return *this;
}
Tween& Tween::SetUpdate(UpdateKind kind, bool unscaled) {
  if (auto n = Live(node_)) n->update = kind, n->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto n = Live(node_)) n->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetAutoPlay(bool autoPlay) {
  // Has no effect once the tween has started; Play and Pause work after that.
  if (auto n = Live(node_); n && !n->started) n->playing = autoPlay;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (auto n = Live(node_)) n->id = std::move(id);
  return *this;
}
Tween& Tween::OnStart(TweenCallback fn) {
  if (auto n = Live(node_)) n->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback fn) {
  if (auto n = Live(node_)) n->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(TweenCallback fn) {
  if (auto n = Live(node_)) n->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(TweenCallback fn) {
  if (auto n = Live(node_)) n->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(TweenCallback fn) {
  if (auto n = Live(node_)) n->onKill = std::move(fn);
  return *this;
}

// Does not revive a finished tween that was kept with autoKill off: Step returns while `complete`
// is set, so that takes Restart.
void Tween::Play() {
  if (auto n = Controllable(node_, "Play")) n->playing = true;
}
void Tween::Pause() {
  if (auto n = Controllable(node_, "Pause")) n->playing = false;
}
void Tween::TogglePause() {
  if (auto n = Controllable(node_, "TogglePause")) n->playing = !n->playing;
}
void Tween::Restart() {
  if (auto n = Controllable(node_, "Restart")) n->RestartNow(true);
}
void Tween::Rewind() {
  if (auto n = Controllable(node_, "Rewind")) n->RestartNow(false);
}
void Tween::Goto(float seconds, bool andPlay) {
  auto n = Controllable(node_, "Goto");
  if (!n) return;
  if (!n->TargetAlive()) {
    n->Kill();
    return;
  }
  // Counts the delay as spent, so playing on continues from the new position at once.
  n->delayElapsed = n->delay;
  double to = std::max(0.0, static_cast<double>(seconds));
  if (to < n->position && n->complete) n->complete = false;
  n->MoveTo(to, false);
  // If the jump reached the end, `playing` is left as it was.
  if (!n->killed && !n->complete) n->playing = andPlay;
}
void Tween::Complete() {
  if (auto n = Controllable(node_, "Complete")) n->CompleteNow();
}
void Tween::Kill(bool complete) {
  auto n = Controllable(node_, "Kill");
  if (!n) return;
  if (complete && n->TargetAlive()) n->CompleteNow();
  // Needed after CompleteNow for tweens with autoKill off; for the others it returns at once.
  n->Kill();
}

bool Tween::IsActive() const { return Live(node_) != nullptr; }
bool Tween::IsPlaying() const {
  auto n = Live(node_);
  return n && n->playing && !n->complete;
}
bool Tween::IsComplete() const {
  auto n = Live(node_);
  return n && n->complete;
}
bool Tween::IsNested() const {
  auto n = Live(node_);
  return n && n->nested;
}
float Tween::Elapsed(bool includeLoops) const {
  auto n = Live(node_);
  if (!n) return 0;
  if (includeLoops || n->duration <= 0) return static_cast<float>(n->position);
  // With duration 2, position 5 and 2 completed loops this gives 1. A finished tween reads 0,
  // since its last loop is counted as completed.
  return static_cast<float>(n->position - n->completedLoops * n->duration);
}
float Tween::Duration(bool includeLoops) const {
  auto n = Live(node_);
  if (!n) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  return n->loops < 0 ? -1.0f : static_cast<float>(n->FullDuration());
}
int Tween::CompletedLoops() const {
  auto n = Live(node_);
  return n ? n->completedLoops : 0;
}
// The reference points into the node, so copy the string if it must outlive the tween.
const std::string& Tween::Id() const {
  static const std::string kNone;
  auto n = Live(node_);
  return n ? n->id : kNone;
}

// ---------------------------------------------------------------------------------------------
// Sequence

namespace {

// The raw pointer is borrowed: the list or a parent sequence owns the node.
tweening::SequenceNode* SeqOf(const std::weak_ptr<Node>& w) {
  auto n = Live(w);
  return n && n->IsSequence() ? static_cast<tweening::SequenceNode*>(n.get()) : nullptr;
}

// Takes a tween over into a sequence; refused for tweens already nested, running or the sequence
// itself.
std::shared_ptr<Node> Adopt(tweening::SequenceNode& seq, const Tween& tween) {
  auto child = tween.Node();
  if (!child || child->killed) return nullptr;
  if (child.get() == &seq || child->nested || child->started) {
    tweening::LogWarning("a tween that is nested, already running or the sequence itself cannot be added");
    return nullptr;
  }
  // From here on StepKind skips the child and Compact removes it from the list.
  child->nested = true;
  // Drive does not look at this flag; it makes IsPlaying true for a child that was paused before.
  child->playing = true;
  if (child->loops < 0) {
    tweening::LogWarning("endless loops inside a sequence play once");
    child->loops = 1;
  }
  return child;
}

}  // namespace

// Starts at the present end, intervals included: a 1 second tween, a 0.5 interval and another
// Append put the second tween at 1.5. A following Join starts there too.
Sequence& Sequence::Append(const Tween& tween) {
  auto* s = SeqOf(node_);
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    double at = s->duration;
    s->lastStart = at;
    s->Add({at, child, {}, false, -1});
  }
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  auto* s = SeqOf(node_);
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) s->Add({s->lastStart, child, {}, false, -1});
  return *this;
}
// Also moves the joining point, so a following Join starts together with this tween.
Sequence& Sequence::Insert(float at, const Tween& tween) {
  auto* s = SeqOf(node_);
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    s->lastStart = std::max(0.0f, at);
    s->Add({s->lastStart, child, {}, false, -1});
  }
  return *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
  auto* s = SeqOf(node_);
  if (!s) return *this;
  if (auto child = Adopt(*s, tween)) {
    // Measured after Adopt, which has made the loops finite. A 1 second child moves an item at 0
    // to 1 and then takes the place at 0.
    double len = child->delay + child->FullDuration();
    s->Shift(len);
    s->lastStart = 0;
    s->Add({0, child, {}, false, -1});
  }
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = SeqOf(node_)) {
    // The joining point is the start of the interval, so a Join right after it runs during the
    // interval, not behind it.
    s->lastStart = s->duration;
    s->duration += std::max(0.0f, seconds);
  }
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = SeqOf(node_)) s->Shift(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback fn) {
  if (auto* s = SeqOf(node_)) {
    s->lastStart = s->duration;
    s->Add({s->duration, nullptr, std::move(fn), true, -1});
  }
  return *this;
}
// Leaves the joining point alone, unlike Insert. A time beyond the end lengthens the sequence: a
// callback at 5 makes a 3 second sequence last 5.
Sequence& Sequence::InsertCallback(float at, TweenCallback fn) {
  if (auto* s = SeqOf(node_)) s->Add({std::max(0.0f, at) * 1.0, nullptr, std::move(fn), true, -1});
  return *this;
}

// Begins with length 0 and grows as items are added. Normal and Late steps skip it in the frame it
// was made, which leaves the rest of that frame to fill it.
engine::Sequence Tweens::NewSequence() {
  auto node = std::make_shared<tweening::SequenceNode>();
  Tween t = tweening::Register(node, {}, false, 0);
  return engine::Sequence(t.Node());
}

// ---------------------------------------------------------------------------------------------
// Many at once, stepping

namespace {
// Returns how many nodes `fn` accepted. Flags are tested at each visit, as a callback may have
// killed a node further on in the copy.
template <class F>
int ForTopLevel(F&& fn) {
  auto nodes = tweening::M().nodes;  // a kill may run callbacks that make new tweens
  int n = 0;
  for (auto& node : nodes)
    if (!node->killed && !node->nested && fn(*node)) ++n;
  return n;
}
// Compares ids, so a target that has since been destroyed still matches. Id 0 stands for a null
// target and matches nothing.
bool Matches(const Node& node, const TweenTarget& target) {
  return node.hasTarget && target.id != 0 && node.target.id == target.id;
}
}  // namespace

int Tweens::KillTarget(const TweenTarget& target, bool complete) {
  return ForTopLevel([&](Node& n) {
    if (!Matches(n, target)) return false;
    // With a dead target there is nothing to write to, so the tween is killed without completing.
    if (complete && n.TargetAlive()) n.CompleteNow();
    n.Kill();
    return true;
  });
}
int Tweens::KillId(const std::string& id, bool complete) {
  return ForTopLevel([&](Node& n) {
    if (n.id != id) return false;
    if (complete && n.TargetAlive()) n.CompleteNow();
    n.Kill();
    return true;
  });
}
int Tweens::KillAll(bool complete) {
  return ForTopLevel([&](Node& n) {
    if (complete && n.TargetAlive()) n.CompleteNow();
    n.Kill();
    return true;
  });
}
int Tweens::PauseTarget(const TweenTarget& target) {
  return ForTopLevel([&](Node& n) { return Matches(n, target) ? (n.playing = false, true) : false; });
}
int Tweens::PlayTarget(const TweenTarget& target) {
  return ForTopLevel([&](Node& n) { return Matches(n, target) ? (n.playing = true, true) : false; });
}
int Tweens::CompleteTarget(const TweenTarget& target) {
  return ForTopLevel([&](Node& n) {
    if (!Matches(n, target) || !n.TargetAlive()) return false;
    n.CompleteNow();
    return true;
  });
}
// Paused tweens do not count, nor do tweens inside a sequence; one still waiting out its delay
// does.
bool Tweens::IsTweening(const TweenTarget& target) {
  for (auto& n : tweening::M().nodes)
    if (!n->killed && !n->nested && !n->complete && n->playing && Matches(*n, target)) return true;
  return false;
}
// Includes paused tweens and finished ones kept with autoKill off.
int Tweens::ActiveCount() {
  return ForTopLevel([](Node&) { return true; });
}

void Tweens::StepNormal() {
  tweening::StepKind(UpdateKind::Normal, false, Time::Delta(), Time::UnscaledDelta());
}
void Tweens::StepLate() { tweening::StepKind(UpdateKind::Late, false, Time::Delta(), Time::UnscaledDelta()); }
// Can advance a tween in the very frame it was made, and several times per frame.
void Tweens::ManualUpdate(float delta, float unscaledDelta) {
  tweening::StepKind(UpdateKind::Manual, true, delta, unscaledDelta);
}

void Tweens::SetLogLevel(TweenLogLevel level) { tweening::M().logLevel = level; }
TweenLogLevel Tweens::LogLevel() { return tweening::M().logLevel; }

void Tweens::ResetForTests() {
  auto& m = tweening::M();
  // Sets the flag directly because Kill would run OnKill. Handles still held elsewhere then read
  // as inactive.
  for (auto& n : m.nodes) n->killed = true;
  m.nodes.clear();
  m.logLevel = TweenLogLevel::Default;
}

}  // namespace engine
