// The player operations under the scripts' Player table, and LuaCallVelk's picture lookups.
#include <optional>

#include "config/csvBigMapModel.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "network/Player.h"
#include "network/PlayerOperations.h"
#include "scripting/BridgeCore.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

// Fills two script tables with free functions, so scripts call them with a dot and no object.
// Nearly all entries hand the C++ function straight to the binding, which then takes its argument
// types from that signature. GetScreenCoordinate is the exception: it goes through a lambda that
// turns a general component handle into a canvas first.
void BindPlayerOperations(Bindings& b) {
  b.Table("Player")
      .Function("AddPicNum", &Player::AddPicNum)
      .Function("AddPic", &Player::AddPic)
      .Function("AddSinglePic", &Player::AddSinglePic)
      .Function("AddPageInfo", &Player::AddPageInfo)
      .Function("GetPageInfo", &Player::GetPageInfo)
      .Function("GetFinshRow", &Player::GetFinshRow)
      .Function("RefreshPageInfo", &Player::RefreshPageInfo)
      .Function("GetPicsArr", &Player::GetPicsArr)
      .Function("L_SetcardDictId", &Player::L_SetcardDictId)
      .Function("L_GetcardDictId", &Player::L_GetcardDictId)
      .Function("AddGuideForLua", &Player::AddGuideForLua)
      .Function("IsGuideForContain", &Player::IsGuideForContain)
      .Function("SetPlayerPrefsinfo", &Player::SetPlayerPrefsinfo)
      .Function("GetPlayerPrefsinfo", &Player::GetPlayerPrefsinfo)
      .Function("SetPlayerGuidePrefsinfo", &Player::SetPlayerGuidePrefsinfo)
      .Function("IsFirstMuchBingo", &Player::IsFirstMuchBingo)
      .Function("ResetMuchBingoState", &Player::ResetMuchBingoState)
      .Function("GetDate", &Player::GetDate)
      .Function("GetTime", &Player::GetTime)
      // The canvas reaches scripts as a component handle (Get("Canvas")).
      .Function("GetScreenCoordinate",
                [](engine::Component* cvs, engine::SceneObject* obj) {
                  // The cast gives null both for a null handle and for a component of another
                  // type, so the result alone can't tell the two apart.
                  auto* canvas = dynamic_cast<engine::Canvas*>(cvs);
                  // Only a real component of the wrong type raises an error here. A null handle
                  // skips this branch and reaches Player::GetScreenCoordinate as a null canvas.
                  if (cvs && !canvas) {
                    bridge::ThrowArg("Player.GetScreenCoordinate: " + cvs->TypeName() + " is no Canvas");
                  }
                  return Player::GetScreenCoordinate(canvas, obj);
                })
      .Function("ShowAds", &Player::ShowAds);

  // GetPicsArr stands in both tables but calls a different C++ function in each: here
  // LuaCallVelk's, above Player's. A change to one leaves the other as it was.
  b.Table("LuaCallVelk")
      .Function("GetPicRowsAndColumns", &LuaCallVelk::GetPicRowsAndColumns)
      .Function("GetPicsArr", &LuaCallVelk::GetPicsArr);
}

}  // namespace bingo::bind
