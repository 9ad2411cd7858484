// The version screens: the next-version gallery paged by its buttons (pages loaded once, the gallery
// ending at the first missing row), its loading indicator and close, the button that opens it, the
// loading picture's place from the screen height, and the start-up's removal of cached pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "PackWorld.h"
#include "config/csvNextVersionModel.h"
#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/NoticeScreens.h"
#include "resources/ResourceLinks.h"

namespace fs = std::filesystem;

namespace {

using bingo::ShowNextVersion;

class NoticeScreensTest : public resourcestest::PackWorld {
 protected:
  // The base set-up runs first because the rest of this method writes below persistent. The
  // pictures are laid down before a window can open, so a page that fails to appear is down to its
  // table row and not to its picture.
  void SetUp() override {
    PackWorld::SetUp();
    // The notice pictures as the content ships them, in the persistent folder.
    testsupport::BundleBuilder pictures("nextversion");
    // The width of 888 is what the expected page places are made of: page n has its centre at (n -
    // 1) * 888 + 444, which gives 444 for page 1 and 1332 for page 2.
    for (int i = 1; i <= 3; ++i) pictures.AddSpriteSize("NextVersion_" + std::to_string(i), 888, 482);
    pictures.WriteTo(persistent / "Common/NextVersion/nextversion.respak");
  }
  // Replaces the whole table, so an id left out is a missing row. Rows({1, 2, 4}) makes a gallery
  // with a gap at 3. Call it before Open, since the first page is already loaded when Open
  // returns.
  static void Rows(const std::vector<int>& ids) {
    bingo::csvNextVersionModel::dict.Clear();
    for (int id : ids) {
      auto row = std::make_shared<bingo::NextVersionModel>();
      row->Id = id;
      row->PicName = "NextVersion_" + std::to_string(id);
      bingo::csvNextVersionModel::dict.Set(id, row);
    }
  }
  // The window of the content's template, under the pop-up background.
  ShowNextVersion* Open() {
    // The template is read from the source tree and packed in memory, so the test follows the real
    // layout of the window instead of a copy kept here.
    testsupport::BundleBuilder window("uinextversion");
    std::ifstream in(fs::path(BINGO_SOURCE_DIR) /
                     "content/bundles/UI/UINextVersion/uinextversion.respak/templates/ShowNextVersionModel.json");
    window.AddTemplate("ShowNextVersionModel", nlohmann::json::parse(in));
    auto ab = engine::Bundle::OpenBytes(window.Bytes(), "uinextversion");
    auto prefab = ab->Load<engine::TemplateAsset>("ShowNextVersionModel");
    // The parent is switched on before the clone goes below it, because a copy under an inactive
    // parent would not be active itself and the frame below would not start it.
    mid->blackBg->SetActive(true);
    engine::SceneObject* copy = engine::Clone(prefab, mid->blackBg.Get());
    // This frame lets the window start and load its first page; callers read imgObjArr straight
    // after Open.
    engine::Runtime::RunFrames(1);
    return copy->Get<ShowNextVersion>();
  }
  static float ContentX(ShowNextVersion* w) {
    return w->scrollRect->content->GetTransform().LocalPosition().x;
  }
  int Clicks() const {
    // Matches the clip name by substring, so the folder in front of Click_effect does not matter.
    int n = 0;
    for (const auto& record : engine::Audio::PlayLog())
      if (record.clip.find("Click_effect") != std::string::npos) ++n;
    return n;
  }
  void TearDown() override {
    // The table is static and would carry its rows into the next test.
    bingo::csvNextVersionModel::dict.Clear();
    PackWorld::TearDown();
  }
};

TEST_F(NoticeScreensTest, PagesLoadOneAtATimeGoingRightAndTheGalleryEndsAtTheFirstMissingRow) {
  Rows({1, 2, 4});
  ShowNextVersion* w = Open();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->scrollRect->dragEnabled) << "the pages move only by the buttons";
  EXPECT_EQ(w->imgObjArr.size(), 1u);
  // One page is loaded and MaxNum is already 2, the row to try next. At the end, with two pages
  // loaded and row 3 missing, it stands at 3.
  EXPECT_EQ(w->MaxNum, 2);
  EXPECT_EQ(ContentX(w), 0);
  auto* page1 = w->imgObjArr[0].Get();
  EXPECT_EQ(page1->GetTransform().AnchoredPosition().x, 444);
  EXPECT_EQ(page1->GetTransform().AnchorMin().y, 0.5f);

  w->RightClick();
  EXPECT_EQ(w->imageIndex, 2);
  EXPECT_EQ(w->imgObjArr.size(), 2u);
  // The content moves left by whole pages: page 2 shows at -(2 - 1) * 888. Its width grows with
  // the loaded pages, to 2 * 888 = 1776.
  EXPECT_EQ(ContentX(w), -888);
  EXPECT_EQ(w->imgObjArr[1]->GetTransform().AnchoredPosition().x, 1332);
  EXPECT_EQ(w->scrollRect->content->GetTransform().SizeDelta().x, 1776);

