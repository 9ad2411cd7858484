/*
 * Checks where layout groups put their children and how preferred sizes and text measurements are
 * computed. Layout tests build a parent rect with sized children, let a frame or a forced canvas
 * update run the layout, then read insets from world corners. Preferred sizes and text
 * measurements are asked for directly and need no frame. The expected numbers follow from padding,
 * spacing, cell size and font size, so changing one of those in a test means working out its
 * results again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Layout.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiImage.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

class LayoutTest : public testsupport::UiWorld {
 protected:
  // Distance from the parent's top edge to the child's top edge, and from left to left.
  static float TopInset(SceneObject* child) {
    // Corner 1 supplies the top edge and corner 0, below, the left edge. World y points up, so
    // parent minus child is positive for a child below its parent's top.
    return child->Parent()->GetTransform().WorldCorners()[1].y - child->GetTransform().WorldCorners()[1].y;
  }
  static float LeftInset(SceneObject* child) {
    return child->GetTransform().WorldCorners()[0].x - child->Parent()->GetTransform().WorldCorners()[0].x;
  }
  // Sets what a layout should ask for, not the rect's present size, and returns the same object so
  // that the call can wrap its creation.
  static SceneObject* Sized(SceneObject* o, float prefW, float prefH) {
    auto* e = o->Add<LayoutElement>();
    e->preferredWidth = prefW;
    e->preferredHeight = prefH;
    return o;
  }
};

// A source with a chosen width and priority, for ranking against other sources on one object. It
// overrides just these two values and leaves the remaining ones to the base class.
class FixedSource : public Component, public LayoutSource {
 public:
  FixedSource(float w, int priority) : w_(w), priority_(priority) {}
  float PreferredWidth() const override { return w_; }
  int LayoutPriority() const override { return priority_; }

 private:
  float w_;
  int priority_;
};

TEST_F(LayoutTest, ColumnPlacesChildrenInTheFrameAChildIsActivated) {
  auto* canvas = MakeCanvas("Canvas");
  auto* column = MakeRect("Column", canvas, {0, 0}, {400, 600});
  auto* layout = column->Add<ColumnLayout>();
  // The order is left, right, top, bottom: the first row ends up 5 from the left and 10 from the
  // top.
  layout->padding = {5, 5, 10, 10};
  layout->spacing = 4;
  layout->childForceExpandHeight = false;
  layout->childForceExpandWidth = false;
  std::vector<SceneObject*> kids;
  for (float h : {50.0f, 60.0f, 70.0f}) kids.push_back(Sized(MakeRect("Row", column, {0, 0}, {10, 10}), 300, h));
  // An inactive child takes neither height nor spacing, so the third row starts at 10 + 50 + 4 =
  // 64. Once the second is active it takes that place, and the third moves to 64 + 60 + 4 = 128.
  kids[1]->SetActive(false);
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(TopInset(kids[0]), 10);
  EXPECT_FLOAT_EQ(TopInset(kids[2]), 64);
  EXPECT_FLOAT_EQ(LeftInset(kids[0]), 5);
  EXPECT_FLOAT_EQ(kids[0]->GetTransform().Size().x, 300);

  // Activated by a behaviour's update: placed by that frame's layout phase, before the next update.
  float seenNextFrame = -1;
  auto* rec = MakeRecorder("Activator", "act");
  int64_t activateAt = Time::FrameCount() + 1;
  rec->Get<testsupport::RecordingBehaviour>()->onFrame = [&](testsupport::RecordingBehaviour&) {
    if (Time::FrameCount() == activateAt) kids[1]->SetActive(true);
    // Read one frame after the activation. A layout that settled a frame late would still show the
    // old 64 here.
    if (Time::FrameCount() == activateAt + 1) seenNextFrame = TopInset(kids[2]);
  };
  Runtime::RunFrames(2);  // the recorder starts in the first
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(TopInset(kids[1]), 64);
  EXPECT_FLOAT_EQ(TopInset(kids[2]), 128);
  EXPECT_FLOAT_EQ(seenNextFrame, 128);
  EXPECT_FLOAT_EQ(Layout::PreferredHeight(*column), 10 + 50 + 4 + 60 + 4 + 70 + 10);
}

TEST_F(LayoutTest, ForceUpdateAppliesAtOnceAndUnchangedLayoutsLeaveChildrenAlone) {
  auto* canvas = MakeCanvas("Canvas");
  auto* column = MakeRect("Column", canvas, {0, 0}, {400, 600});
  auto* layout = column->Add<ColumnLayout>();
  layout->childForceExpandHeight = false;
  auto* a = Sized(MakeRect("A", column, {0, 0}, {10, 10}), 100, 40);
  auto* b = Sized(MakeRect("B", column, {0, 0}, {10, 10}), 100, 40);
  // Runs the layout without a frame. With no spacing or padding, b starts right under a, at a's
  // height of 40.
  Canvas::ForceUpdate();
  EXPECT_FLOAT_EQ(TopInset(b), 40);
  // A plain field write is enough for the next layout to notice; no explicit dirty mark is needed.
  a->Get<LayoutElement>()->preferredHeight = 90;
  Canvas::ForceUpdate();
  EXPECT_FLOAT_EQ(TopInset(b), 90);

  // A child moved by hand (a tween) keeps its place until something the layout reads changes.
  Vector2 moved = b->GetTransform().AnchoredPosition() + Vector2{0, 15};
  // The move is 15 upwards, from an inset of 90 to 75, and three frames must not undo it.
  b->GetTransform().SetAnchoredPosition(moved);
  Runtime::RunFrames(3);
  EXPECT_EQ(b->GetTransform().AnchoredPosition(), moved);
  // Marking the child makes its parent column lay out again, which puts the child back at 90.
  Layout::MarkDirty(*b);
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(TopInset(b), 90);
}

TEST_F(LayoutTest, RowAlignsOrExpandsItsChildren) {
  auto* canvas = MakeCanvas("Canvas");
  auto* rowObject = MakeRect("Row", canvas, {0, 0}, {600, 100});
  auto* row = rowObject->Add<RowLayout>();
  row->spacing = 10;
  row->childAlignment = TextAnchor::MiddleCenter;
  // Without height control the cells keep their own height of 40 and the preferred 80 is ignored.
  row->childControlHeight = false;
  row->childForceExpandWidth = false;
  row->childForceExpandHeight = false;
  std::vector<SceneObject*> kids;
  for (float w : {100.0f, 50.0f, 150.0f}) kids.push_back(Sized(MakeRect("Cell", rowObject, {0, 0}, {10, 40}), w, 80));
  struct Expect {
    float left, width;
  };
  // Compares with a tolerance, since sharing the free width among three cells gives thirds that
  // floats can't hold exactly.
  auto check = [&](const std::vector<Expect>& want, float top, float height) {
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(LeftInset(kids[i]), want[i].left, 1e-3);
      EXPECT_NEAR(kids[i]->GetTransform().Size().x, want[i].width, 1e-3);
      EXPECT_NEAR(TopInset(kids[i]), top, 1e-3);
      EXPECT_NEAR(kids[i]->GetTransform().Size().y, height, 1e-3);
    }
  };
  Runtime::RunFrames(1);
  // The block is 100 + 50 + 150 + 2 * 10 = 320 wide, so it starts at (600 - 320) / 2 = 140.
  // Vertically (100 - 40) / 2 = 30.
  check({{140, 100}, {250, 50}, {310, 150}}, 30, 40);  // centred as a block; heights kept
  row->childForceExpandWidth = true;
  row->childControlHeight = true;
  Runtime::RunFrames(1);
  // The free 280 is split evenly, about 93.33 on top of each preferred width, so the row fills 600
  // and alignment no longer shifts it sideways. Heights now follow the preferred 80, which leaves
  // (100 - 80) / 2 = 10 above.
  const float extra = (600.0f - 320.0f) / 3;
  check({{0, 100 + extra}, {110 + extra, 50 + extra}, {170 + 2 * extra, 150 + extra}}, 10, 80);
}

TEST_F(LayoutTest, GridOfThreeColumnsPlacesSevenItemsInThreeRows) {
  auto* canvas = MakeCanvas("Canvas");
  auto* gridObject = MakeRect("Grid", canvas, {0, 0}, {400, 600});
  auto* grid = gridObject->Add<GridLayout>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  grid->padding = {5, 0, 8, 0};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<SceneObject*> items;
  for (int i = 0; i < 7; ++i) items.push_back(MakeRect("Item", gridObject, {0, 0}, {1, 1}));
  Runtime::RunFrames(1);
  struct Cell {
    int item;
    float left, top;
  };
  // Columns repeat every 100 + 10 and rows every 50 + 20, after a padding of 5 and 8. Item 5 is
  // column 2, row 1: left 5 + 2 * 110 = 225, top 8 + 70 = 78.
  for (Cell c : {Cell{0, 5, 8}, Cell{2, 225, 8}, Cell{3, 5, 78}, Cell{5, 225, 78}, Cell{6, 5, 148}}) {
    SCOPED_TRACE(c.item);
    EXPECT_FLOAT_EQ(LeftInset(items[c.item]), c.left);
    EXPECT_FLOAT_EQ(TopInset(items[c.item]), c.top);
    EXPECT_EQ(items[c.item]->GetTransform().Size(), (Vector2{100, 50}));
  }
  // Seven items in three columns need three rows, the last holding one item. The grid's preferred
  // size counts whole rows and columns plus the gaps between them.
  EXPECT_FLOAT_EQ(Layout::PreferredHeight(*gridObject), 8 + 3 * 50 + 2 * 20);
  EXPECT_FLOAT_EQ(Layout::PreferredWidth(*gridObject), 5 + 3 * 100 + 2 * 10);

  // An ignored child is skipped.
  items[0]->Add<LayoutElement>()->ignoreLayout = true;
  Runtime::RunFrames(1);
  // The remaining items close up: item 1 takes the first cell, and item 4, now fourth in order,
  // opens the second row.
  EXPECT_FLOAT_EQ(LeftInset(items[1]), 5);
  EXPECT_FLOAT_EQ(TopInset(items[4]), 78);
}

// The start corner puts the first item in that corner and mirrors the order from there; a block
// narrower than the grid mirrors within its own columns.
TEST_F(LayoutTest, GridStartCornerMirrorsColumnsAndRows) {
  using Cell = std::pair<long, long>;  // column, row
  // Cells are counted from the upper left whatever the start corner is. With UpperRight and seven
  // items, item 0 sits in column 2 and item 6 in column 2 of the last row. With two items the
  // block has two columns, so item 0 sits in column 1. A vertical axis fills a column of three
  // rows before moving to the next.
  struct Case {
    GridCorner corner;
    GridAxis axis;
    int items;
    std::vector<Cell> cells;  // of every item, in child order
  } cases[] = {
      {GridCorner::UpperLeft, GridAxis::Horizontal, 7, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}},
      {GridCorner::UpperRight, GridAxis::Horizontal, 7, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}, {2, 2}}},
      {GridCorner::LowerLeft, GridAxis::Horizontal, 7, {{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {0, 0}}},
      {GridCorner::LowerRight, GridAxis::Horizontal, 7, {{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1}, {0, 1}, {2, 0}}},
      {GridCorner::UpperRight, GridAxis::Vertical, 7, {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}}},
      {GridCorner::LowerRight, GridAxis::Vertical, 7, {{2, 2}, {2, 1}, {2, 0}, {1, 2}, {1, 1}, {1, 0}, {0, 2}}},
      {GridCorner::UpperRight, GridAxis::Horizontal, 2, {{1, 0}, {0, 0}}},
  };
  auto* canvas = MakeCanvas("Canvas");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "corner " << static_cast<int>(c.corner) << ", axis "
                                      << static_cast<int>(c.axis) << ", " << c.items << " items");
    auto* gridObject = MakeRect("Grid", canvas, {0, 0}, {400, 600});
    auto* grid = gridObject->Add<GridLayout>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->padding = {5, 0, 8, 0};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    std::vector<SceneObject*> items;
    for (int i = 0; i < c.items; ++i) items.push_back(MakeRect("Item", gridObject, {0, 0}, {1, 1}));
    Runtime::RunFrames(1);
    std::vector<Cell> cells;
    for (auto* item : items) {
      // Takes off the padding, so that a cell's offset is a multiple of 110 across and 70 down.
      // The remainder is checked before rounding, because rounding alone would hide an item lying
      // between two cells.
      float left = LeftInset(item) - 5, top = TopInset(item) - 8;
      EXPECT_FLOAT_EQ(std::fmod(left, 110.0f), 0) << "on a column";
      EXPECT_FLOAT_EQ(std::fmod(top, 70.0f), 0) << "on a row";
      cells.emplace_back(std::lround(left / 110), std::lround(top / 70));
    }
    EXPECT_EQ(cells, c.cells);
    // Removes this case's grid at once, so that grids of earlier cases don't pile up on the shared
    // canvas.
    engine::DestroyNow(gridObject);
  }
}

TEST_F(LayoutTest, HighestPrioritySourceWins) {
  auto* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("Icon", canvas, {0, 0}, {10, 10});
  image->SetSprite(Sprite::CreateSized("icon", 64, 32));
  SceneObject& o = image->Object();
  // The image reports its sprite's 64x32, not its rect's 10x10.
  EXPECT_FLOAT_EQ(Layout::PreferredWidth(o), 64);
  EXPECT_FLOAT_EQ(Layout::PreferredHeight(o), 32);
  auto* element = o.Add<LayoutElement>();
  // The element answers for width alone; a value it leaves unset falls through to the next source,
  // here the sprite.
  element->preferredWidth = 200;
  EXPECT_FLOAT_EQ(Layout::PreferredWidth(o), 200);
  EXPECT_FLOAT_EQ(Layout::PreferredHeight(o), 32);  // not set by the element
  o.Add<FixedSource>(10, 2);
  EXPECT_FLOAT_EQ(Layout::PreferredWidth(o), 10);  // smaller, but of a higher priority
  o.Add<FixedSource>(30, 2);
  EXPECT_FLOAT_EQ(Layout::PreferredWidth(o), 30);  // equal priorities: the larger
  EXPECT_FLOAT_EQ(Layout::FlexibleWidth(o), 0);
  // The preferred height is still the sprite's 32, and the minimum raises the result to 50.
  element->minHeight = 50;
  EXPECT_FLOAT_EQ(Layout::PreferredHeight(o), 50);  // never below the min size
}

TEST_F(LayoutTest, MultiLineTextGrowsByOneLineHeightPerLine) {
  auto* canvas = MakeCanvas("Canvas");
  auto* text = MakeRect("Text", canvas, {0, 0}, {300, 40})->Add<Text>();
  text->fontSize = 20;
  text->lineSpacing = 1.5f;
  // Line height is 1.2 times the font size, times the line spacing: 36 here, so four lines measure
  // 144.
  const float line = 1.2f * 20 * 1.5f;
  std::string content = "first";
  for (int lines = 1; lines <= 4; ++lines) {
    text->SetText(content);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), line * static_cast<float>(lines)) << content;
    content += "\nnext";
  }
  EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 1);
}

TEST_F(LayoutTest, PreferredSizesDivideByTheCanvasScale) {
  auto* canvas = MakeCanvas("Canvas", 2);
  auto* text = MakeRect("Text", canvas, {0, 0}, {300, 40})->Add<Text>();
  text->fontSize = 20;
  text->SetText("abcd");
  EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 2);
  // Four narrow characters at half of 20 give 40 canvas units. The generation settings carry the
  // canvas scale, so measuring with them directly gives 80.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 40);
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 24);
  TextSettings s = text->GenerationSettings({0, 0});
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("abcd", s, {0, 0}, true).x, 80);  // pixels
}

// One row of the measuring table. An extent of 0 sets no limit: "abcd" stays on one line although
// wrapping is on.
struct MeasureCase {
  const char* name;
  std::string text;
  Vector2 extents;
  bool richText;
  HorizontalWrap wrap;
  Vector2 expected;
};

TEST(TextMeasureTest, MeasurementRules) {
  const float line = 24;  // 1.2 x 20
  // At size 20 a narrow character is 10 wide and a wide one 20. "aaaa bbbb" would need 90, so at
  // 50 it wraps, and the space at the break isn't counted, leaving 40. Ten letters at 45 split
  // into 4, 4 and 2, which makes three lines of at most 40. In the rich text row the size tag
  // doesn't change the measure: four letters are still 40.
  const std::vector<MeasureCase> cases = {
      {"half a size per narrow code point", "abcd", {0, 0}, false, HorizontalWrap::Wrap, {40, line}},
      {"a full size per wide code point", "中文ａ", {0, 0}, false, HorizontalWrap::Wrap, {60, line}},
      {"newline always breaks", "ab\ncdef", {0, 0}, false, HorizontalWrap::Overflow, {40, 2 * line}},
      {"wrap at a space", "aaaa bbbb", {50, 0}, false, HorizontalWrap::Wrap, {40, 2 * line}},
      {"no wrap when overflowing", "aaaa bbbb", {50, 0}, false, HorizontalWrap::Overflow, {90, line}},
      {"a long word breaks at a code point", "aaaaaaaaaa", {45, 0}, false, HorizontalWrap::Wrap, {40, 3 * line}},
      {"markup measures nothing with rich text", "<color=#ff0000>ab</color><b>c</b><size=30>d</size>", {0, 0},
       true, HorizontalWrap::Wrap, {40, line}},
      {"markup is text without rich text", "<b>c</b>", {0, 0}, false, HorizontalWrap::Wrap, {80, line}},
      {"an empty text is one empty line", "", {0, 0}, false, HorizontalWrap::Wrap, {0, line}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s;
    s.fontSize = 20;
    s.richText = c.richText;
    s.horizontalOverflow = c.wrap;
    Vector2 size = TextMeasure::Preferred(c.text, s, c.extents, true);
    EXPECT_FLOAT_EQ(size.x, c.expected.x);
    EXPECT_FLOAT_EQ(size.y, c.expected.y);
  }
}

TEST(TextMeasureTest, TruncationAndFontAdvances) {
  TextSettings s;
  s.fontSize = 20;
  // Three lines need 72, and two whole lines of 24 fit into 50. The last argument decides whether
  // the height limit is ignored: false cuts to 48, true keeps 72. Vertical overflow lifts the
  // limit as well.
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("a\nb\nc", s, {0, 50}, false).y, 48);
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("a\nb\nc", s, {0, 50}, true).y, 72);
  s.verticalOverflow = VerticalWrap::Overflow;
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("a\nb\nc", s, {0, 50}, false).y, 72);

  auto font = std::make_shared<Font>("Digits", 32);
  CharacterInfo seven;
  seven.index = '7';
  seven.advance = 7;
  font->SetCharacterTable({seven});
  s.font = font;
  // Characters in the table use their advance as it stands, unscaled by font size. The "x" isn't
  // in the table and falls back to half the size, 10.
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("77x", s, {0, 0}, true).x, 7 + 7 + 10);
  // The settings share this font object, so they see the change. An empty table counts as none,
  // and all three characters measure 10 again.
  font->SetCharacterTable({});
  EXPECT_FALSE(font->HasTable());
  EXPECT_FLOAT_EQ(TextMeasure::Preferred("77x", s, {0, 0}, true).x, 30);
}

TEST(TextMeasureTest, FontFromItsDescription) {
  FontAsset asset;
  asset.name = "Score";
  // Index 48 is the character '0'. The last two uv numbers are the top right corner.
  asset.data = nlohmann::json::parse(R"({"name": "Score", "size": 40, "lineHeight": 48, "characters": [
      {"index": 48, "uv": [0, 0, 0.1, 0.5], "minX": 1, "maxX": 20, "minY": -2, "maxY": 30, "advance": 22,
       "glyphWidth": 19, "glyphHeight": 32},
      {"uv": [0, 0, 1, 1]}]})");
  auto font = Font::FromAsset(asset);
  EXPECT_EQ(font->fontSize, 40);
  EXPECT_FLOAT_EQ(font->lineHeight, 48);
  ASSERT_EQ(font->CharacterTable().size(), 1u);  // the entry without an index is skipped
  auto zero = font->Find('0');
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->advance, 22);
  EXPECT_EQ(zero->uvTopRight, (Vector2{0.1f, 0.5f}));
  EXPECT_EQ(zero->glyphHeight, 32);
  FontAsset plain;
  plain.description = "not json";
  // A description that can't be parsed still yields a font, just one without a character table.
  EXPECT_FALSE(Font::FromAsset(plain)->HasTable());
}

}  // namespace
