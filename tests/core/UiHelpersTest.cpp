// The shared UI helpers: pop-in, click bounces and their guards, number rolls, the grey material,
// the self-locking button, the hall's background button, the canvas fade and the wide-screen fixes.
#include <gtest/gtest.h>

#include "core/AutoScale.h"
#include "core/ClickIntervalTime.h"
#include "core/CoreFixture.h"
#include "core/Helper.h"
#include "core/LiuHaiAuto.h"
#include "core/Manager.h"
#include "core/TouchBgBtnClick.h"
#include "core/UIFade.h"
#include "engine/media/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"

namespace {

using bingo::Helper;
using engine::Vector3;

// Checks the UI helpers by making small objects in code, calling a helper, moving the engine's
// clock by frames or seconds and reading back scale, text, material or alpha. SetUp supplies the
// click sound and the grey material that the helpers look up by name. The bounce tests depend on
// two separate locks: a time guard held by each Helper and one static gate, isReadToClickBig,
// shared by them all. Exact timings matter, since several checks fall between the end of an
// animation and the end of its guard.
class UiHelpers : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2).AddMaterial("ImageGrey", "grey");
    Builtin(builtin);
    // The click guards compare against 0 at first; start well past them.
    engine::Runtime::RunFor(1.0);
  }

  // Returns the new object's own transform, so the reference must not be used after that object is
  // destroyed.
  engine::Transform& Obj(const std::string& name, Vector3 scale = {1, 1, 1}) {
    auto& t = engine::SceneObject::Create(name)->GetTransform();
    t.SetLocalScale(scale);
    return t;
  }

  // Runs a frame after the change so that objects made next start with the new size in force.
  void Screen(int width, int height) {
    engine::Device::SetScreenSize(width, height);
    engine::Runtime::RunFrames(1);
  }

  static void ExpectScale(const engine::Transform& t, Vector3 want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(t.LocalScale().x, want.x, 1e-4);
    EXPECT_NEAR(t.LocalScale().y, want.y, 1e-4);
    EXPECT_NEAR(t.LocalScale().z, want.z, 1e-4);
  }

  // Looks at x and y only, because the bounce leaves z alone. The margin of 1e-3 keeps rounding at
  // rest from passing as movement.
  static bool Bouncing(const engine::Transform& t, Vector3 rest) {
    return std::abs(t.LocalScale().x - rest.x) > 1e-3 || std::abs(t.LocalScale().y - rest.y) > 1e-3;
  }
};

