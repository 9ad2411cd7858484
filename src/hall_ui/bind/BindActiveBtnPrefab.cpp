// ActiveBtnPrefab: an activity button of the hall's column; scripts set its system-button row.
#include "config/csvSystemUIBtnModel.h"
#include "hall_ui/ActiveBtnPrefab.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindActiveBtnPrefab(Bindings& b) {
  using A = ActiveBtnPrefab;
  b.Class<A, engine::Behaviour>("ActiveBtnPrefab")
      .Property("canvasBlackBg", &A::canvasBlackBg)
      .Property("model", &A::model)
      .Property("showObj", &A::showObj)
      .Method("BtnClick", &A::BtnClick)
      .Method("GetGiftClick", &A::GetGiftClick)
      .Method("DownLoadEnd", &A::DownLoadEnd)
      .Method("DownLoadEndWithSysId", &A::DownLoadEndWithSysId)
      .Method("DownLoadFail", &A::DownLoadFail);
}

}  // namespace bingo::bind
