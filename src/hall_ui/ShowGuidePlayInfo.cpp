/*
 * A tap looks up the map row of Player::gameId, and the row's play type decides between two
 * routes. Play type 1 goes through the pop-up queue by bundle path and template name; the other
 * route loads the template here and clones it without a queue entry. A missing row, pop-up layer
 * or template ends the tap with a warning and opens nothing.
 */
#include "hall_ui/ShowGuidePlayInfo.h"

#include <memory>

#include "config/csvBigMapModel.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

std::string ShowGuidePlayInfo::HintBundlePath(int32_t gameId) {
  const std::string id = std::to_string(gameId);
  // Level 12 gives "Game/Game12/Game12Res/game12res.respak". The file name starts in lower case,
  // unlike the folders, which matters where paths are case-sensitive.
  return "Game/Game" + id + "/Game" + id + "Res/game" + id + "res.respak";
}

std::string ShowGuidePlayInfo::HintTemplateName(int32_t gameId) { return "Game" + std::to_string(gameId) + "_Hint"; }

void ShowGuidePlayInfo::BtnClick() {
  const int32_t gameId = Player::gameId;
  auto row = csvBigMapModel::GetBigMapData(gameId);
  if (!row) {
    engine::Log::Warning("ShowGuidePlayInfo: no map row for level " + std::to_string(gameId));
    return;
  }
  auto* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning("ShowGuidePlayInfo: no pop-up layer");
    return;
  }
  if (row->Play_type == 1) {
    // The queue is stopped before the new entry is added, so that the stop acts on the old entries
    // and not on this one.
    mid->Stop();
    mid->AddPush(ABName::None, kWinWayPath, kWinWayTemplate, -1, nullptr, nullptr, false, true, 3, true);
    mid->ShowPush();
    return;
  }
  auto hint = std::dynamic_pointer_cast<engine::TemplateAsset>(LuaCallVelk::GetAssetFromAB(
      HintBundlePath(gameId), HintTemplateName(gameId), engine::AssetKind::Template, gameId, false));
  engine::Ref<engine::SceneObject> bg = mid->GetBlackBg();
  // The cast gives null both for a missing asset and for one that is not a template, so one test
  // covers both.
  if (!hint || !bg) {
    engine::Log::Warning("ShowGuidePlayInfo: no hint " + HintTemplateName(gameId) + " in " + HintBundlePath(gameId));
    return;
  }
  engine::SceneObject* window = engine::Clone(hint, bg.Get(), engine::Placement::KeepLocal);
  bg->SetActive(true);
  hall_links::UIOpenSwoosher(window);
}

void ShowGuidePlayInfo::OnStart() {
  // Either button may be left unset in the scene; both lead to the same action.
  if (btn) btn->onClick.Add(this, [this] { BtnClick(); });
  if (btn2) btn2->onClick.Add(this, [this] { BtnClick(); });
}

void ShowGuidePlayInfo::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowGuidePlayInfo")) return;
  registry.Register<ShowGuidePlayInfo>("ShowGuidePlayInfo", "Behaviour")
      .Field("btn", &ShowGuidePlayInfo::btn)
      .Field("btn2", &ShowGuidePlayInfo::btn2)
      .Operation("BtnClick", &ShowGuidePlayInfo::BtnClick);
}

}  // namespace bingo
