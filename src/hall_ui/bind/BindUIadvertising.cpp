// UIadvertising: the watch-more window's friends window opener.
#include "hall_ui/UIadvertising.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindUIadvertising(Bindings& b) {
  b.Class<UIadvertising, engine::Behaviour>("UIadvertising")
      .Method("ShowUIadvertising", &UIadvertising::ShowUIadvertising);
}

}  // namespace bingo::bind
