/*
 * Updates progress texts and fill images, and moves progress views between an off-screen spot and
 * a visible parent. Null objects are skipped, so callers can pass views that lack a part.
 * SetPercent filters by rounded tenths and then goes through SetText, which filters by the text
 * itself.
 */
#include "resources/PackView.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/PlayEvents.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/UiHooks.h"

namespace bingo {

void PackView::SetText(engine::Text* text, std::string_view label, const std::string& value) {
  if (!text || text->GetText() == value) return;
  text->SetText(value);
  if (engine::PlayEvents::Active()) engine::PlayEvents::Post("download", std::string(label) + ": " + value);
}

void PackView::SetFill(engine::Image* image, float amount) {
  if (image) image->SetFillAmount(amount);
}

std::string PackView::Percent(float percent) { return engine::Format("{0:N1}%", percent); }

void PackView::SetPercent(engine::Text* text, std::string_view label, float percent, int64_t* lastTenths) {
  if (!text) return;
  // 12.34 gives 123 and 12.31 gives 123 as well, so the second call formats nothing.
  const int64_t tenths = std::llround(static_cast<double>(percent) * 10.0);
  // The last-character test forces a rewrite when something else has since put a text without a
  // percent sign there.
  if (lastTenths && *lastTenths == tenths && !text->GetText().empty() && text->GetText().back() == '%') return;
  if (lastTenths) *lastTenths = tenths;
  SetText(text, label, Percent(percent));
}

void PackView::Park(engine::SceneObject* view) {
  if (!view || view->IsMarkedForDestroy()) return;
  engine::SceneObject* layer = UiHooks::GetMidCanvasObject().Get();
  if (!layer) {
    engine::Log::Warning("progress view " + view->Name() + ": no pop-up layer to park under");
    return;
  }
  view->GetTransform().SetParent(layer, false);
  // Set after the reparenting, because a local position is measured from the parent.
  view->GetTransform().SetLocalPosition({kParkX, 0, 0});
}

void PackView::ShowUnder(engine::SceneObject* view, engine::SceneObject* parent, engine::Vector2 localPos) {
  if (!view || !parent || view->IsMarkedForDestroy()) return;
  view->GetTransform().SetParent(parent, false);
  view->GetTransform().SetLocalPosition({localPos.x, localPos.y, 0});
  view->SetActive(true);
}

}  // namespace bingo
