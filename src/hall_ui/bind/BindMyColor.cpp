// MyColor: the colour helpers.
#include "hall_ui/MyColor.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindMyColor(Bindings& b) {
  b.Class<MyColor>("MyColor")
      .Static("ColorToInt", [](engine::Color c) { return MyColor::ColorToInt(c); })
      .Static("DecimalToHex", [](int32_t num) { return MyColor::DecimalToHex(num); })
      .Static("EncodeColor", [](engine::Color c) { return MyColor::EncodeColor(c); });
}

}  // namespace bingo::bind
