// TestJieSuan: the development reader of the settlement reply.
#if defined(BINGO_DEV_TOOLS)
#include "room/TestJieSuan.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindTestJieSuan(Bindings& b) {
  b.Class<TestJieSuan, engine::Behaviour>("TestJieSuan")
      .Property("Btn", &TestJieSuan::Btn)
      .Method("BtnClick", &TestJieSuan::BtnClick)
      .Method("GetJieSuanData", &TestJieSuan::GetJieSuanData);
}

}  // namespace bingo::bind
#endif
