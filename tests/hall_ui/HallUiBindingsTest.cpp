// The scripts' view of the pop-up queue, the top overlay, the guide layer, the ad manager and the
// animation sequencer, on the shared script environment.
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "hall_ui/HallLinks.h"
#include "support/ScriptFixture.h"

namespace bingo {
namespace {

// Runs Lua chunks against the bound hall classes and checks the effect from both sides: on the C++
// objects directly, and on script values read back with Eval. SetUp registers the binders and
// builds the pop-up, overlay and guide layers that scripts reach through their static Instance.
// Names assigned without "local" in a chunk are globals that outlive it, which is how Eval sees
// them. Effects that take time, such as animation steps, need frames run after the chunk before
// they can be checked.
class HallUiBindings : public testsupport::ScriptWorld {
 protected:
  void SetUp() override {
    ScriptWorld::SetUp();
    ResetHallUiForTests();
    // As at start-up: the engine and lower layers' binders come with the hall layers' own.
    RegisterHallUi();
    auto* canvas = engine::SceneObject::Create("MidCanvas", nullptr, true);
    auto* bg = engine::SceneObject::Create("blackBg", canvas, true);
    bg->Add<engine::Image>();
    // The hidden background is the sign of an idle queue. The first test's script reads this flag
    // to decide whether it has to call ShowPush itself.
    bg->SetActive(false);
    mid = canvas->Add<MidCanvasControl>();
    mid->blackBg = bg;
    auto* top = engine::SceneObject::Create("TopCanvas", nullptr, true);
    auto* panel = engine::SceneObject::Create("UIError", top, true);
    auto* text = engine::SceneObject::Create("ErrorText", panel, true)->Add<engine::Text>();
    overlay = top->Add<TopUI>();
    overlay->UIError = panel;
    overlay->error_text = text;
    overlay->progressBg = engine::SceneObject::Create("ProgressBg", top, true);
    overlay->progressBg->SetActive(false);
    auto* guideCanvas = engine::SceneObject::Create("GuideCanvas", nullptr, true);
    guide = guideCanvas->Add<GuideCanvasControl>();
    guide->blackBg = engine::SceneObject::Create("blackBg", guideCanvas, true);  // the target is the mask's
  }
  void TearDown() override {
    // Queued pushes and animation steps can hold script functions, so the scene and the hall state
    // are reset before the base class takes down the script world those functions belong to.
    engine::Runtime::Reset();
    ResetHallUiForTests();
    ScriptWorld::TearDown();
  }
  // Appended to failure messages, so that a failed check also prints what was logged on the way.
  std::string Dump() const {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message + "\n";
    return out;
  }
  MidCanvasControl* mid = nullptr;
  TopUI* overlay = nullptr;
  GuideCanvasControl* guide = nullptr;
};

TEST_F(HallUiBindings, ScriptsQueueAWindowAndCloseIt) {
  // The count and the name are read before the queue is shown, while the entry is certainly
  // waiting. Indexes into pushPrefabArr start at 0 as in C++, unlike those of a Lua table.
  auto queued = Run(R"(
    shown = 0
    local layer = MidCanvasControl.Instance
    layer:AddPush(0, "", "scripted", 0, nil, function()
      shown = shown + 1
      layer:GetBlackBg():SetActive(true)
    end, false, true, 3, true)
    queued = layer.pushPrefabArr.Count
    first = layer.pushPrefabArr[0].prefabName
    if not layer.blackBg.ActiveSelf then layer:ShowPush() end
  )");
  ASSERT_TRUE(queued) << queued.error;
  EXPECT_EQ(Eval<int>("queued"), 1);
  EXPECT_EQ(Eval<std::string>("first"), "scripted");
  // Exactly 1: the push callback ran, and it did not run a second time when the script checked the
  // background and perhaps called ShowPush.
  EXPECT_EQ(Eval<int>("shown"), 1);
  EXPECT_TRUE(mid->blackBg->ActiveSelf()) << Dump();
  // Closing the last entry leaves nothing to show next, so the queue empties and the background is
  // hidden.
  ASSERT_TRUE(Run("MidCanvasControl.Instance:CloseAndShowNext()"));
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

TEST_F(HallUiBindings, OverlayGuideAndSequencer) {
  auto* target = engine::SceneObject::Create("Target", nullptr, true);
  (void)target;
  // The sequencer's list is static, so it is cleared before the step is added; otherwise the count
  // of 1 could include steps from elsewhere. The CallBack step is given nil for its object, which
  // a step that only calls a function accepts.
  auto r = Run(R"(
    TopUI.Instance:ShowMessage("from a script")
    TopUI.Instance:ShowProgressUI()
    TopUI.Instance:SetDisconnectType(DisconnUIType.ReconnectType)
    local g = GuideCanvasControl.Instance
    g:SetTarget(SceneObject.Find("Target"))
    targetName = g:GetTarget().name
    ready = g.isReadyToClickNext
    AnimationManager.AnimationModelArr:Clear()
    AnimationManager.AddAnimation(MyAnimationModel.New(nil, MyAnimationType.CallBack, function() called = true end))
    steps = AnimationManager.AnimationModelArr.Count
    AnimationManager.StartAnimation()
  )");
  ASSERT_TRUE(r) << r.error << Dump();
  EXPECT_EQ(overlay->error_text->GetText(), "from a script");
  EXPECT_TRUE(overlay->progressBg->ActiveSelf());
  EXPECT_EQ(Eval<std::string>("targetName"), "Target");
  EXPECT_TRUE(Eval<bool>("ready"));
  EXPECT_EQ(Eval<int>("steps"), 1);
  // The steps are worked through as frames run, so the callback's global is read after two frames
  // and not straight after StartAnimation.
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(Eval<bool>("called"));
}

// MyAnimationModel.New has many argument forms, told apart by the step type and the arguments
// after it. The script builds 14 of them, then the forms with a nested list, then rolls on both
// queues. The checks on kinds, alphas and list sizes show whether each argument landed in the
// right field.
TEST_F(HallUiBindings, ScriptsBuildEveryStepFormAndBothQueues) {
  auto* panel = engine::SceneObject::Create("Panel", nullptr, true);
  panel->Add<engine::Text>();
  auto* other = engine::SceneObject::Create("Other", nullptr, true);
  other->Add<engine::Text>();
  // The forms table is a Lua table and counts from 1, so forms[2] is the Bezier step, forms[5] the
  // Alpha step and forms[9] the ChangeImage step. Inserting a form earlier shifts these indexes
  // and both expected strings below.
  auto r = Run(R"(
    local p = SceneObject.Find("Panel")
    local T = MyAnimationType
    local forms = {
      MyAnimationModel.New(p, T.Move, Vector3(1, 2, 3), 0.5),
      MyAnimationModel.New(p, T.Bezier, Vector3(0, 0, 0), Vector3(9, 9, 0), 0.5, function() end),
      MyAnimationModel.New(p, T.BezierScale, Vector3(0, 0, 0), Vector3(9, 9, 0), 2, 0.5, nil),
      MyAnimationModel.New(p, T.Scale, 2, 0.5),
      MyAnimationModel.New(p, T.Alpha, 0.25, 0.5, true),
      MyAnimationModel.New(p, T.MoveAndAlpha, Vector3(1, 1, 0), 0.5, 0.3),
      MyAnimationModel.New(p, T.MoveScaleAlpha, Vector3(1, 1, 0), 3, 0.5, 0.3),
      MyAnimationModel.New(p, T.TextChange, "hi", 0.5),
      MyAnimationModel.New(p, T.ChangeImage, "UI/a.respak", "pic", 0.5, true),
      MyAnimationModel.New(p, T.TextRallChange, "x", 1, 9, "!", 0.5),
      MyAnimationModel.New(p, T.HiddenObj, 0.5),
      MyAnimationModel.New(p, T.CallBack, function() end),
      MyAnimationModel.New(p, T.ViewPushOutWithHelper),
      MyAnimationModel.New(T.Wait, 1),
    }
    kinds = ""
    alphas = ""
    for _, m in ipairs(forms) do kinds = kinds .. m.type .. ","; alphas = alphas .. m.alpha .. "," end
    bezierEnd = forms[2].BezierEnd.x
    imageName = forms[9].assetName
    native = forms[9].setNativeSize

    local line = MyAnimationModel.New(T.OneLineAnimationPlay, 0.5)
    line:AddAnimationToArr(MyAnimationModel.New(p, T.TextRallChange, "", 0, 3, "", 0.1))
    nested = line.animationArr.Count
    local shared = MyAnimationModel.New(T.OneLineAnimationPlay, line.animationArr, 0.2)
    sameList = shared.animationArr.Count
    local fromTable = MyAnimationModel.New(T.OneLineAnimationPlay, {forms[1], forms[4]}, 0.2)
    tableList = fromTable.animationArr.Count

    AnimationManager.AnimationModelArr2:Clear()
    AnimationManager.AddAnimation2(MyAnimationModel.New(p, T.TextRallChange, "", 5, 2, "", 0.1))
    queue2 = AnimationManager.AnimationModelArr2.Count
    AnimationManager.targetDis = 10
    AnimationManager.AnimationModelArr:Clear()
    AnimationManager.AddAnimation(MyAnimationModel.New(p, T.TextRallChange, "", 0, 25, "", 0.1))
    queue1 = AnimationManager.AnimationModelArr.Count
    AnimationManager.StartAnimation2()
    AnimationManager.BeginAnimationWithArrAndIndex({MyAnimationModel.New(SceneObject.Find("Other"), T.TextChange, "done", 0)}, 0)
    AnimationManager.FadeCloseMenu(p, forms[5])
    hex = MyColor.EncodeColor(Color(1, 0, 0, 1)) .. MyColor.DecimalToHex(-1)
    packed = MyColor.ColorToInt(Color(0, 0, 0, 1))
  )");
  ASSERT_TRUE(r) << r.error << Dump();
  EXPECT_EQ(Eval<std::string>("kinds"), "0,1,2,4,5,7,8,9,13,10,12,26,19,18,");
  // Steps without an alpha hold -1. In MoveAndAlpha the number after the position is the alpha
  // (0.5) and the last is the time (0.3); in MoveScaleAlpha the scale 3 comes first, then the same
  // two. Swapped arguments would show here as 0.3 or 3.0.
  EXPECT_EQ(Eval<std::string>("alphas"), "-1.0,-1.0,-1.0,-1.0,0.25,0.5,0.5,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0,-1.0,");
  EXPECT_EQ(Eval<double>("bezierEnd"), 9);
  EXPECT_EQ(Eval<std::string>("imageName"), "pic");
  EXPECT_TRUE(Eval<bool>("native"));
  // A TextRallChange step is expanded when it is added: rolling from 0 to 3 gives three counted
  // values and three fixed steps, 6 in all. The direction doesn't matter, as the roll from 5 to 2
  // in queue2 also gives 6.
  EXPECT_EQ(Eval<int>("nested"), 1 + 3 + 2);
  EXPECT_EQ(Eval<int>("sameList"), 6);
  // A plain Lua table is accepted where a step list is expected, and its two steps arrive as a
  // list of two.
  EXPECT_EQ(Eval<int>("tableList"), 2);
  EXPECT_EQ(Eval<int>("queue2"), 1 + 3 + 2);
  // The static targetDis is set to 10 just before this roll, so the 25 units are not counted one
  // by one: one jump and five single values, with the same three fixed steps, make 9.
  EXPECT_EQ(Eval<int>("queue1"), 1 + 1 + 5 + 2);  // with targetDis 10: a jump to 20, then 21..25
  // Red encodes as FF0000 with its alpha left out, and DecimalToHex(-1) adds FFFFFF.
  EXPECT_EQ(Eval<std::string>("hex"), "FF0000FFFFFF");
  // With red, green and blue at 0 and alpha at 1 the packed value is 255, so alpha sits in the
  // lowest byte.
  EXPECT_EQ(Eval<int>("packed"), 255);
  engine::Runtime::RunFrames(2);
  // This list runs on its own object because queue 2 is writing the panel's text in the same
  // frames. The first queue also aims at the panel, but the script only counts it and does not
  // start it.
  EXPECT_EQ(other->Get<engine::Text>()->GetText(), "done");
  EXPECT_EQ(panel->Get<engine::Text>()->GetText(), "4") << "queue 2 rolls from 5 down";
}

TEST_F(HallUiBindings, ScriptsReachTheBannersAndTheAdManager) {
  auto* canvas = engine::SceneObject::Create("AchievementCanvas", nullptr, true);
  auto* banners = canvas->Add<AchievementCanvasControl>();
  auto* ads = engine::SceneObject::Create("IronManager")->Add<IronManager>();
  // The strip count is read before the show and hide calls. With no strip on screen and no daily
  // bundle written by the test, both calls must return without a script error, which the check on
  // r covers.
  auto r = Run(R"(
    sameLayer = AchievementCanvasControl.Instance ~= nil
    strips = AchievementCanvasControl.showObjArr.Count
    LuaCallVelk.ShowDailyProgressWithDownAnimation()
    LuaCallVelk.HiddenDailyProgressWithUpAnimation()
    AchievementCanvasControl.Instance:ShowUserAchievement()
    local m = IronManager.instanse
    allowed = m:CheckCountDownTimeAllowShow("Reward_script")
    m:ResetCountDownTime("Reward_main", 12)
    main = IronManager.countDownTimeDic["Reward_main"]
    IronManager.countDownTimeDic["Reward_room"] = 5
    escaped = UISettings.MyEscapeURL("a b+c")
    versions = UISettings.GetVersionInfo("version.txt").Count
  )");
  ASSERT_TRUE(r) << r.error << Dump();
  EXPECT_TRUE(Eval<bool>("sameLayer"));
  EXPECT_EQ(Eval<int>("strips"), 0);
  EXPECT_TRUE(Eval<bool>("allowed"));
  // Asking about a placement with no entry allows the show and also adds the entry, with -1 as its
  // value, so the check changes the table.
  EXPECT_EQ(IronManager::countDownTimeDic["Reward_script"], -1);
  EXPECT_EQ(Eval<double>("main"), 12);
  EXPECT_EQ(IronManager::countDownTimeDic["Reward_room"], 5) << "the table is live";
  // The space becomes %20 and not a plus sign, and a real plus becomes %2B, so the two stay
  // distinct.
  EXPECT_EQ(Eval<std::string>("escaped"), "a%20b%2Bc");
  // The test writes no version.txt, and the script gets an empty list to count, not nil.
  EXPECT_EQ(Eval<int>("versions"), 0);
  (void)banners;
  (void)ads;
}

}  // namespace
}  // namespace bingo
