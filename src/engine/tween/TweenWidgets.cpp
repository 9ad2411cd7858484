// Shortcut tweens on widgets: fades, colours, fills and typing. Each holds its widget as a Ref.
#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/base/Random.h"
#include "engine/ui/Text.h"
#include "engine/tween/TweenNode.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

using tweening::Node;
using tweening::ValueNode;

// The widget counterpart of TransformValue: get and set work on a plain reference, and only the
// two wrappers know the Ref. They dereference it untested, so they may run only while the widget
// lives, which is why it is also passed to Register as the target.
template <class T, class W>
Tween WidgetValue(W& widget, std::function<T(W&)> get, std::function<void(W&, T)> set, T to, float duration) {
  auto node = std::make_shared<ValueNode<T>>();
  Ref<W> ref(&widget);
  node->get = [ref, get] { return get(*ref); };
  node->set = [ref, set](T v) { set(*ref, v); };
  node->param = to;
  return tweening::Register(node, TweenTarget(static_cast<const Component*>(&widget)), true, duration);
}

// Retypes a Text from what it shows at the start into the target string. Each step builds the
// whole string anew through TypingText, so progress may also run backwards.
struct TypeNode : Node {
  Ref<Text> text;
  // Hides Node::target inside this struct; the base member of that name is the TweenTarget, not
  // the text.
  std::string target;
  std::string previous;
  bool richText = true;
  ScrambleMode scramble = ScrambleMode::None;
  std::string chars;

  void Capture() override { previous = text->GetText(); }
  void Apply(double eased, double raw, int, bool) override {
    // Writes the target itself, even if the ease does not finish at 1.
    if (raw >= 1) return text->SetText(target);
    text->SetText(TypingText(previous, target, static_cast<float>(eased), richText, scramble, chars));
  }
};

// One visible character or one markup tag.
struct Piece {
  std::string text;
  bool tag = false;
};

// Gives the length of a UTF-8 sequence from its first byte: 0xC3 gives 2. A byte that cannot lead
// a sequence counts as one character, so Split always moves on.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Cuts text so that counting never splits a tag or a character: "<b>Hi</b>" gives four pieces, two
// of them visible.
std::vector<Piece> Split(const std::string& s, bool richText) {
  std::vector<Piece> out;
  size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      size_t close = s.find('>', i);
      // A '<' with no '>' after it falls through and counts as a visible character.
      if (close != std::string::npos) {
        out.push_back({s.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    size_t n = std::min(CodePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
    out.push_back({s.substr(i, n), false});
    i += n;
  }
  return out;
}

// Returns a reference to a static string or to custom, so custom must outlive the result. The
// result is never empty, which the random index in TypingText needs.
const std::string& ScrambleSet(ScrambleMode mode, const std::string& custom) {
  static const std::string kAll = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static const std::string kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const std::string kLower = "abcdefghijklmnopqrstuvwxyz";
  static const std::string kDigits = "0123456789";
  switch (mode) {
    case ScrambleMode::Uppercase: return kUpper;
    case ScrambleMode::Lowercase: return kLower;
    case ScrambleMode::Numerals: return kDigits;
    case ScrambleMode::Custom: return custom.empty() ? kAll : custom;
    default: return kAll;
  }
}

}  // namespace

// Joins the first characters of the target to the tail of the previous text, or to random
// characters when scrambling. A third of the way from "Hello" to "Bye" gives "B" and "ello".
std::string TypingText(const std::string& previous, const std::string& target, float progress, bool richText,
                       ScrambleMode scramble, const std::string& scrambleChars) {
  auto pieces = Split(target, richText);
  size_t visible = 0;
  for (const auto& p : pieces) visible += p.tag ? 0 : 1;
  double p = std::clamp(static_cast<double>(progress), 0.0, 1.0);
  size_t shown = static_cast<size_t>(std::lround(p * static_cast<double>(visible)));
  std::string out;
  size_t count = 0;
  for (const auto& piece : pieces) {
    if (!piece.tag) {
      // Stops at the next visible piece rather than right after the last shown one, so tags in
      // between are kept: "<b>H</b>i" with one character shown gives "<b>H</b>".
      if (count == shown) break;
      ++count;
    }
    out += piece.text;
  }
  // Drops what is left of a longer old text. Rounding brings this on early: 3 visible characters
  // are all shown from progress 2.5 / 3. A target with no visible characters replaces the old text
  // at once.
  if (shown == visible) return target;
  if (scramble != ScrambleMode::None) {
    const std::string& set = ScrambleSet(scramble, scrambleChars);
    // Drawn again on each call, so the tail flickers until the real characters reach it.
    for (size_t i = shown; i < visible; ++i) out += set[static_cast<size_t>(Random::Range(0, static_cast<int>(set.size())))];
    return out;
  }
  auto before = Split(previous, richText);
  size_t seen = 0;
  std::string rest;
  for (const auto& piece : before) {
    if (piece.tag) {
      // Old tags ahead of the cut go with the characters around them; later ones stay with the
      // tail.
      if (seen >= shown) rest += piece.text;
      continue;
    }
    if (seen++ >= shown) rest += piece.text;
  }
  return out + rest;
}

Tween Tweens::Fade(Graphic& g, float to, float duration) {
  return WidgetValue<float, Graphic>(
      g, [](Graphic& w) { return w.Alpha(); }, [](Graphic& w, float a) { w.SetAlpha(a); }, to, duration);
}

Tween Tweens::Fade(CanvasGroup& g, float to, float duration) {
  return WidgetValue<float, CanvasGroup>(
      g, [](CanvasGroup& w) { return w.alpha; }, [](CanvasGroup& w, float a) { w.alpha = a; }, to, duration);
}

Tween Tweens::Color(Graphic& g, engine::Color to, float duration) {
  return WidgetValue<engine::Color, Graphic>(
      g, [](Graphic& w) { return w.GetColor(); }, [](Graphic& w, engine::Color c) { w.SetColor(c); }, to, duration);
}

Tween Tweens::Fill(Image& image, float to, float duration) {
  return WidgetValue<float, Image>(
      image, [](Image& w) { return w.FillAmount(); }, [](Image& w, float f) { w.SetFillAmount(f); }, to, duration);
}

Tween Tweens::Type(Text& text, std::string target, float duration, bool richText, ScrambleMode scramble,
                   std::string scrambleChars) {
  auto node = std::make_shared<TypeNode>();
  node->text = Ref<Text>(&text);
  node->target = std::move(target);
  node->richText = richText;
  node->scramble = scramble;
  node->chars = std::move(scrambleChars);
  return tweening::Register(node, TweenTarget(static_cast<const Component*>(&text)), true, duration);
}

}  // namespace engine
