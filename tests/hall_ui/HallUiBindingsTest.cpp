// The scripts' view of the pop-up queue, the top overlay, the guide layer, the ad manager and the
// animation sequencer, on the shared script environment.
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "hall_ui/HallLinks.h"
#include "support/ScriptFixture.h"

namespace bingo {
namespace {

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
    engine::Runtime::Reset();
    ResetHallUiForTests();
    ScriptWorld::TearDown();
  }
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
  EXPECT_EQ(Eval<int>("shown"), 1);
  EXPECT_TRUE(mid->blackBg->ActiveSelf()) << Dump();
  ASSERT_TRUE(Run("MidCanvasControl.Instance:CloseAndShowNext()"));
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

TEST_F(HallUiBindings, OverlayGuideAndSequencer) {
  auto* target = engine::SceneObject::Create("Target", nullptr, true);
  (void)target;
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
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(Eval<bool>("called"));
}

}  // namespace
}  // namespace bingo
