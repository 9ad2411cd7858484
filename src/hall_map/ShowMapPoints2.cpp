/*
 * Places level points on the hall map in batches, as two rows on one strip: the regular points
 * above and the active points below, each with its own running index. Arrive resets the state,
 * registers the message handlers and obtains the bundles; AddPointFromTable then picks the next
 * window of rows, places them and redraws the badges, and OnFrame repeats this near the right end
 * until both rows have run out. The messages handled meanwhile refresh badges, show the
 * compensation notice, queue the rank view or stop the guide figure. The notice and the rank view
 * share the pop-up background and queue of MidCanvasControl.
 */
#include "hall_map/ShowMapPoints2.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/HallMapParts.h"
#include "hall_map/LuaCallVelkMap.h"
#include "hall_map/MapBuilderBundles.h"
#include "hall_map/MapPackHandlers.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"

namespace bingo {

namespace {

// Width of the index range one batch looks at, for either kind of point.
constexpr int32_t kWindow = 10;

// One table serves both registering and removing. Removal goes by the operation name, so an entry
// must read the same both times.
constexpr map_parts::PackHandler<ShowMapPoints2> kHandlers[] = {
    {PackCommand::CC_RefreshHallMapPicProgress, "RefreshHallMapPicProgress", &ShowMapPoints2::RefreshHallMapPicProgress},
    {PackCommand::SC_UserCompensate_Ret, "GetUserCompensateRet", &ShowMapPoints2::GetUserCompensateRet},
    {PackCommand::CC_HideGuideToDefult, "HideGuideToDefult", &ShowMapPoints2::HideGuideToDefult},
    {PackCommand::SC_GetRankAward, "GetRankAward", &ShowMapPoints2::GetRankAward},
};

}  // namespace

engine::SceneObject* ShowMapPoints2::Content() const {
  return scrollRect && scrollRect->content ? scrollRect->content.Get() : nullptr;
}

void ShowMapPoints2::OnStart() { Arrive(); }

void ShowMapPoints2::Arrive() {
  currentAddIndex = 0;
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  // Both map builders mark the way to the ready room.
  Player::isFromHallToReady = true;
  engine::Log::Info("ShowMapPoints2 screen " + std::to_string(engine::Screen::Width()) + "x" +
                    std::to_string(engine::Screen::Height()));
  engine::SceneObject* content = Content();
  if (content) {
    // The placing methods only ever widen the content, so it has to start from zero to end just
    // past the rightmost point.
    map_parts::SetRectSize(*content, {0, 0});
  } else {
    engine::Log::Error("ShowMapPoints2: no scroll view content; the map stays empty");
  }
  // Registered before the compensation request further down, so that the reply finds its handler.
  map_parts::AddPackHandlers(this, kHandlers);
  // Lets OnDestroy skip the removal for an object destroyed before it started.
  handlersAdded_ = true;
  hall_links::PlayHallAudio(0, "Hall_music", true);
  Player::hasGetSettlement = false;
  isReadyPlayMainLineAB = false;
  isReadyBgMapAB = false;
  if (bar) bar->Object().SetActive(false);
  TotalWid = 0;
  Player::maxMapPage = 1;
  // With both bundles cached, the points are placed at once and no background page is added. If
  // either has to be read, the routines end in AddBgImage instead, which adds a page first and
  // then the points.
  if (content) map_parts::TakeBundlesOrRead(*this, &ShowMapPoints2::AddPointFromTable);
  map_parts::ShowArrivalBanners();
  const int compensate = engine::Prefs::GetInt(PrefsKeys::kCompensate, 0);
  // A stored compensation takes precedence over the waiting pop-ups: the queue is not started
  // here, and closing the notice lets it go on.
  if (compensate > 0) {
    if (NetLobby::Instance) NetLobby::Instance->SendUserCompensateToServer(compensate);
  } else if (MidCanvasControl::Instance && !MidCanvasControl::Instance->pushPrefabArr.empty()) {
    MidCanvasControl::Instance->ShowPush();
  }
}

void ShowMapPoints2::OnDestroy() {
  if (!handlersAdded_) return;
  map_parts::RemovePackHandlers(this, kHandlers);
  handlersAdded_ = false;
}

engine::Routine ShowMapPoints2::LoadPlayMainlineAB() { return map_parts::ReadLevelIconBundle(*this); }

engine::Routine ShowMapPoints2::LoadBgMapAB() { return map_parts::ReadMapBundle(*this); }

// The order matters: HandleDic picks rows by the running indices, which the two placing methods
// then advance, and the badges come last so that the new points get theirs.
void ShowMapPoints2::AddPointFromTable() {
  HandleDic(csvBigMapModel::dict);
  AddGamePoint();
  AddActiveGamePoint();
  isBegainLoadNextMap = false;
  RefreshHallMapPicProgressFromPlayerData();
}

void ShowMapPoints2::HandleDic(const MapDict& dic) {
  pointArr.clear();
  activePointArr.clear();
  for (const auto& [id, row] : dic) {
    // The tests are independent and use different keys, Number here and Id below, so one row can
    // land in both lists.
    if (isReadyToLoad(row)) pointArr.push_back(row);
    if (isReadyToLoadForActivePoint(row)) activePointArr.push_back(row);
  }
}

// The window excludes its start and includes its end: index 0 takes Numbers 1 to 10, index 10
// takes 11 to 20. As the index advances by the rows found, Numbers must run on without gaps or
// repeats.
bool ShowMapPoints2::isReadyToLoad(const std::shared_ptr<BigMapModel>& model) {
  return model && currentAddIndex < model->Number && model->Number <= currentAddIndex + kWindow;
}

bool ShowMapPoints2::isReadyToLoadForActivePoint(const std::shared_ptr<BigMapModel>& model) {
  return model && currentAddActiveIndex < model->Id && model->Id <= currentAddActiveIndex + kWindow;
}

void ShowMapPoints2::AddGamePoint() {
  engine::SceneObject* content = Content();
  // An empty window marks the end of the row. With 25 rows the batches are 1 to 10, 11 to 20 and
  // 21 to 25; the fourth finds nothing and sets the flag.
  if (pointArr.empty()) isLoadPointOver = true;
  auto tmpl = pointArr.empty() ? nullptr : map_parts::BuiltinTemplate(map_parts::kPointTemplate, "AddGamePoint");
  const float w = gamePointWid;
  const float h = gamePointHeight;
  for (const auto& row : pointArr) {
    if (!tmpl || !content) break;
    engine::SceneObject* point = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    // Reaching the level is enough: with Level_unlock 5, a player at level 4 sees the point locked
    // and one at level 5 sees it open.
    const bool locked = Player::level < row->Level_unlock;
    const std::string iconName = map_parts::IconName(row->Id, locked);
    if (locked) {
      engine::SceneObject* lockImage = map_parts::DirectChild(point, "LockImage");
      engine::SceneObject* bottomLock = map_parts::DirectChild(map_parts::DirectChild(point, "IconButton"), "BottomLockModel");
      // 999 stands for a point that is coming soon: it gets no lock marks here, and
      // ShowComingSoonState is called for it below.
      if (row->Level_unlock != 999) {
        map_parts::SetActive(lockImage, true);
        map_parts::SetActive(bottomLock, true);
      }
      map_parts::SetText(map_parts::DirectChild(map_parts::DirectChild(bottomLock, "StarImage"), "UnlockLevelText"),
                         std::to_string(row->Level_unlock));
      map_parts::HidePointNumImages(*point);
    }
    // Without a sprite the point is still placed and keeps the icon of its template.
    auto sprite = playMainLineAssetBundle ? playMainLineAssetBundle->Load<engine::Sprite>(iconName) : nullptr;
    if (sprite) {
      map_parts::SetIconButtonSprite(*point, sprite, true);
    } else {
      engine::Log::Warning("AddGamePoint: no sprite \"" + iconName + "\" in \"" + std::string(map_parts::kLevelIconBundle) +
                           "\"");
    }
    if (auto* ck = point->Get<CheckpointClick>()) {
      map_parts::FillPointNames(*ck, row);
      if (row->Level_unlock == 999) ck->ShowComingSoonState();
      map_parts::ApplyServerAddress(*ck, *row);
      // Only locked points have the flag changed here; open ones keep the value they have.
      if (locked) ck->theLevelAllowToJoinGame = false;
    }
    // With the default sizes the points stand 210 apart (150 + 60): Number 1 is at 0 + 150 + 75 =
    // 225 and Number 2 at 435.
    const float x = (w + margin) * static_cast<float>(row->Number - 1) + 150 + 0.5f * w;
    point->GetTransform().SetAnchoredPosition({x, 0.2f * h});
    engine::Vector2 size = map_parts::RectSize(*content);
    // Grows the content to the point's right edge plus the margin and never shrinks it. Number 10
    // at x 2115 needs 60 + 2115 + 75 = 2250.
    if (size.x < margin + x + 0.5f * w) map_parts::SetRectSize(*content, {margin + x + 0.5f * w, size.y});
    // The tutorial points at the first child of the point with Id 1, or at the point itself if it
    // has none. This must come before the step is recorded below, since the condition asks for a
    // step not yet taken.
    if (!Player::hasOverGuide && row->Id == 1 && !map_parts::HasGuideStep("1") && GuideCanvasControl::Instance)
      GuideCanvasControl::Instance->SetTarget(point->ChildCount() > 0 ? point->Child(0) : point);
  }
  map_parts::ScaleGuideFigure();
  // Counts the rows of the batch, not the points placed, so rows passed over for want of a
  // template are not tried again.
  currentAddIndex += static_cast<int32_t>(pointArr.size());
  if (!Player::hasOverGuide && !map_parts::HasGuideStep("1")) FirstTutorialStep();
}

// The simpler counterpart of AddGamePoint: no lock state and no icon from the bundle, only names,
// server address and position.
void ShowMapPoints2::AddActiveGamePoint() {
  engine::SceneObject* content = Content();
  if (activePointArr.empty()) isLoadActivePointOver = true;
  auto tmpl = activePointArr.empty() ? nullptr : map_parts::BuiltinTemplate(map_parts::kPointTemplate, "AddActiveGamePoint");
  const float w = gamePointWid;
  for (const auto& row : activePointArr) {
    if (!tmpl || !content) break;
    engine::SceneObject* point = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    if (auto* ck = point->Get<CheckpointClick>()) {
      map_parts::FillPointNames(*ck, row);
      map_parts::ApplyServerAddress(*ck, *row);
    }
    // Rows are chosen by Id but placed by halloweenId: 1 gives 150 + 120 = 270 plus half of
    // activeGamePointWid, and each further one stands 210 to the right. The negative y puts them
    // below the regular points.
    const float x = w + 120 + (w + margin) * static_cast<float>(row->halloweenId - 1) + 0.5f * activeGamePointWid;
    point->GetTransform().SetAnchoredPosition({x, -0.5f * gamePointHeight});
    engine::Vector2 size = map_parts::RectSize(*content);
    if (size.x < margin + x + 0.5f * w) map_parts::SetRectSize(*content, {margin + x + 0.5f * w, size.y});
    if (!Player::hasOverGuide && row->Id == 1 && !map_parts::HasGuideStep("1") && GuideCanvasControl::Instance)
      GuideCanvasControl::Instance->SetTarget(point->ChildCount() > 0 ? point->Child(0) : point);
  }
  currentAddActiveIndex += static_cast<int32_t>(activePointArr.size());
  // AddGamePoint has made the same test earlier in the pass, so this acts only if the step is
  // still not reported.
  if (!Player::hasOverGuide && !map_parts::HasGuideStep("1")) {
    if (GuideCanvasControl::Instance && GuideCanvasControl::Instance->blackBg)
      GuideCanvasControl::Instance->blackBg->SetActive(true);
    Player::AddGuideForLua("1");
  }
}

void ShowMapPoints2::FirstTutorialStep() {
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (guide && guide->blackBg) guide->blackBg->SetActive(true);
  Player::AddGuideForLua("1");
  // Kept so that HideGuideToDefult can stop the walk-in later.
  NpcModelSq = map_parts::GuideWalkIn();
}

void ShowMapPoints2::RefreshHallMapPicProgressFromPlayerData() {
  // Until the counts have arrived nothing is drawn; the CC_RefreshHallMapPicProgress message leads
  // here again.
  if (!Player::hasGetPictrueCountFromServer) return;
  engine::SceneObject* content = Content();
  if (!content) return;
  for (int i = 0; i < content->ChildCount(); ++i) {
    engine::SceneObject* child = content->Child(i);
    // Points are told from the background pages by the start of their name, so renaming the
    // template would leave them without badges.
    if (child->Name().starts_with("GamePointModel")) LuaCallVelk::HandlePointObj(child, true);
  }
}

void ShowMapPoints2::AddBgImage() {
  hasFindBgImage = map_parts::AddHiddenBgPage(Content(), bgMapAssetBundle, TotalWid, "ShowMapPoints2");
  // Without a page no points are placed here, but OnFrame can still bring them, as it does not
  // test this flag.
  if (!hasFindBgImage) return;
  isBegainLoadNextMap = false;
  AddPointFromTable();
}

void ShowMapPoints2::OnFrame() {
  engine::SceneObject* content = Content();
  if (!content || isBegainLoadNextMap || !isReadyPlayMainLineAB || !isReadyBgMapAB) return;
  // Both rows must have run out; while one still has points, batches go on and the other simply
  // finds nothing.
  if (isLoadPointOver && isLoadActivePointOver) return;
  const float x = content->GetTransform().LocalPosition().x;
  // With content 2250 wide the next batch loads once x is -940 or less, as 1280 + 940 = 2220.
  if (1280 - x >= map_parts::RectSize(*content).x - 30) {
    engine::Log::Info("ShowMapPoints2: loading the next window");
    isBegainLoadNextMap = true;
    AddPointFromTable();
  }
}

engine::Routine ShowMapPoints2::WaitToRef() { return map_parts::RefreshUserInfoLater(); }

void ShowMapPoints2::RefreshHallMapPicProgress(const std::shared_ptr<Package>&) { RefreshHallMapPicProgressFromPlayerData(); }

void ShowMapPoints2::GetUserCompensateRet(const std::shared_ptr<Package>&) {
  // Away from the login path only the user information is refreshed, by a routine, and no notice
  // appears.
  if (!Player::isFromLoginToHall) {
    StartRoutine(WaitToRef());
    return;
  }
  map_parts::EndLoginRoadForCompensation();
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::Ref<engine::SceneObject> blackBg = mid ? mid->GetBlackBg() : engine::Ref<engine::SceneObject>{};
  auto tmpl = map_parts::BuiltinTemplate("CompensateModel", "GetUserCompensateRet");
  // Both are checked before cloning, so that a notice is never created without a parent to show it
  // on.
  if (!tmpl || !blackBg) {
    // Nothing is shown and the background stays as it was.
    if (!blackBg) engine::Log::Error("GetUserCompensateRet: no pop-up background; the notice is not shown");
    return;
  }
  engine::SceneObject* notice = engine::Clone(tmpl);
  // Remembered for CompensateButtonClick, which destroys it.
  CompensateModel = notice;
  blackBg->SetActive(true);
  notice->GetTransform().SetParent(blackBg.Get(), false);
  map_parts::FillCompensateNotice(notice, false, this, [this] { CompensateButtonClick(); });
}

void ShowMapPoints2::CompensateButtonClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  engine::SceneObject* notice = CompensateModel.Get();
  if (notice) engine::Destroy(notice);
  CompensateModel = nullptr;
  if (NetLobby::Instance) NetLobby::Instance->RefreshClientUserInfoUI();
  // The notice was never a queue entry: closing it removes none. Only when nothing else is on the
  // background does the queue go on (its waiting head shows, or the background hides).
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid || !mid->blackBg) return;
  bool otherWindow = false;
  for (int i = 0; i < mid->blackBg->ChildCount(); ++i) {
    engine::SceneObject* child = mid->blackBg->Child(i);
    // The notice may still be listed among the children after Destroy, so it is left out by its
    // pointer, and other windows on their way out by their mark.
    if (child != notice && !child->IsMarkedForDestroy()) otherWindow = true;
  }
  if (!otherWindow) mid->ShowPush();
}

