/*
 * Plays lists of animation steps by chaining tweens through their callbacks. The Add functions
 * fill a queue, and a start function wraps a list and a position in a Run. Play then takes one
 * step, Switch starts its effects and returns the tween that paces it, and the tween's completion
 * goes through Finish and Completion back to Play at the next position. The two queues and their
 * generation counters are process-wide, while each Run carries the generation it was started with.
 * Playing does not remove steps, so a queue keeps them until it is cleared, and a new start
 * replays them.
 */
#include "hall_ui/AnimationManager.h"

#include <exception>
#include <string>

#include "core/Helper.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/FadeByNames.h"
#include "hall_ui/HallLinks.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

using T = MyAnimationType;
using Ptr = MyAnimationModel::Ptr;
using List = MyAnimationModel::List;

// Queue 2 shows every number of a roll; a longer roll first jumps, so that a script's huge roll
// cannot fill memory.
constexpr int32_t kQueue2RollBound = 10000;

// Which completion column a run uses.
enum class Column { Queue1, Queue2, Nested };

// Shared by the callbacks of the run's tweens, which keeps it, and a nested list with it, alive
// between steps.
struct Run {
  Column column = Column::Nested;
  std::shared_ptr<List> nested;  // the list of a nested run, held for as long as the run lasts
  uint64_t generation = 0;       // queue runs: the start that made them
};

// Bumped by every start of a queue from outside; a run of an older start plays no further position.
uint64_t queue1Generation = 0;
uint64_t queue2Generation = 0;
bool waitObjLooked = false;

// For the queues this is the live static vector, not a copy: steps appended while a run is under
// way are still reached, and clearing the vector ends the run at its next position.
List* ListOf(const Run& run) {
  switch (run.column) {
    case Column::Queue1: return &AnimationManager::AnimationModelArr;
    case Column::Queue2: return &AnimationManager::AnimationModelArr2;
    case Column::Nested: return run.nested.get();
  }
  return nullptr;
}

// Nested runs carry no generation and are not superseded, so restarting the queue that launched
// one leaves it playing.
bool Superseded(const Run& run) {
  if (run.column == Column::Queue1) return run.generation != queue1Generation;
  if (run.column == Column::Queue2) return run.generation != queue2Generation;
  return false;
}

const char* ColumnName(Column c) {
  return c == Column::Queue1 ? "queue 1" : c == Column::Queue2 ? "queue 2" : "a nested list";
}

// An object marked for destruction can still be reached through its Ref, so the Ref alone is not
// enough of a test.
bool Alive(const engine::Ref<engine::SceneObject>& o) { return o && !o->IsMarkedForDestroy(); }

// Kinds that act on their object. The others (the waits, the call-back, the scene jump, a nested
// list and the sounds) are defined without one.
bool ActsOnObject(T kind) {
  switch (kind) {
    case T::JumpScene:
    case T::OneLineAnimationPlay:
    case T::Wait:
    case T::PlayAudioRewardAppear:
    case T::PlayAudioNumberChangeBegain:
    case T::PlayAudioNumberChangeEnd:
    case T::PlayAudioGetReward:
    case T::CallBack:
      return false;
    default:
      return true;
  }
}

std::string TimeText(float seconds) { return engine::Format("{0}", seconds); }

// The flag is set even when no canvas is found, so FirstUse searches only once; StartAnimation is
// what searches again.
void LookUpWaitObj() {
  waitObjLooked = true;
  AnimationManager::waitObj = engine::SceneObject::FindGlobal("Canvas");
}

void FirstUse() {
  if (!waitObjLooked) LookUpWaitObj();
}

// A move of the object to its own place over the time: a timer that also holds it there.
engine::Tween Stay(engine::SceneObject* o, float time) {
  // Kinds that need no object may come with a null one, and a plain delay then keeps the step's
  // timing. With an object, the target is its position at the moment of this call.
  if (!o) return engine::Tweens::Delay(time);
  auto& t = o->GetTransform();
  return engine::Tweens::Move(t, t.Position(), time);
}

// An exception derived from std::exception is logged and goes no further, so a failing action does
// not stop Finish from playing the next position.
void RunAction(const MyAnimationModel& m) {
  if (!m.action) return;
  try {
    m.action();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AnimationManager: the action of a ") + MyAnimationTypeName(m.type) +
                       " step failed: " + e.what());
  }
}

void RewardSound() { hall_links::PlayAudio(1, "GetRewards_effect", false); }

void DestroyObject(const MyAnimationModel& m) {
  if (Alive(m.obj)) engine::Destroy(m.obj.Get());
}

