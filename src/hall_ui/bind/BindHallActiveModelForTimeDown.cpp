// HallActiveModelForTimeDown: a system-button row held on an object.
#include "config/csvSystemUIBtnModel.h"
#include "hall_ui/HallActiveModelForTimeDown.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindHallActiveModelForTimeDown(Bindings& b) {
  b.Class<HallActiveModelForTimeDown, engine::Behaviour>("HallActiveModelForTimeDown")
      .Property("model", &HallActiveModelForTimeDown::model);
}

}  // namespace bingo::bind
