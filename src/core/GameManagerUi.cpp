// The root object's UI helpers (number rolls, the grey material) and its way back to the hall.
#include <cmath>

#include "core/GameManager.h"
#include "engine/scene/Assets.h"
#include "engine/ui/UiImage.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "network/Player.h"
#include "network/UiHooks.h"

namespace bingo {

namespace {

// A 1 s number roll from original to info whose steps write head, the number rounded down and end.
// The tween moves the eased progress from 0 to 1; the number is worked out from it in double
// precision, since a float holds integers exactly only up to 2^24. Progress 0 and 1 are exact, so
// the roll starts and ends on its numbers.
engine::Tween RollTween(int32_t original, int32_t info, engine::Text* text, std::string head, std::string end) {
  auto progress = std::make_shared<float>(0.0f);
  engine::Ref<engine::Text> target(text);
  const double from = original;
  const double change = static_cast<double>(info) - from;
  return engine::Tweens::Number([progress] { return *progress; },
                                [progress, target, from, change, head = std::move(head), end = std::move(end)](float p) {
                                  *progress = p;
                                  if (!target) return;
                                  const auto shown = static_cast<long long>(std::floor(from + change * p));
                                  target->SetText(head + std::to_string(shown) + end);
                                },
                                1.0f, 1.0f);
}

}  // namespace

void GameManager::BackToHall() {
  if (Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) return;
  UiHooks::DestroyAllAndHidden();
  Player::hasGetSettlement = false;
  engine::Scenes::Load("1Main");
}

engine::Sequence GameManager::rank_num_roll(int32_t original, int32_t info, engine::Text* text,
                                            const std::string& head, const std::string& end) {
  engine::Sequence seq = engine::Tweens::NewSequence();
  seq.SetAutoKill(false);
  seq.Append(RollTween(original, info, text, head, end));
  if (text) text->SetText(std::to_string(static_cast<int64_t>(original) + info));
  return seq;
}

void GameManager::rank_num_rollWithMainSeq(engine::Sequence mScoreSequence, int32_t original, int32_t info,
                                           engine::Text* text, const std::string& head) {
  mScoreSequence.SetAutoKill(false);
  mScoreSequence.Append(RollTween(original, info, text, head, ""));
  if (text) text->SetText(std::to_string(static_cast<int64_t>(original) + info));
}

void GameManager::ImageGrey(engine::SceneObject* imageGo, bool isGrey) {
  auto material = engine::Resources::Load<engine::Material>("ImageGrey");
  if (!imageGo || !material) return;
  auto* image = imageGo->Get<engine::Image>();
  if (!image) return;
  image->SetMaterial(isGrey ? material : nullptr);
}

}  // namespace bingo
