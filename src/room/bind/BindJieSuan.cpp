// JieSuan: the settlement panel's way back to the hall.
#include "room/JieSuan.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindJieSuan(Bindings& b) {
  b.Class<JieSuan, engine::Behaviour>("JieSuan")
      .Property("closeBtn", &JieSuan::closeBtn)
      .Method("BtnClick", &JieSuan::BtnClick);
}

}  // namespace bingo::bind
