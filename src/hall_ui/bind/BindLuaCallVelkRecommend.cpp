// The script API's recommend windows and the two callbacks the activity updater holds for them.
#include "config/csvSystemUIBtnModel.h"
#include "hall_ui/LuaCallVelkRecommend.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindLuaCallVelkRecommend(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("AddRecommendModel",
                [](std::shared_ptr<SystemUIBtnModel> recModel) { LuaCallVelk::AddRecommendModel(std::move(recModel)); })
      .Function("DownLoadEndWithSysId", [](int32_t sysId) { LuaCallVelk::DownLoadEndWithSysId(sysId); })
      .Function("DownLoadFail", [] { LuaCallVelk::DownLoadFail(); });
}

}  // namespace bingo::bind
