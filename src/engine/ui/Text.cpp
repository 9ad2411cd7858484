/*
 * Turns a text widget's fields into measurement settings and reports its preferred size to layout.
 * Measuring happens in pixels at the root canvas's scale, and the results are divided by that
 * scale to return to canvas units. The script registration at the end exposes the same fields.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const std::shared_ptr<Font>& Text::GetFont() const {
  // One default font is built on first use and shared by the texts that have none of their own.
  static const std::shared_ptr<Font> kDefault = std::make_shared<Font>("Default", 14);
  return font_ ? font_ : kDefault;
}

float Text::PixelsPerUnit() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->RootCanvas()->Scale() : 1.0f;
}

TextSettings Text::GenerationSettings(Vector2 extents) const {
  TextSettings s;
  // Passes the font as set, possibly null; measurement then estimates advances from the font size.
  s.font = font_;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.scaleFactor = PixelsPerUnit();
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.generationExtents = extents;
  return s;
}

float Text::PreferredWidth() const {
  TextSettings s = GenerationSettings({0, 0});
  // Zero extents turn wrapping off, so only "\n" breaks lines. Without a font, "abc" at size 14
  // and scale 2 measures 42 pixels, which is 21 units.
  return TextMeasure::Preferred(text_, s, {0, 0}, true).x / s.scaleFactor;
}

float Text::PreferredHeight() const {
  float ppu = PixelsPerUnit();
  // The rect's width is in units and must be scaled to pixels before wrapping. Without a UI rect
  // the width is 0, meaning unbounded, so the text does not wrap.
  Vector2 extents{GetTransform().HasUiRect() ? GetTransform().Size().x * ppu : 0, 0};
  TextSettings s = GenerationSettings(extents);
  return TextMeasure::Preferred(text_, s, extents, true).y / ppu;
}

std::string Text::Describe() const {
  std::string out = "\"";
  for (char c : text_) {
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out + "\"";
}

void Text::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                              {"LowerRight", 8}});
  r.RegisterEnum<HorizontalWrap>({{"Wrap", 0}, {"Overflow", 1}});
  r.RegisterEnum<VerticalWrap>({{"Truncate", 0}, {"Overflow", 1}});
  r.Register<Text>("Text", "Graphic")
      .Property<std::string>("text", [](const Text& t) { return t.GetText(); },
                             [](Text& t, std::string s) { t.SetText(std::move(s)); })
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("lineSpacing", &Text::lineSpacing)
      .Property<std::shared_ptr<FontAsset>>(
          "font", [](const Text& t) { return t.font_ ? t.font_->source.lock() : nullptr; },
          [](Text& t, std::shared_ptr<FontAsset> a) { t.SetFont(Font::ForAsset(a)); });
}

}  // namespace engine
