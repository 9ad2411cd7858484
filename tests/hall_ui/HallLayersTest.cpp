// The guide and banner layers, the ad manager's reward video and watch-more window, and the rate-us
// window.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/ui/Button.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/base/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/EvaluateModelControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "sdk/SdkScript.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;

// Drives the guide, banner, ad and rate-us components on canvases built in code, running frames by
// hand and reading the outcome from scene objects, static members, Prefs, the log and the recorded
// SDK calls. Several steps enter through UiHooks instead of the component, so the path from the
// hook to the live instance is covered too. The derived fixtures share one order of work: build
// the objects, set the component's fields, activate, then run a frame before pressing or checking.
class HallLayersTest : public testsupport::HallUiWorld {};

TEST_F(HallLayersTest, GuideTargetIsKeptLiveAndTheResetPutsTheCharacterBack) {
  auto* canvas = MakeCanvas("GuideCanvas");
  auto* guide = canvas->Add<GuideCanvasControl>();
  guide->blackBg = MakeRect("blackBg", canvas, {0, 0}, {1920, 1080});
  guide->NPCModel = MakeRect("NPC", canvas, {300, 200}, {100, 100});
  guide->NPCPos0 = MakeRect("NPCPos0", canvas, {-500, -300}, {10, 10});
  guide->NPCSayKuangImage = MakeRect("Bubble", canvas, {0, 0}, {200, 100});
  guide->SayText = MakeRect("Say", guide->NPCSayKuangImage.Get(), {0, 0}, {200, 100});
  guide->SayText->Add<engine::Text>()->SetText("Tap here");

  auto* target = MakeRect("Level3", canvas, {10, 10}, {50, 50});
  UiHooks::SetGuideTarget(target);  // the hall connection's way in
  EXPECT_EQ(guide->GetTarget(), target);
  // A null target is ignored and the earlier one stays. The target ends in this test only when its
  // object is destroyed, after which GetTarget gives null and not a stale pointer.
  guide->SetTarget(nullptr);
  EXPECT_EQ(guide->GetTarget(), target);
  engine::Destroy(target);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(guide->GetTarget(), nullptr);

  // The reset hides the mask and the bubble, empties the text and moves the character from (300,
  // 200) to the marker at (-500, -300). Both are children of the same canvas, so their positions
  // compare directly.
  guide->HiddenAndResetNpcModelPos();
  EXPECT_FALSE(guide->blackBg->ActiveSelf());
  EXPECT_FALSE(guide->NPCSayKuangImage->ActiveSelf());
  EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "");
  EXPECT_EQ(guide->NPCModel->GetTransform().Position(), guide->NPCPos0->GetTransform().Position());
}

class BannerTest : public HallLayersTest {
 protected:
  // Adding the component to an inactive canvas delays its start-up until SetActive(true), when the
  // model and both position markers are already set.
  AchievementCanvasControl* MakeBanners() {
    auto* canvas = MakeCanvas("AchievementCanvas");
    canvas->SetActive(false);  // fields first, as a template sets them
    auto* banners = canvas->Add<AchievementCanvasControl>();
    // The model is created with no parent, so it does not share the canvas's fate: surviving a
    // scene change, or going away with a duplicate layer, has to be arranged for it separately.
    auto* model = engine::SceneObject::Create("AchievementObjModel");
    banners->AchievementObjModel = model;
    banners->defaultPos = MakeRect("defaultPos", canvas, {0, 700}, {10, 10});
    banners->showPos = MakeRect("showPos", canvas, {0, 400}, {10, 10});
    canvas->SetActive(true);
    return banners;
  }
};

TEST_F(BannerTest, LayerAndItsBannerSurviveAndASecondLayerTakesItsBannerAlong) {
  auto* first = MakeBanners();
  auto* second = MakeBanners();
  // Copied before the frame runs, because second is destroyed in that frame and its field can't be
  // read afterwards. A Ref tests false once its object is gone.
  engine::Ref<engine::SceneObject> secondModel = second->AchievementObjModel;
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(AchievementCanvasControl::Instance.Get(), first);
  EXPECT_TRUE(first->Object().IsSurvivor());
  EXPECT_TRUE(first->AchievementObjModel->IsSurvivor());
  EXPECT_FALSE(secondModel);
  EXPECT_EQ(engine::SceneObject::FindAll<AchievementCanvasControl>().size(), 1u);
}

