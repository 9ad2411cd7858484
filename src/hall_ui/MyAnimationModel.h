// One step of a UI animation sequence and its kinds. The room and the scripts build lists of steps
// and hand them to AnimationManager, which plays them one after another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

// Integer values are what scripts pass; keep the order.
enum class MyAnimationType : int32_t {
  Move = 0,
  Bezier = 1,
  BezierScale = 2,
  BezierScaleWait = 3,
  Scale = 4,
  Alpha = 5,
  Fade = 6,
  MoveAndAlpha = 7,
  MoveScaleAlpha = 8,
  TextChange = 9,
  TextRallChange = 10,
  ShowObj = 11,
  HiddenObj = 12,
  ChangeImage = 13,
  Destroy = 14,
  JumpScene = 15,
  PunchScale = 16,
  OneLineAnimationPlay = 17,
  Wait = 18,
  ViewPushOutWithHelper = 19,
  ShowBoom = 20,
  PlayAudioRewardAppear = 21,
  PlayAudioNumberChangeBegain = 22,
  PlayAudioNumberChangeEnd = 23,
  PlayAudioGetReward = 24,
  Shake = 25,
  CallBack = 26,
};

// The member name of a kind ("Move", ...), or its number for a value outside the enumeration.
std::string MyAnimationTypeName(MyAnimationType type);

struct MyAnimationModel {
  using Ptr = std::shared_ptr<MyAnimationModel>;
  using List = std::vector<Ptr>;

  engine::Ref<engine::SceneObject> obj;
  engine::Vector3 targetPos{};
  float time = 0;
  float scale = 0;
  MyAnimationType type = MyAnimationType::Move;
  // -1: the step sets no opacity.
  float alpha = -1;
  engine::Vector3 BezierBegin{};
  engine::Vector3 BezierEnd{};
  std::string text;
  std::string assetPath;
  std::string assetName;
  bool setNativeSize = false;
  std::string startStr;
  int32_t startValue = 0;
  int32_t endValue = 0;
  std::string endStr;
  std::shared_ptr<List> animationArr = std::make_shared<List>();
  std::function<void()> action;

  MyAnimationModel() = default;
  // Move, PunchScale (the punch), Shake (the strength).
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 target, float duration)
      : obj(o), targetPos(target), time(duration), type(t) {}
  // A jump from begin (only logged) to end.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 begin, engine::Vector3 end,
                   float duration, std::function<void()> fn);
  // A jump while scaling.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 begin, engine::Vector3 end,
                   float toScale, float duration, std::function<void()> fn);
  // Scale.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, float toScale, float duration)
      : obj(o), time(duration), scale(toScale), type(t) {}
  // Alpha and Fade; the flag only tells this form from the scale one and is not kept.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, float toAlpha, float duration, bool /*isAlpha*/)
      : obj(o), time(duration), type(t), alpha(toAlpha) {}
  // MoveAndAlpha.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 target, float toAlpha, float duration)
      : obj(o), targetPos(target), time(duration), type(t), alpha(toAlpha) {}
  // MoveScaleAlpha.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 target, float toScale, float toAlpha,
                   float duration)
      : obj(o), targetPos(target), time(duration), scale(toScale), type(t), alpha(toAlpha) {}
  // ShowObj, HiddenObj, Destroy, Wait and the sound steps.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, float duration) : obj(o), time(duration), type(t) {}
  // TextChange.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, std::string toText, float duration)
      : obj(o), time(duration), type(t), text(std::move(toText)) {}
  // ChangeImage.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, std::string path, std::string name, float duration,
                   bool nativeSize)
      : obj(o), time(duration), type(t), assetPath(std::move(path)), assetName(std::move(name)),
        setNativeSize(nativeSize) {}
  // A rolling number.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, std::string start, int32_t from, int32_t to,
                   std::string end, float duration)
      : obj(o), time(duration), type(t), startStr(std::move(start)), startValue(from), endValue(to),
        endStr(std::move(end)) {}
  // ViewPushOutWithHelper and other steps without values.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t) : obj(o), type(t) {}
  // CallBack.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, std::function<void()> fn)
      : obj(o), type(t), action(std::move(fn)) {}
  // OneLineAnimationPlay: the given list itself, not a copy.
  MyAnimationModel(MyAnimationType t, std::shared_ptr<List> list, float duration)
      : time(duration), type(t), animationArr(list ? std::move(list) : std::make_shared<List>()) {}
  MyAnimationModel(MyAnimationType t, float duration) : time(duration), type(t) {}

  // Appends to this step's nested list; a rolling number is expanded first (threshold 100).
  void AddAnimationToArr(Ptr model);
};

// Expands a rolling-number step into the steps that show it: the looping number sound, one jump over
// the first part of a roll longer than threshold, one value step (0.01 s) per number after it, a
// 0.2 s wait and the end of the sound. Rising and falling rolls mirror each other; a roll that does
// not change still ends its sound. Any other step is handed to add unchanged.
void ExpandRollingNumber(const MyAnimationModel::Ptr& model, int32_t threshold,
                         const std::function<void(MyAnimationModel::Ptr)>& add);

}  // namespace bingo
