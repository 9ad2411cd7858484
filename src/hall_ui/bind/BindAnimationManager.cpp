// AnimationManager and its steps: MyAnimationType, MyAnimationModel with every constructor, field and
// AddAnimationToArr, and Animators.
#include "engine/media/AnimationPlayer.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

namespace {
using M = MyAnimationModel;
using T = MyAnimationType;
using O = engine::Ref<engine::SceneObject>;
using V = engine::Vector3;
using Fn = std::function<void()>;
using ListPtr = std::shared_ptr<M::List>;
}  // namespace

// Exposes the step type, the steps and the sequencer to scripts. Object parameters arrive as a Ref
// and are handed on with Get(), so an empty Ref reaches the constructor as a null pointer.
void BindAnimationManager(Bindings& b) {
  // Each string is the name scripts use, so its spelling belongs to the script API, odd ones such
  // as "TextRallChange" included. A new enumerator stays unknown to scripts until a pair is added
  // here.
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
  // All constructors share the script name "New" and are told apart by the number and types of the
  // arguments. New(obj, type, vector, 2) passes a target and a time, while New(obj, type, 0.5, 2)
  // passes a scale of 0.5 and a time of 2.
  b.Class<M>("MyAnimationModel")
      .StaticOverloads(
          "New",
          [](O o, T t, V target, float time) { return std::make_shared<M>(o.Get(), t, target, time); },
          [](O o, T t, V begin, V end, float time, Fn fn) {
            // The callback comes last and is moved into the step, because the by-value parameter
            // is not needed afterwards.
            return std::make_shared<M>(o.Get(), t, begin, end, time, std::move(fn));
          },
          [](O o, T t, V begin, V end, float scale, float time, Fn fn) {
            // One number more than the overload above, placed before the time: the arguments 1.5,
            // 2 mean scale 1.5 and time 2.
            return std::make_shared<M>(o.Get(), t, begin, end, scale, time, std::move(fn));
          },
          [](O o, T t, float scale, float time) { return std::make_shared<M>(o.Get(), t, scale, time); },
          [](O o, T t, float alpha, float time, bool isAlpha) {
            // The trailing bool separates this form from the one with scale and time, which also
            // takes two floats after the type.
            return std::make_shared<M>(o.Get(), t, alpha, time, isAlpha);
          },
          [](O o, T t, V target, float alpha, float time) { return std::make_shared<M>(o.Get(), t, target, alpha, time); },
          [](O o, T t, V target, float scale, float alpha, float time) {
            // Three floats follow the target in the order scale, alpha, time. They share one type,
            // so a swapped pair in a script would be accepted without an error.
            return std::make_shared<M>(o.Get(), t, target, scale, alpha, time);
          },
          [](O o, T t, std::string text, float time) { return std::make_shared<M>(o.Get(), t, std::move(text), time); },
          [](O o, T t, std::string path, std::string name, float time, bool nativeSize) {
            // Path comes before name; both are strings, so only their position tells them apart.
            return std::make_shared<M>(o.Get(), t, std::move(path), std::move(name), time, nativeSize);
          },
          [](O o, T t, std::string start, int32_t from, int32_t to, std::string end, float time) {
            // The two numbers stand between the two strings: start, from, to, end, then the time.
            // The bounds are whole 32-bit numbers.
            return std::make_shared<M>(o.Get(), t, std::move(start), from, to, std::move(end), time);
          },
          [](O o, T t, float time) { return std::make_shared<M>(o.Get(), t, time); },
          [](O o, T t, Fn fn) { return std::make_shared<M>(o.Get(), t, std::move(fn)); },
          [](O o, T t) { return std::make_shared<M>(o.Get(), t); },
          // A list of the sequencer's (another step's animationArr) is kept itself; a table is copied.
          [](T t, ListPtr list, float time) { return std::make_shared<M>(t, std::move(list), time); },
          [](T t, std::vector<M::Ptr> steps, float time) {
            // Only the list is new; it holds the same step handles as the table. Adding to the
            // script's table later does not lengthen this list, so a script that wants to share
            // one must pass an existing animationArr.
            return std::make_shared<M>(t, std::make_shared<M::List>(std::move(steps)), time);
          },
          [](T t, float time) { return std::make_shared<M>(t, time); })
      .Property("obj", &M::obj)
      .Property("targetPos", &M::targetPos)
      .Property("time", &M::time)
      .Property("scale", &M::scale)
      .Property("type", &M::type)
      .Property("alpha", &M::alpha)
      .Property("BezierBegin", &M::BezierBegin)
      .Property("BezierEnd", &M::BezierEnd)
      .Property("text", &M::text)
      .Property("assetPath", &M::assetPath)
      .Property("assetName", &M::assetName)
      .Property("setNativeSize", &M::setNativeSize)
      .Property("startStr", &M::startStr)
      .Property("startValue", &M::startValue)
      .Property("endValue", &M::endValue)
      .Property("endStr", &M::endStr)
      .Property("animationArr", &M::animationArr)
      .Property("action", &M::action)
      .Method("AddAnimationToArr", [](M& m, M::Ptr step) { m.AddAnimationToArr(std::move(step)); });
  // The sequencer is bound with static members only, so scripts call it without an instance. It
  // has two parallel sets, the second marked by the suffix 2, each with its own index, list and
  // add, start and index functions; a script has to stay within one set. The lambdas spell out the
  // exact parameters, and steps taken by value are moved on to the call.
  b.Class<AnimationManager>("AnimationManager")
      .StaticField("targetDis", &AnimationManager::targetDis)
      .StaticField("waitObj", &AnimationManager::waitObj)
      .StaticField("index", &AnimationManager::index)
      .StaticField("index2", &AnimationManager::index2)
      .StaticField("AnimationModelArr", &AnimationManager::AnimationModelArr)
      .StaticField("AnimationModelArr2", &AnimationManager::AnimationModelArr2)
      .Static("AddAnimation", [](M::Ptr m) { AnimationManager::AddAnimation(std::move(m)); })
      .Static("AddAnimation2", [](M::Ptr m) { AnimationManager::AddAnimation2(std::move(m)); })
      .Static("StartAnimation", [] { AnimationManager::StartAnimation(); })
      .Static("StartAnimation2", [] { AnimationManager::StartAnimation2(); })
      .Static("BegainWithIndex", [](int32_t p) { AnimationManager::BegainWithIndex(p); })
      .Static("BegainWithIndex2", [](int32_t p) { AnimationManager::BegainWithIndex2(p); })
      .StaticOverloads(
          "BeginAnimationWithArrAndIndex",
          [](ListPtr list, int32_t p) { AnimationManager::BeginAnimationWithArrAndIndex(std::move(list), p); },
          [](std::vector<M::Ptr> steps, int32_t p) {
            // A script table is wrapped in a fresh list, as in New, while the overload above hands
            // on the caller's own list. The index p goes through unchanged in both, so it has to
            // follow the sequencer's own counting.
            AnimationManager::BeginAnimationWithArrAndIndex(std::make_shared<M::List>(std::move(steps)), p);
          })
      .Static("SwitchWithModel", [](M::Ptr m) { return AnimationManager::SwitchWithModel(m); })
      .Static("FadeCloseMenu", [](O o, M::Ptr m) { AnimationManager::FadeCloseMenu(o.Get(), m); })
      .Static("TestToCreatePoint",
              [](V position, engine::Color color) { AnimationManager::TestToCreatePoint(position, color); });
  // Unlike the two classes above, this one is bound with engine::Behaviour as its base, and its
  // functions are called on an instance.
  b.Class<Animators, engine::Behaviour>("Animators")
      .Property("animator", &Animators::animator)
      .Method("DestroyAnimator", &Animators::DestroyAnimator)
      .Method("Switchover", &Animators::Switchover);
}

}  // namespace bingo::bind
