// CanvasGroup for scripts: alpha, interactable and whether it blocks hits.
#include "engine/ui/CanvasGroup.h"
#include "scripting/bind/BindWidgets.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindCanvasGroup(Bindings& b) {
  using engine::CanvasGroup;
  b.Class<CanvasGroup, engine::Component>("CanvasGroup")
      .Property("alpha", &CanvasGroup::alpha)
      .Property("interactable", &CanvasGroup::interactable)
      .Property("blocksRaycasts", &CanvasGroup::blocksHits)
      .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace bingo