TEST_F(UiHelpers, PopInTakesEveryAxisToTheFormerXScale) {
  struct Case {
    const char* form;
    Vector3 start;
    Vector3 end;
  };
  // The end scale shows which value is used: {1, 2, 1} ends at its x of 1 on each axis, {2, 1, 3}
  // ends at {2, 2, 2} with the old scale asked for, and at {1, 1, 1} without it.
  const Case cases[] = {{"plain", {1, 2, 1}, {1, 1, 1}}, {"returned, old scale", {2, 1, 3}, {2, 2, 2}},
                        {"returned, unit scale", {2, 1, 3}, {1, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    auto& t = Obj(c.form, c.start);
    engine::Tween tween;
    // The plain form hands back no tween, so its length can be judged only by the clock checks
    // below.
    if (std::string(c.form) == "plain") Helper::UIOpenSwoosher(&t);
    else tween = Helper::UIOpenSwoosherWithReturn(&t, std::string(c.form) == "returned, old scale");
    // No frame has run yet: the call itself must set 0.3, or the object would flash at full size
    // first.
    ExpectScale(t, {0.3f, 0.3f, 0.3f}, "at once");
    if (std::string(c.form) != "plain") {
      EXPECT_FLOAT_EQ(tween.Duration(), 0.7f);
    }
    engine::Runtime::RunFor(0.35);
    EXPECT_TRUE(engine::Tweens::IsTweening(engine::TweenTarget(t)));
    // 0.35 + 0.4 = 0.75 s, just past the tween's 0.7 s.
    engine::Runtime::RunFor(0.4);
    ExpectScale(t, c.end, "after 0.7 s");
  }
  EXPECT_FALSE(Helper::UIOpenSwoosherWithReturn(nullptr)) << "no transform, no tween";
}

TEST_F(UiHelpers, BounceGrowsAwayFromZeroOnEachAxisAndReturns) {
  // The negative x tells growing from adding: -1 must go to -1.2, while adding 0.2 would give -0.8
  // and shrink the mirrored button.
  auto& t = Obj("negative", {-1, 1, 1});
  Helper helper;
  helper.ButtonClickSwoosher(&t);
  engine::Runtime::RunFor(0.1);
  ExpectScale(t, {-1.2f, 1.2f, 1}, "out in 0.1 s");
  // Brings the total to 0.25 s, past the 0.1 s out and 0.1 s back.
  engine::Runtime::RunFor(0.15);
  ExpectScale(t, {-1, 1, 1}, "back after 0.2 s");
}

TEST_F(UiHelpers, PlainBounceGuardIsPerHelper) {
  auto& a = Obj("a");
  auto& b = Obj("b");
  Helper one;
  Helper two;
  one.ButtonClickSwoosher(&a);
  engine::Runtime::RunFor(0.25);
  // The first bounce ended at 0.2 s, so any movement after this call could come only from a second
  // one.
  one.ButtonClickSwoosher(&a);
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(Bouncing(a, {1, 1, 1})) << "0.25 s after the first on the same helper: ignored";

  one.ButtonClickSwoosher(&a);  // 0.3 s have passed now
  engine::Runtime::RunFor(0.25);
  // Helper one was used 0.25 s ago and would still refuse. That b moves proves the guard is not
  // shared between helpers.
  two.ButtonClickSwoosher(&b);
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(Bouncing(b, {1, 1, 1})) << "another helper runs";
}

TEST_F(UiHelpers, SequencedBounceRunsOneAtATimeAndAGuardRefusalLeavesTheGateOpen) {
  auto& a = Obj("a");
  auto& b = Obj("b");
  Helper one;
  Helper two;
  // Start of the time measurement: the later check must fall after the bounce ends at 0.2 s but
  // before the guard ends at about 0.3 s.
  const double t0 = engine::Time::UnscaledNow();
  one.ButtonClickSwoosherWithSeq(&a);
  EXPECT_FALSE(Helper::isReadToClickBig);
  engine::Runtime::RunFrames(2);
  // Helper two has not bounced before, so its own guard cannot be the cause; only the shared gate
  // can refuse here.
  two.ButtonClickSwoosherWithSeq(&b);
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(Bouncing(b, {1, 1, 1})) << "refused while another object's runs";

  // 0.25 s after its previous one: the bounce is over, the guard still holds.
  ASSERT_TRUE(engine::Runtime::RunUntil([&] { return engine::Time::UnscaledNow() - t0 >= 0.25; }, 1.0));
  EXPECT_TRUE(Helper::isReadToClickBig) << "the return opened the gate";
  // The guard has to be tested before the gate is closed. In the other order a refused call would
  // shut the gate with no bounce to open it again, and sequenced clicks would stop working on
  // every button.
  one.ButtonClickSwoosherWithSeq(&a);
  EXPECT_TRUE(Helper::isReadToClickBig) << "a guard refusal leaves the gate open";
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(Bouncing(a, {1, 1, 1}));
  // This helper was turned away by the gate less than 0.2 s ago and is accepted now, so a refusal
  // at the gate does not start the guard.
  two.ButtonClickSwoosherWithSeq(&b);
  EXPECT_FALSE(Helper::isReadToClickBig);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Bouncing(b, {1, 1, 1}));
}

TEST_F(UiHelpers, DestroyingABouncingButtonReopensTheGate) {
  auto& a = Obj("doomed");
  Helper one;
  one.ButtonClickSwoosherWithSeq(&a);
  engine::Runtime::RunFrames(1);
  // Destroyed one frame into the bounce, while the gate is closed and the return that normally
  // opens it has not run. The gate is static, so if it stayed shut it would block all other
  // buttons as well.
  engine::Destroy(&a.Object());
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(Helper::isReadToClickBig);
}

TEST_F(UiHelpers, NumberRollShowsTheSumAtOnceThenRollsForOneSecond) {
  auto* text = engine::SceneObject::Create("score")->Add<engine::Text>();
  engine::Sequence seq = gm->rank_num_roll(100, 50, text, "No.", " pts");
  EXPECT_EQ(text->GetText(), "150") << "set at once to original + info";
  engine::Runtime::RunFor(0.5);
  const std::string mid = text->GetText();
  // The sum shown at first has no prefix, so finding "No." proves that the roll has taken over the
  // text.
  ASSERT_EQ(mid.rfind("No.", 0), 0u) << mid;
  ASSERT_EQ(mid.substr(mid.size() - 4), " pts");
  // Skips the three characters of "No."; stoi then stops at the space before "pts".
  const int shown = std::stoi(mid.substr(3));
  EXPECT_GT(shown, 50) << mid;
  EXPECT_LT(shown, 100) << mid;
  // 0.5 + 0.6 = 1.1 s, just past the one-second roll.
  engine::Runtime::RunFor(0.6);
  EXPECT_EQ(text->GetText(), "No.50 pts") << "rolls from original to info";
  EXPECT_TRUE(seq.IsActive()) << "not destroyed when complete";

  engine::Sequence main = engine::Tweens::NewSequence();
  // This form puts the roll into a sequence the caller made. With 0 and 7 the sum and the target
  // are both 7, so the text reads the same at the start and at the end.
  gm->rank_num_rollWithMainSeq(main, 0, 7, text, "");
  EXPECT_EQ(text->GetText(), "7");
  engine::Runtime::RunFor(1.1);
  EXPECT_EQ(text->GetText(), "7");
  EXPECT_TRUE(main.IsActive());
}

// Past 2^24 a float no longer holds every integer: the roll must still show each number it passes
// exactly and end on its target.
TEST_F(UiHelpers, NumberRollIsExactForLargeNumbers) {
  struct Case {
    int32_t original, info;
  };
  // The rows cover the first integer a float cannot hold, both ends of int32 and a roll that runs
  // downwards. The lowest value is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const Case cases[] = {{16777217, 16777229}, {2147483000, 2147483647}, {-2147483647 - 1, -2147483000},
                        {2147483647, 2147483640}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.original << " to " << c.info);
    auto* text = engine::SceneObject::Create("score")->Add<engine::Text>();
    gm->rank_num_roll(c.original, c.info, text, "", "");
    // Added in 64 bits: 2147483000 + 2147483647 = 4294966647 would overflow int32, and the helper
    // must show that sum unwrapped.
    const std::string sum = std::to_string(int64_t{c.original} + c.info);
    ASSERT_EQ(text->GetText(), sum);
    std::vector<int64_t> shown;
    // Allows four seconds of frames for a one-second roll and stops as soon as the target shows,
    // so a roll that never arrives ends in a failed check and not in an endless loop.
    for (int frame = 0; frame < 120 && (shown.empty() || shown.back() != c.info); ++frame) {
      engine::Runtime::RunFrames(1);
      if (shown.empty() && text->GetText() == sum) continue;  // the roll has not written yet
      const int64_t n = std::stoll(text->GetText());
      // A number that stays for several frames is stored once, so that the strict comparison of
      // neighbours below holds.
      if (shown.empty() || shown.back() != n) shown.push_back(n);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.info) << "ends on its target";
    EXPECT_EQ(text->GetText(), std::to_string(c.info));
    const bool up = c.info > c.original;
    bool odd = false;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_GE(shown[i], std::min(c.original, c.info)) << i;
      EXPECT_LE(shown[i], std::max(c.original, c.info)) << i;
      if (i > 0) {
        EXPECT_EQ(shown[i] > shown[i - 1], up) << "one way only, at " << i;
      }
      odd = odd || shown[i] % 2 != 0;
    }
    EXPECT_TRUE(odd) << "odd numbers show too (a float holds none of them past 2^24)";
    engine::Destroy(&text->Object());
  }
}

