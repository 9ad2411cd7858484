// One UI frame against its floor. Ours: 500 running tweens (moves, fades and scales, 200 of them
// inside 50 sequences), 1000 widgets on two canvases with one tap routed per frame, and a column
// layout of 50 children made dirty every frame. The floor: as many ease evaluations and linear
// interpolations in a plain loop, plus one hit test over 1000 rectangles.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/platform/Device.h"
#include "engine/base/Ease.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SceneObject;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

// Together these give 300 + 50 * 4 = 500 tweens, each on its own image. Build indexes the image
// list by tween number, so the total must not exceed the 2 * 500 widgets.
constexpr int kWidgetsPerCanvas = 500;
constexpr int kLooseTweens = 300;
constexpr int kSequences = 50;
constexpr int kTweensPerSequence = 4;
constexpr int kColumnChildren = 50;

SceneObject* MakeCanvas(const char* name, int order) {
  auto* o = SceneObject::Create(name, nullptr, true);
  auto* canvas = o->Add<engine::Canvas>();
  canvas->sortingOrder = order;
  canvas->FitToScreen();
  o->Add<engine::HitTester>();
  return o;
}

SceneObject* MakeRect(SceneObject* parent, Vector2 pos, Vector2 size) {
  auto* o = SceneObject::Create("w", parent, true);
  auto& t = o->GetTransform();
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(pos);
  return o;
}

// The pointers refer to objects owned by the engine and go stale at Runtime::Reset. The button
// handlers keep a reference to the scene for clicks, so it must outlive the buttons and must not
// be moved.
struct UiScene {
  std::vector<engine::Image*> images;
  engine::LayoutElement* growing = nullptr;
  SceneObject* column = nullptr;
  int clicks = 0;
};

void Build(UiScene& s) {
  engine::Log::SetStderr(false);
  // The screen size is set before MakeCanvas calls FitToScreen, and the tap position in
  // BM_UiFrame_Ours is worked out for 1920 x 1080.
  engine::Device::SetScreenSize(1920, 1080);
  engine::Runtime::Reset();
  engine::UiSystem::ResetForTests();
  Tweens::ResetForTests();

  SceneObject* canvases[2] = {MakeCanvas("Back", 0), MakeCanvas("Front", 1)};
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kWidgetsPerCanvas; ++i) {
      // A grid of 25 columns and 20 rows: index 55 is column 5, row 2, at (-900 + 360, -500 + 100)
      // = (-540, -400).
      Vector2 pos{-900.0f + static_cast<float>(i % 25) * 72, -500.0f + static_cast<float>(i / 25) * 50};
      auto* image = MakeRect(canvases[c], pos, {64, 40})->Add<engine::Image>();
      s.images.push_back(image);
      // Every fifth widget is a button, 100 per canvas. As 25 is a multiple of 5, they line up in
      // columns 0, 5, 10, 15 and 20.
      if (i % 5 == 0) image->Object().Add<engine::Button>()->onClick.Add([&s] { ++s.clicks; });
    }

  s.column = MakeRect(canvases[0], {0, 0}, {300, 1000});
  // With 50 children of height 16 and 49 gaps of 4 the content needs 996, or 997 when the growing
  // child is at 17, so both states fit the column's height of 1000.
  s.column->Add<engine::ColumnLayout>()->spacing = 4;
  for (int i = 0; i < kColumnChildren; ++i) {
    auto* child = MakeRect(s.column, {0, 0}, {300, 20});
    auto* element = child->Add<engine::LayoutElement>();
    element->preferredHeight = 16;
    if (i == 0) s.growing = element;
  }

  // Endless back-and-forth loops keep every tween running for the whole measurement.
  for (int i = 0; i < kLooseTweens; ++i) {
    engine::Image* image = s.images[static_cast<size_t>(i)];
    auto& t = image->Object().GetTransform();
    engine::Tween tw;
    switch (i % 3) {
      case 0: tw = Tweens::MoveLocal(t, t.LocalPosition() + Vector3{10, 5, 0}, 1.0f); break;
      case 1: tw = Tweens::Fade(*image, 0.2f, 0.8f); break;
      default: tw = Tweens::Scale(t, 1.2f, 0.6f); break;
    }
    tw.SetLoops(-1, LoopType::Yoyo);
  }
  for (int q = 0; q < kSequences; ++q) {
    engine::Sequence seq = Tweens::NewSequence();
    for (int k = 0; k < kTweensPerSequence; ++k) {
      // Takes up where the loose tweens stop: images 300 to 499. With the loose ones on 0 to 299,
      // all tweens act on the back canvas, and the tapped button on the front one stays in place.
      // The k = 3 move ends where its image already stands, so it costs a running tween without a
      // visible change.
      engine::Image* image = s.images[static_cast<size_t>(kLooseTweens + q * kTweensPerSequence + k)];
      auto& t = image->Object().GetTransform();
      if (k == 0) seq.Append(Tweens::MoveLocal(t, t.LocalPosition() + Vector3{0, 8, 0}, 0.5f));
      else if (k == 1) seq.Join(Tweens::Fade(*image, 0.5f, 0.5f));
      else if (k == 2) seq.Append(Tweens::Scale(t, 0.8f, 0.4f).SetEase(Ease::OutBack));
      else seq.Join(Tweens::MoveLocal(t, t.LocalPosition(), 0.4f));
    }
    seq.AppendCallback([] {}).SetLoops(-1, LoopType::Restart);
  }
  engine::Runtime::RunFrames(2);
}

