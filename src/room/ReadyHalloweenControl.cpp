/*
 * Fills the badge from the map table and the player's progress, and opens the rank window either
 * from the button or from the hall's pop-up queue. Both ways meet in OpenRankList, which uses the
 * cached bundle or starts AddRank to load it. The fromQueue flag travels along only for the
 * failure case, where it decides whether the queue goes on or the background is hidden. The pop-up
 * background belongs to MidCanvasControl and is looked up anew in each method.
 */
#include "room/ReadyHalloweenControl.h"

#include <algorithm>
#include <string>

#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"

namespace bingo {

namespace {

// Lets an unset reference pass through as null, so callers need one check for both the component
// and its object.
engine::SceneObject* ObjectOf(engine::Component* c) { return c ? &c->Object() : nullptr; }

void ClickSound() {
  if (GameManager::Instance) GameManager::Instance->PlayHallAudio(1, "Click_effect", false);
}

}  // namespace

void ReadyHalloweenControl::OnStart() {
  if (rankListBtn) rankListBtn->onClick.Add(this, [this] { ShowRankList(); });
  if (halloweenBg) halloweenBg->onClick.Add(this, [this] { ShowTips(); });
  ShowLeftHalloweenIcon();
  ShowRankListBtn();

  auto row = csvBigMapModel::GetBigMapData(Player::gameId);
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  // The rank list opens by itself only for a level of type 1 with a settlement received. It is
  // queued, not opened here, so that it takes its turn among the other pop-ups.
  if (row && row->gameType == 1 && Player::hasGetSettlement && mid) {
    engine::Ref<ReadyHalloweenControl> self(this);
    mid->AddPush(ABName::None, "", "", 0, nullptr,
                 [self] {
                   // The queue may run this after the component is gone, hence the checked
                   // reference.
                   if (self) self->OpenRankList(true);
                 },
                 false, true, 3, true);
  }
  // An active background is taken as a pop-up already on screen, so the queue is started only when
  // there is none. This runs for every level, not just after queueing the rank list.
  if (mid && !(mid->blackBg && mid->blackBg->ActiveSelf()) && !mid->pushPrefabArr.empty()) mid->ShowPush();

  // Only a level that maps to an event gets the tip; otherwise the text stays as it was set in the
  // scene.
  if (const int32_t* eventId = csvBigMapModel::gameId_halloweenIdDic.Find(Player::gameId)) {
    auto eventRow = csvBigMapModel::GetBigMapData(*eventId);
    if (TipsText && eventRow)
      TipsText->SetText("When the progress bar reaches 100%, the " + eventRow->Name + " level will open");
  }
}

// Without a table row, or with a row that has no event, the badge is hidden and its text is left
// alone.
void ReadyHalloweenControl::ShowLeftHalloweenIcon() {
  engine::SceneObject* badge = ObjectOf(halloweenBg.Get());
  auto row = csvBigMapModel::GetBigMapData(Player::gameId);
  if (!row || !row->hasHalloween) {
    if (badge) badge->SetActive(false);
    return;
  }
  if (badge) badge->SetActive(true);
  auto progress = Player::gameId_HalloweenProgressDic.find(Player::gameId);
  // Progress is capped from above only: 130 shows as 100%, and a level with no entry shows 0%.
  const int32_t shown = progress == Player::gameId_HalloweenProgressDic.end() ? 0 : std::min(progress->second, 100);
  if (text) text->SetText(std::to_string(shown) + "%");
}

void ReadyHalloweenControl::ShowRankListBtn() {
  if (engine::SceneObject* button = ObjectOf(rankListBtn.Get()))
    button->SetActive(Player::halloweenId_gameIdDic.contains(Player::gameId));
}

// Works as a toggle, so a second click on the badge closes the tip.
void ReadyHalloweenControl::ShowTips() {
  if (TipsBgObj) TipsBgObj->SetActive(!TipsBgObj->ActiveSelf());
}

void ReadyHalloweenControl::ShowRankList() { OpenRankList(false); }

// Runs for the button and the queue alike, so an automatic opening also plays the click sound and
// animates the button.
void ReadyHalloweenControl::OpenRankList(bool fromQueue) {
  ClickSound();
  if (engine::SceneObject* button = ObjectOf(rankListBtn.Get())) Helper::UIOpenSwoosher(&button->GetTransform());
  if (auto cached = ABManager::GetABWithABName(ABName::UIRankList)) {
    auto window = cached->Load<engine::TemplateAsset>(kRankWindow);
    if (!window) {
      RankWindowFailed("the cached rank bundle has no " + std::string(kRankWindow), fromQueue);
      return;
    }
    OpenWindow(window);
    return;
  }
  StartRoutine(AddRank(fromQueue));
}

// Needs a running routine because the bundle opens over several frames. A bad path and a failed
// opening end in the same failure branch, with the reason in error.
engine::Routine ReadyHalloweenControl::AddRank(bool fromQueue) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  // Dimmed before the wait so that the background is already up while the bundle loads. Each
  // failure below must therefore go through RankWindowFailed.
  if (mid && mid->blackBg) mid->blackBg->SetActive(true);
  std::string error;
  auto path = engine::SafeJoin(engine::Folders::Persistent(), kRankBundle, &error);
  std::shared_ptr<engine::Bundle> bundle;
  if (path) {
    auto opening = engine::Bundle::OpenLater(*path);
    co_await opening;
    bundle = opening->Result();
    if (!bundle) error = opening->Error();
  }
  if (!bundle) {
    RankWindowFailed("cannot load " + std::string(kRankBundle) + ": " + error, fromQueue);
    co_return;
  }
  // Cached before the window is looked up, so even when the window is missing the next opening
  // takes the cached branch and does not load the file again.
  ABManager::SaveAB(ABName::UIRankList, bundle);
  auto window = bundle->Load<engine::TemplateAsset>(kRankWindow);
  if (!window) {
    RankWindowFailed(std::string(kRankBundle) + " has no " + kRankWindow, fromQueue);
    co_return;
  }
  OpenWindow(window);
}

