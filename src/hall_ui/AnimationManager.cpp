#include "hall_ui/AnimationManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

// The end state of one step, applied when its wait is over.
void Finish(const MyAnimationModel& m) {
  engine::SceneObject* o = m.obj.Get();
  switch (m.type) {
    case MyAnimationType::Move:
    case MyAnimationType::MoveAndAlpha:
    case MyAnimationType::MoveScaleAlpha:
      if (o) o->GetTransform().SetPosition(m.targetPos);
      if (o && m.type == MyAnimationType::MoveScaleAlpha)
        o->GetTransform().SetLocalScale({m.scale, m.scale, m.scale});
      break;
    case MyAnimationType::Scale:
      if (o) o->GetTransform().SetLocalScale({m.scale, m.scale, m.scale});
      break;
    case MyAnimationType::ShowObj:
      if (o) o->SetActive(true);
      break;
    case MyAnimationType::HiddenObj:
      if (o) o->SetActive(false);
      break;
    case MyAnimationType::TextChange:
    case MyAnimationType::TextRallChange:
      if (auto* text = o ? o->Get<engine::Text>() : nullptr) {
        text->SetText(m.type == MyAnimationType::TextChange
                          ? m.text
                          : m.startStr + std::to_string(m.startValue) + m.endStr);
      }
      break;
    case MyAnimationType::Destroy:
      if (o) engine::Destroy(o);
      break;
    case MyAnimationType::Bezier:
    case MyAnimationType::BezierScale:
    case MyAnimationType::BezierScaleWait:
      if (o) o->GetTransform().SetPosition(m.BezierEnd);
      if (o && m.type != MyAnimationType::Bezier) o->GetTransform().SetLocalScale({m.scale, m.scale, m.scale});
      if (m.action) m.action();
      break;
    case MyAnimationType::Shake:
    case MyAnimationType::CallBack:
      if (m.action) m.action();
      break;
    default:
      break;
  }
  if (m.alpha == 0 && o && !o->IsMarkedForDestroy()) o->SetActive(false);
}

}  // namespace

void AnimationManager::AddAnimation(MyAnimationModel::Ptr model) {
  if (model) AnimationModelArr.push_back(std::move(model));
}

void AnimationManager::StartAnimation() {
  index = 0;
  engine::Log::Info("StartAnimation  index : " + std::to_string(index));
  if (AnimationModelArr.empty()) {
    UiHooks::ShowMessage("AnimationModelArr.Count = 0  AAAAAAAAAAAAAAAAA");
    return;
  }
  BegainWithIndex(0);
}

namespace {

using ListOf = std::function<std::vector<MyAnimationModel::Ptr>*()>;

// Plays position p of the list the getter gives when p is reached, so that queue 1 is read live.
void Run(const ListOf& listOf, int32_t position) {
  auto* list = listOf();
  if (!list || position < 0 || position >= static_cast<int32_t>(list->size())) return;
  MyAnimationModel::Ptr step = (*list)[static_cast<size_t>(position)];
  if (!step) return;
  engine::Tweens::Delay(step->time)
      .SetUnscaled(true)
      .SetEase(engine::Ease::Linear)
      .OnComplete([listOf, position, step] {
        Finish(*step);
        Run(listOf, position + 1);
      });
}

}  // namespace

void AnimationManager::BegainWithIndex(int32_t position) {
  Run([] { return &AnimationModelArr; }, position);
}

void AnimationManager::BeginAnimationWithArrAndIndex(std::shared_ptr<std::vector<MyAnimationModel::Ptr>> list,
                                                     int32_t position) {
  Run([list] { return list.get(); }, position);
}

void AnimationManager::ResetForTests() {
  targetDis = 50;
  index = 0;
  index2 = 0;
  AnimationModelArr.clear();
}

}  // namespace bingo
