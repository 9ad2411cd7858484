// HallPetControl: the pet button's tap and its three download callbacks.
#include "hall_ui/HallPetControl.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindHallPetControl(Bindings& b) {
  b.Class<HallPetControl, engine::Behaviour>("HallPetControl")
      .Method("BtnClick", &HallPetControl::BtnClick)
      .Method("DownLoadEnd", &HallPetControl::DownLoadEnd)
      .Method("DownLoadFail", &HallPetControl::DownLoadFail)
      .Method("EndWithOutDownLoad", &HallPetControl::EndWithOutDownLoad);
}

}  // namespace bingo::bind