// What a step does at its end depends on the column. A Bezier step runs its action in queue 1 and
// nested lists but not in queue 2. BezierScale runs it in queue 1 only and destroys its object in
// all three. BezierScaleWait also runs it in queue 1 only, but destroys the object only in a
// nested list. Shake and CallBack actions run in queue 1 alone.
void Completion(const MyAnimationModel& m, Column column) {
  switch (m.type) {
    case T::Bezier:
      RewardSound();
      if (column != Column::Queue2) RunAction(m);
      DestroyObject(m);
      break;
    case T::BezierScale:
      RewardSound();
      if (column == Column::Queue1) RunAction(m);
      DestroyObject(m);
      break;
    case T::BezierScaleWait:
      RewardSound();
      if (column == Column::Queue1) RunAction(m);
      if (column == Column::Nested) DestroyObject(m);
      break;
    case T::ShowObj:
      if (Alive(m.obj)) m.obj->SetActive(true);
      break;
    case T::HiddenObj:
      if (Alive(m.obj)) m.obj->SetActive(false);
      break;
    case T::Destroy:
      DestroyObject(m);
      break;
    case T::Wait:
      if (column == Column::Queue1) engine::Log::Info("Wait  结束:" + TimeText(m.time));
      break;
    case T::Shake:
    case T::CallBack:
      if (column == Column::Queue1) RunAction(m);
      break;
    default:
      break;
  }
}

void Play(std::shared_ptr<Run> run, int32_t position);

// The step's end: the alpha-0 hide, its completion entry, then the next position of the run.
void Finish(const std::shared_ptr<Run>& run, int32_t position, const Ptr& step, bool hasEffect) {
  // The hide applies to a step of any kind whose alpha is exactly 0, and it comes before
  // Completion: a ShowObj step with alpha 0 is hidden here and then shown again, so it ends up
  // active. An action run by Completion may restart the queue; the Play call below then finds this
  // run superseded and stops.
  if (step->alpha == 0 && Alive(step->obj)) step->obj->SetActive(false);
  if (hasEffect) Completion(*step, run->column);
  Play(run, position + 1);
}

engine::Tween Switch(const Ptr& stepPtr);

// The loop only moves past null steps. A real step sets up one tween and returns, and the tween's
// callbacks call Play again with position + 1.
void Play(std::shared_ptr<Run> run, int32_t position) {
  for (;; ++position) {
    if (Superseded(*run)) return;
    List* list = ListOf(*run);
    // Running off the end is the normal finish. A start position that is negative or too large
    // plays nothing.
    if (!list || position < 0 || position >= static_cast<int32_t>(list->size())) return;
    // Written before the null check, so index2 also passes over positions that hold no step.
    if (run->column == Column::Queue2) AnimationManager::index2 = position;
    // This copy of the pointer, also captured by the completion callback, keeps the step alive if
    // the list is cleared while its tween runs.
    Ptr step = (*list)[static_cast<size_t>(position)];
    if (!step) {
      engine::Log::Warning("AnimationManager: no step at position " + std::to_string(position) + " of " +
                           ColumnName(run->column) + "; skipped");
      continue;
    }

    // Decided once, when the step begins, and remembered for its end. A 0.5 s step without an
    // object still takes 0.5 s, so later steps keep their timing, but its completion entry is
    // skipped.
    const bool missing = ActsOnObject(step->type) && !Alive(step->obj);
    engine::Tween tween;
    if (missing) {
      engine::Log::Warning("AnimationManager: the " + MyAnimationTypeName(step->type) + " step at position " +
                           std::to_string(position) + " of " + ColumnName(run->column) +
                           " has no live object; it only waits");
      tween = engine::Tweens::Delay(step->time);
    } else {
      tween = Switch(step);
      // An empty tween has nothing to hang a callback on, so the run ends here; JumpScene relies
      // on this.
      if (!tween) return;
    }
    // The pop-in tween comes from Helper with settings of its own, which these would overwrite.
    if (step->type != T::ViewPushOutWithHelper) tween.SetUnscaled(true).SetEase(engine::Ease::Linear);
    // Completion and kill share this flag so that the run advances once per step. Without it, a
    // tween at position 3 that reported both would play position 4 twice.
    auto finished = std::make_shared<bool>(false);
    tween.OnComplete([run, position, step, finished, missing] {
      *finished = true;
      // The flag is already set at this point because Finish may destroy the step's object, and a
      // kill caused by that must not advance the run as well.
      Finish(run, position, step, !missing);
    });
    // A tween dies without completing when its object is destroyed under it: the run goes on.
    tween.OnKill([run, position, finished] {
      if (*finished) return;
      *finished = true;
      // Goes straight to Play instead of Finish: a killed step gets no alpha-0 hide, no completion
      // effect and no action.
      Play(run, position + 1);
    });
    return;
  }
}