// With 4 and 9 waiting, one call handles the last entry, 9, and clears the whole list, so 4 is not
// left over for a later call.
TEST_F(BannerTest, AchievementListIsEmptiedAfterShowingTheLast) {
  auto* banners = MakeBanners();
  banners->ShowUserAchievement();  // empty: nothing
  Player::achievementArr = {4, 9};
  banners->ShowUserAchievement();
  EXPECT_TRUE(Player::achievementArr.empty());
  EXPECT_TRUE(log.Contains("9"));
}

TEST_F(BannerTest, DailyStripDropsFromTheDefaultToTheShownPositionInOneSecond) {
  auto* banners = MakeBanners();
  // Without the daily bundle on disk the hook adds no strip. The same call succeeds below once the
  // bundle is written to kDailyAwardBundle, so the file is looked for on each call.
  UiHooks::ShowDailyProgressWithDownAnimation();  // no bundle: nothing
  EXPECT_TRUE(AchievementCanvasControl::showObjArr.empty());

  testsupport::BundleBuilder daily("uidailyaward");
  daily.AddTemplate("UItop_chcShow", nlohmann::json{{"name", "UItop_chcShow"}});
  daily.WriteTo(persistent / AchievementCanvasControl::kDailyAwardBundle);
  UiHooks::ShowDailyProgressWithDownAnimation();
  ASSERT_EQ(AchievementCanvasControl::showObjArr.size(), 1u);
  auto strip = AchievementCanvasControl::showObjArr[0];
  EXPECT_EQ(strip->Parent(), &banners->Object());
  EXPECT_EQ(strip->GetTransform().Position(), banners->defaultPos->GetTransform().Position());
  // The drop lasts one second, from y 700 to y 400. At 0.5 s the strip must still be short of the
  // end, and at 0.5 + 0.55 = 1.05 s it must have arrived, with 0.05 s to spare.
  engine::Runtime::RunFor(0.5);
  EXPECT_NE(strip->GetTransform().Position(), banners->showPos->GetTransform().Position());
  engine::Runtime::RunFor(0.55);
  EXPECT_EQ(strip->GetTransform().Position(), banners->showPos->GetTransform().Position());
}

TEST_F(HallLayersTest, RewardVideoShowsOnlyWhenAvailable) {
  auto* ads = engine::SceneObject::Create("IronManager")->Add<IronManager>();
  // The two answers are used in turn: the first show is told false and the second true.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.rewardedAvailable": [false, true]})"));
  ads->ShowRewardVideo("Reward_main");
  // A refused show leaves the state alone: bFristAd stays true and the placement stays empty. Both
  // change only in the second call, when the video is really shown.
  EXPECT_TRUE(IronManager::bFristAd);
  EXPECT_EQ(IronManager::RewardVideoPlaceId, "");
  std::vector<std::string> lines;
  // Keeps the entries that start with the script prefix, then compares text and order exactly, so
  // an extra line from the refused show would fail the test.
  for (const auto& entry : log.Entries())
    if (entry.message.rfind("corvane-script: ", 0) == 0) lines.push_back(entry.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"corvane-script: ShowRewardedVideoButtonClicked",
                                             "corvane-script: the SDK has no rewarded video available"}));
  ads->ShowRewardVideo("Reward_room");
  EXPECT_FALSE(IronManager::bFristAd);
  EXPECT_EQ(IronManager::RewardVideoPlaceId, "Reward_room");
  int shows = 0;
  for (const auto& call : SdkCalls("ads"))
    if (call["call"] == "ShowRewardedVideo") {
      ++shows;
      EXPECT_EQ(call["args"]["placement"], "Reward_room");
    }
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(IronManager::countDownTimeDic.empty());  // the callers set cool-downs

  ads->ResetCountDownTime("Reward_main", 30);
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_main"], 30);
  // Zero is stored as a value like 30 is; the entry is not erased.
  ads->ResetCountDownTime("Reward_main", 0);
  EXPECT_FLOAT_EQ(IronManager::countDownTimeDic["Reward_main"], 0);

  // A second manager does not replace the first as instanse, so callers going through the static
  // keep the state they had.
  auto* later = engine::SceneObject::Create("IronManager2")->Add<IronManager>();
  EXPECT_EQ(IronManager::instanse.Get(), ads);
  (void)later;
}

TEST_F(HallLayersTest, WatchMoreWindowOpensUnderThePopUpBackground) {
  testsupport::BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  builtin.AddTemplate("WATCH_MORE", nlohmann::json{{"name", "WATCH_MORE"}});
  // The window template and the click clip must be in the built-in pack before the hook runs,
  // since the window is expected right after the call with no frame between.
  SetBuiltin(builtin);
  auto* mid = MakeMidCanvas();
  engine::SceneObject::Create("IronManager")->Add<IronManager>();

  UiHooks::ShowUIadvertising();  // the local action reply 274 queues
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  ASSERT_EQ(mid->blackBg->ChildCount(), 1);
  EXPECT_EQ(mid->blackBg->Child(0)->Name(), "WATCH_MORE(Clone)");
  EXPECT_TRUE(Channel(1)->IsPlaying());
}

