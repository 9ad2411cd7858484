// The hall's arrival tasks on the current map: player state, music, the map start, banners, the
// compensation report, the pending pop-ups and the activity pre-download; and the handlers of the
// compensation reply, the rank award and the hall's local events.
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "hall_map/HallMapParts.h"
#include "hall_map/MapPackHandlers.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "resources/DownLoadManager.h"

namespace bingo {

namespace {

// Registered in this order and removed in the same order.
constexpr map_parts::PackHandler<ShowMapPoints3> kHandlers[] = {
    {PackCommand::CC_RefreshHallMapPicProgress, "RefreshHallMapPicProgress", &ShowMapPoints3::RefreshHallMapPicProgress},
    {PackCommand::SC_UserCompensate_Ret, "GetUserCompensateRet", &ShowMapPoints3::GetUserCompensateRet},
    {PackCommand::CC_HideGuideToDefult, "HideGuideToDefult", &ShowMapPoints3::HideGuideToDefult},
    {PackCommand::SC_GetRankAward, "GetRankAward", &ShowMapPoints3::GetRankAward},
    {PackCommand::CC_RefreshMapDownLoadProgressWhenCloseMidCanvasPush,
     "RefreshMapDownLoadProgressProgressWhenCloseMidCanvasPush",
     &ShowMapPoints3::RefreshMapDownLoadProgressProgressWhenCloseMidCanvasPush},
};

// Reads the state of the pop-up layer's background as the sign that an entry is open. Without a
// layer or a background it answers false, so callers test QueueCount() first: that is 0 without a
// layer, which keeps them from using a null Instance.
bool QueueShowing() { return MidCanvasControl::Instance && MidCanvasControl::Instance->blackBg &&
                             MidCanvasControl::Instance->blackBg->ActiveSelf(); }
size_t QueueCount() { return MidCanvasControl::Instance ? MidCanvasControl::Instance->pushPrefabArr.size() : 0; }

}  // namespace

void ShowMapPoints3::OnStart() { Arrive(); }

// Puts the player state back to its hall values, then wires input, starts the map and last turns
// to the server and the pop-up queue. Missing scroll content is logged but does not stop the
// arrival: handlers, music, banners and queue still start, and only the map loading in StartMap is
// left out.
void ShowMapPoints3::Arrive() {
  Player::IsShowInterstitialAdAfterGame = false;
  Player::AdsAfterGameWithPicReward = false;
  Player::IsAskUserWatchAdsAfterGameWithMuchBingo = false;
  currentAddIndex = 0;
  Player::isFromHallToReady = true;
  if (GameManager::Instance) GameManager::Instance->userListArr.clear();
  // Looks at the scene the player is coming from, so it has to run before currentScene is
  // overwritten below; after that assignment the test could not be true.
  if (Player::currentScene == PlayerCurrentScene::PlayerAtReadyScene) DownLoadManager::isRestartDownload = false;
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;

  engine::SceneObject* content = Content();
  const engine::Vector2 contentSize = content ? map_parts::RectSize(*content) : engine::Vector2{};
  engine::Log::Info("ShowMapPoints3 screen " + std::to_string(engine::Screen::Width()) + "x" +
                    std::to_string(engine::Screen::Height()) + " content " + std::to_string(contentSize.x) + "x" +
                    std::to_string(contentSize.y));
  if (content) {
    map_parts::SetRectSize(*content, {ReelWidth(), 0});
  } else {
    engine::Log::Error("ShowMapPoints3: no scroll view content; the map stays empty");
  }
  // Registered before the compensation request goes out further down, so that GetUserCompensateRet
  // is in place when the reply comes in.
  AddHandlers();
  if (LeftReelBtn) LeftReelBtn->onClick.Add(this, [this] { LeftReelBtnClick(); });
  if (RightReelBtn) RightReelBtn->onClick.Add(this, [this] { RightReelBtnClick(); });
  StartRoutine(PlayHallMusic());
  Player::hasGetSettlement = false;
  StartMap();

  map_parts::ShowArrivalBanners();

  const int compensate = engine::Prefs::GetInt(PrefsKeys::kCompensate, 0);
  engine::Log::Info("compensate:" + std::to_string(compensate));
  // A missing key reads as 0 and sends nothing; a stored 3 is sent as 3. The stored value is not
  // cleared here.
  if (compensate > 0 && NetLobby::Instance) NetLobby::Instance->SendUserCompensateToServer(compensate);

  StartRoutine(ShowPush());
  // On this component, so that leaving the hall stops it.
  if (DownLoadManager::Instance && !DownLoadManager::ActiveArrHasDownLoadOver)
    StartRoutine(DownLoadManager::Instance->GetTimeActiveAndDownLoadAll1());
}

// Resets the load flags and the summed width before any loading begins, so that nothing is carried
// over from an earlier run. TakeBundlesOrLoad comes last because it works on the state set here,
// and it is not called when there is no content to fill.
void ShowMapPoints3::StartMap() {
  isReadyPlayMainLineAB = false;
  isReadyBgMapAB = false;
  TotalWid = 0;
  GetMidPosFromUserLevel();
  Player::maxMapPage = 1;
  if (Content()) TakeBundlesOrLoad();
}

void ShowMapPoints3::AddHandlers() {
  map_parts::AddPackHandlers(this, kHandlers);
  handlersAdded_ = true;
}

// The flag pairs each removal with one registration: a second call, or a destroy before OnStart,
// does nothing.
void ShowMapPoints3::RemoveHandlers() {
  if (!handlersAdded_) return;
  map_parts::RemovePackHandlers(this, kHandlers);
  handlersAdded_ = false;
}

void ShowMapPoints3::OnDestroy() { RemoveHandlers(); }

engine::Routine ShowMapPoints3::PlayHallMusic() {
  co_await engine::Wait(0.1);
  hall_links::PlayHallAudio(0, "Hall_music", true);
}

engine::Routine ShowMapPoints3::ShowPush() {
  co_await engine::Wait(0.1);
  // The queue is looked at after the wait, not before it, so an entry opened in the meantime is
  // not opened again. A count of at least 1 also proves that Instance is set.
  if (QueueCount() >= 1 && !QueueShowing()) MidCanvasControl::Instance->ShowPush();
}

engine::Routine ShowMapPoints3::WaitToRef() { return map_parts::RefreshUserInfoLater(); }

void ShowMapPoints3::RefreshHallMapPicProgress(const std::shared_ptr<Package>&) {}

// Takes one of two paths. A player who was already past the login only gets the delayed user info
// refresh; one who comes from the login has the login road ended first and then gets the notice as
// a queue entry. The package itself is not read.
void ShowMapPoints3::GetUserCompensateRet(const std::shared_ptr<Package>&) {
  if (!Player::isFromLoginToHall) {
    StartRoutine(WaitToRef());
    return;
  }
  map_parts::EndLoginRoadForCompensation();
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Error("GetUserCompensateRet: no pop-up layer; the compensation notice is not shown");
    return;
  }
  // The queue may run the action long after this call, when the component can be destroyed. The
  // Ref is tested at that moment, where a captured raw pointer would dangle.
  engine::Ref<ShowMapPoints3> self(this);
  mid->AddPush(ABName::None, "", "", 0, nullptr,
               [self] {
                 if (self) {
                   self->ShowCompensateModel();
                 } else {
                   // The hall is gone: the entry closes so that the queue goes on.
                   engine::Log::Warning("ShowCompensateModel: the hall map is gone; the notice is skipped");
                   if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
                 }
               },
               false, true, 3, true);
  if (QueueCount() >= 1 && !QueueShowing()) mid->ShowPush();
}

