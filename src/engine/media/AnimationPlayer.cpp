/*
 * Plays state machines read from JSON, in which clips have lengths and timed events, and
 * transitions test named parameters. SetController parses the asset and fills the parameter table,
 * the setters change it between steps, and StepAll calls Advance on the live players. Advance
 * takes at most one transition, then moves the clip time and passes the events it reached to
 * FireEvent, which calls the operation of that name on the object's components. An event may
 * replace the controller, change the state or free the player, so Advance checks after each one
 * whether it may go on.
 */
#include "engine/media/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/AnimationPhase.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

constexpr int kMaxLoopsPerStep = 1000;  // a tiny clip under a huge delta must not stall the frame

// Holds weak refs, so listing a player does not keep it alive; StepAll drops the dead ones.
std::vector<Ref<AnimationPlayer>>& Players() {
  static auto* v = new std::vector<Ref<AnimationPlayer>>();
  return *v;
}

std::optional<AnimParamType> ParamTypeFromName(std::string_view s) {
  if (s == "float") return AnimParamType::Float;
  if (s == "int") return AnimParamType::Int;
  if (s == "bool") return AnimParamType::Bool;
  if (s == "trigger") return AnimParamType::Trigger;
  return std::nullopt;
}

std::optional<AnimConditionMode> ModeFromName(std::string_view s) {
  if (s == "if") return AnimConditionMode::If;
  if (s == "ifNot") return AnimConditionMode::IfNot;
  if (s == "greater") return AnimConditionMode::Greater;
  if (s == "less") return AnimConditionMode::Less;
  if (s == "equals") return AnimConditionMode::Equals;
  if (s == "notEqual") return AnimConditionMode::NotEqual;
  return std::nullopt;
}

// True and false read as 1 and 0, so a bool parameter can state its default either way. A wrong
// type throws, which Parse turns into its error text.
double NumberOr(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  return it->get<double>();
}

std::string StringOr(const nlohmann::json& j, const char* key, std::string fallback = {}) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a string");
  return it->get<std::string>();
}

const nlohmann::json& ArrayOr(const nlohmann::json& j, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  auto it = j.find(key);
  if (it == j.end()) return kEmpty;
  if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\" is not an array");
  return *it;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Controller

