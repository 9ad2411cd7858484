// TouchData: the touch helper's per-finger record, crossing as a copy.
#include "core/Manager.h"
#include "hall_map/bind/HallMapBinders.h"

namespace bingo::bind {

void BindTouchData(Bindings& b) {
  b.Class<TouchData>("TouchData")
      .Constructors<TouchData()>()
      .Property("isTouch", &TouchData::isTouch)
      .Property("touchId", &TouchData::touchId);
}

}  // namespace bingo::bind
