/*
 * Works out the handled kinds afresh from the listener lists on each query, so adding a listener
 * at run time needs no further bookkeeping.
 */
#include "engine/ui/PointerListener.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

uint32_t PointerListener::HandledKinds() const {
  uint32_t kinds = 0;
  for (int k = 0; k < kPointerKindCount; ++k)
    if (lists_[static_cast<size_t>(k)].Count() > 0) kinds |= KindBit(static_cast<PointerKind>(k));
  return kinds;
}

void PointerListener::Register() {
  ComponentRegistry::Instance().Register<PointerListener>("PointerListener", "Component");
}

}  // namespace engine
