// LuaCallVelk's windows over the pop-up layer, for scripts.
#include "hall_ui/LuaCallVelkWindows.h"
#include "hall_ui/bind/HallUiBinders.h"

namespace bingo::bind {

void BindLuaCallVelkWindows(Bindings& b) {
  b.Table("LuaCallVelk")
      .Function("GetMidCanvasBlackBg", [] { return LuaCallVelk::GetMidCanvasBlackBg(); })
      .Function("ShowShop", [] { LuaCallVelk::ShowShop(); })
      .Function("ShowReconnection", [] { LuaCallVelk::ShowReconnection(); })
      .Function("ShowPushPrefabView", [](std::string abLocalPath, std::string prefabName) {
        LuaCallVelk::ShowPushPrefabView(abLocalPath, prefabName);
      })
      .Function("ShowBoom", [](engine::SceneObject* obj) { LuaCallVelk::ShowBoom(obj); });
}

}  // namespace bingo::bind
