/*
 * Turns a hall button's row into a recommend pop-up along one of two paths: a row tied to an
 * activity goes to CheckActiveManager, any other straight into MidCanvasControl's queue. A window
 * queued directly stays hidden until something calls ShowPush.
 */
#include "hall_ui/LuaCallVelkRecommend.h"

#include <string>

#include "config/csvMod_Activity.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "hall_ui/MidCanvasControl.h"
#include "resources/ABManager.h"
#include "resources/CheckActiveManager.h"

namespace bingo::LuaCallVelk {

void AddRecommendModel(std::shared_ptr<SystemUIBtnModel> recModel) {
  if (!recModel || !recModel->RecommendPrefabName || recModel->RecommendPrefabName->empty()) return;
  const ABName abName = ABManager::GetABNameFromABPath(recModel->RecommendPrefabABLocalPath);
  if (csvMod_Activity::GetModelWithSystemUIId(recModel->Id) || recModel->GiftPackageForActiveSysId != 0) {
    CheckActiveManager* updater = CheckActiveManager::Instance.Get();
    if (!updater) {
      engine::Log::Warning("AddRecommendModel: no activity updater; the recommendation of " +
                           std::to_string(recModel->Id) + " is dropped");
      return;
    }
    // The check type and the completion handler are statics shared by all users of the updater, so
    // they are set on each call and before the download starts.
    CheckActiveManager::checkPointType = CheckPointType::CompareVersionCodeFromServer;
    CheckActiveManager::DownLoadEndWithSysId = &DownLoadEndWithSysId;
    updater->SetDownLoadFailFun(&DownLoadFail);
    updater->ClickAndDownLoadActive(recModel->Id, nullptr, {0, 0}, true, false);
    return;
  }
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("AddRecommendModel: no pop-up layer; the recommendation of " + std::to_string(recModel->Id) +
                         " is dropped");
    return;
  }
  // Message id -1 with a null package leaves the entry nothing to forward, and type 3 sorts it
  // behind waiting entries of types 0 to 2.
  mid->AddPush(abName, recModel->RecommendPrefabABLocalPath, *recModel->RecommendPrefabName, -1, nullptr, nullptr,
               false, true, 3, true);
}

void DownLoadEndWithSysId(int32_t) {}

void DownLoadFail() {}

}  // namespace bingo::LuaCallVelk