TEST_F(UiHelpers, GreyImageSetsAndClearsTheBuiltinMaterial) {
  auto* image = engine::SceneObject::Create("icon")->Add<engine::Image>();
  gm->ImageGrey(&image->Object(), true);
  ASSERT_TRUE(image->GetMaterial());
  EXPECT_EQ(image->GetMaterial()->name, "ImageGrey");
  gm->ImageGrey(&image->Object(), false);
  EXPECT_FALSE(image->GetMaterial());
  gm->ImageGrey(nullptr, true);  // nothing

  // Puts an empty built-in bundle in place of the first, so the look-up of ImageGrey fails. The
  // image has no material at this point and must stay that way.
  Builtin(testsupport::BundleBuilder("resources"));
  gm->ImageGrey(&image->Object(), true);
  EXPECT_FALSE(image->GetMaterial()) << "no material: nothing changes";
}

TEST_F(UiHelpers, ClickIntervalLocksTheButtonForItsTime) {
  auto* canvas = MakeCanvas("Canvas");
  auto* button = MakeButton("Btn", canvas, {0, 0}, {200, 80});
  auto* lock = button->Object().Add<bingo::ClickIntervalTime>();
  lock->SetIntervalTime = 0.5f;
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/Btn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_FALSE(button->Enabled());
  EXPECT_TRUE(lock->startTimer);
  // The result is not checked, since a locked button need not accept the tap. What counts is that
  // no second event arrives.
  engine::UiDriver::Tap("Canvas/Btn");
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(events.size(), 1u) << "clicks during the lock do not reach the button";
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(lock->startTimer);
  // The countdown is put back to exactly 0 and not left slightly below it by the last frame's
  // step.
  EXPECT_FLOAT_EQ(lock->countDownTime, 0);
}

