// The shipped built-in resources of the hall interface: every persistent canvas and window template
// builds without a logged problem and wires its layer's fields; the clips and the grey material load.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/EvaluateModelControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetToSever.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;

class BuiltinContentTest : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
    engine::Resources::Reload();
  }

  engine::SceneObject* Build(const std::string& name) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(name);
    EXPECT_TRUE(prefab) << name;
    if (!prefab) return nullptr;
    size_t before = log.Entries().size();
    engine::SceneObject* copy = engine::Clone(prefab);
    auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i) {
      const auto& entry = entries[i];
      EXPECT_NE(entry.type, engine::LogType::Warning) << name << ": " << entry.message;
      EXPECT_NE(entry.type, engine::LogType::Error) << name << ": " << entry.message;
    }
    return copy;
  }
};

TEST_F(BuiltinContentTest, PersistentCanvasesWireTheirLayers) {
  ASSERT_TRUE(Build("MidCanvas"));
  ASSERT_TRUE(MidCanvasControl::Instance);
  EXPECT_TRUE(MidCanvasControl::Instance->blackBg);
  EXPECT_FALSE(MidCanvasControl::Instance->blackBg->ActiveSelf());

  ASSERT_TRUE(Build("TopCanvas"));
  ASSERT_TRUE(TopUI::Instance);
  TopUI& top = *TopUI::Instance;
  EXPECT_TRUE(top.error_text && top.UIError && top.quiteBtn && top.reconnBtn && top.MidBtnPos && top.RightBtnPos &&
              top.progressBg);
  ASSERT_TRUE(top.disconnUI);
  auto* reconn = top.disconnUI->Object().FindChild("Btn_reconn");
  ASSERT_TRUE(reconn);
  EXPECT_TRUE(reconn->Get<engine::Button>());
  EXPECT_EQ(top.error_text->Object().Parent()->Name(), "ErrorBg");
  ASSERT_TRUE(NetToSever::Instance);
  EXPECT_EQ(NetToSever::Instance->progressBg, top.progressBg);

  ASSERT_TRUE(Build("GuideCanvas"));
  ASSERT_TRUE(GuideCanvasControl::Instance);
  GuideCanvasControl& guide = *GuideCanvasControl::Instance;
  EXPECT_TRUE(guide.blackBg && guide.NPCModel && guide.NPCSayKuangImage && guide.SayText && guide.NPCPos0 &&
              guide.NPCPos1 && guide.NPCPos2 && guide.NPCPos4 && guide.NPCPos5);

  ASSERT_TRUE(Build("AchievementCanvas"));
  ASSERT_TRUE(AchievementCanvasControl::Instance);
  AchievementCanvasControl& banners = *AchievementCanvasControl::Instance;
  EXPECT_TRUE(banners.AchievementObjModel && banners.leftIconImage && banners.midText && banners.rightIconImage &&
              banners.numText && banners.defaultPos && banners.showPos);

  engine::Runtime::RunFrames(1);
  for (auto* layer : {&MidCanvasControl::Instance->Object(), &top.Object(), &guide.Object(), &banners.Object()})
    EXPECT_TRUE(layer->IsSurvivor()) << layer->Name();
}

TEST_F(BuiltinContentTest, WindowsClipsAndMaterial) {
  ASSERT_TRUE(Build("WATCH_MORE"));
  auto* rate = Build("EvaluateModel");
  ASSERT_TRUE(rate);
  auto* control = rate->Get<EvaluateModelControl>();
  ASSERT_TRUE(control);
  EXPECT_TRUE(control->leftBtn && control->midBtn && control->rightBtn);

  for (const char* clip : {"Audio/Hall/Click_effect", "Audio/Hall/Hall_music", "Audio/Game/NumberChange_effect"})
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  EXPECT_TRUE(engine::Resources::Load<engine::Material>("ImageGrey"));
}

}  // namespace
