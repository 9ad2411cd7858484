// The UI animation sequencer against the same tweens made directly. Both play, over 90 frames, a
// rolling number of 50 values, 20 jump-and-scale steps and a fade by names over a 30-object panel.
// Ours: queue 1 holds the roll (expanded by the sequencer) and a nested list of the 20 steps beside
// a fade step, each step its own tween started when the previous one completes. Reference: one
// sequence of the same tweens built with the tween library, without the sequencer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/FadeByNames.h"

namespace {

using bingo::AnimationManager;
using M = bingo::MyAnimationModel;
using T = bingo::MyAnimationType;

constexpr int kFrames = 90;
constexpr int kJumps = 20;
constexpr int kPanelObjects = 30;

struct World {
  engine::SceneObject* label = nullptr;
  engine::SceneObject* panel = nullptr;
  std::vector<engine::SceneObject*> coins;
};

World Build() {
  engine::Runtime::Reset();
  World w;
  w.label = engine::SceneObject::Create("Label", nullptr, true);
  w.label->Add<engine::Text>();
  w.panel = engine::SceneObject::Create("Panel", nullptr, true);
  for (int i = 0; i < kPanelObjects; ++i) {
    const char* ending = i % 3 == 0 ? "Text" : i % 3 == 1 ? "Image" : "Button";
    auto* o = engine::SceneObject::Create("Part" + std::to_string(i) + ending, w.panel, true);
    if (i % 3 == 0)
      o->Add<engine::Text>();
    else
      o->Add<engine::Image>();
  }
  for (int i = 0; i < kJumps; ++i) w.coins.push_back(engine::SceneObject::Create("Coin", nullptr, true));
  return w;
}

void BM_Sequencer_Ours(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    World w = Build();
    AnimationManager::ResetForTests();
    auto nested = std::make_shared<M::List>();
    for (auto* coin : w.coins)
      nested->push_back(std::make_shared<M>(coin, T::BezierScale, engine::Vector3{}, engine::Vector3{300, 200, 0}, 1.5f,
                                            0.05f, nullptr));
    AnimationManager::AddAnimation(std::make_shared<M>(T::OneLineAnimationPlay, nested, 0.0f));
    AnimationManager::AddAnimation(std::make_shared<M>(w.panel, T::Alpha, 0.0f, 0.5f, true));
    AnimationManager::AddAnimation(std::make_shared<M>(w.label, T::TextRallChange, "x", 0, 50, "", 0.01f));
    state.ResumeTiming();
    AnimationManager::StartAnimation();
    engine::Runtime::RunFrames(kFrames);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  // The time of one frame is the iteration's time over this.
  state.counters["frames"] = kFrames;
}

void BM_Sequencer_Reference(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    state.PauseTiming();
    World w = Build();
    state.ResumeTiming();
    auto jumps = engine::Tweens::NewSequence();
    for (auto* coin : w.coins) {
      auto& t = coin->GetTransform();
      jumps.Append(engine::Tweens::Jump(t, {300, 200, 0}, 20, 1, 0.05f).SetEase(engine::Ease::Linear))
          .Join(engine::Tweens::Scale(t, 1.5f, 0.05f).SetEase(engine::Ease::Linear))
          .AppendCallback([coin] { engine::Destroy(coin); });
    }
    jumps.SetUnscaled(true);
    bingo::FadeByNames(w.panel, 0, 0.5f);
    auto roll = engine::Tweens::NewSequence();
    roll.AppendInterval(0.5f);
    auto* text = w.label->Get<engine::Text>();
    for (int v = 1; v <= 50; ++v) roll.Append(engine::Tweens::Type(*text, "x" + std::to_string(v), 0.01f).SetEase(engine::Ease::Linear));
    roll.AppendInterval(0.2f).SetUnscaled(true);
    engine::Runtime::RunFrames(kFrames);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  // The time of one frame is the iteration's time over this.
  state.counters["frames"] = kFrames;
}

BENCHMARK(BM_Sequencer_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequencer_Reference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
