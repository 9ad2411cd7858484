/*
 * Names the animation kinds, builds the two jump steps and breaks a rolling number into small
 * playable steps. AddAnimationToArr sends each step through ExpandRollingNumber, so a rolling
 * number enters a nested list as a run of sound, value and wait steps while other kinds enter as
 * they are.
 */
#include "hall_ui/MyAnimationModel.h"

#include <array>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace bingo {

namespace {

// Indexed by the enum's value, so the order must match MyAnimationType. A new kind needs its name
// here and a larger size; an entry left out would be a null pointer.
constexpr std::array<const char*, 27> kTypeNames = {
    "Move",        "Bezier",         "BezierScale", "BezierScaleWait",      "Scale",
    "Alpha",       "Fade",           "MoveAndAlpha", "MoveScaleAlpha",      "TextChange",
    "TextRallChange", "ShowObj",     "HiddenObj",   "ChangeImage",          "Destroy",
    "JumpScene",   "PunchScale",     "OneLineAnimationPlay", "Wait",        "ViewPushOutWithHelper",
    "ShowBoom",    "PlayAudioRewardAppear", "PlayAudioNumberChangeBegain", "PlayAudioNumberChangeEnd",
    "PlayAudioGetReward", "Shake",   "CallBack"};

std::string VectorText(engine::Vector3 v) { return engine::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

void LogJump(const engine::Ref<engine::SceneObject>& obj, engine::Vector3 begin) {
  engine::Vector3 at = obj ? obj->GetTransform().Position() : engine::Vector3{};
  engine::Log::Info("obj2.pos:" + VectorText(at) + " begin:" + VectorText(begin));
}

constexpr float kValueStepTime = 0.01f;
constexpr float kRollEndWait = 0.2f;

}  // namespace

std::string MyAnimationTypeName(MyAnimationType type) {
  // The signed check comes before the cast to size_t, where a negative value would turn into a
  // huge index.
  auto value = static_cast<int32_t>(type);
  if (value >= 0 && value < static_cast<int32_t>(kTypeNames.size())) return kTypeNames[static_cast<size_t>(value)];
  return std::to_string(value);
}

MyAnimationModel::MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 begin,
                                   engine::Vector3 end, float duration, std::function<void()> fn)
    : obj(o), time(duration), type(t), BezierBegin(begin), BezierEnd(end), action(std::move(fn)) {
  LogJump(obj, begin);
}

MyAnimationModel::MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 begin,
                                   engine::Vector3 end, float toScale, float duration, std::function<void()> fn)
    : obj(o), time(duration), scale(toScale), type(t), BezierBegin(begin), BezierEnd(end), action(std::move(fn)) {
  LogJump(obj, begin);
}

void MyAnimationModel::AddAnimationToArr(Ptr model) {
  if (!model) {
    engine::Log::Warning("MyAnimationModel.AddAnimationToArr: a null step is ignored");
    return;
  }
  // Appends to the list that animationArr points to, so whoever shares that list sees the new
  // steps too.
  ExpandRollingNumber(model, 100, [this](Ptr step) { animationArr->push_back(std::move(step)); });
}

void ExpandRollingNumber(const MyAnimationModel::Ptr& m, int32_t threshold,
                         const std::function<void(MyAnimationModel::Ptr)>& add) {
  if (!m) return;
  if (m->type != MyAnimationType::TextRallChange) {
    add(m);
    return;
  }
  engine::SceneObject* o = m->obj.Get();
  auto value = [&](int64_t shown) {
    // Each value step is itself a TextRallChange, from the number shown to the final value.
    // Passing one through this function again would expand it again, so a step should be expanded
    // only once.
    add(std::make_shared<MyAnimationModel>(o, MyAnimationType::TextRallChange, m->startStr,
                                           static_cast<int32_t>(shown), m->endValue, m->endStr, kValueStepTime));
  };
  add(std::make_shared<MyAnimationModel>(o, MyAnimationType::PlayAudioNumberChangeBegain, 0.0f));

  // 64-bit, since the difference of two int32 values can overflow: -2000000000 to 2000000000 is
  // 4000000000.
  const int64_t s = m->startValue;
  const int64_t e = m->endValue;
  const int64_t d = e - s;
  // A threshold of zero or less becomes 1, which keeps the remainder below from dividing by zero.
  const int64_t t = threshold > 0 ? threshold : 1;
  if (d > t) {
    // From 0 to 250 with threshold 100, r is 50: the text jumps to 200, then counts 201 to 250. A
    // difference of exactly 200 would give remainder 0, so r becomes 100 and the count still runs.
    int64_t r = d % t == 0 ? t : d % t;
    value(e - r);
    for (int64_t v = e - r + 1; v <= e; ++v) value(v);
  } else if (d > 0) {
    for (int64_t v = s + 1; v <= e; ++v) value(v);
  } else if (d < -t) {
    // The mirror of a long rise: one jump, then one number at a time down to the end.
    int64_t r = d % t == 0 ? -t : d % t;
    // The remainder takes the sign of d, so r is negative: from 250 to 0 it is -50, giving a jump
    // to 50 and then 49 down to 0.
    value(e - r);
    for (int64_t v = e - r - 1; v >= e; --v) value(v);
  } else if (d < 0) {
    for (int64_t v = s - 1; v >= e; --v) value(v);
  }
  // Also after a roll without change: the looping sound the first step started must end.
  add(std::make_shared<MyAnimationModel>(o, MyAnimationType::Wait, kRollEndWait));
  add(std::make_shared<MyAnimationModel>(o, MyAnimationType::PlayAudioNumberChangeEnd, 0.0f));
}

}  // namespace bingo
