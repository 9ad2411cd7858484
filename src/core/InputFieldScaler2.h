// A multi-line input field that sits as the content of a scroll view and grows with its text: it
// reports the size its text needs to the automatic layout, resizes the field and the view's content
// on every change and keeps the last line in view. It can also keep the lines of the last text given
// to it and tell where a new text first differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/TextMeasure.h"

namespace engine {
class InputField;
class ScrollPanel;
class Text;
class Transform;
}  // namespace engine

namespace bingo {

class InputFieldScaler2 : public engine::Behaviour, public engine::LayoutSource {
 public:
  // The font size applied to the text and the placeholder.
  static constexpr int kAppliedFontSize = 50;

  engine::Ref<engine::ScrollPanel> scrollRect;
  std::vector<std::string> codeArr;
  std::vector<std::string> lastDataArray;
  int32_t editCodeIndex = 0;
  // Not read: the applied size is kAppliedFontSize.
  int32_t fontSize = 40;
  bool fixedWidth = true;
  bool keepInitWidthSize = true;
  int32_t priority = 1;

  // The field's size as the template laid it out.
  engine::Vector2 originalSize;

  void OnCreate() override;
  // Listens to the field's changes; the listener is never removed, so a second enable listens twice
  // (the resize it repeats gives the same result).
  void OnEnable() override;

  void OnValueChanged(const std::string& text);
  // Keeps the lines of str; tableH and scrollContentH do not affect it.
  void RefreshTablePostion(const std::string& str, float tableH, float scrollContentH);
  // Same line count and lines equal in order; the first differing index goes to editCodeIndex.
  bool isTheSame(const std::vector<std::string>& oldArr, const std::vector<std::string>& newArr);

  float MinWidth() const override { return -1; }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return -1; }
  float FlexibleHeight() const override { return -1; }
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  int LayoutPriority() const override { return priority; }

  static void Register();

 private:
  engine::Text* TextComponent() const;
  // The text component's settings for the extents, glyphs outside them allowed.
  engine::TextSettings Settings(engine::Vector2 extents) const;
  float HorizontalMargin() const;
  float OffsetHeight() const;
  void SetWidth(float width);

  engine::Transform* m_Rect = nullptr;
  engine::Ref<engine::InputField> _inputField;
  // Measured once they are not 0.
  mutable float _offsetHeight = 0;
  mutable float _offsetTextComponentLeftRingt = 0;
};

}  // namespace bingo
