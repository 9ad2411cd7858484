#include "hall_ui/PopUpWindowClose.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "hall_ui/MidCanvasControl.h"

namespace bingo {

void PopUpWindowClose::Close() {
  if (Object().IsMarkedForDestroy()) return;  // a second click in the same frame closes nothing more
  engine::Destroy(&Object());
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void PopUpWindowClose::CloseDirect() {
  if (Object().IsMarkedForDestroy()) return;
  engine::Destroy(&Object());
  if (!MidCanvasControl::Instance) return;
  engine::SceneObject* bg = MidCanvasControl::Instance->GetBlackBg().Get();
  if (!bg) return;
  // The window's own object goes at the end of the frame; only windows that stay count.
  for (int i = 0; i < bg->ChildCount(); ++i) {
    engine::SceneObject* child = bg->Child(i);
    if (child != &Object() && !child->IsMarkedForDestroy()) return;
  }
  MidCanvasControl::Instance->HiddenBlackBg();
}

void PopUpWindowClose::OnStart() {
  if (closeBtn) closeBtn->onClick.Add(this, [this] { Close(); });
}

void PopUpWindowClose::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("PopUpWindowClose")) return;
  registry.Register<PopUpWindowClose>("PopUpWindowClose", "Behaviour")
      .Field("closeBtn", &PopUpWindowClose::closeBtn)
      .Operation("Close", &PopUpWindowClose::Close)
      .Operation("CloseDirect", &PopUpWindowClose::CloseDirect);
}

}  // namespace bingo