void StartRun(Column column, uint64_t generation, std::shared_ptr<List> nested, int32_t position) {
  auto run = std::make_shared<Run>();
  run->column = column;
  run->generation = generation;
  run->nested = std::move(nested);
  Play(std::move(run), position);
}

// Expects a live object. Null tells the caller to hold the object for the step's time instead of
// typing.
engine::Text* TextOf(const MyAnimationModel& m) {
  auto* text = m.obj->Get<engine::Text>();
  if (!text)
    engine::Log::Warning("AnimationManager: a " + MyAnimationTypeName(m.type) + " step's object \"" + m.obj->Name() +
                         "\" has no text");
  return text;
}

// A fade towards exactly 1 needs the object active before it starts, or nothing would be seen. It
// is the counterpart of the alpha-0 hide in Finish; a target of 0.5 changes neither.
void ShowFirst(const MyAnimationModel& m) {
  if (m.alpha == 1) m.obj->SetActive(true);
}

// The picture changes when the step begins, and the time is only the pause after it. If the sprite
// or the image is missing, the old picture stays and the pause still runs.
engine::Tween ChangeImage(const MyAnimationModel& m) {
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
      LuaCallVelk::GetAssetFromAB(m.assetPath, m.assetName, engine::AssetKind::Sprite, 0, false));
  auto* image = m.obj->Get<engine::Image>();
  if (!sprite || !image) {
    engine::Log::Warning("AnimationManager: ChangeImage cannot set \"" + m.assetName + "\" of \"" + m.assetPath +
                         "\" on \"" + m.obj->Name() + "\"");
  } else {
    image->SetSprite(sprite);
    if (m.setNativeSize) image->SetNativeSize();
  }
  return Stay(m.obj.Get(), m.time);
}

// The effect becomes a child of the step's object and is not removed here, so it lives on after
// the step unless something else destroys it. A missing template costs only the effect, not the
// wait.
engine::Tween ShowBoom(const MyAnimationModel& m) {
  engine::Log::Info("ShowBoom");
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("effect/10003");
  if (!prefab) {
    engine::Log::Warning("AnimationManager: no built-in template \"effect/10003\"");
  } else {
    engine::SceneObject* effect = engine::Clone(prefab, m.obj.Get(), engine::Placement::KeepLocal);
    if (auto* image = effect->Get<engine::Image>()) image->SetNativeSize();
  }
  return Stay(m.obj.Get(), m.time);
}

// The sound call comes at the start of the step, and the time only delays the next one; it need
// not match the length of the sound.
engine::Tween Sound(const MyAnimationModel& m, const std::function<void()>& play) {
  engine::Log::Info("wait :" + TimeText(m.time));
  play();
  return Stay(m.obj.Get(), m.time);
}

