/*
 * Picks a text or image by the object's name and starts an unscaled, linear fade on it, first for
 * the root and then for its descendants.
 */
#include "hall_ui/FadeByNames.h"

#include <string_view>

#include "engine/tween/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Text.h"

namespace bingo {

namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  // The length test comes first, since the unsigned subtraction would wrap for a name shorter than
  // the ending.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void FadeOne(engine::SceneObject& o, float alpha, float time) {
  const std::string& name = o.Name();
  engine::Graphic* g = nullptr;
  if (EndsWith(name, "Text"))
    g = o.Get<engine::Text>();
  else if (EndsWith(name, "Image") || EndsWith(name, "Button"))
    g = o.Get<engine::Image>();
  // g stays null when the ending matches but the component is missing.
  if (g) engine::Tweens::Fade(*g, alpha, time).SetEase(engine::Ease::Linear).SetUnscaled(true);
}

}  // namespace

void FadeByNames(engine::SceneObject* obj, float alpha, float time) {
  if (!obj) return;
  FadeOne(*obj, alpha, time);
  obj->ForEachDescendant([&](engine::SceneObject& o) { FadeOne(o, alpha, time); }, true);
}

}  // namespace bingo
