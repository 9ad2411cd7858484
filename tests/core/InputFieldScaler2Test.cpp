// The growing input field inside a scroll view: a fixed-width field grows by one line height per line
// and keeps its width, a free-width field follows its text but never shrinks below the template's
// width, a text taller than the view keeps the view at its bottom, and the line keeping tells where a
// new text first differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/InputFieldScaler2.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "scripting/LuaFunction.h"
#include "scripting/ScriptEnv.h"

namespace {

using bingo::InputFieldScaler2;
using engine::SceneObject;

// Default font: 0.5 x size per letter, 1.2 x size per line; the field applies size 50.
constexpr float kLine = 60;
// 0.5 x 50, so 30 letters are 750 wide. Both constants depend on the size 50 that the field
// applies and not on the 30 written in the template.
constexpr float kLetter = 25;

// With the anchors apart, the size is added to the parent's span: the text's -20 inside a field
// 500 wide leaves 480. With equal anchors it is the size itself.
nlohmann::json Rect(std::vector<float> anchorMin, std::vector<float> anchorMax, std::vector<float> pivot,
                    std::vector<float> size) {
  return {{"rect", {{"anchorMin", anchorMin}, {"anchorMax", anchorMax}, {"pivot", pivot}, {"sizeDelta", size}}}};
}

// A 600 x 300 scroll view whose content holds a 500 x 80 field with a text inset 10 on each side.
nlohmann::json ScrollWithField(bool fixedWidth, bool keepInitWidthSize) {
  // The font size differs from the 50 expected later, so the creation test can see that the scaler
  // changed it. The overflow value makes the text wrap in the fixed-width field and run on in the
  // free one.
  nlohmann::json text = {{"name", "Text"},
                         {"transform", Rect({0, 0}, {1, 1}, {0.5, 0.5}, {-20, -20})},
                         {"components", nlohmann::json::array({{{"type", "Text"}, {"fields", {{"fontSize", 30}, {"horizontalOverflow", fixedWidth ? 0 : 1}}}}})}};
  nlohmann::json placeholder = {{"name", "Placeholder"},
                                {"transform", Rect({0, 0}, {1, 1}, {0.5, 0.5}, {-20, -20})},
                                {"components", nlohmann::json::array({{{"type", "Text"}, {"fields", {{"text", "Type here"}, {"fontSize", 30}}}}})}};
  // References are paths from the template's root, not from the field, which is why the field's
  // own children are written with "Content/Field/" in front.
  nlohmann::json field = {
      {"name", "Field"},
      {"transform", Rect({0, 1}, {0, 1}, {0, 1}, {500, 80})},
      {"components",
       nlohmann::json::array(
       {{{"type", "Image"}},
        {{"type", "InputField"},
         {"fields", {{"textComponent", {{"ref", "Content/Field/Text"}, {"component", "Text"}}},
                     {"placeholder", {{"ref", "Content/Field/Placeholder"}, {"component", "Text"}}}}}},
        {{"type", "InputFieldScaler2"},
         {"fields", {{"scrollRect", {{"ref", ""}, {"component", "ScrollPanel"}}},
                     {"fixedWidth", fixedWidth},
                     {"keepInitWidthSize", keepInitWidthSize},
                     {"priority", 1}}}}})},
      {"children", nlohmann::json::array({text, placeholder})}};
  // The content is stretched across the view and hangs from its top edge, so only its height is
  // its own. It starts at the field's 80 and has to follow the field from there.
  nlohmann::json content = {{"name", "Content"},
                            {"transform", Rect({0, 1}, {1, 1}, {0.5, 1}, {0, 80})},
                            {"children", nlohmann::json::array({field})}};
  // Scrolling is vertical only, and inertia is off so that no leftover motion shifts the positions
  // the tests read.
  return {{"name", "ScrollView"},
          {"transform", Rect({0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {600, 300})},
          {"components",
           nlohmann::json::array({{{"type", "Image"}},
                                  {{"type", "ScrollPanel"},
                                   {"fields", {{"content", {{"ref", "Content"}}}, {"horizontal", false}, {"inertia", false}}}}})},
          {"children", nlohmann::json::array({content})}};
}

// Fixture for the growing field. Build must run before any other member is used; it fills the
// pointers below, which refer to objects in the scene that the fixture does not own. A second
// Build makes a new canvas and view and points every member at them.
class GrowingInputField : public testsupport::CoreWorld {
 protected:
  void Build(bool fixedWidth, bool keepInitWidthSize = true) {
    testsupport::BundleBuilder b("field");
    b.AddTemplate("ScrollWithField", ScrollWithField(fixedWidth, keepInitWidthSize));
    // The template goes through bundle bytes and Clone, so the component fields and references are
    // filled in by loading and not set by the test.
    auto bundle = engine::Bundle::OpenBytes(b.Bytes(), "field");
    ASSERT_TRUE(bundle);
    SceneObject* canvas = MakeCanvas("Canvas");
    view = engine::Clone(bundle->Load<engine::TemplateAsset>("ScrollWithField"), canvas);
    ASSERT_TRUE(view);
    field = view->Find("Content/Field");
    ASSERT_TRUE(field);
    input = field->Get<engine::InputField>();
    scaler = field->Get<InputFieldScaler2>();
    scroll = view->Get<engine::ScrollPanel>();
    ASSERT_TRUE(input && scaler && scroll);
    // One frame passes before a test reads anything, so that start-up work waiting for a frame is
    // done.
    engine::Runtime::RunFrames(1);
  }

  float FieldHeight() const { return field->GetTransform().Size().y; }
  float FieldWidth() const { return field->GetTransform().Size().x; }
  float ContentHeight() const { return view->FindChild("Content")->GetTransform().Size().y; }

  SceneObject* view = nullptr;
  SceneObject* field = nullptr;
  engine::InputField* input = nullptr;
  InputFieldScaler2* scaler = nullptr;
  engine::ScrollPanel* scroll = nullptr;
};

TEST_F(GrowingInputField, CreationAppliesFontSizesLineTypeAndTheTemplateSize) {
  Build(true);
  EXPECT_EQ(input->textComponent->fontSize, 50);
  EXPECT_EQ(static_cast<engine::Text*>(input->placeholder.Get())->fontSize, 50);
  EXPECT_EQ(input->lineType, engine::LineType::MultiLineNewline);
  // The size from the template is remembered even though the field itself has already grown from
  // 80 to 120.
  EXPECT_EQ(scaler->originalSize, engine::Vector2(500, 80));
  EXPECT_EQ(scaler->scrollRect.Get(), scroll) << "the registered field came from the template";
  EXPECT_FLOAT_EQ(FieldHeight(), 2 * kLine) << "one empty line plus the extra height of one line";
  EXPECT_EQ(scaler->LayoutPriority(), 1);
  EXPECT_EQ(scaler->MinWidth(), -1);
  EXPECT_EQ(scaler->FlexibleHeight(), -1);

  // The members now point at the new view; the first one stays in the scene and is not looked at
  // again.
  Build(false);
  EXPECT_EQ(input->lineType, engine::LineType::SingleLine);
}

TEST_F(GrowingInputField, AFixedWidthFieldGrowsOneLineHeightPerLineAndKeepsItsWidth) {
  Build(true);
  input->SetText("first line");
  // The height is (lines + 1) x 60: 120 for one line, 180 for two, 240 for three. No frame runs
  // between a text change and its check, so the new size must be applied within the change itself.
  const float one = FieldHeight();
  EXPECT_FLOAT_EQ(one, 2 * kLine);
  EXPECT_FLOAT_EQ(ContentHeight(), one);
  input->AppendText("\nsecond");
  EXPECT_FLOAT_EQ(FieldHeight(), one + kLine);
  EXPECT_FLOAT_EQ(ContentHeight(), one + kLine);
  input->AppendText("\nthird");
  EXPECT_FLOAT_EQ(FieldHeight(), one + 2 * kLine);
  EXPECT_FLOAT_EQ(ContentHeight(), one + 2 * kLine);
  EXPECT_FLOAT_EQ(FieldWidth(), 500);
  EXPECT_FLOAT_EQ(field->GetTransform().AnchoredPosition().y, 0) << "at the top edge of the content";
  EXPECT_FLOAT_EQ(view->FindChild("Content")->GetTransform().AnchoredPosition().y, -1) << "1 below the view's top";
  // A long line wraps at the text's width (480 = 19 letters) and counts as two.
  input->AppendText("\n" + std::string(30, 'x'));
  // 30 letters need 750, more than the 480 available: 19 letters (475) fit on the first row and 11
  // go to the second. With the three lines before, that makes 5 rows, and (5 + 1) x 60 = 360 is
  // 240 above the single line.
  EXPECT_FLOAT_EQ(FieldHeight(), one + 4 * kLine);
}

TEST_F(GrowingInputField, AFreeWidthFieldFollowsItsTextAndKeepsTheTemplateWidthAsItsFloor) {
  struct Case {
    bool keep;
    size_t letters;
    float width;
  };
  // 4 letters need 4 x 25 + 20 = 120, so the kept template width of 500 wins; 30 letters need 770
  // and pass it. The 20 is the text's inset of 10 on both sides. Without the floor the field
  // shrinks to 120.
  for (const Case& c : {Case{true, 4, 500}, Case{true, 30, 30 * kLetter + 20}, Case{false, 4, 4 * kLetter + 20},
                        Case{false, 30, 30 * kLetter + 20}}) {
    SCOPED_TRACE(std::to_string(c.keep) + " " + std::to_string(c.letters));
    Build(false, c.keep);
    input->SetText(std::string(c.letters, 'w'));
    EXPECT_FLOAT_EQ(FieldWidth(), c.width);
    EXPECT_FLOAT_EQ(FieldHeight(), 2 * kLine);
    // The parent is the canvas that Build made, so the whole scene of this case goes, and the
    // frame lets the removal take effect before the next Build.
    engine::Destroy(view->Parent());
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(GrowingInputField, TextTallerThanTheViewKeepsTheViewAtItsBottom) {
  Build(true);
  // Three lines give (3 + 1) x 60 = 240, which still fits into the view's 300. Six give 420 and
  // have to scroll.
  input->SetText("1\n2\n3");
  EXPECT_LT(ContentHeight(), 300);
  input->AppendText("\n4\n5\n6");
  ASSERT_GT(ContentHeight(), 300);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4);
  // Position 0 is the bottom and 1 the top. Moving to the top first shows that the next change
  // pulls the view down again, instead of it merely having stayed at the bottom.
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-4);
  input->AppendText("\n7");
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4) << "after each change";
}

TEST_F(GrowingInputField, LineKeepingAndComparison) {
  Build(true);
  using Lines = std::vector<std::string>;
  // The start value 99 is no possible line index in these cases, so an index left untouched can be
  // told from one set to 0.
  struct Case {
    const char* name;
    Lines oldArr, newArr;
    bool same;
    int32_t index;  // editCodeIndex afterwards; it starts at 99
  };
  // The index moves only when the counts agree and some line differs, and then it is the first
  // such line. Different counts answer false without touching it, so a caller cannot read the
  // changed line from it then. The last case shows that lines are compared without folding
  // accents.
  const std::vector<Case> cases = {
      {"different counts leave the index", {}, {""}, false, 99},
      {"one more line", {"a"}, {"a", "b"}, false, 99},
      {"equal", {"a", "b"}, {"a", "b"}, true, 99},
      {"second differs", {"a", "b"}, {"a", "c"}, false, 1},
      {"first of two differs", {"x", "b"}, {"a", "c"}, false, 0},
      {"accents compare exactly", {"caf\xc3\xa9"}, {"cafe"}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one scaler, so the mark is set again before each.
    scaler->editCodeIndex = 99;
    EXPECT_EQ(scaler->isTheSame(c.oldArr, c.newArr), c.same);
    EXPECT_EQ(scaler->editCodeIndex, c.index);
  }

  scaler->editCodeIndex = 0;
  scaler->RefreshTablePostion("a\nb", 0, 0);
  EXPECT_EQ(scaler->lastDataArray, (Lines{"a", "b"}));
  // The new text is split at its newlines and compared with the lines kept from the last call: {a,
  // b} against {a, c} differs at 1. The kept lines are replaced afterwards, so each call compares
  // with the one before it.
  scaler->RefreshTablePostion("a\nc", 5, 7);
  EXPECT_EQ(scaler->lastDataArray, (Lines{"a", "c"}));
  EXPECT_EQ(scaler->editCodeIndex, 1);
  // A newline at the end yields a last, empty line. The count goes from 2 to 3, so the index keeps
  // its 1 from the call before.
  scaler->RefreshTablePostion("a\nc\n", 0, 0);
  EXPECT_EQ(scaler->codeArr, (Lines{"a", "c", ""}));
  EXPECT_EQ(scaler->lastDataArray, (Lines{"a", "c", ""}));
  EXPECT_EQ(scaler->editCodeIndex, 1);

  bingo::RegisterCoreBindings();
  auto& env = bingo::ScriptEnv::Shared();
  // The kept lines are {a, c, ""}, so the script's text has the same count and first differs at 1.
  // The comparison of two Lua tables also gives 1 and does not replace the kept lines, which is
  // why they are a, z, q below.
  auto def = env.DoString(R"(
    function useScaler(s)
      s:RefreshTablePostion("a\nz\nq", 0, 0)
      sameResult = s:isTheSame({"k", "l"}, {"k", "m"})
      return s.editCodeIndex
    end
  )", "test", "test");
  ASSERT_TRUE(def.ok) << def.error;
  // The function is taken from the top of the stack and then popped, which leaves the stack as it
  // was. The later call depends on LuaFunction holding the function by itself.
  lua_getglobal(env.L(), "useScaler");
  bingo::LuaFunction useScaler = bingo::LuaFunction::At(env.L(), -1);
  lua_pop(env.L(), 1);
  auto index = useScaler.Call<int32_t>(scaler);
  ASSERT_TRUE(index.ok) << index.error;
  EXPECT_EQ(index.value, 1);
  EXPECT_EQ(scaler->lastDataArray, (Lines{"a", "z", "q"}));
  // sameResult was assigned without "local", so it is a global that this second chunk can read.
  auto check = env.DoString("assert(sameResult == false)", "t", "t");
  EXPECT_TRUE(check.ok) << check.error;
}

}  // namespace
