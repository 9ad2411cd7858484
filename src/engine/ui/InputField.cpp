/*
 * Holds the text of an input field, limits each write to it and mirrors it into the linked text
 * and placeholder. Typing, appending and property writes all end in SetText, which limits,
 * compares, stores, shows and then notifies. Focus gates typing: Type tries to gain it first, and
 * losing it fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {

std::string InputField::Limit(std::string text) const {
  if (lineType == LineType::SingleLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  if (characterLimit > 0) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // Counts UTF-8 lead bytes, so the cut falls between code points. With a limit of 2, "aéb" is
      // four bytes; the count reaches 2 at é, and b at index 3 triggers the resize to 3 bytes,
      // leaving "aé".
      if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continuation byte
      if (count == characterLimit) {
        text.resize(i);
        break;
      }
      ++count;
    }
  }
  return text;
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limit(std::move(text));
  Show();
}

void InputField::SetText(std::string text) {
  std::string limited = Limit(std::move(text));
  // Compares after limiting, so typing into a full field changes nothing and fires no event.
  if (limited == text_) return;
  text_ = std::move(limited);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (interactable && IsActiveAndEnabled()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event fires, so a listener that calls this again returns at once and
  // doesn't fire it twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& typed) {
  ActivateInputField();
  if (!focused_) return;
  size_t i = 0;
  // Focus is checked again for each character because an onValueChanged listener may end the edit
  // midway; the rest of the input is then dropped.
  while (i < typed.size() && focused_) {
    char c = typed[i];
    if (c == '\n' && lineType != LineType::MultiLineNewline) {
      DeactivateInputField();
      return;
    }
    if (c == '\b') {
      // Strips the continuation bytes and then the lead byte, so é loses both its bytes in one
      // backspace. On empty text SetText sees no change.
      std::string t = text_;
      while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
      if (!t.empty()) t.pop_back();
      SetText(std::move(t));
      ++i;
      continue;
    }
    // Gathers a whole code point, so listeners don't receive half of a multi-byte character.
    size_t len = 1;
    while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
    AppendText(typed.substr(i, len));
    i += len;
  }
}

void InputField::OnPointerClick(PointerEventData&) {
  // The click also needs the canvas groups to allow interaction, a check that a direct
  // ActivateInputField call skips.
  if (interactable && CanvasGroup::InteractableAt(Object())) ActivateInputField();
}

void InputField::OnSubmit(PointerEventData&) { DeactivateInputField(); }

std::string InputField::Describe() const {
  std::string out = "input \"";
  // Newlines are escaped so that they don't break the description across lines.
  for (char c : text_) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

void InputField::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<LineType>({{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}});
  r.Register<InputField>("InputField", "Component")
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("lineType", &InputField::lineType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable)
      .Property<std::string>("text", [](const InputField& f) { return f.GetText(); },
                             [](InputField& f, std::string s) { f.SetText(std::move(s)); });
}

}  // namespace engine
