/*
 * Plays the splash scene from two independent loops. OnStart launches a routine that swaps the tip
 * text on a timer, while OnFrame fills the bar, requests the loading scene once and redraws the
 * percentage and the star. The bar's fill amount is the shared progress value: it triggers the
 * load and places the star.
 */
#include "core/TestAudio1.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/RecordPush.h"
#include "resources/ResourceLinks.h"

namespace bingo {

namespace {

// The cast cuts the fraction off, so a fill of 0.057 shows as 5%.
std::string Percent(float fill) { return std::to_string(static_cast<int>(fill * 100)) + "%"; }

}  // namespace

const std::vector<std::string>& TestAudio1::SplashTips() {
  static const std::vector<std::string> tips = {
      "Wait a moment, you'll start Drumbleway.",     "Play daily, lots of welfare is waiting for you.",
      "Get surprise from treasure box in the game.", "Try amusing festival game play.",
      "Don't miss sales products.",                  "Colourful flash sale is waiting for you.",
  };
  return tips;
}

void TestAudio1::OnCreate() {
  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  engine::Log::Info("+++++++++" + std::to_string(height));
  // The width is tested because it is the divisor below.
  if (engine::SceneObject* group = LoadUI.Get(); group && width > 0) {
    auto p = group->GetTransform().LocalPosition();
    // Rescales the screen height to a width of 1280 in whole numbers. A 1080 by 1920 screen gives
    // 1920 * 1280 / 1080 = 2275, and half of that times the default posYScale puts the group at
    // about -748.
    p.y = posYScale * static_cast<float>(height * 1280 / width) * 0.5f;
    group->GetTransform().SetLocalPosition(p);
  }
}

void TestAudio1::OnStart() {
  isLoadScene = false;
  RecordPush::SF_Custom("FirstSceneEnter");
  targetPorgressPrecent = 0.1f;
  // The tips must be in place before the routine starts, since it ends at once on an empty list.
  HandleTips();
  StartRoutine(ShowTips2());
}

void TestAudio1::HandleTips() { tipsArr = SplashTips(); }

engine::Routine TestAudio1::ShowTips2() {
  while (!tipsArr.empty()) {
    // The last remaining tip is drawn only when it is the only one left.
    const int index = engine::Random::Range(0, static_cast<int>(tipsArr.size()) - 1);
    if (engine::Text* tip = filePrecentText.Get()) tip->SetText(tipsArr[static_cast<size_t>(index)]);
    // Removing the shown tip prevents repeats and ends the loop: six tips at three seconds each
    // take about 18 seconds, and the last one stays on screen.
    tipsArr.erase(tipsArr.begin() + index);
    co_await engine::Wait(3.0);
  }
}

void TestAudio1::OnFrame() {
  if (GameManager::Instance)
    if (engine::Text* status = statuText.Get()) status->SetText(ResourceLinks::loadShowTips);
  engine::Image* bar = loadImg.Get();
  // The step is per frame, not per second: an empty bar needs about 20 frames to reach a target of
  // 0.1, and passes the loading threshold about halfway.
  if (bar && bar->FillAmount() < targetPorgressPrecent) bar->SetFillAmount(bar->FillAmount() + 0.005f);
  if (!isLoadScene && bar && bar->FillAmount() >= 0.05f) {
    engine::Log::Info("TestAudio1: loading " + std::string(kLoadingScene));
    sceneLoad = engine::Scenes::LoadInBackground(kLoadingScene);
    // Without this flag each later frame would request the scene again, as the fill stays above
    // the threshold.
    isLoadScene = true;
  }
  DrawBar();
}

void TestAudio1::DrawBar() {
  engine::Image* bar = loadImg.Get();
  const float fill = bar ? bar->FillAmount() : 0;
  if (engine::Text* text = percentText.Get()) text->SetText(Percent(fill));
  engine::SceneObject* star = starImageObj.Get();
  if (!bar || !star) return;
  const float w = bar->Object().GetTransform().Size().x;
  const float s = star->GetTransform().Size().x;
  auto p = star->GetTransform().LocalPosition();
  // The first two terms turn the fill into an offset from the bar's middle. For w = 1000, fill =
  // 0.1 and s = 36 this is 100 - 500 - 10 - 45 = -455.
  p.x = w * fill - w * 0.5f - s / 3.6f - 45;
  p.y = 8;
  star->GetTransform().SetLocalPosition(p);
}

void TestAudio1::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call keeps the first registration.
  if (registry.Find("TestAudio1")) return;
  registry.Register<TestAudio1>("TestAudio1", "Behaviour")
      .Field("loadImg", &TestAudio1::loadImg)
      .Field("percentText", &TestAudio1::percentText)
      .Field("statuText", &TestAudio1::statuText)
      .Field("filePrecentText", &TestAudio1::filePrecentText)
      .Field("starImageObj", &TestAudio1::starImageObj)
      .Field("LoadUI", &TestAudio1::LoadUI)
      .Field("targetPorgressPrecent", &TestAudio1::targetPorgressPrecent)
      .Field("posYScale", &TestAudio1::posYScale);
}

}  // namespace bingo