void BM_UiFrame_Ours(benchmark::State& state) {
  UiScene s;
  Build(s);
  // The screen centre (960, 540) plus the offset (-540, -400) of index 55 gives (420, 140).
  const Vector2 tap{960 - 900 + 5 * 72, 540 - 500 + 2 * 50};  // a button on the front canvas
  float height = 16;
  for (auto _ : state) {
    // Press and release are both queued before the frame runs, so one frame handles a whole tap.
    engine::Input::Inject::PointerDown(0, tap);
    engine::Input::Inject::PointerUp(0, tap);
    // The height flips between 16 and 17 so the layout has a real change to work out. Both values
    // are exact in a float, so the comparison is reliable.
    height = height == 16 ? 17 : 16;
    s.growing->preferredHeight = height;
    engine::Layout::MarkDirty(*s.column);
    engine::Runtime::RunFrames(1);
  }
  benchmark::DoNotOptimize(s.clicks);
  state.counters["tweens"] = Tweens::ActiveCount();
  // A count of zero here would show that the tap no longer lands on a button, for instance after a
  // change to the grid.
  state.counters["clicks"] = s.clicks;
  // The handlers refer to the local scene, so the objects are dropped before it goes out of scope.
  engine::Runtime::Reset();
}
BENCHMARK(BM_UiFrame_Ours);

void BM_UiFrame_Reference(benchmark::State& state) {
  constexpr int kTweens = kLooseTweens + kSequences * kTweensPerSequence;
  std::vector<engine::Rect> rects;
  for (int i = 0; i < 2 * kWidgetsPerCanvas; ++i)
    rects.emplace_back(static_cast<float>(i % 25) * 72, static_cast<float>(i / 25) * 50, 64, 40);
  std::vector<float> values(kTweens, 0);
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 30;
    // Keeps the fractional part, so the ease input stays in [0, 1): t = 1.2 gives 0.2.
    double u = t - static_cast<double>(static_cast<int64_t>(t));
    for (int i = 0; i < kTweens; ++i) {
      double e = engine::EaseValue(i % 2 ? Ease::OutQuad : Ease::OutBack, u);
      values[static_cast<size_t>(i)] = static_cast<float>(1 + (2 - 1) * e);
    }
    // Lies in column 5 (360 to 424) and on the lower limit of row 2 (100 to 140). The inclusive
    // comparisons below make it a hit, so top ends as 55.
    Vector2 p{365, 140};
    int top = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
      const auto& r = rects[static_cast<size_t>(i)];
      // The scan doesn't stop at a hit: the last match wins, as the topmost would, and all 1000
      // rectangles are tested each time.
      if (p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax()) top = i;
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(top);
  }
}
BENCHMARK(BM_UiFrame_Reference);

}  // namespace
