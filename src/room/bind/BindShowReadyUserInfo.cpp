// ShowReadyUserInfo: the player bar's drawing, its rolling counter and the user-center window.
#include "room/ShowReadyUserInfo.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindShowReadyUserInfo(Bindings& b) {
  using C = ShowReadyUserInfo;
  // The handles point at engine objects that can be destroyed while a script still holds them; the
  // bridge checks the receiver on each method call and raises an error rather than running on a
  // dead one.
  b.Class<C, engine::Behaviour>("ShowReadyUserInfo")
      .Property("userIcon", &C::userIcon)
      .Property("userKuangImg", &C::userKuangImg)
      .Property("nameText", &C::nameText)
      .Property("jingYanImage", &C::jingYanImage)
      .Property("LevelText", &C::LevelText)
      .Property("expPercentText", &C::expPercentText)
      .Property("coinText1", &C::coinText1)
      .Property("coinText2", &C::coinText2)
      .Property("coinText3", &C::coinText3)
      .Property("userCenterBtn", &C::userCenterBtn)
      .Property("userCenterBtn2", &C::userCenterBtn2)
      .Method("ShowInfo", &C::ShowInfo)
      .Method("ShowInfoWithRallText", &C::ShowInfoWithRallText)
      .Method("RefreshUserUI", &C::RefreshUserUI)
      .Method("RefreshUserUserTicketAndItemWithoutRall", &C::RefreshUserUserTicketAndItemWithoutRall)
      .Method("BtnClick", &C::BtnClick)
      .Method("ShowUserCenter", &C::ShowUserCenter)
      .Static("ShowTextWithRall", [](int32_t startValue, int32_t endValue, engine::Text* text) {
        // Being a static, this sits on the class table and takes no receiver:
        // ShowReadyUserInfo.ShowTextWithRall(0, 100, text), with a dot. A colon would add a fourth
        // argument and fail the match.
        return C::ShowTextWithRall(startValue, endValue, text);
      });
}

}  // namespace bingo::bind