std::shared_ptr<AnimationController> AnimationController::Parse(const nlohmann::json& data, std::string* error) {
  // Reads parameters, then states, then transitions, because transitions are checked against the
  // names of the first two. Any failure returns null with the reason in error, if given, and drops
  // the half-built controller.
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationController> {
    if (error) *error = why;
    return nullptr;
  };
  if (!data.is_object()) return fail("the controller is not a JSON object");
  auto c = std::make_shared<AnimationController>();
  try {
    if (NumberOr(data, "format", 1) != 1) return fail("unknown controller format");
    for (const auto& p : ArrayOr(data, "parameters")) {
      if (!p.is_object()) return fail("a parameter is not an object");
      AnimParameter ap;
      ap.name = StringOr(p, "name");
      auto type = ParamTypeFromName(StringOr(p, "type", "float"));
      if (ap.name.empty() || !type) return fail("parameter \"" + ap.name + "\" has no name or an unknown type");
      if (c->FindParameter(ap.name)) return fail("parameter \"" + ap.name + "\" is declared twice");
      ap.type = *type;
      ap.defaultValue = ap.type == AnimParamType::Trigger ? 0 : NumberOr(p, "default", 0);
      c->parameters.push_back(std::move(ap));
    }
    for (const auto& s : ArrayOr(data, "states")) {
      if (!s.is_object()) return fail("a state is not an object");
      AnimState st;
      st.name = StringOr(s, "name");
      if (st.name.empty()) return fail("a state has no name");
      if (c->FindState(st.name)) return fail("state \"" + st.name + "\" is declared twice");
      st.length = NumberOr(s, "length", 1);
      if (!(st.length >= 0) || !std::isfinite(st.length)) return fail("state \"" + st.name + "\" has a bad length");
      auto loop = s.find("loop");
      st.loop = loop != s.end() && loop->is_boolean() && loop->get<bool>();
      for (const auto& e : ArrayOr(s, "events")) {
        if (!e.is_object()) return fail("an event of \"" + st.name + "\" is not an object");
        AnimEvent ev;
        ev.time = NumberOr(e, "time", 0);
        ev.operation = StringOr(e, "operation");
        if (ev.operation.empty()) return fail("an event of \"" + st.name + "\" names no operation");
        if (!(ev.time >= 0) || ev.time > st.length) return fail("an event of \"" + st.name + "\" lies outside its clip");
        // Integers are tested before numbers in general, since is_number is also true for them and
        // 3 would be kept as 3.0.
        if (auto a = e.find("argument"); a != e.end()) {
          if (a->is_string()) ev.argument = a->get<std::string>();
          else if (a->is_number_integer()) ev.argument = a->get<int64_t>();
          else if (a->is_number()) ev.argument = a->get<double>();
          else if (!a->is_null()) return fail("an event argument of \"" + st.name + "\" is not a string or a number");
        }
        st.events.push_back(std::move(ev));
      }
      // Advance fires in list order, so events must be in time order; the stable sort keeps those
      // at equal times in file order.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
      c->states.push_back(std::move(st));
    }
    if (c->states.empty()) return fail("the controller has no states");
    c->defaultState = StringOr(data, "defaultState", c->states.front().name);
    if (!c->FindState(c->defaultState)) return fail("the default state \"" + c->defaultState + "\" does not exist");
    for (const auto& t : ArrayOr(data, "transitions")) {
      if (!t.is_object()) return fail("a transition is not an object");
      AnimTransition tr;
      tr.from = StringOr(t, "from", "any");
      // An empty from means any state, so a state that is itself named "any" cannot be used as a
      // source.
      if (tr.from == "any") tr.from.clear();
      tr.to = StringOr(t, "to");
      if ((!tr.from.empty() && !c->FindState(tr.from)) || !c->FindState(tr.to))
        return fail("a transition names an unknown state (\"" + tr.from + "\" -> \"" + tr.to + "\")");
      auto atEnd = t.find("atEnd");
      tr.atEnd = atEnd != t.end() && atEnd->is_boolean() && atEnd->get<bool>();
      for (const auto& k : ArrayOr(t, "conditions")) {
        if (!k.is_object()) return fail("a condition is not an object");
        AnimCondition cond;
        cond.parameter = StringOr(k, "parameter");
        auto mode = ModeFromName(StringOr(k, "mode", "if"));
        if (!c->FindParameter(cond.parameter) || !mode)
          return fail("a condition names an unknown parameter \"" + cond.parameter + "\" or mode");
        cond.mode = *mode;
        cond.threshold = NumberOr(k, "threshold", 0);
        tr.conditions.push_back(std::move(cond));
      }
      // Such a transition would hold on every step and leave its state at once.
      if (tr.conditions.empty() && !tr.atEnd) return fail("a transition without conditions must wait for the clip's end");
      c->transitions.push_back(std::move(tr));
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  // Transitions from any state are checked before those of the current state.
  std::stable_partition(c->transitions.begin(), c->transitions.end(),
                        [](const AnimTransition& t) { return t.from.empty(); });
  // Within each group the data's order stands, and it is a priority, since Advance takes the first
  // transition that holds.
  return c;
}

const AnimState* AnimationController::FindState(std::string_view n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimParameter* AnimationController::FindParameter(std::string_view n) const {
  for (const auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Player

void AnimationPlayer::OnCreate() {
  EnsureAnimationPhase(AnimationSlot::Players, &AnimationPlayer::StepAll, nullptr);
  auto& v = Players();
  if (std::none_of(v.begin(), v.end(), [&](const Ref<AnimationPlayer>& r) { return r.Get() == this; }))
    v.emplace_back(this);
}

bool AnimationPlayer::SetController(std::shared_ptr<AnimationControllerAsset> asset) {
  if (!asset) {
    asset_ = nullptr;
    controller_ = nullptr;
    values_.clear();
    current_.clear();
    return true;
  }
  std::string error;
  // Parsed before anything is assigned, so a bad asset returns false and leaves the running
  // controller, its values and its state as they were.
  auto parsed = AnimationController::Parse(asset->data, &error);
  if (!parsed) {
    Log::Error("animation controller \"" + asset->name + "\": " + error);
    return false;
  }
  asset_ = std::move(asset);
  controller_ = std::move(parsed);
  controller_->name = asset_->name;
  values_.clear();
  for (const auto& p : controller_->parameters) values_[p.name] = p.defaultValue;
  current_.clear();
  time_ = 0;
  return true;
}

// All types share one table of doubles, a true bool and a set trigger being 1. The pointer is
// valid only until SetController clears the table.
double* AnimationPlayer::Param(const std::string& name, const char* what) {
  auto it = values_.find(name);
  if (it == values_.end()) {
    Log::Warning(std::string(what) + ": parameter \"" + name + "\" does not exist on the animation player at \"" +
                 Object().Path() + "\"");
    return nullptr;
  }
  return &it->second;
}

void AnimationPlayer::SetFloat(const std::string& name, float value) {
  if (double* p = Param(name, "SetFloat")) *p = value;
}
void AnimationPlayer::SetInt(const std::string& name, int value) {
  if (double* p = Param(name, "SetInt")) *p = value;
}
void AnimationPlayer::SetBool(const std::string& name, bool value) {
  if (double* p = Param(name, "SetBool")) *p = value ? 1 : 0;
}
// Stays set across steps until a transition that tests it is taken, or until it is reset.
void AnimationPlayer::SetTrigger(std::string name) {
  if (double* p = Param(name, "SetTrigger")) *p = 1;
}
void AnimationPlayer::ResetTrigger(std::string name) {
  if (double* p = Param(name, "ResetTrigger")) *p = 0;
}
float AnimationPlayer::GetFloat(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0.0f : static_cast<float>(it->second);
}
int AnimationPlayer::GetInt(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0 : static_cast<int>(it->second);
}
bool AnimationPlayer::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second != 0;
}

void AnimationPlayer::Play(std::string state) {
  if (!controller_ || !controller_->FindState(state)) {
    Log::Warning("animation player at \"" + Object().Path() + "\" has no state \"" + state + "\"");
    return;
  }
  EnsureAnimationPhase(AnimationSlot::Players, &AnimationPlayer::StepAll, nullptr);
  // Playing the current state again restarts it from zero, so its early events can fire again.
  Enter(state);
}

void AnimationPlayer::Enter(const std::string& state) {
  current_ = state;
  time_ = 0;
  // Tells the next Advance that events at time 0 are still due, and tells a running Advance that
  // the state was entered anew, even when its name is the same.
  fresh_ = true;
}

// A parameter missing from the table counts as 0. If and IfNot ignore the threshold; Equals and
// NotEqual compare exactly, without a tolerance.
bool AnimationPlayer::Holds(const AnimCondition& c) const {
  auto it = values_.find(c.parameter);
  double v = it == values_.end() ? 0 : it->second;
  switch (c.mode) {
    case AnimConditionMode::If: return v != 0;
    case AnimConditionMode::IfNot: return v == 0;
    case AnimConditionMode::Greater: return v > c.threshold;
    case AnimConditionMode::Less: return v < c.threshold;
    case AnimConditionMode::Equals: return v == c.threshold;
    case AnimConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

void AnimationPlayer::FireEvent(const AnimEvent& e) {
  auto& reg = ComponentRegistry::Instance();
  std::vector<Ref<Component>> targets;
  // Refs are collected first, because an operation may add or destroy components while the event
  // is being handed out.
  for (int i = 0; i < Object().ComponentCount(); ++i) targets.emplace_back(Object().ComponentAt(i));
  bool received = false;
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || c->IsMarkedForDestroy()) continue;
    const ClassInfo* info = reg.FindByType(typeid(*c));
    const OperationInfo* op = info ? reg.FindOperation(*info, e.operation) : nullptr;
    if (!op) continue;
    received = true;
    FieldValue arg;
    const auto& a = e.argument.v;
    // The argument is converted to what the operation takes: 3 becomes "3" for a string and 3.0
    // for a float, 2.9 is cut to 2 for an int, and text given to a numeric operation becomes 0
    // rather than being parsed.
    switch (op->arg) {
      case OpArg::None: break;
      case OpArg::String:
        if (auto* s = std::get_if<std::string>(&a)) arg = *s;
        else if (auto* i = std::get_if<int64_t>(&a)) arg = std::to_string(*i);
        else if (auto* d = std::get_if<double>(&a)) arg = std::to_string(*d);
        else arg = std::string();
        break;
      case OpArg::Int:
        if (auto* i = std::get_if<int64_t>(&a)) arg = *i;
        else if (auto* d = std::get_if<double>(&a)) arg = static_cast<int64_t>(*d);
        else arg = int64_t{0};
        break;
      case OpArg::Float:
        if (auto* d = std::get_if<double>(&a)) arg = *d;
        else if (auto* i = std::get_if<int64_t>(&a)) arg = static_cast<double>(*i);
        else arg = 0.0;
        break;
    }
    auto call = op->call;
    Runtime::Invoke(c, "animation event " + e.operation, [&] { call(*c, arg); });
  }
  if (!received)
    Log::Warning("animation event \"" + e.operation + "\" at \"" + Object().Path() + "\" has no receiver");
}

void AnimationPlayer::Advance(double dt) {
  if (!controller_ || !IsActiveAndEnabled()) return;
  if (current_.empty()) Enter(controller_->defaultState);
  const AnimState* st = controller_->FindState(current_);
  for (const auto& t : controller_->transitions) {
    if (!t.from.empty() && t.from != current_) continue;
    // Without this a condition that stays true would re-enter the state on every step and hold the
    // clip at its start. A transition that names the current state as its source may still restart
    // it.
    if (t.from.empty() && t.to == current_) continue;
    // time_ is still that of the last step, so a clip's end events have fired before the
    // transition leaves it. A looping clip's time keeps growing, so this test passes from the end
    // of its first pass onward.
    if (t.atEnd && (!st || time_ < st->length - 1e-6)) continue;
    if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimCondition& c) { return Holds(c); }))
      continue;
    // Only the transition that is taken uses up its triggers; one that failed on another condition
    // leaves them set.
    for (const auto& c : t.conditions)
      if (const AnimParameter* p = controller_->FindParameter(c.parameter); p && p->type == AnimParamType::Trigger)
        values_[c.parameter] = 0;
    Enter(t.to);
    st = controller_->FindState(current_);
    break;
  }
  if (!st) return;

  Ref<AnimationPlayer> self(this);
  const std::string state = current_;
  const double prev = time_;
  const double next = prev + dt;
  const bool fresh = fresh_;
  fresh_ = false;
  // Frame deltas are rounded to whole microseconds, so times within one of an event count as reached.
  constexpr double kEps = 1e-6;
  // A fresh state covers prev to next with both ends, while a later step leaves prev out. An event
  // at 0.5 with steps 0.4 to 0.5 and 0.5 to 0.6 thus fires in the first and not in the second.
  auto due = [&](double at) { return (fresh ? at >= prev - kEps : at > prev + kEps) && at <= next + kEps; };
  // An event may disable or destroy the player, or move it to another state: stop firing then.
  auto stillHere = [&] { return self && IsActiveAndEnabled() && current_ == state && !fresh_; };

  // A looping clip of zero length takes the other branch, since the divisions here need a positive
  // length.
  if (st->loop && st->length > 0) {
    // Not wrapped to the clip: the time counts all passes, and k * length places each event on
    // that same scale. With length 1, going from 2.9 to 3.1 gives k the values 2 and 3, so an
    // event at 0.95 is due at 2.95 and one at 0.05 at 3.05.
    time_ = next;
    int first = static_cast<int>(std::min(std::floor((prev - kEps) / st->length), 1e9));
    int last = static_cast<int>(std::min(std::floor((next + kEps) / st->length), 1e9));
    // With a length of 0.001 and a step from 1 to 6, first is 999 and last falls from 6000 to
    // 1999. Events of the later passes are skipped for good, since time_ has already moved on.
    last = std::min(last, first + kMaxLoopsPerStep);
    for (int k = first; k <= last; ++k)
      for (const auto& e : st->events) {
        double at = k * st->length + e.time;
        if (!due(at)) continue;
        // The handler may call SetController, which can free the controller that owns e. The copy
        // outlives that, and stillHere then ends the loop before the list is touched again,
        // because SetController empties current_.
        AnimEvent copy = e;
        FireEvent(copy);
        if (!stillHere()) return;
      }
  } else {
    // Held at the end, so the next step starts with prev equal to the length and an end event does
    // not fire twice.
    time_ = std::min(next, st->length);
    for (const auto& e : st->events) {
      if (!due(e.time)) continue;
      AnimEvent copy = e;
      FireEvent(copy);
      if (!stillHere()) return;
    }
  }
}

void AnimationPlayer::StepAll() {
  auto& v = Players();
  v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<AnimationPlayer>& r) { return !r; }), v.end());
  double dt = Time::Delta();
  // Events may create players, which appends to the list; the copy keeps the loop valid, and a new
  // player first advances on the next step.
  auto snapshot = v;
  for (auto& r : snapshot)
    if (AnimationPlayer* p = r.Get()) p->Advance(dt);
}

std::string AnimationPlayer::Describe() const {
  if (!controller_) return "animator none";
  return "animator " + (current_.empty() ? controller_->defaultState : current_);
}

void RegisterAnimationTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  ComponentRegistry::Instance()
      .Register<AnimationPlayer>("AnimationPlayer")
      .Property<std::shared_ptr<AnimationControllerAsset>>(
          "controller", [](const AnimationPlayer& p) { return p.Controller(); },
          [](AnimationPlayer& p, std::shared_ptr<AnimationControllerAsset> a) { p.SetController(std::move(a)); })
      .Operation("Play", &AnimationPlayer::Play)
      .Operation("SetTrigger", &AnimationPlayer::SetTrigger)
      .Operation("ResetTrigger", &AnimationPlayer::ResetTrigger);
}

namespace {
// Registers the types during static initialization; the flag in RegisterAnimationTypes makes any
// further call do nothing.
const bool kRegistered = (RegisterAnimationTypes(), true);
}

}  // namespace engine
