// UpdateRoomInformation: the room's bingo list, its script-called operations and its fields.
#include "room/UpdateRoomInformation.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

void BindUpdateRoomInformation(Bindings& b) {
  using U = UpdateRoomInformation;
  // The quoted names are what scripts use, and the compiler checks only the member pointers beside
  // them: renaming a member breaks the build, while changing a string breaks scripts at run time.
  // Getters hand the member over by reference, so a container field crosses as a live wrapper and
  // a script's Add or Clear on it changes the C++ container. Assigning a value of the wrong type
  // raises an error naming the field, such as "field 'UpdateRoomInformation.cardNumText' takes
  // ...", and leaves the member as it was.
  b.Class<U, engine::Behaviour>("UpdateRoomInformation")
      .Property("bingoNumText", &U::bingoNumText)
      .Property("playerNumText", &U::playerNumText)
      .Property("cardNumText", &U::cardNumText)
      .Property("parentObj", &U::parentObj)
      .Property("firstUserObj", &U::firstUserObj)
      .Property("secondUserObj", &U::secondUserObj)
      .Property("thirdUserObj", &U::thirdUserObj)
      .Property("fourthUserObj", &U::fourthUserObj)
      .Property("fiveUserObj", &U::fiveUserObj)
      .Property("PraiseImage", &U::PraiseImage)
      .Property("firstUserObjPos", &U::firstUserObjPos)
      .Property("secondUserObjPos", &U::secondUserObjPos)
      .Property("thirdUserObjPos", &U::thirdUserObjPos)
      .Property("fourthUserObjPos", &U::fourthUserObjPos)
      .Property("fiveUserObjPos", &U::fiveUserObjPos)
      .Property("defaultBottomPos", &U::defaultBottomPos)
      .Property("textModelArr", &U::textModelArr)
      .Property("hasBegainReleaseTextModel", &U::hasBegainReleaseTextModel)
      .Property("targetTextModelArrCount", &U::targetTextModelArrCount)
      .Method("InitObjects", &U::InitObjects)
      .Method("HiddenAllRankObj", &U::HiddenAllRankObj)
      .Method("ShowAllRankObj", &U::ShowAllRankObj)
      .Method("BtnClick", &U::BtnClick)
      .Method("CheckStatuWithIndex", &U::CheckStatuWithIndex)
      .Method("FourObjHidden", &U::FourObjHidden)
      .Method("FiveObjMove", &U::FiveObjMove)
      .Method("ShowUserRankList", &U::ShowUserRankList);
}

}  // namespace bingo::bind