// Runs as the action of the queue entry made in GetUserCompensateRet. Template and background are
// both checked before the background is switched on, and the clone is kept in CompensateModel for
// CompensateButtonClick to destroy.
void ShowMapPoints3::ShowCompensateModel() {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) return;
  auto tmpl = map_parts::BuiltinTemplate("CompensateModel", "ShowCompensateModel");
  engine::Ref<engine::SceneObject> blackBg = mid->GetBlackBg();
  if (!tmpl || !blackBg) {
    // Nothing to show: the action entry must not leave an empty background blocking the screen.
    mid->CloseAndShowNext();
    return;
  }
  blackBg->SetActive(true);
  engine::SceneObject* notice = engine::Clone(tmpl, blackBg.Get(), engine::Placement::KeepLocal);
  CompensateModel = notice;
  map_parts::FillCompensateNotice(notice, true, this, [this] { CompensateButtonClick(); });
}

// Closes the entry that ShowCompensateModel opened. The handle is cleared before CloseAndShowNext,
// which may bring up the next entry at once.
void ShowMapPoints3::CompensateButtonClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  if (CompensateModel) engine::Destroy(CompensateModel.Get());
  CompensateModel = nullptr;
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
  if (NetLobby::Instance) NetLobby::Instance->RefreshClientUserInfoUI();
}

void ShowMapPoints3::GetRankAward(const std::shared_ptr<Package>& pack) { ShowRankView(pack); }

void ShowMapPoints3::ShowRankView(const std::shared_ptr<Package>& pack) {
  MidCanvasControl* mid = map_parts::RankViewLayer(pack);
  // Without a layer nothing is queued, and the return comes before pack is read for its mid.
  if (!mid) return;
  mid->AddPush(ABName::UIRankList, map_parts::kRankBundle, "Rankaward", pack->mid, pack, nullptr, false, true, 3, true);
  if (QueueCount() == 1 && !QueueShowing()) mid->ShowPush();
}

// Takes the package by value: the routine's own shared_ptr keeps it alive across suspensions,
// which a reference to the caller's pointer would not.
engine::Routine ShowMapPoints3::AddPrefab(std::shared_ptr<Package> pack) {
  co_await map_parts::AddRankAwardDirect(std::move(pack));
}

void ShowMapPoints3::HideGuideToDefult(const std::shared_ptr<Package>&) {
  map_parts::StopGuideWalkIn(NpcModelSq);
}

void ShowMapPoints3::RefreshMapDownLoadProgressProgressWhenCloseMidCanvasPush(const std::shared_ptr<Package>&) {
  engine::SceneObject* content = Content();
  if (!content || content->ChildCount() == 0) return;
  content->ForEachDescendant(
      [](engine::SceneObject& o) {
        // Matches by the start of the name: "GamePoint12" is refreshed, "BigGamePoint" is not.
        if (o.Name().starts_with("GamePoint")) DownLoadManager::SetTheProgressViewToBigMapPoint(&o);
      },
      true);
}

}  // namespace bingo
