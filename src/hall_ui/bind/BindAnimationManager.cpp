// AnimationManager and its steps: MyAnimationType, MyAnimationModel with the constructors scripts use.
#include "hall_ui/AnimationManager.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

namespace {
using M = MyAnimationModel;
using T = MyAnimationType;
using O = engine::Ref<engine::SceneObject>;
}  // namespace

void BindAnimationManager(Bindings& b) {
  b.Enum<T>("MyAnimationType",
            {{"Move", T::Move}, {"Bezier", T::Bezier}, {"BezierScale", T::BezierScale},
             {"BezierScaleWait", T::BezierScaleWait}, {"Scale", T::Scale}, {"Alpha", T::Alpha}, {"Fade", T::Fade},
             {"MoveAndAlpha", T::MoveAndAlpha}, {"MoveScaleAlpha", T::MoveScaleAlpha}, {"TextChange", T::TextChange},
             {"TextRallChange", T::TextRallChange}, {"ShowObj", T::ShowObj}, {"HiddenObj", T::HiddenObj},
             {"ChangeImage", T::ChangeImage}, {"Destroy", T::Destroy}, {"JumpScene", T::JumpScene},
             {"PunchScale", T::PunchScale}, {"OneLineAnimationPlay", T::OneLineAnimationPlay}, {"Wait", T::Wait},
             {"ViewPushOutWithHelper", T::ViewPushOutWithHelper}, {"ShowBoom", T::ShowBoom},
             {"PlayAudioRewardAppear", T::PlayAudioRewardAppear},
             {"PlayAudioNumberChangeBegain", T::PlayAudioNumberChangeBegain},
             {"PlayAudioNumberChangeEnd", T::PlayAudioNumberChangeEnd}, {"PlayAudioGetReward", T::PlayAudioGetReward},
             {"Shake", T::Shake}, {"CallBack", T::CallBack}});
  b.Class<M>("MyAnimationModel")
      .StaticOverloads(
          "New",
          [](O o, T t, engine::Vector3 target, float time) { return std::make_shared<M>(o.Get(), t, target, time); },
          [](O o, T t, float scale, float time) { return std::make_shared<M>(o.Get(), t, scale, time); },
          [](O o, T t, std::string text, float time) { return std::make_shared<M>(o.Get(), t, std::move(text), time); },
          [](O o, T t, std::string start, int32_t from, int32_t to, std::string end, float time) {
            return std::make_shared<M>(o.Get(), t, std::move(start), from, to, std::move(end), time);
          },
          [](O o, T t, float time) { return std::make_shared<M>(o.Get(), t, time); },
          [](O o, T t, std::function<void()> fn) { return std::make_shared<M>(o.Get(), t, std::move(fn)); },
          [](O o, T t) { return std::make_shared<M>(o.Get(), t); }, [](T t, float time) { return std::make_shared<M>(t, time); })
      .Property("obj", &M::obj)
      .Property("targetPos", &M::targetPos)
      .Property("time", &M::time)
      .Property("scale", &M::scale)
      .Property("type", &M::type)
      .Property("alpha", &M::alpha)
      .Property("text", &M::text)
      .Property("startStr", &M::startStr)
      .Property("startValue", &M::startValue)
      .Property("endValue", &M::endValue)
      .Property("endStr", &M::endStr);
  b.Class<AnimationManager>("AnimationManager")
      .StaticField("AnimationModelArr", &AnimationManager::AnimationModelArr)
      .Static("AddAnimation", [](std::shared_ptr<M> m) { AnimationManager::AddAnimation(std::move(m)); })
      .Static("StartAnimation", [] { AnimationManager::StartAnimation(); });
}

}  // namespace bingo::bind