// Looks the background up again because it may have gone during the wait in AddRank.
void ReadyHalloweenControl::OpenWindow(const std::shared_ptr<engine::TemplateAsset>& window) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::SceneObject* bg = mid ? mid->blackBg.Get() : nullptr;
  if (!bg) {
    engine::Log::Error("ReadyHalloweenControl: no pop-up background; the rank list is not shown");
    return;
  }
  // The cached branch arrives here without having switched the background on.
  bg->SetActive(true);
  engine::SceneObject* shown = engine::Clone(window, bg, engine::Placement::KeepLocal);
  Helper::UIOpenSwoosher(&shown->GetTransform());
  // Asked for only after the window exists; without a hall connection the window stays open with
  // no request sent.
  if (NetLobby::Instance) NetLobby::Instance->GetRankListInfo();
}

void ReadyHalloweenControl::RankWindowFailed(const std::string& why, bool fromQueue) {
  engine::Log::Error("ReadyHalloweenControl: " + why + "; no rank list");
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) return;
  // A dimmed screen with nothing on it would block the room: hand the queue on, or take the
  // background away when the button opened it.
  if (fromQueue)
    mid->CloseAndShowNext();
  else
    mid->HiddenBlackBg();
}

void ReadyHalloweenControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ReadyHalloweenControl")) return;
  registry.Register<ReadyHalloweenControl>("ReadyHalloweenControl", "Behaviour")
      .Field("halloweenBg", &ReadyHalloweenControl::halloweenBg)
      .Field("text", &ReadyHalloweenControl::text)
      .Field("rankListBtn", &ReadyHalloweenControl::rankListBtn)
      .Field("TipsBgObj", &ReadyHalloweenControl::TipsBgObj)
      .Field("TipsText", &ReadyHalloweenControl::TipsText)
      .Operation("ShowLeftHalloweenIcon", &ReadyHalloweenControl::ShowLeftHalloweenIcon)
      .Operation("ShowRankListBtn", &ReadyHalloweenControl::ShowRankListBtn)
      .Operation("ShowTips", &ReadyHalloweenControl::ShowTips)
      .Operation("ShowRankList", &ReadyHalloweenControl::ShowRankList);
}

}  // namespace bingo