TEST_F(UiHelpers, BackgroundButtonClosesTheGameListAndShowsTheBottomBar) {
  auto* canvas = MakeCanvas("Canvas");
  auto* button = MakeButton("Bg", canvas, {0, 0}, {1920, 1080});
  auto* bottom = MakeRect("UIBottom", canvas, {0, -500}, {1920, 80});
  auto* list = MakeRect("UIBottomGameList", canvas, {0, -400}, {1920, 200});
  // The bar starts hidden and the list visible, so both checks after the click see a real change.
  bottom->SetActive(false);
  auto* bg = button->Object().Add<bingo::TouchBgBtnClick>();
  bg->UIBottom = bottom;
  bg->UIBottomGameList = list;
  engine::Runtime::RunFrames(1);
  // Drops earlier sounds, so the single entry found later must come from this click.
  engine::Audio::ClearPlayLog();
  bg->OnClick();
  EXPECT_TRUE(bottom->ActiveSelf());
  EXPECT_FALSE(list->ActiveSelf());
  ASSERT_EQ(engine::Audio::PlayLog().size(), 1u);
  EXPECT_EQ(engine::Audio::PlayLog()[0].clip, "Audio/Hall/Click_effect");
  EXPECT_EQ(Channel(1)->clip, bingo::GameManager::clipDict.at("Click_effect"));
}

TEST_F(UiHelpers, FadeEasesTowardsTheTargetAndSnapsOnlyWithinFiveHundredths) {
  struct Case {
    float speed;
    float start;
    float target;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {0, 0.5f, 1, 30, 0.5f},     // speed 0 never moves
      {0, 0.96f, 1, 1, 1},        // ... but snaps when already close
      {0, 0.05f, 0, 1, 0.05f},    // exactly 0.05 away is not closer than 0.05
      {3, 0, 1, 1, 0.1f},         // lerp factor 3 x 1/30
      {60, 0.2f, 1, 1, 1},        // factor capped at 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " from " << c.start << " to " << c.target);
    auto* o = engine::SceneObject::Create("fade");
    auto* group = o->Add<engine::CanvasGroup>();
    auto* fade = o->Add<bingo::UIFade>();
    // The fade already holds its group right after Add, with no frame run, which is why the
    // CanvasGroup is put on the object first.
    ASSERT_EQ(fade->canvasGroup.Get(), group);
    group->alpha = c.start;
    if (c.target == 1) fade->UIShow(c.speed);
    else fade->UIHide(c.speed);
    // Hit blocking switches with the call itself, before the alpha has moved: a panel fading out
    // stops taking touches at once.
    EXPECT_EQ(group->blocksHits, c.target == 1);
    engine::Runtime::RunFrames(c.frames);
    EXPECT_NEAR(group->alpha, c.expected, 1e-3);
    engine::Destroy(o);
  }
}

