// One listener list per pointer kind, for scenes and scripts. It handles the kinds that have
// listeners, so an empty list never takes a drag or a click from the objects above it.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerListener : public Component, public PointerHandler {
 public:
  Event<PointerEventData&>& On(PointerKind kind) { return lists_[static_cast<size_t>(kind)]; }

  uint32_t HandledKinds() const override;
  void OnPointerDown(PointerEventData& d) override { Fire(PointerKind::Down, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(PointerKind::Up, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(PointerKind::Click, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(PointerKind::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(PointerKind::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(PointerKind::EndDrag, d); }
  void OnScroll(PointerEventData& d) override { Fire(PointerKind::Scroll, d); }
  void OnSubmit(PointerEventData& d) override { Fire(PointerKind::Submit, d); }

  static void Register();

 private:
  void Fire(PointerKind kind, PointerEventData& d) { On(kind).Invoke(d); }
  std::array<Event<PointerEventData&>, kPointerKindCount> lists_;
};

}  // namespace engine