void ShowMapPoints2::GetRankAward(const std::shared_ptr<Package>& pack) { ShowRankView(pack); }

void ShowMapPoints2::ShowRankView(const std::shared_ptr<Package>& pack) {
  MidCanvasControl* mid = map_parts::RankViewLayer(pack);
  if (!mid) return;
  mid->AddPush(ABName::UIRankList, map_parts::kRankBundle, "RankUIDisplay", pack->mid, pack, nullptr, false, true, 3, true);
  // Shown at once only when the new entry is alone in the queue; otherwise it waits behind the
  // earlier ones.
  if (mid->pushPrefabArr.size() == 1) mid->ShowPush();
}

// Takes the message by value, so the routine holds its own share of it while suspended.
engine::Routine ShowMapPoints2::AddPrefab(std::shared_ptr<Package> pack) {
  co_await map_parts::AddRankAwardDirect(std::move(pack));
}

void ShowMapPoints2::HideGuideToDefult(const std::shared_ptr<Package>&) {
  map_parts::StopGuideWalkIn(NpcModelSq);
}

void ShowMapPoints2::AddBtnImage(engine::SceneObject* obj, const std::string& path) {
  StartRoutine(map_parts::AddBtnImage(engine::Ref<engine::SceneObject>(obj), path, true));
}