TEST_F(UiHelpers, NotchShiftAtTwoToOneAndWiderOnly) {
  struct Case {
    int width, height;
    float x;
  };
  // 2160/1080 is exactly 2 and moves x by 60, from 10 to 70; 2159/1080 is just under 2 and leaves
  // it. At 2400 the shift is still 60, so it does not grow with the width.
  for (const Case& c : {Case{2160, 1080, 70}, Case{2159, 1080, 10}, Case{2400, 1080, 70}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen(c.width, c.height);
    auto* o = engine::SceneObject::Create("notch");
    o->GetTransform().SetLocalPosition({10, 5, 1});
    auto* notch = o->Add<bingo::LiuHaiAuto>();
    engine::Runtime::RunFrames(2);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, c.x);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().y, 5);
    // Set on the narrow screen too, so it means that the check was made, not that the object
    // moved.
    EXPECT_TRUE(notch->hasChange);
    engine::Destroy(o);
  }
}

TEST_F(UiHelpers, WideScreenScaleAboveEighteenTenthsOnly) {
  struct Case {
    int width, height;
    double factor;
  };
  // 1944/1080 is exactly 1.8 and does not count as above it. For 2160 the ratio is 2, and 16:9
  // divided by 2 gives 8/9; z is not scaled.
  for (const Case& c : {Case{1944, 1080, 1.0}, Case{1920, 1080, 1.0}, Case{2160, 1080, 8.0 / 9.0}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Screen(c.width, c.height);
    auto* o = engine::SceneObject::Create("wide");
    o->GetTransform().SetLocalScale({1, 2, 3});
    auto* scale = o->Add<bingo::AutoScale>();
    EXPECT_TRUE(scale->hasChange);
    ExpectScale(o->GetTransform(), {static_cast<float>(c.factor), static_cast<float>(2 * c.factor), 3}, "created");
    // A refresh multiplies the current scale, not the original one: x goes from 0.889 to 0.790 at
    // 2160. Each further call would shrink the object again.
    scale->RefreshAutoScale();
    ExpectScale(o->GetTransform(),
                {static_cast<float>(c.factor * c.factor), static_cast<float>(2 * c.factor * c.factor), 3}, "refreshed");
    engine::Destroy(o);
  }
}

// The input managers derive from Manager and override Init; the base itself does nothing when it is
// initialised, starts or runs its frames, and a touch record starts with no finger down.
TEST_F(UiHelpers, ManagerBaseAndTouchRecordStartEmpty) {
  struct Input : bingo::Manager {
    int inits = 0;
    void Init() override { ++inits; }
  };
  auto* derived = engine::SceneObject::Create("derived")->Add<Input>();
  bingo::Manager& asBase = *derived;
  asBase.Init();
  EXPECT_EQ(derived->inits, 1) << "Init is reached through the base";

  auto* manager = engine::SceneObject::Create("input")->Add<bingo::Manager>();
  manager->Object().GetTransform().SetLocalPosition({1, 2, 3});
  // The tree as text is compared before and after, so a change to any object in the dump would
  // show, not only one to the manager's own.
  const std::string before = engine::TreeDump::Text(true);
  log.Clear();
  manager->Init();
  engine::Runtime::RunFrames(3);
  manager->Init();
  EXPECT_EQ(engine::TreeDump::Text(true), before) << "the base changes nothing";
  EXPECT_EQ(log.Entries().size(), 0u) << "and logs nothing";
  EXPECT_EQ(manager->Object().GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(manager->Enabled());
  EXPECT_TRUE(manager->Object().ActiveSelf());

  const bingo::TouchData touch;
  EXPECT_FALSE(touch.isTouch);
  EXPECT_EQ(touch.touchId, -1);
  // The components are looked up by name as text, so a renamed or unregistered type fails here and
  // not at compile time.
  for (const char* type : {"ClickIntervalTime", "TouchBgBtnClick", "UIFade", "LiuHaiAuto", "AutoScale", "Manager",
                           "GameBGMusic", "WriteLog", "ShowLog"})
    EXPECT_NE(engine::ComponentRegistry::Instance().Find(type), nullptr) << type;
}

}  // namespace
