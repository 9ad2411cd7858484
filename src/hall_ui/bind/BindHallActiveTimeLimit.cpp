// HallActiveTimeLimit: a count-down and a system-button row held on an object.
#include "config/csvSystemUIBtnModel.h"
#include "hall_ui/HallActiveTimeLimit.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindHallActiveTimeLimit(Bindings& b) {
  b.Class<HallActiveTimeLimit, engine::Behaviour>("HallActiveTimeLimit")
      .Property("countDownTime", &HallActiveTimeLimit::countDownTime)
      .Property("model", &HallActiveTimeLimit::model);
}

}  // namespace bingo::bind