void ShowMapPoints2::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes a repeated call harmless: the name is registered once.
  if (registry.Find("ShowMapPoints2")) return;
  using C = ShowMapPoints2;
  registry.Register<C>("ShowMapPoints2", "Behaviour")
      .Field("bar", &C::bar)
      .Field("scrollRect", &C::scrollRect)
      .Field("bgImageArr", &C::bgImageArr)
      .Field("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Field("hasFindBgImage", &C::hasFindBgImage)
      .Field("isLoadPointOver", &C::isLoadPointOver)
      .Field("isLoadActivePointOver", &C::isLoadActivePointOver)
      .Field("isReadyPlayMainLineAB", &C::isReadyPlayMainLineAB)
      .Field("isReadyBgMapAB", &C::isReadyBgMapAB)
      .Field("screenWid", &C::screenWid)
      .Field("screenHeight", &C::screenHeight)
      .Field("margin", &C::margin)
      .Field("midYPos", &C::midYPos)
      .Field("currentAddIndex", &C::currentAddIndex)
      .Field("gamePointWid", &C::gamePointWid)
      .Field("gamePointHeight", &C::gamePointHeight)
      .Field("activeGamePointWid", &C::activeGamePointWid)
      .Field("TotalWid", &C::TotalWid)
      .Field("activePointTotileWid", &C::activePointTotileWid)
      .Field("currentAddActiveIndex", &C::currentAddActiveIndex)
      .Operation("AddPointFromTable", &C::AddPointFromTable)
      .Operation("AddGamePoint", &C::AddGamePoint)
      .Operation("AddActiveGamePoint", &C::AddActiveGamePoint)
      .Operation("AddBgImage", &C::AddBgImage)
      .Operation("RefreshHallMapPicProgressFromPlayerData", &C::RefreshHallMapPicProgressFromPlayerData)
      .Operation("CompensateButtonClick", &C::CompensateButtonClick);
}

}  // namespace bingo