// Kinds that act on an object dereference it without a check, so both callers, Play and
// SwitchWithModel, first make sure it is alive. Where a kind starts several tweens, only the
// returned one paces the run.
engine::Tween Switch(const Ptr& stepPtr) {
  const MyAnimationModel& m = *stepPtr;
  engine::SceneObject* o = m.obj.Get();
  switch (m.type) {
    case T::Move:
      return engine::Tweens::Move(o->GetTransform(), m.targetPos, m.time);
    case T::Bezier:
      return engine::Tweens::Jump(o->GetTransform(), m.BezierEnd, 20, 1, m.time);
    case T::BezierScale:
    case T::BezierScaleWait:
      // Play adjusts only the returned tween, so this side tween needs unscaled time and the
      // linear ease set here to stay in step with the jump. Both last m.time.
      engine::Tweens::Scale(o->GetTransform(), m.scale, m.time).SetUnscaled(true).SetEase(engine::Ease::Linear);
      return engine::Tweens::Jump(o->GetTransform(), m.BezierEnd, 20, 1, m.time);
    case T::Scale:
      return engine::Tweens::Scale(o->GetTransform(), m.scale, m.time);
    case T::Alpha:
      ShowFirst(m);
      FadeByNames(o, m.alpha, m.time);
      return Stay(o, m.time);
    case T::Fade:
      // The fades run on their own, one per graphic; the Stay tween gives the run something to
      // wait on.
      AnimationManager::FadeCloseMenu(o, stepPtr);
      return Stay(o, m.time);
    case T::MoveAndAlpha:
      ShowFirst(m);
      FadeByNames(o, m.alpha, m.time);
      return engine::Tweens::Move(o->GetTransform(), m.targetPos, m.time);
    case T::MoveScaleAlpha:
      ShowFirst(m);
      engine::Tweens::Scale(o->GetTransform(), m.scale, m.time).SetUnscaled(true).SetEase(engine::Ease::Linear);
      FadeByNames(o, m.alpha, m.time);
      return engine::Tweens::Move(o->GetTransform(), m.targetPos, m.time);
    case T::TextChange:
      if (auto* text = TextOf(m)) return engine::Tweens::Type(*text, m.text, m.time, true, engine::ScrambleMode::None);
      return Stay(o, m.time);
    case T::TextRallChange:
      // One step types one number between its two strings: startStr "x", startValue 12 and endStr
      // " left" give "x12 left".
      if (auto* text = TextOf(m))
        return engine::Tweens::Type(*text, m.startStr + std::to_string(m.startValue) + m.endStr, m.time, true,
                                    engine::ScrambleMode::None);
      return Stay(o, m.time);
    case T::ShowObj:
    case T::HiddenObj:
    case T::Destroy:
      return Stay(o, m.time);
    case T::ChangeImage:
      return ChangeImage(m);
    case T::JumpScene:
      engine::Log::Info("LoadScene  Ready   JumpScene");
      // The game's bundles are released before the scene load is requested. The empty tween then
      // ends the run, so steps queued after a JumpScene are not played by it.
      ABManager::DestoryGameResABWithGameId(Player::gameId);
      engine::Scenes::Load("Ready");
      return {};
    case T::PunchScale:
      // targetPos is the punch vector here, not a place to move to.
      return engine::Tweens::PunchScale(o->GetTransform(), m.targetPos, m.time, 10, 1);
    case T::OneLineAnimationPlay:
      // The outer list goes on after the step's own time, whatever the nested run does.
      if (m.animationArr) StartRun(Column::Nested, 0, m.animationArr, 0);
      return Stay(o, m.time);
    case T::Wait:
      engine::Log::Info("wait :" + TimeText(m.time));
      return Stay(o, m.time);
    case T::ViewPushOutWithHelper:
      // This step lasts as long as the helper's tween; m.time is not used.
      return Helper::UIOpenSwoosherWithReturn(&o->GetTransform());
    case T::ShowBoom:
      return ShowBoom(m);
    case T::PlayAudioRewardAppear:
      return Sound(m, [] { hall_links::PlayAudio(1, "RewardAppear_effect", false); });
    case T::PlayAudioNumberChangeBegain:
      return Sound(m, [] { hall_links::PlayAudio(3, "NumberChange_effect", true); });
    case T::PlayAudioNumberChangeEnd:
      return Sound(m, [] { hall_links::StopMusic(3); });
    case T::PlayAudioGetReward:
      return Sound(m, [] { hall_links::PlayAudio(1, "GetRewards_effect", false); });
    case T::Shake:
      // targetPos is passed as the strength of the shake, not as a destination.
      return engine::Tweens::ShakePosition(o->GetTransform(), m.time, m.targetPos, 10, 90, false, true);
    case T::CallBack:
      // The step's own time is ignored. The action is run by Completion when this zero-length
      // tween completes, not here.
      return Stay(o, 0);
  }
  engine::Log::Warning("AnimationManager: unknown step kind " + MyAnimationTypeName(m.type) + "; it only waits");
  return engine::Tweens::Delay(m.time);
}

}  // namespace

void AnimationManager::AddAnimation(MyAnimationModel::Ptr model) {
  FirstUse();
  if (!model) {
    engine::Log::Warning("AnimationManager.AddAnimation: a null step is ignored");
    return;
  }
  // The threshold is read when the step is added, so changing targetDis later does not affect
  // steps already in the queue.
  ExpandRollingNumber(model, targetDis, [](Ptr step) { AnimationModelArr.push_back(std::move(step)); });
}

void AnimationManager::AddAnimation2(MyAnimationModel::Ptr model) {
  FirstUse();
  if (!model) {
    engine::Log::Warning("AnimationManager.AddAnimation2: a null step is ignored");
    return;
  }
  ExpandRollingNumber(model, kQueue2RollBound, [](Ptr step) { AnimationModelArr2.push_back(std::move(step)); });
}

