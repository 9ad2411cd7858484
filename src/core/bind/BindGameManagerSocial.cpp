// GameManager's social members for scripts: the social login and its success action (a Lua function
// or nil), the token refresh, the avatar loader and the local image path.
#include <functional>

#include "core/GameManager.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/SceneObject.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindGameManagerSocial(Bindings& b) {
  using GM = GameManager;
  b.Class<GM, engine::Behaviour>("GameManager")
      .Method("TouristFaceBookLoginClick", &GM::TouristFaceBookLoginClick)
      .Method("RefreshFBAccessToken", &GM::RefreshFBAccessToken)
      .Method("SetUserFBIcon",
              [](GM& gm, const std::string& UserFBId, engine::SceneObject* userIconObj) {
                gm.SetUserFBIcon(UserFBId, userIconObj);
              })
      .Static("GetLocalImagePath", [](const std::string& pic_fileName) { return GM::GetLocalImagePath(pic_fileName); })
      .Property(
          "TouristFaceBookLoginSuccessCallBack", [](GM& gm) { return gm.TouristFaceBookLoginSuccessCallBack; },
          [](GM& gm, std::function<void()> action) { gm.TouristFaceBookLoginSuccessCallBack = std::move(action); });
}

}  // namespace bingo
