// TopUI: the toast, the busy overlay and the disconnect panel; DisconnUIType its layouts.
#include "hall_ui/TopUI.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindTopUI(Bindings& b) {
  b.Enum<DisconnUIType>("DisconnUIType", {{"QuiteAndReconnectType", DisconnUIType::QuiteAndReconnectType},
                                          {"ReconnectType", DisconnUIType::ReconnectType}});
  b.Class<TopUI, engine::Behaviour>("TopUI")
      .StaticProperty("Instance", [] { return TopUI::Instance; })
      .Property("progressBg", &TopUI::progressBg)
      .Property("UIError", &TopUI::UIError)
      .Method("ShowMessage", &TopUI::ShowMessage)
      .Method("ShowDisconnect", &TopUI::ShowDisconnect)
      .Method("SetDisconnectType", &TopUI::SetDisconnectType)
      .Method("ShowProgressUI", &TopUI::ShowProgressUI)
      .Method("HiddenProgressUI", &TopUI::HiddenProgressUI);
}

}  // namespace bingo::bind
