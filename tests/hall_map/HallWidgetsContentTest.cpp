// The shipped hall widgets: the built-in template that the hall scene places builds without a logged
// problem, wires every widget (the two fixed level points at the right with their keeper and press
// tints), and the windows they open come from the shipped bundles and close again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "config/csvBigMapModel.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_ui/HallComingClickControl.h"
#include "hall_ui/HallGamePointClickColorControl.h"
#include "hall_ui/HallPetControl.h"
#include "hall_ui/HallShowRank.h"
#include "hall_ui/HallShowTopPic.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/PopUpWindowClose.h"
#include "hall_ui/SetMidRightProgress.h"
#include "hall_ui/ShowGuidePlayInfo.h"
#include "hall_ui/ShowHalloweenMsg.h"
#include "network/Player.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;

class HallWidgetsContentTest : public testsupport::HallMapWorld {
 protected:
  // The windows need the layers to open on, and the two right-hand points look up their rows by
  // id, so the sample table is loaded before a test builds the widgets. No hall is made; the
  // widgets stand alone on a canvas.
  void SetUp() override {
    HallMapWorld::SetUp();
    MakeLayers();
    ASSERT_TRUE(LoadSampleMap());
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  }
  // ASSERT macros need a function that returns void, so a missing template is reported with EXPECT
  // and a null result, which the caller asserts on. The canvas name matters too, because the tap
  // path used later begins with it.
  engine::SceneObject* BuildWidgets() {
    hallCanvas = MakeCanvas("HallCanvas");
    auto tmpl = engine::Resources::Load<engine::TemplateAsset>("HallWidgets");
    EXPECT_TRUE(tmpl);
    if (!tmpl) return nullptr;
    const size_t before = log.Entries().size();
    engine::SceneObject* widgets = engine::Clone(tmpl, hallCanvas, engine::Placement::KeepLocal);
    // Entries from before the clone are skipped by index, so messages from the set-up do not
    // count. The copy is taken before the two frames run, so the check covers the building itself.
    const auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i)
      ADD_FAILURE() << "logged while building: " << entries[i].message;
    engine::Runtime::RunFrames(2);
    return widgets;
  }
  // Taps the close button of the only window on the pop-up background.
  void CloseWindow() {
    // Asserted before Child(0) is read; it also means that the previous window must be gone before
    // the next one is closed.
    ASSERT_EQ(mid->blackBg->ChildCount(), 1);
    auto* window = mid->blackBg->Child(0);
    auto* close = window->Find("CloseButton");
    ASSERT_TRUE(close);
    // The button is pressed directly rather than through the pointer, so nothing lying over it can
    // affect the result.
    close->Get<engine::Button>()->Press();
    engine::Runtime::RunFrames(2);
  }
  // The condition is checked before each frame and once more at the end, so success on the last
  // allowed frame still counts. It returns a bool to let the caller assert and print which windows
  // are up.
  static bool Frames(const std::function<bool()>& done, int limit = 60) {
    for (int i = 0; i < limit && !done(); ++i) engine::Runtime::RunFrames(1);
    return done();
  }
};

TEST_F(HallWidgetsContentTest, TheTemplateWiresEveryWidgetAndTheTwoRightPoints) {
  engine::SceneObject* widgets = BuildWidgets();
  ASSERT_TRUE(widgets);
  auto* counter = widgets->Find("TopPic")->Get<HallShowTopPic>();
  ASSERT_TRUE(counter);
  ASSERT_TRUE(counter->NumText);
  EXPECT_TRUE(counter->BgBtn);
  EXPECT_EQ(counter->NumText->GetText(), "0");
  EXPECT_TRUE(widgets->Find("RankBtn")->Get<HallShowRank>());
  EXPECT_TRUE(widgets->Find("PetBtn")->Get<HallPetControl>());

  auto* coming = widgets->Get<HallComingClickControl>();
  ASSERT_TRUE(coming);
  // Addresses are compared, so each reference must lead to the very object found by name in this
  // clone and not to an equal one elsewhere.
  EXPECT_EQ(&coming->RankListBtn->Object(), widgets->Find("RankBtn"));
  EXPECT_EQ(&coming->RightMidBtn->Object(), widgets->Find("RightPoints/RightPoint1/IconButton"));
  EXPECT_EQ(&coming->RightBottomBtn->Object(), widgets->Find("PetBtn"));
  auto* banner = widgets->Get<ShowHalloweenMsg>();
  ASSERT_TRUE(banner);
  ASSERT_TRUE(banner->MsgModel);
  EXPECT_FALSE(banner->MsgModel->ActiveSelf());
  EXPECT_EQ(&banner->ShowText->Object(), banner->MsgModel->Child(0)) << "the text is the banner's first child";
  auto* guide = widgets->Get<ShowGuidePlayInfo>();
  ASSERT_TRUE(guide);
  EXPECT_EQ(&guide->btn->Object(), widgets->Find("GuidePlayBtn"));
  ASSERT_TRUE(guide->btn2);
  EXPECT_EQ(&guide->btn2->Object(), widgets->Find("HelpBtn"));

  auto* keeper = widgets->Find("RightPoints")->Get<SetMidRightProgress>();
  ASSERT_TRUE(keeper);
  // The keeper holds the two points, and their ids 3 and 4 must exist in the sample table for the
  // row check to pass.
  const std::pair<engine::Ref<engine::SceneObject>, int> points[] = {{keeper->gamePoint1, 3}, {keeper->gamePoint2, 4}};
  for (const auto& [point, id] : points) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(point);
    auto* level = point->Get<CheckpointClick>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->gameId, id);
    ASSERT_TRUE(level->BigMapModel) << "the point finds its row by id";
    ASSERT_TRUE(level->progressModel);
    EXPECT_EQ(level->progressModel->Parent(), point.Get()) << "its own parts, not the template's";
    // The tap area lies over the icon: it takes the presses and tints the icon.
    auto* tint = level->clickBtn->Object().Get<HallGamePointClickColorControl>();
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->iconBtn.Get(), level->iconBtn.Get());
  }

  // A press on the first point tints its icon, not the other's.
  const std::string area = "HallCanvas/HallWidgets(Clone)/RightPoints/RightPoint1/clickBtn";
  // Asking for the reason first puts the cause into the failure message if something covers the
  // area.
  ASSERT_EQ(engine::UiDriver::WhyNotTappable(area), "");
  ASSERT_TRUE(engine::UiDriver::Press(area));
  // The tint is given time to settle before it is read, and again after the release.
  engine::Runtime::RunFor(0.2);
  auto iconRed = [](const engine::Ref<engine::SceneObject>& point) {
    // The colour is read from the icon's image, not from the tap area that receives the press,
    // because the tint is passed from one to the other.
    return point->Get<CheckpointClick>()->iconBtn->Object().Get<engine::Image>()->GetColor().r;
  };
  EXPECT_FLOAT_EQ(iconRed(keeper->gamePoint1), 200.0f / 255.0f);
  EXPECT_FLOAT_EQ(iconRed(keeper->gamePoint2), 1);
  ASSERT_TRUE(engine::UiDriver::Release(area));
  engine::Runtime::RunFor(0.2);
  EXPECT_FLOAT_EQ(iconRed(keeper->gamePoint1), 1);
}

