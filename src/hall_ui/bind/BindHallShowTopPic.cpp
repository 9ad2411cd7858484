// HallShowTopPic: the picture counter's fields and operations.
#include "hall_ui/HallShowTopPic.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindHallShowTopPic(Bindings& b) {
  b.Class<HallShowTopPic, engine::Behaviour>("HallShowTopPic")
      .Property("NumText", &HallShowTopPic::NumText)
      .Property("BgBtn", &HallShowTopPic::BgBtn)
      .Method("ShowNumStr", &HallShowTopPic::ShowNumStr)
      .Method("ShowPicView", &HallShowTopPic::ShowPicView);
}

}  // namespace bingo::bind
