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

struct MyAnimationModel {
  using Ptr = std::shared_ptr<MyAnimationModel>;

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
  std::shared_ptr<std::vector<Ptr>> animationArr = std::make_shared<std::vector<Ptr>>();
  std::function<void()> action;

  MyAnimationModel() = default;
  // Move, PunchScale (the punch), Shake (the strength).
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, engine::Vector3 target, float duration)
      : obj(o), targetPos(target), time(duration), type(t) {}
  // Scale.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, float toScale, float duration)
      : obj(o), time(duration), scale(toScale), type(t) {}
  // ShowObj, HiddenObj, Destroy, Wait and the sound steps.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, float duration) : obj(o), time(duration), type(t) {}
  // TextChange.
  MyAnimationModel(engine::SceneObject* o, MyAnimationType t, std::string toText, float duration)
      : obj(o), time(duration), type(t), text(std::move(toText)) {}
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
  MyAnimationModel(MyAnimationType t, std::shared_ptr<std::vector<Ptr>> list, float duration)
      : time(duration), type(t), animationArr(list ? std::move(list) : std::make_shared<std::vector<Ptr>>()) {}
  MyAnimationModel(MyAnimationType t, float duration) : time(duration), type(t) {}
};

}  // namespace bingo