TEST_F(HallWidgetsContentTest, TheShippedWindowsOpenAndCloseThroughTheirCloseButtons) {
  // The bundles are installed before any window is asked for, since the windows are loaded from
  // them.
  InstallContentBundle("UI/UIUserInfo/uiuserinfo.respak");
  InstallContentBundle("UI/UIPet/uipet.respak");
  InstallContentBundle("Common/Prefab/prefab.respak");
  engine::SceneObject* widgets = BuildWidgets();
  ASSERT_TRUE(widgets);

  // The picture window, placed directly: its close hides the background.
  widgets->Find("TopPic")->Get<HallShowTopPic>()->ShowPicView();
  // The window arrives some frames after the call, so the test waits for its name instead of
  // counting on a fixed frame.
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "Puzzle"; })) << WindowsOnScreen(*mid);
  CloseWindow();
  EXPECT_EQ(WindowsOnScreen(*mid), "");

  // Calling the callback directly opens the window without a tap or a download request.
  widgets->Find("PetBtn")->Get<HallPetControl>()->EndWithOutDownLoad();
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "Pet"; })) << WindowsOnScreen(*mid);
  CloseWindow();
  EXPECT_EQ(WindowsOnScreen(*mid), "");

  // The win-way window of a play-type 1 level, queued: its close goes on with the queue.
  Player::gameId = 1;
  // The play type decides which window opens, so it is checked first; a changed sample row then
  // fails here and not as a puzzling wrong window.
  ASSERT_EQ(csvBigMapModel::GetBigMapData(1)->Play_type, 1);
  widgets->Get<ShowGuidePlayInfo>()->BtnClick();
  ASSERT_TRUE(Frames([&] { return WindowsOnScreen(*mid) == "CommonWinWayModel"; })) << WindowsOnScreen(*mid);
  CloseWindow();
  EXPECT_EQ(WindowsOnScreen(*mid), "");
  // Closing must also take the entry off the queue, not merely hide the window.
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

TEST_F(HallWidgetsContentTest, TheSampleLevelTwoShipsItsHintInItsResourceBundle) {
  // This reads the source tree directly and needs no widgets. The hint path must be relative,
  // because joining an absolute path would discard the folders before it.
  const auto folder = std::filesystem::path(BINGO_SOURCE_DIR) / "content/packs" / ShowGuidePlayInfo::HintBundlePath(2);
  // A missing or broken index makes the parser throw, which fails the test at this point.
  auto index = nlohmann::json::parse(std::ifstream(folder / "index.json"));
  bool found = false;
  // A matching name is not enough: the entry must be a template and the file it names must exist
  // in the folder.
  for (const auto& asset : index["assets"])
    if (asset["name"] == ShowGuidePlayInfo::HintTemplateName(2) && asset["kind"] == "template")
      found = std::filesystem::exists(folder / asset["file"].get<std::string>());
  EXPECT_TRUE(found);
  ASSERT_TRUE(csvBigMapModel::GetBigMapData(2));
  EXPECT_NE(csvBigMapModel::GetBigMapData(2)->Play_type, 1) << "level 2 opens its hint, not the win-way window";
}

}  // namespace
