// A text input field. Setting the text fires onValueChanged when it changes (appending is setting);
// the character limit and a single-line field's lack of newlines apply to every write. There is no
// on-screen keyboard: the driver focuses the field and types into it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/base/Ref.h"

namespace engine {

class Graphic;
class Text;

// Integer values are what scripts pass; keep the order.
enum class LineType : int { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Component, public PointerHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while the field is empty
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;  // code points; 0 is unlimited
  bool interactable = true;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  void AppendText(const std::string& more) { SetText(text_ + more); }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: onEndEdit fires with the text when the field was focused.
  void DeactivateInputField();
  // Types as a keyboard would: "\n" ends the edit of a single-line or submitting field, and is kept
  // in a multi-line newline field; backspace (U+0008) removes the last code point.
  void Type(const std::string& typed);

  uint32_t HandledKinds() const override { return KindBit(PointerKind::Click) | KindBit(PointerKind::Submit); }
  void OnPointerClick(PointerEventData&) override;
  void OnSubmit(PointerEventData&) override;

  void OnCreate() override { Show(); }
  std::string Describe() const override;
  static void Register();

 private:
  std::string Limit(std::string text) const;
  void Show();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
