// The notice window for scripts and scene bindings: its page load and its fields.
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/NoticeScreens.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// Nothing here is static, so a script needs a ShowNextVersion object to read a field or call a
// method. The methods are bound without wrappers, which makes their C++ signatures the script
// signatures too: a changed parameter changes what scripts must pass.
void BindShowNextVersion(Bindings& b) {
  using S = ShowNextVersion;
  b.Class<S, engine::Behaviour>("ShowNextVersion")
      .Property("MaxNum", &S::MaxNum)
      .Property("imageIndex", &S::imageIndex)
      .Property("scrollW", &S::scrollW)
      .Property("scrollH", &S::scrollH)
      .Property("CanShowLoading", &S::CanShowLoading)
      .Property("LoadObj", &S::LoadObj)
      .Method("CreateImage", &S::CreateImage)
      .Method("LeftClick", &S::LeftClick)
      .Method("RightClick", &S::RightClick)
      .Method("CloseClick", &S::CloseClick);
}

}  // namespace bingo