// Queues two pushes and shows the first, whose callback builds the rate-us window. The second,
// named "next", does nothing but keep the background on, so after a button press the tests can
// tell from the remaining entry that the queue moved on by one.
class RateUsTest : public HallLayersTest {
 protected:
  void SetUp() override {
    HallLayersTest::SetUp();
    mid = MakeMidCanvas();
    auto* bg = mid->blackBg.Get();
    mid->AddPush(ABName::None, "", "", 0, nullptr, [this, bg] {
      auto* window = MakeRect("EvaluateModel", bg, {0, 0}, {600, 400});
      // Inactive while the three buttons are assigned, so the control starts with its fields
      // filled and can bind them in the frame that SetUp runs.
      window->SetActive(false);
      rate = window->Add<EvaluateModelControl>();
      rate->leftBtn = MakeButton("left", window, {-200, 0}, {100, 60});
      rate->midBtn = MakeButton("mid", window, {0, 0}, {100, 60});
      rate->rightBtn = MakeButton("right", window, {200, 0}, {100, 60});
      window->SetActive(true);
      bg->SetActive(true);
    }, false, true, 3, true);
    mid->AddPush(ABName::None, "", "next", 0, nullptr, [bg] { bg->SetActive(true); }, false, true, 3, true);
    mid->ShowPush();
    engine::Runtime::RunFrames(1);  // the window starts and binds its buttons
  }
  MidCanvasControl* mid = nullptr;
  // Set inside the first push's callback, so it is null until ShowPush has run. It dangles once a
  // button press has destroyed the window; the tests then count instances with FindAll instead.
  EvaluateModelControl* rate = nullptr;
};

TEST_F(RateUsTest, RateNowEndsTheAskingAndAdvancesTheQueue) {
  // A count of 3 is stored beforehand to show that rating now leaves it untouched: the asking is
  // ended by HasShowEvaluate = 1, not by changing the count.
  engine::Prefs::SetInt("ShowEvaluateAfterCount", 3);
  engine::Device::SetApplicationIdentifier("com.example.bingo");
  rate->midBtn->Press();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Prefs::GetInt("HasShowEvaluate"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("ShowEvaluateAfterCount"), 3);
  ASSERT_FALSE(engine::Device::OpenedUrls().empty());
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "market://details?id=com.example.bingo");
  bool sent = false;
  for (const auto& call : SdkCalls("attribution"))
    sent |= call["call"] == "TrackEvent" && call["args"]["name"] == "score_click";
  EXPECT_TRUE(sent);
  EXPECT_EQ(engine::SceneObject::FindAll<EvaluateModelControl>().size(), 0u);
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->prefabName, "next");
}

TEST_F(RateUsTest, PostponeStoresACountByLevel) {
  struct Row {
    int level;
    std::set<int> allowed;
  };
  // The rows sit on the edges of the level bands: 1 to 15 gives 1 or 2, 16 to 25 gives 3 or 4, 26
  // to 35 gives 5 to 8, 36 and 40 give 10, and zero or a negative level gives 0.
  const Row rows[] = {{1, {1, 2}}, {15, {1, 2}}, {16, {3, 4}}, {25, {3, 4}}, {26, {5, 6, 7, 8}},
                      {35, {5, 6, 7, 8}}, {36, {10}}, {40, {10}}, {0, {0}}, {-3, {0}}};
  engine::Random::SetSeed(7);
  for (const Row& row : rows) {
    std::set<int> seen;
    // Comparing the whole set checks two things: no value outside the band, and no value of the
    // band missing. The fixed seed makes the 200 draws repeatable.
    for (int i = 0; i < 200; ++i) seen.insert(EvaluateModelControl::PostponeCount(row.level));
    EXPECT_EQ(seen, row.allowed) << "level " << row.level;
  }

  // Level 40 has 10 as its single possible count, so the stored value can be checked exactly
  // without depending on the random draw.
  Player::level = 40;
  rate->leftBtn->Press();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Prefs::GetInt("ShowEvaluateAfterCount"), 10);
  // Postponing must not write HasShowEvaluate, since that key is what ends the asking.
  EXPECT_FALSE(engine::Prefs::HasKey("HasShowEvaluate"));
  EXPECT_EQ(engine::SceneObject::FindAll<EvaluateModelControl>().size(), 0u);
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
}

}  // namespace
