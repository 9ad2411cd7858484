/*
 * Turns a tap on an activity button into an open window, fetching the activity's pack first when
 * no window template is held yet. OnStart finds the background and wires the click to BtnClick.
 * BtnClick either clones activePrefab or hands the request to CheckActiveManager, whose success
 * callback goes through DownLoadEnd, stores the template and calls BtnClick again. The callbacks
 * sit in CheckActiveManager rather than in the button, so they hold a Ref and check it before use.
 */
#include "hall_ui/ActiveBtnPrefab.h"

#include <string>

#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/BIRecord.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "resources/CheckActiveManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

// Both ends count: rows 7, 8, 9 and 10 are gift rows, 6 and 11 are not.
bool IsGiftRow(const SystemUIBtnModel& row) { return row.Id >= 7 && row.Id <= 10; }

void EndWaiting() {
  if (NetToSever::Instance) NetToSever::Instance->EndNetToSever();
}

// A button on the object itself wins. Otherwise only direct children with one of the two names are
// searched, and the last match is returned; null means the click stays unwired.
engine::Button* FindButton(engine::SceneObject& object) {
  if (auto* own = object.Get<engine::Button>()) return own;
  engine::Button* found = nullptr;
  for (int i = 0; i < object.ChildCount(); ++i) {
    engine::SceneObject* child = object.Child(i);
    if (child->Name() != "ClickBtn" && child->Name() != "ClickButton") continue;
    if (auto* button = child->Get<engine::Button>()) found = button;
  }
  return found;
}

}  // namespace

void ActiveBtnPrefab::OnStart() {
  if (MidCanvasControl::Instance) canvasBlackBg = MidCanvasControl::Instance->GetBlackBg();
  if (engine::Button* button = FindButton(Object())) button->onClick.Add(this, [this] { BtnClick(); });
}

void ActiveBtnPrefab::RecordGiftClick() const {
  if (model && IsGiftRow(*model)) BIRecord::Log(BIClick::Gift);
}

void ActiveBtnPrefab::BtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  RecordGiftClick();
  // A live showObj blocks a second window. Once that window is destroyed the Ref reads null, and
  // the next tap clones a new one from the template already held.
  if (activePrefab && canvasBlackBg && !showObj) {
    GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
    if (guide && guide->blackBg && guide->blackBg->ActiveSelf() && NetLobby::Instance)
      NetLobby::Instance->HideGuideToDefult();
    canvasBlackBg->SetActive(true);
    engine::SceneObject* window = engine::Clone(activePrefab, canvasBlackBg.Get(), engine::Placement::KeepLocal);
    showObj = window;
    hall_links::UIOpenSwoosher(window);
    return;
  }
  // Reached with a template when its window is still open or there is no background; there is
  // nothing to fetch then. Without a model there is no Id to ask for.
  if (activePrefab || !model) return;
  CheckActiveManager* updater = CheckActiveManager::Instance.Get();
  if (!updater) {
    engine::Log::Warning("ActiveBtnPrefab: no activity updater; activity " + std::to_string(model->Id) +
                         " is not fetched");
    return;
  }
  // The updater's callbacks outlive this button (a rebuild or a scene change destroys it).
  engine::Ref<ActiveBtnPrefab> self(this);
  // These are static members shared by every button, so the latest tap's mode and callback replace
  // those of an earlier one. They are set before the request starts.
  CheckActiveManager::checkPointType = CheckPointType::CompareVersionCodeFromServer;
  CheckActiveManager::DownLoadEndWithSysId = [self](int32_t sysId) {
    if (self) {
      self->DownLoadEndWithSysId(sysId);
      return;
    }
    // With the button gone nobody else would end the waiting state, so the callback does it
    // itself.
    EndWaiting();
    engine::Log::Info("ActiveBtnPrefab: activity " + std::to_string(sysId) + " is ready but its button is gone");
  };
  updater->SetDownLoadFailFun([self] {
    if (self)
      self->DownLoadFail();
    else
      EndWaiting();
  });
  updater->ClickAndDownLoadActive(model->Id, &Object().GetTransform(), {0, 0}, false, true);
}

void ActiveBtnPrefab::GetGiftClick() { RecordGiftClick(); }

void ActiveBtnPrefab::DownLoadEndWithSysId(int32_t) { DownLoadEnd(); }

void ActiveBtnPrefab::DownLoadEnd() {
  EndWaiting();
  if (!model) {
    engine::Log::Warning("ActiveBtnPrefab: a pack arrived for a button without a system-button row");
    return;
  }
  // The cast gives null both for a failed load and for an asset that is not a template.
  // activePrefab then stays empty, so the next tap asks the updater again.
  activePrefab = std::dynamic_pointer_cast<engine::TemplateAsset>(LuaCallVelk::GetAssetFromAB(
      model->ShowPrefabABLocalPath, model->ShowPrefab, engine::AssetKind::Template, 0, true));
  if (!activePrefab) {
    engine::Log::Warning("ActiveBtnPrefab: \"" + model->ShowPrefabABLocalPath + "\" holds no window \"" +
                         model->ShowPrefab + "\"");
    return;
  }
  // activePrefab is set now, so this second pass opens the window or returns; it cannot start
  // another fetch.
  BtnClick();
}

void ActiveBtnPrefab::DownLoadFail() { EndWaiting(); }

void ActiveBtnPrefab::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ActiveBtnPrefab")) return;
  registry.Register<ActiveBtnPrefab>("ActiveBtnPrefab", "Behaviour")
      .Field("canvasBlackBg", &ActiveBtnPrefab::canvasBlackBg)
      .Field("showObj", &ActiveBtnPrefab::showObj)
      .Operation("BtnClick", &ActiveBtnPrefab::BtnClick)
      .Operation("GetGiftClick", &ActiveBtnPrefab::GetGiftClick)
      .Operation("DownLoadEnd", &ActiveBtnPrefab::DownLoadEnd)
      .Operation("DownLoadFail", &ActiveBtnPrefab::DownLoadFail);
}

}  // namespace bingo