  // Row 3 is missing: the view stays on page 2 and the indicator no longer shows.
  w->RightClick();
  EXPECT_EQ(w->imageIndex, 2);
  EXPECT_EQ(w->MaxNum, 3);
  EXPECT_FALSE(w->CanShowLoading);
  EXPECT_EQ(ContentX(w), -888);

  w->LeftClick();
  EXPECT_EQ(w->imageIndex, 1);
  EXPECT_EQ(ContentX(w), 0);
  w->RightClick();
  EXPECT_EQ(w->imgObjArr.size(), 2u) << "page 2 is not loaded twice";
  EXPECT_EQ(ContentX(w), -888);
  w->LeftClick();
  w->LeftClick();
  EXPECT_EQ(w->imageIndex, 1) << "the left button stops at page 1";
  // Three right and three left clicks. The two that change no page, right at the gap and left at
  // page 1, sound as well.
  EXPECT_EQ(Clicks(), 6);
  EXPECT_FALSE(w->LoadObj->ActiveSelf());
}

TEST_F(NoticeScreensTest, WithoutRowOneTheWindowShowsNothingAndTheButtonsStayPut) {
  Rows({2});
  ShowNextVersion* w = Open();
  EXPECT_TRUE(w->imgObjArr.empty());
  EXPECT_EQ(w->imageIndex, 0);
  w->RightClick();
  EXPECT_TRUE(w->imgObjArr.empty());
  w->LeftClick();
  // The left button holds the index at 1 or above even with no page loaded, so it does not end at
  // the 0 it had on opening.
  EXPECT_EQ(w->imageIndex, 1);
}

TEST_F(NoticeScreensTest, TheCloseButtonGoesBackToTheQueueAndTheOpenerUsesTheRootsPopUp) {
  Rows({1});
  ShowNextVersion* w = Open();
  int next = 0;
  bingo::UiHooks::Current().CloseAndShowNext = [&] { ++next; };
  w->CloseClick();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(next, 1);
  EXPECT_TRUE(engine::SceneObject::FindAll<ShowNextVersion>(true).empty());

  std::vector<std::string> opened;
  bingo::ResourceLinks::showPrefabClick = [&](bingo::ABName name, const std::string& path, const std::string& prefab) {
    opened.push_back(std::to_string(static_cast<int>(name)) + " " + path + " " + prefab);
  };
  auto* button = MakeButton("NextVersionBtn", MakeCanvas("Hall"), {0, 0}, {100, 100});
  // As in the scene: the field is set before the component first becomes active.
  button->Object().SetActive(false);
  auto* click = button->Object().Add<bingo::NextVersionClick>();
  click->btn = button;
  button->Object().SetActive(true);
  engine::Runtime::RunFrames(1);
  button->onClick.Invoke();
  // The leading 21 is the ABName value cast to int, so renumbering that enum breaks this
  // expectation.
  EXPECT_EQ(opened, (std::vector<std::string>{"21 UI/UINextVersion/uinextversion.respak ShowNextVersionModel"}));
}

TEST_F(NoticeScreensTest, TheLoadingPictureSitsByTheScreenHeight) {
  engine::Device::SetScreenSize(1920, 1080);
  engine::Runtime::RunFrames(1);
  auto* picture = MakeRect("LoadUI", MakeCanvas("LoadCanvas"), {0, -236}, {1280, 200});
  auto* layout = picture->Parent()->Add<bingo::LoadImgCustom>();
  // The field is set before the first frame runs, since the component places this picture when it
  // starts.
  layout->loadUI = picture;
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(layout->screenH, 1080);
  // The exact comparison repeats the float product, and the next one allows for rounding to -339.
  // By the same sums the margin comes to about 201 and the progress height to about 63.
  EXPECT_EQ(layout->posY, -1080 * 0.31388888f);
  EXPECT_FLOAT_EQ(layout->posY, -339);
  EXPECT_EQ(picture->GetTransform().LocalPosition().y, layout->posY);
  EXPECT_EQ(layout->bottomMargin, 1080 * 0.18611111f);
  EXPECT_EQ(layout->progressHeight, 1080 * 0.058333334f);
}

TEST_F(NoticeScreensTest, StartUpDeletesTheCachedNoticePicturesUpToTheFirstGap) {
  for (const char* name : {"a001.jpg", "a002.jpg", "a004.jpg", "a0012.jpg"}) std::ofstream(persistent / name) << "jpg";
  // Counting starts at 1: a001 and a002 go, a003 does not exist and ends the walk, so a004 stays
  // although it is a cached picture too.
  bingo::GameManager::Instance->DeleteLocalNextVersionImage(1);
  EXPECT_FALSE(fs::exists(persistent / "a001.jpg"));
  EXPECT_FALSE(fs::exists(persistent / "a002.jpg"));
  EXPECT_TRUE(fs::exists(persistent / "a004.jpg"));
  EXPECT_TRUE(fs::exists(persistent / "a0012.jpg"));
}

}  // namespace
