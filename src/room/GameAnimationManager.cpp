/*
 * Plays a list of animation steps one after another on scene objects. Each step starts a main
 * tween whose completion runs Completed, which applies the step's end effect, advances index and
 * starts the next step. The run ends at the end of the list, at a scene jump, or at a step that
 * cannot start. Steps stay in the list after they have played, so starting again replays them from
 * the first.
 */
#include "room/GameAnimationManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/FadeByNames.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

using Kind = MyAnimationType;

// Kinds that start nothing: the queue stops at them without a word.
bool StartsNothing(Kind kind) {
  // Numbers outside 0 to 16 are caught here too, before the step's object is looked at.
  const int value = static_cast<int>(kind);
  return kind == Kind::BezierScaleWait || kind == Kind::Fade || value >= 17 || value < 0;
}

// A move to the place where the object already is: nothing shifts, but the tween lasts the given
// time and its completion carries the queue on.
engine::Tween Stay(engine::Transform& tf, float time) {
  return engine::Tweens::Move(tf, tf.Position(), time);
}

// Runs beside the main tween and has no completion of its own; callers pass the step's time so
// that both last equally long.
void ScaleTo(engine::Transform& tf, float scale, float time) {
  engine::Tweens::Scale(tf, scale, time).SetEase(engine::Ease::Linear).SetUnscaled(true);
}

}  // namespace

void GameAnimationManager::AddGameAnimation(MyAnimationModel::Ptr model) {
  if (!model) return;
  // A rolling number is split into one typing step per value. From 3 to 6 in 1.5 s gives count 3
  // and steps showing 4, 5 and 6, each lasting 0.5 s; the start value itself is not typed.
  if (model->type != Kind::TextRallChange) {
    GameAnimationModelArr.push_back(std::move(model));
    return;
  }
  // Widened before subtracting, since the difference of two 32-bit values may not fit in 32 bits.
  // An end at or below the start adds no step, which also keeps the division below from dividing
  // by zero.
  const int64_t count = static_cast<int64_t>(model->endValue) - model->startValue;
  if (count <= 0) return;
  const float each = model->time / static_cast<float>(count);
  // The 64-bit counter can step past an endValue of INT32_MAX, so the loop still ends.
  for (int64_t v = static_cast<int64_t>(model->startValue) + 1; v <= model->endValue; ++v) {
    GameAnimationModelArr.push_back(std::make_shared<MyAnimationModel>(
        model->obj.Get(), Kind::TextRallChange, model->startStr, static_cast<int32_t>(v), model->endValue,
        model->endStr, each));
  }
}

void GameAnimationManager::StartGameAnimation() {
  index = 0;
  if (!GameAnimationModelArr.empty()) BegainGameAniWithIndex(0);
}

