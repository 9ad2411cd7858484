// The grid scroll list: the content sized by the shown items, the item operations, the drag and wheel
// step by platform, the hit rectangle and the number roll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "hall_map/HallMapRegistry.h"
#include "hall_map/ScrollView.h"
#include "support/UiWorld.h"

namespace {

using namespace bingo;

class GridList : public testsupport::UiWorld {
 protected:
  // Init is left to the tests because one of them checks the view before it. The content, grid,
  // scrollbar and panel are linked before ScrollView is added, and Init later finds this bar and
  // this grid on its own.
  void SetUp() override {
    UiWorld::SetUp();
    RegisterHallMap();
    ResetHallMapForTests();
    canvas = MakeCanvas("ListCanvas");
    list = MakeRect("List", canvas, {0, 0}, {400, 600});
    content = engine::SceneObject::Create("Content", list, true);
    content->GetTransform().SetAnchorMin({0, 1});
    content->GetTransform().SetAnchorMax({0, 1});
    content->GetTransform().SetPivot({0, 1});
    content->GetTransform().SetSizeDelta({400, 0});
    grid = content->Add<engine::GridLayout>();
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto* barObject = MakeRect("Bar", canvas, {250, 0}, {20, 600});
    bar = barObject->Add<engine::Scrollbar>();
    panel = list->Add<engine::ScrollPanel>();
    panel->content = content;
    panel->horizontal = false;
    panel->verticalScrollbar = bar;
    view = list->Add<ScrollView>();
  }
  // The platform is set through a static call and would outlive the fixture, so a test that ends
  // on "android" would otherwise pass it on to the next one.
  void TearDown() override {
    engine::Device::SetPlatform(std::nullopt);
    UiWorld::TearDown();
  }
  // The items start under the canvas, so finding them under the content later proves that AddItem
  // moved them. Each AddItem also brings the content size up to date, which lets tests read it
  // straight away.
  std::vector<engine::SceneObject*> Items(int n) {
    std::vector<engine::SceneObject*> out;
    for (int i = 0; i < n; ++i) {
      auto* item = MakeRect("Item" + std::to_string(i), canvas, {0, 0}, {10, 10});
      view->AddItem(item);
      out.push_back(item);
    }
    return out;
  }
  engine::Vector2 ContentSize() const { return content->GetTransform().Size(); }

  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* list = nullptr;
  engine::SceneObject* content = nullptr;
  engine::GridLayout* grid = nullptr;
  engine::Scrollbar* bar = nullptr;
  engine::ScrollPanel* panel = nullptr;
  ScrollView* view = nullptr;
};

// The value, the press flag, the platform and the wheel are set so that an initialised view would
// scroll, which makes the unchanged 0.5 meaningful.
TEST_F(GridList, NothingHappensBeforeInit) {
  bar->SetValue(0.5f);
  view->isPressed = true;
  engine::Device::SetPlatform(std::string("win"));
  engine::Input::Inject::Wheel(3);
  engine::Runtime::RunFrames(2);
  EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
  view->UpdateContentRect();
  EXPECT_TRUE(log.Contains("ScrollView.UpdateContentRect before Init"));
  EXPECT_EQ(view->UpdateItem(nullptr, 0), nullptr);
}

TEST_F(GridList, TheContentCountsShownItemsAndOneEmptyRow) {
  engine::Runtime::RunFrames(1);
  view->Init();
  ASSERT_EQ(view->scrollbar.Get(), bar);
  ASSERT_EQ(view->layoutGroup.Get(), grid);
  view->SetRectOffset(12, 0, 20, 0);
  view->SetCellSize({200, 200});
  view->SetSpacing({8, 10});
  view->SetCellSize({0, 0});
  EXPECT_EQ(grid->cellSize, (engine::Vector2{200, 200})) << "(0, 0) is ignored";
  auto items = Items(7);
  // The height is the top padding of 20 plus 210 (cell 200, spacing 10) for each row. Rows are the
  // shown items divided by 3 without remainder, plus one: 7 / 3 + 1 = 3 gives 650, 6 / 3 + 1 is
  // still 3, and 5 / 3 + 1 = 2 gives 440.
  EXPECT_FLOAT_EQ(ContentSize().y, 20 + 210 * 3);
  EXPECT_EQ(view->GetCount(), 7);
  view->RemoveItem(items[6]);
  EXPECT_FLOAT_EQ(ContentSize().y, 20 + 210 * 3) << "six items still count one empty row";
  view->RemoveItem(items[5]);
  EXPECT_FLOAT_EQ(ContentSize().y, 20 + 210 * 2) << "five lose a row";
  EXPECT_EQ(view->GetCount(), 5);
  EXPECT_EQ(view->GetGameObjectList().size(), 7u) << "hidden items stay listed";
  EXPECT_EQ(items[6]->GetTransform().Parent()->Object().Name(), "Content");

  // Horizontal: 5 shown items of 100 with spacing 8 and left padding 12.
  panel->horizontal = true;
  panel->vertical = false;
  view->SetCellSize({100, 100});
  view->UpdateContentRect();
  // Sideways the column count plays no part: 12 + 5 x (100 + 8) = 552.
  EXPECT_FLOAT_EQ(ContentSize().x, 552);

  // Hiding everything keeps the size; a clear also takes children never added.
  const engine::Vector2 before = ContentSize();
  // Counted by the same sum, no shown items would give a width of 12, so the unchanged 552 shows
  // that hiding everything leaves the size alone.
  view->RemoveInHierarchy();
  EXPECT_EQ(view->GetCount(), 0);
  EXPECT_EQ(ContentSize(), before);
  // Created directly under the content, this child is unknown to the view's list, so Clear has to
  // go through the children and not just its own items.
  engine::SceneObject::Create("Stray", content, true);
  view->Clear();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(content->ChildCount(), 0);
  EXPECT_TRUE(view->GetGameObjectList().empty());
  EXPECT_EQ(ContentSize(), before);
}

TEST_F(GridList, UpdateItemReusesOrAdds) {
  view->Init();
  auto items = Items(3);
  items[2]->SetActive(false);
  // With an item at the index, a null argument means reuse: the hidden item is shown again and
  // returned.
  EXPECT_EQ(view->UpdateItem(nullptr, 2), items[2]);
  EXPECT_TRUE(items[2]->ActiveSelf());

  items[2]->SetActive(false);
  auto* fresh = MakeRect("Fresh", canvas, {0, 0}, {10, 10});
  // When the index is taken, the existing item is shown but the given one is returned, so the
  // result is not proof that the given item joined the list.
  EXPECT_EQ(view->UpdateItem(fresh, 2), fresh);
  EXPECT_TRUE(items[2]->ActiveSelf());
  EXPECT_EQ(fresh->Parent(), canvas) << "neither added nor parented";
  EXPECT_EQ(view->GetGameObjectList().size(), 3u);

  // Index 5 lies past the end of three items, so the new one is appended and lands at index 3.
  // That is why GetChild(3) finds it below and GetChild(4) finds nothing.
  EXPECT_EQ(view->UpdateItem(fresh, 5), fresh);
  EXPECT_EQ(fresh->Parent(), content);
  EXPECT_EQ(view->GetGameObjectList().size(), 4u);

  // Nothing there and nothing given: nothing to add.
  EXPECT_EQ(view->UpdateItem(nullptr, 9), nullptr);
  EXPECT_EQ(view->GetGameObjectList().size(), 4u);
  EXPECT_TRUE(log.Contains("no item at 9"));
  EXPECT_FALSE(view->Contains(-1));
  EXPECT_EQ(view->GetChild(4), nullptr);
  EXPECT_EQ(view->GetChild(3), fresh);
}

// The left edge is -200 + 270 = 70 and belongs to the rectangle; the right edge is 200 + 270 = 470
// and does not. With 270.25 the left edge would be 70.25, and the points at 70.1 and 70 would both
// fall outside.
TEST_F(GridList, TheHitRectangleShiftsByAQuarterOfTheScreenInWholeNumbers) {
  view->Init();
  // The list's own rect is (-200, -300) to (200, 300); a 1081-wide screen adds 270, not 270.25.
  engine::Device::SetScreenSize(1081, 1080);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(view->IsPositionInScrollRect({70.1f, 350}));
  EXPECT_TRUE(view->IsPositionInScrollRect({70, 350}));
  EXPECT_FALSE(view->IsPositionInScrollRect({69.9f, 350}));
  EXPECT_FALSE(view->IsPositionInScrollRect({470, 350}));
  EXPECT_FALSE(view->IsPositionInScrollRect({100, 299}));
}

TEST_F(GridList, TheWheelScrollsOnWindowsAndADragScrollsWhilePressed) {
  view->Init();
  struct Case {
    const char* platform;
    bool pressed;
    bool wheel;
    bool drag;
    float expected;
  };
  // Start at 0.5; a wheel notch is 0.1; a drag up by 4 pixels on a phone moves 4 x -0.05.
  const Case cases[] = {
      {"win", false, true, false, 0.6f}, {"win", true, true, false, 0.6f},  {"android", false, true, false, 0.5f},
      {"android", true, false, true, 0.3f}, {"android", false, false, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform << " pressed " << c.pressed << " wheel " << c.wheel);
    engine::Device::SetPlatform(std::string(c.platform));
    // Input state is shared between the cases, so a wheel notch or touch left from one would move
    // the bar in the next.
    engine::Input::Reset();
    bar->SetValue(0.5f);
    view->isPressed = c.pressed;
    // Inside the hit rectangle of a 1920-wide screen: x from 280, y from 300.
    if (c.drag) {
      engine::Input::Inject::TouchBegin(0, {400, 500});
      engine::Runtime::RunFrames(1);
      // The frame that handles the touch-down may move the bar, so it is put back to 0.5. The
      // result then measures the 4-pixel move alone: 0.5 - 4 x 0.05 = 0.3.
      bar->SetValue(0.5f);
      engine::Input::Inject::TouchMove(0, {400, 504});
    }
    if (c.wheel) engine::Input::Inject::Wheel(1);
    engine::Runtime::RunFrames(1);
    EXPECT_NEAR(bar->Value(), c.expected, 1e-5);
    if (c.drag) {
      // The touch is ended and given a frame so that the next case does not start with a finger
      // down.
      engine::Input::Inject::TouchEnd(0, {400, 504});
      engine::Runtime::RunFrames(1);
    }
  }
}

TEST_F(GridList, TheRollShowsTheSumFirstAndEndsOnItsTarget) {
  view->Init();
  auto* text = MakeRect("Score", canvas, {0, 0}, {100, 40})->Add<engine::Text>();
  engine::Sequence roll = view->rank_num_roll(100, 250, text);
  // Before any frame has run the text is 100 + 250 = 350. The first step replaces it with a value
  // between the two numbers, so the sum is gone after one frame.
  EXPECT_EQ(text->GetText(), "350");
  engine::Runtime::RunFrames(1);
  const int first = std::stoi(text->GetText());
  EXPECT_GE(first, 100) << "the first step rolls from the original";
  EXPECT_LT(first, 250);
  engine::Runtime::RunFor(1.1);
  EXPECT_EQ(text->GetText(), "250");
  EXPECT_TRUE(roll.IsActive()) << "kept after it completes, for the caller to replay";
  // Restart rolls from 100 again, since half a second later the text is back below 250.
  roll.Restart();
  engine::Runtime::RunFor(0.5);
  const int halfway = std::stoi(text->GetText());
  EXPECT_GT(halfway, 100);
  EXPECT_LT(halfway, 250);
}

}  // namespace
