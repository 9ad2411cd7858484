// The bitmap-font importer: the character table an XML description gives, entry by entry, and every
// malformed description keeping the font's previous table with one log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CustomFontImportor.h"
#include "core/GameManager.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "support/EngineWorld.h"

namespace {

using bingo::CustomFontImportor;
using engine::CharacterInfo;

// Drives the font importer through scene objects built in the test and reads the result back from
// the font that belongs to one asset. Each test starts with a one-entry table in that font, so a
// successful import shows as a replaced table and a refused one as the old entry still in place.
// Import sets the fields while the object is inactive and then activates it, and the import is
// done by the time the table or the log is read. The description below gives the numbers that the
// main test expects.
constexpr const char* kDescription = R"(<?xml version="1.0"?>
<font>
  <info face="Digits" size="32"/>
  <common lineHeight="32" base="26" scaleW="256" scaleH="128" pages="1"/>
  <pages><page id="0" file="digits.png"/></pages>
  <chars count="2">
    <!-- zero at the top-left corner, one lower down with negative offsets -->
    <char id="48" x="0" y="0" width="20" height="30" xoffset="1" yoffset="-2" xadvance="22" page="0" chnl="15"/>
    stray text
    <char/>
    <char id="49" x="20" y="64" width="16" height="32" xoffset="-3" yoffset="+4" xadvance="18" page="0" chnl="15"/>
  </chars>
</font>)";

class FontImport : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    bingo::GameManager::RegisterRootComponents();
    font = std::make_shared<engine::FontAsset>();
    font->name = "Digits";
    // No description in these tests uses this index, so finding it again proves that the table was
    // not replaced.
    previous.index = 999;
    // Held as a text of the asset would hold it.
    shown = engine::Font::ForAsset(font);
    shown->SetCharacterTable({previous});
  }
  void TearDown() override {
    CustomFontImportor::ResetForTests();
    EngineWorld::TearDown();
  }

  // The importer on a new object, its fields set before it is created.
  void Import(std::shared_ptr<engine::FontAsset> f, const std::string* xml) {
    auto* o = engine::SceneObject::Create("Importer");
    // On an active object, Add would start the importer before its fields are set. Inactive, it
    // starts at SetActive(true) below, with both in place.
    o->SetActive(false);
    auto* importer = o->Add<CustomFontImportor>();
    importer->font = std::move(f);
    // A null xml leaves textAsset unset, which is how a test gets the case of the missing text.
    if (xml) importer->textAsset = std::make_shared<engine::TextAsset>("digits", *xml);
    o->SetActive(true);
  }

  // Looks the font up by its asset on each call and does not read shown, so a table stored in some
  // other font object would be noticed.
  const std::vector<CharacterInfo>& Table() { return engine::Font::ForAsset(font)->CharacterTable(); }

  std::shared_ptr<engine::FontAsset> font;
  std::shared_ptr<engine::Font> shown;
  CharacterInfo previous;
};

// The four corners are worked out from uv, so a caller gives only the rectangle. The v axis grows
// upwards, which makes top the larger value.
void ExpectEntry(const CharacterInfo& e, int index, engine::Rect uv, int minX, int maxX, int minY, int maxY, int advance,
                 int w, int h) {
  SCOPED_TRACE(index);
  EXPECT_EQ(e.index, index);
  EXPECT_FLOAT_EQ(e.uv.x, uv.x);
  EXPECT_FLOAT_EQ(e.uv.y, uv.y);
  EXPECT_FLOAT_EQ(e.uv.width, uv.width);
  EXPECT_FLOAT_EQ(e.uv.height, uv.height);
  const float right = uv.x + uv.width, top = uv.y + uv.height;
  EXPECT_EQ(e.uvBottomLeft, engine::Vector2(uv.x, uv.y));
  EXPECT_EQ(e.uvBottomRight, engine::Vector2(right, uv.y));
  EXPECT_EQ(e.uvTopLeft, engine::Vector2(uv.x, top));
  EXPECT_EQ(e.uvTopRight, engine::Vector2(right, top));
  EXPECT_EQ(e.minX, minX);
  EXPECT_EQ(e.maxX, maxX);
  EXPECT_EQ(e.minY, minY);
  EXPECT_EQ(e.maxY, maxY);
  EXPECT_EQ(e.advance, advance);
  EXPECT_EQ(e.glyphWidth, w);
  EXPECT_EQ(e.glyphHeight, h);
}

// Glyph 49 as an example, in the atlas of 256 by 128: y 64 plus height 32 leaves (128 - 96) / 128
// = 0.25 as the bottom of the rectangle. minX is the offset -3 and maxX is -3 + 16 = 13; maxY is
// -4 and minY is -4 - 32 = -36. The empty char element and the stray text give no entry, hence the
// size of 2.
TEST_F(FontImport, TheDescriptionGivesOneEntryPerGlyphInDocumentOrder) {
  const std::string xml = kDescription;
  Import(font, &xml);
  ASSERT_EQ(Table().size(), 2u);
  // (0, 0): the top of the rectangle is 1.0, its bottom (128 - 30) / 128.
  ExpectEntry(Table()[0], 48, {0.0f, 98.0f / 128, 20.0f / 256, 30.0f / 128}, 1, 21, -28, 2, 22, 20, 30);
  EXPECT_FLOAT_EQ(Table()[0].uvTopLeft.y, 1.0f);
  // Negative x offset; y offset +4 gives maximum y -4.
  ExpectEntry(Table()[1], 49, {20.0f / 256, 32.0f / 128, 16.0f / 256, 32.0f / 128}, -3, 13, -36, -4, 18, 16, 32);
  EXPECT_EQ(log.Count("生成成功."), 1);
  EXPECT_TRUE(engine::Font::ForAsset(font)->Find(49)) << "texts of the asset see the table";
}