void GameAnimationManager::BegainGameAniWithIndex(int32_t currentIndex) {
  // This is the normal end of the queue: after the last step Completed passes an index equal to
  // the size.
  if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(GameAnimationModelArr.size())) return;
  MyAnimationModel::Ptr step = GameAnimationModelArr[static_cast<size_t>(currentIndex)];
  if (!step) return;
  const Kind kind = step->type;
  // Handled before the object checks because a jump needs no object. No tween is started, so steps
  // queued behind it are not reached.
  if (kind == Kind::JumpScene) {
    ABManager::DestoryGameResABWithGameId(Player::gameId);
    engine::Log::Info("LoadScene  1Main   JumpScene");
    engine::Scenes::Load("1Main");
    return;
  }
  if (StartsNothing(kind)) return;
  engine::SceneObject* obj = step->obj.Get();
  engine::Text* text = obj ? obj->Get<engine::Text>() : nullptr;
  const bool typing = kind == Kind::TextChange || kind == Kind::TextRallChange;
  if (!obj || obj->IsMarkedForDestroy() || (typing && !text)) {
    engine::Log::Warning("GameAnimationManager: step " + std::to_string(currentIndex) + " (kind " +
                         std::to_string(static_cast<int>(kind)) + ") has " +
                         (obj && !obj->IsMarkedForDestroy() ? "no text" : "no object") + "; the queue stops");
    return;
  }

  // The completion callback has to own the queue, so that it lives until the running step ends
  // even if its creator lets go of it.
  std::shared_ptr<GameAnimationManager> self = weak_from_this().lock();
  if (!self) {
    engine::Log::Error("GameAnimationManager: a queue not made with make_shared cannot play");
    return;
  }
  engine::Transform& tf = obj->GetTransform();
  const float time = step->time;
  engine::Tween main;
  switch (kind) {
    case Kind::Move: main = engine::Tweens::Move(tf, step->targetPos, time); break;
    case Kind::Bezier: main = engine::Tweens::Jump(tf, step->BezierEnd, 100, 1, time); break;
    case Kind::BezierScale:
      main = engine::Tweens::Jump(tf, step->BezierEnd, 100, 1, time);
      ScaleTo(tf, step->scale, time);
      break;
    case Kind::Scale: main = engine::Tweens::Scale(tf, step->scale, time); break;
    case Kind::Alpha:
    case Kind::MoveAndAlpha:
    case Kind::MoveScaleAlpha:
      // Switched on before the fade starts, so that an object hidden by an earlier step can be
      // seen fading in.
      if (step->alpha == 1) obj->SetActive(true);
      FadeByNames(obj, step->alpha, time);
      if (kind == Kind::MoveScaleAlpha) ScaleTo(tf, step->scale, time);
      // The fade reports no completion here, so a tween of the same length stands in as main: a
      // plain wait for Alpha, the move for the other two.
      main = kind == Kind::Alpha ? Stay(tf, time) : engine::Tweens::Move(tf, step->targetPos, time);
      break;
    case Kind::TextChange: main = engine::Tweens::Type(*text, step->text, time, true); break;
    case Kind::TextRallChange:
      main = engine::Tweens::Type(*text, step->startStr + std::to_string(step->startValue) + step->endStr, time, true);
      break;
    case Kind::ShowObj:
    case Kind::HiddenObj:
    case Kind::ChangeImage:
    case Kind::Destroy: main = Stay(tf, time); break;
    case Kind::PunchScale: main = engine::Tweens::PunchScale(tf, step->targetPos, time, 10, 1); break;
    default: return;
  }
  // Only main carries the callback, so a step advances the queue once however many tweens it
  // started. The step is captured as well, so Completed can read it whatever happens to the list.
  main.SetEase(engine::Ease::Linear).SetUnscaled(true).OnComplete(
      [self = std::move(self), step] { self->Completed(step); });
}

void GameAnimationManager::Completed(const MyAnimationModel::Ptr& step) {
  ++index;
  engine::SceneObject* obj = step->obj.Get();
  // The object may have gone while the tween ran; its end effect is then skipped and the queue
  // still moves on.
  const bool live = obj && !obj->IsMarkedForDestroy();
  // Applies to every kind that gets here, not just the fades. It comes before the switch, so a
  // ShowObj step with alpha 0 still ends switched on.
  if (step->alpha == 0 && live) obj->SetActive(false);
  switch (step->type) {
    case Kind::Bezier:
      // Runs even when the object is gone, and before the object is destroyed, so the action can
      // still use it.
      if (step->action) step->action();
      // The action may have destroyed the object itself.
      if (engine::SceneObject* after = step->obj.Get(); after && !after->IsMarkedForDestroy()) engine::Destroy(after);
      break;
    case Kind::BezierScale:
      if (live) engine::Destroy(obj);
      break;
    case Kind::ShowObj:
      if (live) obj->SetActive(true);
      break;
    case Kind::HiddenObj:
      if (live) obj->SetActive(false);
      break;
    case Kind::ChangeImage:
      if (auto* image = live ? obj->Get<engine::Image>() : nullptr) {
        auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
            LuaCallVelk::GetAssetFromAB(step->assetPath, step->assetName, engine::AssetKind::Sprite, 0, false));
        // With no asset, or one that is not a sprite, the image keeps its present picture.
        if (sprite) image->SetSprite(sprite);
      }
      break;
    case Kind::Destroy:
      if (live) engine::Destroy(obj);
      break;
    default: break;
  }
  BegainGameAniWithIndex(index);
}

void GameAnimationManager::ResetForTests() { index = 0; }

}  // namespace bingo
