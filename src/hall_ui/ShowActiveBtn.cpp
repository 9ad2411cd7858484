/*
 * Builds the hall's activity buttons in two stages and keeps them up to date from network events.
 * Build gets the bundle from the shared cache or the persistent folder, CreateActiveBtnsFromDic
 * makes the placeholders, and after a wait SetLeftPos2 clones the buttons onto them. objPosDic
 * carries the row and placeholder pairs from the first stage to the second, and ActiveBtnObjArr
 * keeps the buttons for later switching and removal. The handlers either change what is already
 * there or, for a refresh, tear it all down and start a new build.
 */
#include "hall_ui/ShowActiveBtn.h"

#include <algorithm>
#include <string>

#include "config/csvActiveBtnModel.h"
#include "core/GameManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/ActiveBtnPrefab.h"
#include "hall_ui/FreeBonusClock.h"
#include "hall_ui/GuideCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "resources/ABManager.h"

namespace bingo {

namespace {

// One entry of the table that both OnStart and OnDestroy walk, so each handler added has its
// matching removal.
struct Handler {
  PackCommand command;
  const char* operation;
  void (ShowActiveBtn::*method)(const std::shared_ptr<Package>&);
};

// Registered in this order.
constexpr Handler kHandlers[] = {
    {PackCommand::SC_GetChangleProgress_Ret, "GetChangleProgress", &ShowActiveBtn::GetChangleProgress},
    {PackCommand::SC_GetChangleProgressFromDayChangle_Ret, "GetChangleProgress", &ShowActiveBtn::GetChangleProgress},
    {PackCommand::SC_DailyTaskFinish_Ret, "Command_DailyTaskFinish", &ShowActiveBtn::Command_DailyTaskFinish},
    {PackCommand::CC_RefreshHallLeftActiveBtns, "RefreshHallLeftActiveBtns", &ShowActiveBtn::RefreshHallLeftActiveBtns},
    {PackCommand::CC_RefreshHallLeftActiveBtnsSetPos, "RefreshHallLeftActiveBtnsSetPos",
     &ShowActiveBtn::RefreshHallLeftActiveBtnsSetPos},
    {PackCommand::CC_HideGuideToDefult, "HideGuideToDefult", &ShowActiveBtn::HideGuideToDefult},
};

// These two rows share one slot and are shown in turn: row 1 while no count-down runs, row 2 while
// one does.
constexpr int32_t kFreeBonusRow = 1;
constexpr int32_t kCountDownRow = 2;

// With steps 1, 2 and 3 recorded the result is true; once "4" is recorded too, or the guide is
// over, it is false.
bool Tutorial4Due() {
  const auto& steps = Player::guideProgressArr;
  auto has = [&](const char* step) { return std::find(steps.begin(), steps.end(), step) != steps.end(); };
  return !Player::hasOverGuide && has("2") && !has("4");
}

}  // namespace

void ShowActiveBtn::OnStart() {
  for (const Handler& h : kHandlers)
    NetEventHandler::AddNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
  registered_ = true;
  StartBuild();
}

void ShowActiveBtn::OnDestroy() {
  if (!registered_) return;
  for (const Handler& h : kHandlers)
    NetEventHandler::RomoveNetEvent(h.command, PackageEventHandler::Of(this, h.operation, h.method));
  registered_ = false;
}

void ShowActiveBtn::StartBuild() {
  StopBuild();
  build_ = StartRoutine(Build());
}

void ShowActiveBtn::StopBuild() {
  // A bundle load or a layout wait of an earlier build would place a second set of buttons.
  if (build_) StopRoutine(build_);
  build_ = {};
}

// Each failure on the way to a bundle logs its reason and ends the routine before any placeholder
// is made.
engine::Routine ShowActiveBtn::Build() {
  // A cached bundle takes the place of the one held here. One that has been closed is dropped and
  // read again.
  if (auto cached = ABManager::GetABWithABName(ABName::Hall_LeftActive)) assetBundle = cached;
  if (!assetBundle || assetBundle->IsClosed()) {
    assetBundle = nullptr;
    std::string why;
    if (!engine::SafeJoin(engine::Folders::Persistent(), kBundlePath, &why)) {
      engine::Log::Error(std::string("ShowActiveBtn: bundle path refused (") + why + "); no activity buttons");
      co_return;
    }
    auto request = engine::Web::Get(GameManager::GetPersistentDataPath(kBundlePath));
    co_await request;
    if (!request->Succeeded()) {
      engine::Log::Warning("ShowActiveBtn: " + request->Url() + " not read: " + request->Error() +
                           "; no activity buttons");
      co_return;
    }
    std::string error;
    auto ab = engine::Bundle::OpenRequest(*request, &error);
    if (!ab) {
      engine::Log::Warning("ShowActiveBtn: " + request->Url() + " is not a bundle: " + error + "; no activity buttons");
      co_return;
    }
    if (auto cached = ABManager::GetABWithABName(ABName::Hall_LeftActive)) {
      // Another screen opened it meanwhile; keep one copy open.
      ab->Close(false);
      ab = cached;
    } else {
      ABManager::SaveAB(ABName::Hall_LeftActive, ab);
    }
    assetBundle = ab;
  }
  CreateActiveBtnsFromDic(csvActiveBtnModel::dict);
  // Awaited inside this routine, not started on its own, so that build_ stands for the wait as
  // well.
  co_await PlaceAfterLayout();
}

void ShowActiveBtn::CreateActiveBtnsFromDic(const RowDict& dic) {
  // An empty table leaves the earlier placeholders as they are.
  if (!dic.Empty()) {
    objPosDic.clear();
    for (const auto& [id, row] : dic) {
      if (!row) continue;
      // Row 2 gets no placeholder of its own but takes firstPosObj as it stands at this moment, so
      // row 1 has to come before it in the table.
      if (row->Id == kCountDownRow) {
        objPosDic.emplace_back(row, firstPosObj);
        continue;
      }
      if (!UILeft)
        engine::Log::Warning("ShowActiveBtn: no UILeft; the placeholder of row " + std::to_string(row->Id) +
                             " stays at the scene's root");
      // Made under UILeft, keeping its local values, so that the column layout places it.
      engine::SceneObject* slot =
          engine::SceneObject::Create("ActiveBtnPos" + std::to_string(row->Id), UILeft.Get(), true);
      objPosDic.emplace_back(row, slot);
      if (row->Id == kFreeBonusRow) firstPosObj = slot;
    }
  }
}

// SetLeftPos2 copies the placeholders' world positions, so the column layout must have placed them
// first.
engine::Routine ShowActiveBtn::PlaceAfterLayout() {
  co_await engine::Wait(kLayoutWait);
  SetLeftPos2();
}

// Buttons are added to ActiveBtnObjArr and earlier ones are not removed here;
// RefreshHallLeftActiveBtns does that before a new build. Without a canvas or a bundle no button
// is made, but the challenge progress is still asked for.
void ShowActiveBtn::SetLeftPos2() {
  engine::SceneObject* canvas = engine::SceneObject::FindGlobal("Canvas");
  if (!canvas && !objPosDic.empty()) engine::Log::Warning("ShowActiveBtn: no \"Canvas\"; no activity buttons");
  const bool running = free_bonus::IsRunning();
  for (const auto& [row, slot] : objPosDic) {
    if (!canvas || !assetBundle) break;
    auto tmpl = assetBundle->Load<engine::TemplateAsset>(row->ModelPrefabName);
    if (!tmpl) {
      engine::Log::Warning("ShowActiveBtn: the bundle has no button \"" + row->ModelPrefabName + "\" for row " +
                           std::to_string(row->Id) + "; skipped");
      continue;
    }
    engine::SceneObject* button = engine::Clone(tmpl, canvas, engine::Placement::KeepLocal);
    ActiveBtnObjArr.emplace_back(button);
    auto* prefab = button->Add<ActiveBtnPrefab>();
    // The second template is optional: a row that names none, or one the bundle lacks, leaves
    // activePrefab unset.
    if (!row->ShowPrefab.empty() && assetBundle->Contains(row->ShowPrefab, engine::AssetKind::Template))
      prefab->activePrefab = assetBundle->Load<engine::TemplateAsset>(row->ShowPrefab);
    if (row->ModelPrefabName == kProgressButton) {
      // Looks at the button itself and then at its descendants. If a name occurs more than once,
      // the last one visited is kept.
      auto take = [this](engine::SceneObject& o) {
        if (o.Name() == "ProgressText") changleProgressText = &o;
        if (o.Name() == "ProgressImage") ProgressImage = &o;
      };
      take(*button);
      button->ForEachDescendant(take, false);
    }
    if (row->Id == kCountDownRow) {
      button->SetActive(running);
    } else if (row->Id == kFreeBonusRow) {
      button->SetActive(!running);
      firstPosObj = slot;
    }
    // The button hangs under the canvas and its placeholder under UILeft, so the world position is
    // copied, not the local one.
    if (slot) button->GetTransform().SetPosition(slot->GetTransform().Position());
    // Done after the move, so that the guide is given a button already in its place.
    if (row->Id == kFreeBonusRow && Tutorial4Due()) TutorialStep4(*button);
  }
  // Asked for last, when the text and image that ShowChangleProgress writes to have been looked
  // up.
  if (NetLobby::Instance)
    NetLobby::Instance->GetChangleProgressInHall();
  else
    engine::Log::Warning("ShowActiveBtn: no hall connection; the challenge progress is not asked for");
}

// The step is recorded even when there is no guide layer to show it. Setting hasOverGuide makes
// Tutorial4Due false, so a later rebuild does not run the step again.
void ShowActiveBtn::TutorialStep4(engine::SceneObject& button) {
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (guide) {
    guide->SetTarget(&button);
    if (guide->blackBg) guide->blackBg->SetActive(true);
  }
  Player::AddGuideForLua("4");
  // Recorded before the player taps: a restart never shows this step again.
  Player::hasOverGuide = true;
  engine::Prefs::SetString(PrefsKeys::kGuide, "true");
  engine::Prefs::SetString(PrefsKeys::kGuideProgress, "1,2,3,4");

  // Kept in a member so that HideGuideToDefult can stop the walk-in while it runs.
  NpcModelSq = engine::Tweens::NewSequence();
  if (!guide || !guide->NPCModel || !guide->NPCPos0 || !guide->NPCPos4) {
    engine::Log::Warning("ShowActiveBtn: the guide layer has no figure or anchors; no walk-in");
    return;
  }
  engine::Transform& figure = guide->NPCModel->GetTransform();
  const engine::Vector3 pos0 = guide->NPCPos0->GetTransform().Position();
  const engine::Vector3 pos4 = guide->NPCPos4->GetTransform().Position();
  // Two legs: first to anchor 0's x at anchor 4's height, then on to anchor 4. With anchors at (1,
  // 5) and (8, 2) the figure goes to (1, 2) and then level to (8, 2).
  NpcModelSq.Append(engine::Tweens::Move(figure, {pos0.x, pos4.y, 0}, 1));
  NpcModelSq.Append(engine::Tweens::Move(figure, pos4, 1));
  // The callbacks run later, so they hold references and test them then; the bubble or the layer
  // may be gone by that time.
  engine::Ref<engine::SceneObject> bubble = guide->NPCSayKuangImage;
  NpcModelSq.AppendCallback([bubble] {
    if (bubble) bubble->SetActive(true);
  });
  if (engine::Text* say = guide->SayText ? guide->SayText->Get<engine::Text>() : nullptr) {
    say->richText = true;
    NpcModelSq.Append(engine::Tweens::Type(*say, "Collect free bonus!", 1, true));
  }
  // Appended last, so the guide accepts the next click only after the walk and the typed line.
  engine::Ref<GuideCanvasControl> layer(guide);
  NpcModelSq.AppendCallback([layer] {
    if (layer) layer->isReadyToClickNext = true;
  });
}

// A value of 3 gives the text "3/5" and a fill of 0.6. Text and image are handled apart, so either
// may be missing.
void ShowActiveBtn::ShowChangleProgress(int32_t value) {
  if (changleProgressText) {
    if (auto* text = changleProgressText->Get<engine::Text>()) text->SetText(engine::Format("{0}/5", value));
  }
  if (ProgressImage) {
    if (auto* image = ProgressImage->Get<engine::Image>()) image->SetFillAmount(static_cast<float>(value) / 5.0f);
  }
}

void ShowActiveBtn::GetChangleProgress(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  const int32_t progress = pack->ReadShort();
  // A count above the goal shows as the goal: 7 becomes "5/5".
  ShowChangleProgress(progress > 5 ? 5 : progress);
}

void ShowActiveBtn::Command_DailyTaskFinish(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  pack->Reset();
  const int32_t progress = pack->ReadShort();
  pack->ReadShort();  // the task id
  ShowChangleProgress(progress);
}

void ShowActiveBtn::RefreshHallLeftActiveBtns(const std::shared_ptr<Package>&) {
  // The running build is stopped first; otherwise it could wake after this and place buttons from
  // the lists cleared below.
  StopBuild();
  for (auto& button : ActiveBtnObjArr)
    if (button) engine::Destroy(button.Get());
  ActiveBtnObjArr.clear();
  for (auto& [row, slot] : objPosDic)
    if (slot) engine::Destroy(slot.Get());
  objPosDic.clear();
  // Cleared so that row 2 of the next build cannot pick up the slot destroyed here.
  firstPosObj = nullptr;
  StartBuild();
}

void ShowActiveBtn::RefreshHallLeftActiveBtnsSetPos(const std::shared_ptr<Package>&) {
  // Works by position, not by row id: entry 0 must be the free-bonus button and entry 1 the
  // count-down button. That holds when rows 1 and 2 lead the table and both got their button.
  if (ActiveBtnObjArr.size() < 2) return;
  const bool running = free_bonus::IsRunning();
  if (ActiveBtnObjArr[0]) ActiveBtnObjArr[0]->SetActive(!running);
  if (ActiveBtnObjArr[1]) ActiveBtnObjArr[1]->SetActive(running);
}

void ShowActiveBtn::HideGuideToDefult(const std::shared_ptr<Package>&) {
  // The walk-in is stopped before the figure is put back, or its moves would carry the figure off
  // again.
  if (NpcModelSq.IsActive()) NpcModelSq.Kill(false);
  if (GuideCanvasControl::Instance) GuideCanvasControl::Instance->HiddenAndResetNpcModelPos();
}

// SetLeftPos2 is registered as an operation too, so it can also be run by name, outside Build.
void ShowActiveBtn::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowActiveBtn")) return;
  registry.Register<ShowActiveBtn>("ShowActiveBtn", "Behaviour")
      .Field("UILeft", &ShowActiveBtn::UILeft)
      .Field("changleProgressText", &ShowActiveBtn::changleProgressText)
      .Field("ProgressImage", &ShowActiveBtn::ProgressImage)
      .Field("firstPosObj", &ShowActiveBtn::firstPosObj)
      .Operation("SetLeftPos2", &ShowActiveBtn::SetLeftPos2);
}

}  // namespace bingo