TEST_F(FontImport, TheTableOutlivesTheImporterWhileNoTextHoldsTheFont) {
  // With shown released the test no longer keeps the font alive, and destroying the importer below
  // takes away that possible holder too.
  shown.reset();
  const std::string xml = kDescription;
  Import(font, &xml);
  engine::Destroy(engine::SceneObject::FindGlobal("Importer"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Font::ForAsset(font)->CharacterTable().size(), 2u) << "a text made now sees the glyphs";
}

// An empty chars element is a valid description: it replaces the old entry with nothing and logs
// success. A missing chars element is refused instead, as the next test shows.
TEST_F(FontImport, NoGlyphsGiveAnEmptyTable) {
  const std::string xml = R"(<font><common scaleW="64" scaleH="64"/><chars count="0"></chars></font>)";
  Import(font, &xml);
  EXPECT_TRUE(Table().empty());
  EXPECT_EQ(log.Count("生成成功."), 1);
}

TEST_F(FontImport, ABadDescriptionKeepsThePreviousTableWithOneLine) {
  // Puts one char element into an otherwise valid font, so a glyph case can fail only on the
  // attributes it passes.
  auto glyph = [](const std::string& attributes) {
    return R"(<font><common scaleW="64" scaleH="32"/><chars><char )" + attributes + "/></chars></font>";
  };
  // Holds the glyph attributes except xadvance and ends in a space, so that a case can append its
  // own xadvance.
  const std::string good = R"(id="65" x="0" y="0" width="8" height="8" xoffset="0" yoffset="0" )";
  struct Case {
    const char* name;
    std::string xml;
    std::string logged;
  };
  // The value 4294967296 is 2 to the power of 32: a parser that wrapped around would read it as 0
  // and accept it.
  const std::vector<Case> cases = {
      {"malformed XML", "<font><common scaleW=\"64\"", "malformed XML"},
      {"not a font", "<atlas/>", "the document element is not \"font\""},
      {"no common", "<font><chars/></font>", "font/common: element is missing"},
      {"no chars", R"(<font><common scaleW="64" scaleH="32"/></font>)", "font/chars: element is missing"},
      {"missing scaleH", R"(<font><common scaleW="64"/><chars/></font>)", "font/common: attribute \"scaleH\" is missing"},
      {"missing attribute", glyph(good), "font/chars/char[0]: attribute \"xadvance\" is missing"},
      {"fraction", glyph(good + R"(xadvance="8.5")"), "attribute \"xadvance\" is not a decimal integer"},
      {"hexadecimal", glyph(good + R"(xadvance="0x8")"), "attribute \"xadvance\" is not a decimal integer"},
      {"blank around", glyph(good + R"(xadvance=" 8")"), "attribute \"xadvance\" is not a decimal integer"},
      {"trailing letters", glyph(good + R"(xadvance="8px")"), "attribute \"xadvance\" is not a decimal integer"},
      {"sign only", glyph(good + R"(xadvance="-")"), "attribute \"xadvance\" is not a decimal integer"},
      {"beyond 32 bits", glyph(good + R"(xadvance="4294967296")"), "attribute \"xadvance\" is not a decimal integer"},
      {"zero atlas width", R"(<font><common scaleW="0" scaleH="32"/><chars/></font>)", "\"scaleW\" must be above 0"},
      {"negative atlas height", R"(<font><common scaleW="64" scaleH="-32"/><chars/></font>)", "\"scaleH\" must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, because the counts below must cover this import alone.
    log.Clear();
    Import(font, &c.xml);
    ASSERT_EQ(Table().size(), 1u);
    EXPECT_EQ(Table()[0].index, 999);
    EXPECT_EQ(log.Count(c.logged), 1);
    EXPECT_EQ(log.Count("CustomFontImportor"), 1) << "one line";
    EXPECT_EQ(log.Count("生成成功."), 0);
  }
}

// One import lacks the font, the other the text asset. Both log the same line, hence the count of
// 2.
TEST_F(FontImport, AMissingFieldKeepsThePreviousTable) {
  const std::string xml = kDescription;
  Import(nullptr, &xml);
  Import(font, nullptr);
  EXPECT_EQ(log.Count("请设置font和textAsset."), 2);
  ASSERT_EQ(Table().size(), 1u);
  EXPECT_EQ(Table()[0].index, 999);
}

TEST_F(FontImport, TheRegisteredFieldsCarryTheAssets) {
  auto* info = engine::ComponentRegistry::Instance().Find("CustomFontImportor");
  ASSERT_TRUE(info);
  std::vector<std::string> names;
  for (const auto& f : info->fields) names.push_back(f.name);
  // An ordered comparison: adding, renaming or reordering a registered field fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"font", "textAsset"}));
}

}  // namespace
