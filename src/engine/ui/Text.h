// The text widget. Markup is read only when richText is on (off by default), so table or player
// text shown in an ordinary text cannot inject tags.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

class Font;

class Text : public Graphic, public LayoutSource {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  float lineSpacing = 1;

  // A default font (no character table) when none was set.
  const std::shared_ptr<Font>& GetFont() const;
  void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }

  // The nearest canvas's scale factor (1 outside a canvas).
  float PixelsPerUnit() const;
  // This text's settings for the given extents, as the measurement takes them.
  TextSettings GenerationSettings(Vector2 extents) const;

  // Unbounded width; height measured at the rect's width.
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }

  std::string Describe() const override;
  static void Register();

 private:
  std::string text_;
  std::shared_ptr<Font> font_;
};

}  // namespace engine
