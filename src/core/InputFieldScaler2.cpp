#include "core/InputFieldScaler2.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"

namespace bingo {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (true) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      return lines;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
}

}  // namespace

void InputFieldScaler2::OnCreate() {
  m_Rect = &GetTransform();
  _inputField = Object().Get<engine::InputField>();
  engine::InputField* field = _inputField.Get();
  if (!field) {
    engine::Log::Warning("InputFieldScaler2 on " + Object().Path() + ": no input field on the object");
    return;
  }
  if (engine::Text* text = field->textComponent.Get()) text->fontSize = kAppliedFontSize;
  if (auto* placeholder = dynamic_cast<engine::Text*>(field->placeholder.Get())) placeholder->fontSize = kAppliedFontSize;
  originalSize = m_Rect->Size();
  field->lineType = fixedWidth ? engine::LineType::MultiLineNewline : engine::LineType::SingleLine;
  m_Rect->SetInsetAndSize(engine::RectEdge::Top, 0, engine::Layout::PreferredHeight(Object()));
}

void InputFieldScaler2::OnEnable() {
  if (engine::InputField* field = _inputField.Get())
    field->onValueChanged.Add(this, [this](std::string text) { OnValueChanged(text); });
}

engine::Text* InputFieldScaler2::TextComponent() const {
  engine::InputField* field = _inputField.Get();
  return field ? field->textComponent.Get() : nullptr;
}

engine::TextSettings InputFieldScaler2::Settings(engine::Vector2 extents) const {
  engine::TextSettings settings = TextComponent()->GenerationSettings(extents);
  settings.generateOutOfBounds = true;
  return settings;
}

float InputFieldScaler2::HorizontalMargin() const {
  if (_offsetTextComponentLeftRingt != 0) return _offsetTextComponentLeftRingt;
  engine::Text* text = TextComponent();
  if (!text || !m_Rect) return 0;
  // Both edges in the field's own space.
  const engine::Rect field = m_Rect->RectInSelf();
  const auto corners = text->GetTransform().WorldCorners();
  const float textLeft = m_Rect->InverseTransformPoint(corners[0]).x;
  const float textRight = m_Rect->InverseTransformPoint(corners[2]).x;
  _offsetTextComponentLeftRingt = std::fabs(field.x - textLeft) + std::fabs(field.x + field.width - textRight);
  return _offsetTextComponentLeftRingt;
}

float InputFieldScaler2::OffsetHeight() const {
  if (_offsetHeight != 0) return _offsetHeight;
  engine::Text* text = TextComponent();
  if (!text) return 0;
  _offsetHeight = engine::TextMeasure::Preferred(text->GetText(), Settings({0, 0}), {0, 0}, true).y / text->PixelsPerUnit();
  return _offsetHeight;
}

float InputFieldScaler2::PreferredWidth() const {
  if (fixedWidth) return originalSize.x;
  engine::Text* text = TextComponent();
  if (!text) return originalSize.x;
  const float width =
      engine::TextMeasure::Preferred(text->GetText(), Settings({0, 0}), {0, 0}, true).x / text->PixelsPerUnit() +
      HorizontalMargin();
  return keepInitWidthSize ? std::max(width, originalSize.x) : width;
}

float InputFieldScaler2::PreferredHeight() const {
  engine::Text* text = TextComponent();
  if (!text) return -1;
  const float ppu = text->PixelsPerUnit();
  // The pixel-adjusted width of the text's rect, whether or not the width is fixed.
  const engine::Vector2 extents{text->GetTransform().Size().x * ppu, 0};
  return engine::TextMeasure::Preferred(text->GetText(), Settings(extents), extents, true).y / ppu + OffsetHeight();
}

void InputFieldScaler2::SetWidth(float width) {
  // The width along the current anchors: the anchors' span in the parent plus the size delta.
  const engine::Vector2 size = m_Rect->Size();
  engine::Vector2 delta = m_Rect->SizeDelta();
  delta.x += width - size.x;
  m_Rect->SetSizeDelta(delta);
}

void InputFieldScaler2::OnValueChanged(const std::string&) {
  if (!m_Rect) return;
  const float h = engine::Layout::PreferredHeight(Object());
  engine::ScrollPanel* scroll = scrollRect.Get();
  const float v = scroll ? scroll->GetTransform().Size().y : 0;
  if (!fixedWidth) SetWidth(engine::Layout::PreferredWidth(Object()));
  if (scroll && scroll->content) scroll->content->GetTransform().SetInsetAndSize(engine::RectEdge::Top, 1, h);
  m_Rect->SetInsetAndSize(engine::RectEdge::Top, 0, h);
  if (scroll && h > v) {
    engine::Canvas::ForceUpdate();
    scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 0});
    engine::Canvas::ForceUpdate();
  }
}

void InputFieldScaler2::RefreshTablePostion(const std::string& str, float, float) {
  codeArr = SplitLines(str);
  if (isTheSame(lastDataArray, codeArr)) return;
  lastDataArray = codeArr;
}

bool InputFieldScaler2::isTheSame(const std::vector<std::string>& oldArr, const std::vector<std::string>& newArr) {
  if (oldArr.size() != newArr.size()) return false;
  for (size_t i = 0; i < oldArr.size(); ++i) {
    if (oldArr[i] != newArr[i]) {
      editCodeIndex = static_cast<int32_t>(i);
      return false;
    }
  }
  return true;
}

void InputFieldScaler2::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("InputFieldScaler2")) return;
  registry.Register<InputFieldScaler2>("InputFieldScaler2", "Behaviour")
      .Field("scrollRect", &InputFieldScaler2::scrollRect)
      .Field("fontSize", &InputFieldScaler2::fontSize)
      .Field("fixedWidth", &InputFieldScaler2::fixedWidth)
      .Field("keepInitWidthSize", &InputFieldScaler2::keepInitWidthSize)
      .Field("priority", &InputFieldScaler2::priority);
}

}  // namespace bingo