// A scene change can destroy the canvas found earlier, so it is looked up again when it is no
// longer alive. An empty queue returns before the generation is raised.
void AnimationManager::StartAnimation() {
  if (!Alive(waitObj)) LookUpWaitObj();
  index = 0;
  engine::Log::Info("StartAnimation  index : " + std::to_string(index));
  if (AnimationModelArr.empty()) {
    UiHooks::ShowMessage("AnimationModelArr.Count = 0  AAAAAAAAAAAAAAAAA");
    return;
  }
  BegainWithIndex(0);
}

void AnimationManager::StartAnimation2() {
  FirstUse();
  index2 = 0;
  if (!AnimationModelArr2.empty()) BegainWithIndex2(0);
}

// Raising the generation first is what retires the previous run: if that one holds 4, the counter
// becomes 5, the new run takes 5, and the old one stops when it next enters Play.
void AnimationManager::BegainWithIndex(int32_t position) {
  FirstUse();
  StartRun(Column::Queue1, ++queue1Generation, nullptr, position);
}

void AnimationManager::BegainWithIndex2(int32_t position) {
  FirstUse();
  StartRun(Column::Queue2, ++queue2Generation, nullptr, position);
}

// Each call makes an independent run, so starting the same list twice plays it twice side by side.
// The run shares ownership of the list, and the caller may let go of it.
void AnimationManager::BeginAnimationWithArrAndIndex(std::shared_ptr<std::vector<MyAnimationModel::Ptr>> list,
                                                     int32_t position) {
  FirstUse();
  if (!list) {
    engine::Log::Warning("AnimationManager.BeginAnimationWithArrAndIndex: no list");
    return;
  }
  StartRun(Column::Nested, 0, std::move(list), position);
}

// Gives the start of a step only. The unscaled time and linear ease are applied by Play, and end
// effects by Completion, so neither happens here: a Destroy step, for example, returns its wait
// but leaves the object in place.
engine::Tween AnimationManager::SwitchWithModel(const MyAnimationModel::Ptr& model) {
  FirstUse();
  if (!model) {
    engine::Log::Warning("AnimationManager.SwitchWithModel: no step");
    return {};
  }
  if (ActsOnObject(model->type) && !Alive(model->obj)) {
    engine::Log::Warning("AnimationManager.SwitchWithModel: the " + MyAnimationTypeName(model->type) +
                         " step has no live object; it only waits");
    return engine::Tweens::Delay(model->time);
  }
  return Switch(model);
}

// The fade tweens are not returned, so a caller that has to wait for them needs a timer of the
// same length, as the Fade step does with Stay.
void AnimationManager::FadeCloseMenu(engine::SceneObject* obj, const MyAnimationModel::Ptr& model) {
  FirstUse();
  if (!obj || !model) return;
  for (auto* graphic : obj->GetAllInChildren<engine::Graphic>(true))
    engine::Tweens::Fade(*graphic, model->alpha, model->time);
}

void AnimationManager::TestToCreatePoint(engine::Vector3 position, engine::Color color) {
  FirstUse();
  engine::SceneObject* canvas = engine::SceneObject::FindGlobal("Canvas");
  auto* point = engine::SceneObject::Create("Point", canvas, true);
  point->GetTransform().SetSizeDelta({10, 10});
  point->GetTransform().SetPosition(position);
  point->Add<engine::Image>()->SetColor(color);
}

void AnimationManager::ResetForTests() {
  targetDis = 50;
  waitObj = nullptr;
  waitObjLooked = false;
  index = 0;
  index2 = 0;
  AnimationModelArr.clear();
  AnimationModelArr2.clear();
  // Runs of the previous test read as superseded.
  ++queue1Generation;
  // The counters go up instead of back to 0, because a reset could give a new run the same number
  // as an old one whose tween is still pending, and both would then play.
  ++queue2Generation;
}

void Animators::OnCreate() { animator = Object().Get<engine::AnimationPlayer>(); }

// The player is switched off first so that it does not go on driving an object that is about to be
// destroyed.
void Animators::DestroyAnimator() {
  if (animator) animator->SetEnabled(false);
  engine::Destroy(&Object());
}

void Animators::Switchover() {
  if (animator)
    animator->SetFloat("Blend", 0);
  else
    engine::Log::Warning("Animators.Switchover: \"" + Object().Name() + "\" has no animation player");
}

// Clip events find the operations by these strings, so renaming one here breaks the clips that
// call it. A repeated call returns early and leaves the first registration as it is.
void Animators::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("Animators")) return;
  registry.Register<Animators>("Animators", "Behaviour")
      .Field("animator", &Animators::animator)
      .Operation("DestroyAnimator", &Animators::DestroyAnimator)
      .Operation("Switchover", &Animators::Switchover);
}

}  // namespace bingo
