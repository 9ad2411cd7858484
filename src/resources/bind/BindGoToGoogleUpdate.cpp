// The store button for scripts.
#include "engine/ui/Button.h"
#include "resources/GoToGoogleUpdate.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// BtnClick is bound as a method, so a script can run the button's action itself without a press on
// sureBtn.
void BindGoToGoogleUpdate(Bindings& b) {
  b.Class<GoToGoogleUpdate, engine::Behaviour>("GoToGoogleUpdate")
      .Property("sureBtn", &GoToGoogleUpdate::sureBtn)
      .Method("BtnClick", &GoToGoogleUpdate::BtnClick);
}

}  // namespace bingo
