/*
 * Builds the strip of level points batch by batch and moves it. GetMidPosFromUserLevel has to set
 * the starting indexes before the first batch; after that, EdgeLoading picks a direction in
 * isLoadLeftGamePoint and calls AddPointFromTable. There HandleDic must run first, because it
 * fills the two row lists and judges whether each window is past its rows, and the two placing
 * methods then consume both results and move the indexes. TotalWid and the content object's width
 * link the batches: strips are appended at the first, points widen the second. The step buttons
 * set only a target and a direction, which Glide follows frame by frame until a press cancels it.
 */
#include "hall_map/ShowMapPoints3.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Input.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/HallMapParts.h"
#include "hall_map/MapBuilderBundles.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "network/Player.h"
#include "resources/DownLoadManager.h"

namespace bingo {

namespace {

// Both the width of a window and the distance an index moves after a batch. The two must stay
// equal, or slots would be skipped or examined twice.
constexpr int32_t kWindow = 10;
// How near the visible edge may come to the last point placed on that side before the next window.
constexpr float kEdgeSlack = 30;
// Distance per frame, not per second, so the glide's speed follows the frame rate.
constexpr float kGlideStep = 10;
// Content x of the grid's origin. The buttons aim at this value plus or minus whole steps, which
// at the default 310 gives 150, -160, -470, -780.
constexpr float kGlideGridStart = -160;

// The window (index, index + 10] to the right, (index - 10, index] to the left.
bool InWindow(int32_t value, int32_t index, bool left) {
  // Both forms leave out the lower bound and include the upper one, so windows starting from the
  // same index meet without overlap. With index 7 the right window holds 8 to 17 and the left one
  // -2 to 7.
  return left ? (index - kWindow < value && value <= index) : (index < value && value <= index + kWindow);
}

// Whole windows past the kind's smallest or largest value hold nothing more.
bool Beyond(int32_t index, bool left, bool any, int32_t low, int32_t high) {
  // A kind without rows counts as finished at once. Otherwise the comparisons follow the window
  // bounds: with rows 1 to 23, index 23 is finished to the right because that window starts at 24,
  // while index 1 is not finished to the left because slot 1 is still inside.
  if (!any) return true;
  return left ? index < low : index >= high;
}

}  // namespace

// Null when the scroll panel or its content is missing; the callers here test for that before they
// use the result.
engine::SceneObject* ShowMapPoints3::Content() const {
  return scrollRect && scrollRect->content ? scrollRect->content.Get() : nullptr;
}

// Centring and edge loading take the width of one strip as the width of the visible area. Without
// a strip template it is 0.
float ShowMapPoints3::ReelWidth() const { return ReelImageObj ? map_parts::RectSize(*ReelImageObj).x : 0; }

// Sets the indexes from which both directions start. Regular points count by Number, event points
// by Id, so the two kinds advance through separate windows.
void ShowMapPoints3::GetMidPosFromUserLevel() {
  const auto& dic = csvBigMapModel::dict;
  int32_t n = 0;
  if (auto last = csvBigMapModel::GetBigMapData(csvBigMapModel::GetLastOpenGameId(Player::level))) {
    n = last->Number;
  } else {
    // No row is open at or below the player's level: the map starts at its first slot.
    WindowRange regular = RegularRange(dic);
    // With no regular rows at all, 0 is harmless as a start, since Beyond then ends both
    // directions in their first batch.
    n = regular.any ? regular.low : 0;
    engine::Log::Warning("ShowMapPoints3: no last open game for level " + std::to_string(Player::level) +
                         "; the map starts at slot " + std::to_string(n));
  }
  // Starting five below puts the player's slot in the middle of the first right window. For slot
  // 12 the index is 7: the right batch covers 8 to 17 and the first left batch -2 to 7.
  currentAddIndex = n - 5;
  currentAddIndexForLeft = n - 5;
  if (auto nearest = csvBigMapModel::GetNearestActiveModel()) {
    currentAddActiveIndex = nearest->Id - 5;
    currentAddActiveIndexForLeft = nearest->Id - 5;
  } else {
    // Without a nearest event the first windows are Ids 100 to 109 to the right and 90 to 99 to
    // the left.
    currentAddActiveIndex = 99;
    currentAddActiveIndexForLeft = 99;
  }
}

// The filter on Switch and gameType has to match isReadyToLoad, otherwise a direction could end
// while rows remain. Rows already placed still count here, so the bounds depend on the table
// alone.
ShowMapPoints3::WindowRange ShowMapPoints3::RegularRange(const MapDict& dic) const {
  WindowRange r;
  for (const auto& [id, row] : dic) {
    if (!row || row->Switch != 1 || row->gameType != 0) continue;
    // The first matching row sets both bounds; comparing it with the initial 0 would give a false
    // low.
    r.low = r.any ? std::min(r.low, row->Number) : row->Number;
    r.high = r.any ? std::max(r.high, row->Number) : row->Number;
    r.any = true;
  }
  return r;
}

// Same scan for event rows, but over Id, because isReadyToLoadForActivePoint tests Id against the
// window.
ShowMapPoints3::WindowRange ShowMapPoints3::EventRange(const MapDict& dic) const {
  WindowRange r;
  for (const auto& [id, row] : dic) {
    if (!row || row->Switch != 1 || row->gameType != 1) continue;
    r.low = r.any ? std::min(r.low, row->Id) : row->Id;
    r.high = r.any ? std::max(r.high, row->Id) : row->Id;
    r.any = true;
  }
  return r;
}

void ShowMapPoints3::TakeBundlesOrLoad() {
  map_parts::TakeBundlesOrRead(*this, &ShowMapPoints3::AddPointFromTable);
}

engine::Routine ShowMapPoints3::LoadPlayMainlineAB() { return map_parts::ReadLevelIconBundle(*this); }

engine::Routine ShowMapPoints3::LoadBgMapAB() { return map_parts::ReadMapBundle(*this); }

// Runs one whole batch synchronously in the current direction. Clearing the flag at the end lets
// EdgeLoading start another batch, even later in the same frame.
void ShowMapPoints3::AddPointFromTable() {
  HandleDic(csvBigMapModel::dict);
  AddActiveGamePoint();
  AddGamePoint();
  isBegainLoadNextMap = false;
}

void ShowMapPoints3::HandleDic(const MapDict& dic) {
  pointArr.clear();
  activePointArr.clear();
  const WindowRange regular = RegularRange(dic);
  const WindowRange events = EventRange(dic);
  const bool left = isLoadLeftGamePoint;
  // The verdicts are taken before any index moves and kept for the whole batch, so the placing
  // methods judge the same window from which the rows were picked.
  regularWindowBeyond_ = Beyond(left ? currentAddIndexForLeft : currentAddIndex, left, regular.any, regular.low,
                                regular.high);
  eventWindowBeyond_ = Beyond(left ? currentAddActiveIndexForLeft : currentAddActiveIndex, left, events.any,
                              events.low, events.high);
  for (const auto& [id, row] : dic) {
    if (isReadyToLoad(row)) pointArr.push_back(row);
    if (isReadyToLoadForActivePoint(row)) activePointArr.push_back(row);
  }
}

// The check against placedRegular_ keeps a row from being placed twice if its slot comes into a
// window again.
bool ShowMapPoints3::isReadyToLoad(const std::shared_ptr<BigMapModel>& model) {
  if (!model || model->Switch != 1 || model->gameType != 0 || placedRegular_.contains(model->Id)) return false;
  return InWindow(model->Number, isLoadLeftGamePoint ? currentAddIndexForLeft : currentAddIndex, isLoadLeftGamePoint);
}

bool ShowMapPoints3::isReadyToLoadForActivePoint(const std::shared_ptr<BigMapModel>& model) {
  if (!model || model->Switch != 1 || model->gameType != 1 || placedEvent_.contains(model->Id)) return false;
  return InWindow(model->Id, isLoadLeftGamePoint ? currentAddActiveIndexForLeft : currentAddActiveIndex,
                  isLoadLeftGamePoint);
}

// Places the batch's regular rows, then moves the index for this direction. An empty batch inside
// the range still moves it, so a gap in the numbering does not stop loading.
void ShowMapPoints3::AddGamePoint() {
  engine::SceneObject* content = Content();
  const bool left = isLoadLeftGamePoint;
  // The conditional selects the flag itself, so only the current direction is marked finished.
  if (regularWindowBeyond_) (left ? isLoadPointOverForLeft : isLoadPointOver) = true;
  auto tmpl = pointArr.empty() ? nullptr : map_parts::BuiltinTemplate(map_parts::kPointTemplate, "AddGamePoint");
  DownLoadManager::DeleteNullObj();

  const float w = gamePointWid;
  const float h = gamePointHeight;
  const float step = w + margin;
  const int32_t lastOpenId = csvBigMapModel::GetLastOpenGameId(Player::level);
  // While the first tutorial step is still pending, the strip is not centred on the last open
  // level.
  const bool mayCentre = map_parts::HasGuideStep("1") || Player::hasOverGuide;
  const float reelWidth = ReelWidth();
  for (const auto& row : pointArr) {
    if (!tmpl || !content) break;
    engine::SceneObject* point = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    const bool locked = Player::level < row->Level_unlock;
    if (locked) {
      engine::SceneObject* lockImage = map_parts::DirectChild(point, "LockImage");
      // An unlock level of 999 does not switch the lock image on; such a point gets the
      // coming-soon state further down.
      if (row->Level_unlock != 999) map_parts::SetActive(lockImage, true);
      map_parts::SetText(map_parts::DirectChild(lockImage, "UnlockLevelText"), std::to_string(row->Level_unlock));
      map_parts::HidePointNumImages(*point);
    }
    // The open picture goes on first even for a locked point, so it remains as the fallback when
    // no locked picture is found.
    if (auto open = map_parts::PointSprite(row->IconAndSuoLueABPath, map_parts::IconName(row->Id, false), "AddGamePoint"))
      map_parts::SetIconButtonSprite(*point, open, true);
    if (locked) {
      if (auto closed = map_parts::PointSprite(row->IconAndSuoLueABPath, map_parts::IconName(row->Id, true), "AddGamePoint"))
        map_parts::SetIconButtonSprite(*point, closed, true);
    }
    if (!locked && row->IconAnimationABPath && !row->IconAnimationABPath->empty() && GameManager::Instance)
      GameManager::Instance->ShowIconAnimationWithBigMapModel(row, point, "Game" + std::to_string(row->Id) + "_IconAniObj");
    if (auto* ck = point->Get<CheckpointClick>()) {
      map_parts::FillPointNames(*ck, row);
      if (row->Level_unlock >= 999) ck->ShowComingSoonState();
      map_parts::ApplyServerAddress(*ck, *row);
      if (locked) ck->theLevelAllowToJoinGame = false;
    }
    // Checked before the content grows and again after it, adding at most one strip each time, so
    // that the backdrop keeps up with the content's width.
    if (TotalWid < map_parts::RectSize(*content).x + 0.5f * w + margin) AddReelImage(false);

    // The position comes from the slot number, not from the order of placing, so left and right
    // batches fit together. With width 310 and margin 0, slot 1 lies at 305, slot 2 at 615 and
    // slot 10 at 3095.
    const float x = 0.5f * w + step * static_cast<float>(row->Number - 1) + 150;
    // -1 means that no regular point is placed yet. EdgeLoading compares the left visible edge
    // with this minimum.
    if (MinLeftX == -1 || x < MinLeftX) MinLeftX = x;
    // Rows with hasHalloween sit higher: at height 290 the offset is 72.5 up instead of 14.5 down.
    const float y = row->hasHalloween ? marginYForGamePoint + 0.25f * h : marginYForGamePoint - 0.05f * h;
    point->GetTransform().SetAnchoredPosition({x, y});
    DownLoadManager::SetTheProgressViewToBigMapPoint(point);

    engine::Vector2 size = map_parts::RectSize(*content);
    // The width only ever grows. Slot 10 at x 3095 needs 3095 + 155 = 3250, while a left batch
    // normally fits into the width already there.
    if (size.x < x + 0.5f * w + margin) map_parts::SetRectSize(*content, {x + 0.5f * w + margin, size.y});
    if (TotalWid < map_parts::RectSize(*content).x) AddReelImage(false);

    const bool lastOpen = row->Id == lastOpenId;
    const engine::Ref<engine::SceneObject>& dotTemplate = lastOpen ? redPointObj : grayPointObj;
    if (dotTemplate) {
      engine::SceneObject* dot = engine::Clone(*dotTemplate, content, engine::Placement::KeepLocal);
      dot->SetActive(showReelMap);
      dot->GetTransform().SetAnchoredPosition({x, PointLineY});
    }
    if (lastOpen) {
      lastOpenGameX = x;
      // Moves the content so that this point lands in the middle of the visible area. With a strip
      // 1280 wide and x 3095 the content goes to 640 - 3095 = -2455.
      if (mayCentre) content->GetTransform().SetLocalPosition({0.5f * reelWidth - x, 0, 0});
    }
    // The line belongs to the gap on the point's left, half a step back, so the row with Id 1 gets
    // none.
    if (row->Id != 1 && pointLine) {
      engine::SceneObject* line = engine::Clone(*pointLine, content, engine::Placement::KeepLocal);
      line->SetActive(showReelMap);
      line->GetTransform().SetAnchoredPosition({x - 0.5f * step, PointLineY - 20});
    }
    if (!Player::hasOverGuide && row->Id == 1 && !map_parts::HasGuideStep("1") && GuideCanvasControl::Instance)
      GuideCanvasControl::Instance->SetTarget(point->ChildCount() > 0 ? point->Child(0) : point);
    // Recorded only once the point exists, so rows left out by the early break are not marked as
    // placed.
    placedRegular_.insert(row->Id);
  }
  map_parts::ScaleGuideFigure();
  // Every batch moves its window by a whole window, whatever it placed.
  if (!regularWindowBeyond_) {
    if (left)
      currentAddIndexForLeft -= kWindow;
    else
      currentAddIndex += kWindow;
  }

  // The walk-in starts once: its step is recorded only 0.2 s later, and batches may follow every frame.
  if (!guideAnimationStarted_ && !Player::hasOverGuide && !map_parts::HasGuideStep("1") && Player::level == 1 &&
      Player::exp == 0) {
    guideAnimationStarted_ = true;
    StartRoutine(GuideAnimation());
  }
}

// Event counterpart of AddGamePoint with its own index and flags. It neither widens the content
// nor changes MinLeftX; the regular points alone set the edges at which loading starts.
void ShowMapPoints3::AddActiveGamePoint() {
  engine::SceneObject* content = Content();
  const bool left = isLoadLeftGamePoint;
  if (eventWindowBeyond_) (left ? isLoadActivePointOverForLeft : isLoadActivePointOver) = true;
  auto tmpl = activePointArr.empty() ? nullptr : map_parts::BuiltinTemplate(map_parts::kPointTemplate, "AddActiveGamePoint");
  const float w = gamePointWid;
  const float step = w + margin;
  for (const auto& row : activePointArr) {
    if (!tmpl || !content) break;
    engine::SceneObject* point = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    if (auto* ck = point->Get<CheckpointClick>()) {
      map_parts::FillPointNames(*ck, row);
      map_parts::ApplyServerAddress(*ck, *row);
    }
    if (TotalWid < map_parts::RectSize(*content).x + 0.5f * w + margin) AddReelImage(false);
    // Rows are picked by Id but positioned by halloweenId, using the same formula as regular
    // points, so an event point shares the x of the slot with that number.
    const float x = 0.5f * w + step * static_cast<float>(row->halloweenId - 1) + 150;
    point->GetTransform().SetAnchoredPosition({x, marginYForGamePoint - 0.5f * gamePointHeight});
    if (TotalWid < map_parts::RectSize(*content).x) AddReelImage(false);
    placedEvent_.insert(row->Id);
  }
  if (!eventWindowBeyond_) {
    if (left)
      currentAddActiveIndexForLeft -= kWindow;
    else
      currentAddActiveIndex += kWindow;
  }
}

// Appends a strip at the running end TotalWid. Two strips 1280 wide get their centres at 640 and
// 1920. Passing true also widens the content; the calls here pass false because AddGamePoint sizes
// it from the points.
void ShowMapPoints3::AddReelImage(bool isResetScrollRect) {
  engine::SceneObject* content = Content();
  if (!ReelImageObj || !content) return;
  engine::SceneObject* reel = engine::Clone(*ReelImageObj, content, engine::Placement::KeepLocal);
  const float w = map_parts::RectSize(*reel).x;
  reel->GetTransform().SetAnchoredPosition({TotalWid + 0.5f * w, 0.5f * map_parts::RectSize(*ReelImageObj).y});
  TotalWid += w;
  // Strips take the first sibling positions in their own order, which keeps them ahead of the
  // points in the child list even when they are added later.
  reel->GetTransform().SetSiblingIndex(ReelImageNum);
  reel->SetActive(showReelMap);
  if (isResetScrollRect) {
    engine::Vector2 size = map_parts::RectSize(*content);
    map_parts::SetRectSize(*content, {size.x + w, size.y});
  }
  ++ReelImageNum;
}

// Appends a page at the same running end as the strips, but shows it regardless of showReelMap. It
// then loads a batch in whichever direction was used last.
void ShowMapPoints3::AddBgImage() {
  engine::SceneObject* content = Content();
  if (ReelImageObj && content) {
    engine::SceneObject* page = engine::Clone(*ReelImageObj, content, engine::Placement::KeepLocal);
    const float w = map_parts::RectSize(*page).x;
    page->GetTransform().SetAnchoredPosition({TotalWid + 0.5f * w, 0});
    TotalWid += w;
    page->SetActive(true);
    engine::Vector2 size = map_parts::RectSize(*content);
    if (TotalWid > size.x) map_parts::SetRectSize(*content, {size.x + w, size.y});
  }
  Player::maxMapPage += 1;
  isBegainLoadNextMap = false;
  AddPointFromTable();
}

// Aims at the next grid position to the right of the content's x, which reveals earlier slots.
// From -500 the remainder is 30 and the target -470.
void ShowMapPoints3::LeftReelBtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  isLeftClick = true;
  isRightClick = false;
  engine::SceneObject* content = Content();
  if (!content) return;
  const float step = gamePointWid + margin;
  const float x = content->GetTransform().LocalPosition().x;
  float r = std::fmod(kGlideGridStart - x, step);
  // Already on the grid, so take a full step: from -470 the target becomes -160 instead of the
  // current position.
  if (r == 0) r = step;
  // fmod keeps the sign of its dividend, so a content right of the origin gives a negative
  // remainder. From -100 it is -60, which becomes 250 and leads to 150.
  if (r < 0) r += step;
  targetBgScrollContentPostionX = x + r;
  engine::Log::Info("LeftReelBtnClick x:" + std::to_string(x) + " r:" + std::to_string(r) +
                    " target:" + std::to_string(targetBgScrollContentPostionX));
}

void ShowMapPoints3::RightReelBtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  isLeftClick = false;
  isRightClick = true;
  engine::SceneObject* content = Content();
  if (!content) return;
  const float step = gamePointWid + margin;
  const float x = content->GetTransform().LocalPosition().x;
  float r = std::fmod(kGlideGridStart - x, step);
  if (r < 0) r += step;
  // The remainder is the distance to the grid position on the other side, so the rest of the step
  // is travelled. From -500 this is 280, and from -470, where the remainder is 0, a full 310; both
  // end at -780.
  targetBgScrollContentPostionX = x - (step - r);
  engine::Log::Info("RightReelBtnClick x:" + std::to_string(x) + " r:" + std::to_string(r) +
                    " target:" + std::to_string(targetBgScrollContentPostionX));
}

// The guide is looked up after the wait, so the pointer is current when used. Once step "1" is
// recorded, later batches may centre the strip and no longer set the guide's target.
engine::Routine ShowMapPoints3::GuideAnimation() {
  co_await engine::Wait(0.2);
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (guide && guide->blackBg) guide->blackBg->SetActive(true);
  Player::AddGuideForLua("1");
  NpcModelSq = map_parts::GuideWalkIn();
}

void ShowMapPoints3::TouchDown() {
  if (engine::Input::TouchCount() < 1) return;
  const engine::Vector2 p = engine::Input::GetTouch(0).position;
  engine::Log::Info("TouchDown " + std::to_string(p.x) + "," + std::to_string(p.y));
  isLeftClick = false;
  isRightClick = false;
}

void ShowMapPoints3::AddBtnImage(engine::SceneObject* obj, const std::string& path) {
  StartRoutine(map_parts::AddBtnImage(engine::Ref<engine::SceneObject>(obj), path, false));
}

// A press drops the glide's direction so that Glide does not pull against a drag. TouchDown does
// the same, but only while a touch is present.
void ShowMapPoints3::OnPointerDown(engine::PointerEventData&) {
  isLeftClick = false;
  isRightClick = false;
}

void ShowMapPoints3::OnFrame() {
  EdgeLoading();
  Glide();
}

void ShowMapPoints3::EdgeLoading() {
  engine::SceneObject* content = Content();
  if (!content || !isReadyPlayMainLineAB || !isReadyBgMapAB) return;
  const float contentX = content->GetTransform().LocalPosition().x;
  const float reel = ReelWidth();
  // The visible right edge in content coordinates is the strip width minus the content's x. With
  // width 1280 and content 3250, loading starts at x -1940, where 1280 + 1940 reaches 3220. A
  // direction stays active until both kinds are finished.
  if (!isBegainLoadNextMap && reel - contentX >= map_parts::RectSize(*content).x - kEdgeSlack &&
      (!isLoadPointOver || !isLoadActivePointOver)) {
    engine::Log::Info("ShowMapPoints3: loading the window to the right");
    isBegainLoadNextMap = true;
    isLoadLeftGamePoint = false;
    AddPointFromTable();
  }
  // Read again because the right batch may just have centred the content and moved it.
  const float x = content->GetTransform().LocalPosition().x;
  if (!isBegainLoadNextMap && -x < MinLeftX + kEdgeSlack && (!isLoadPointOverForLeft || !isLoadActivePointOverForLeft)) {
    engine::Log::Info("ShowMapPoints3: loading the window to the left");
    isBegainLoadNextMap = true;
    isLoadLeftGamePoint = true;
    AddPointFromTable();
  }
}

void ShowMapPoints3::Glide() {
  if (!isLeftClick && !isRightClick) return;
  engine::SceneObject* content = Content();
  if (!content) return;
  engine::Transform& t = content->GetTransform();
  const engine::Vector3 pos = t.LocalPosition();
  const float target = targetBgScrollContentPostionX;
  float x = pos.x;
  if (isLeftClick && x < target) {
    // The last move lands exactly on the target instead of overshooting: from -500 to -470 the
    // positions are -490, -480, -470.
    x = target - x > kGlideStep ? x + kGlideStep : target;
  } else if (isRightClick && x > target) {
    x = x - target > kGlideStep ? x - kGlideStep : target;
  } else {
    // The direction flag stays set after arrival, so a content moved back short of the target by
    // other code glides there again until a press or the other button clears the flag.
    return;
  }
  t.SetLocalPosition({x, pos.y, 0});
}

void ShowMapPoints3::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the component is registered once and later calls return here.
  if (registry.Find("ShowMapPoints3")) return;
  using C = ShowMapPoints3;
  // The row lists, the bundles and the private batch state are left out, so the registry exposes
  // the settings, flags and indexes but not what has been placed.
  registry.Register<C>("ShowMapPoints3", "Behaviour")
      .Field("bar", &C::bar)
      .Field("scrollRect", &C::scrollRect)
      .Field("ReelImageObj", &C::ReelImageObj)
      .Field("LeftReelBtn", &C::LeftReelBtn)
      .Field("RightReelBtn", &C::RightReelBtn)
      .Field("grayPointObj", &C::grayPointObj)
      .Field("redPointObj", &C::redPointObj)
      .Field("pointLine", &C::pointLine)
      .Field("bgImageArr", &C::bgImageArr)
      .Field("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Field("hasFindBgImage", &C::hasFindBgImage)
      .Field("isLoadPointOver", &C::isLoadPointOver)
      .Field("isLoadPointOverForLeft", &C::isLoadPointOverForLeft)
      .Field("isLoadActivePointOver", &C::isLoadActivePointOver)
      .Field("isLoadActivePointOverForLeft", &C::isLoadActivePointOverForLeft)
      .Field("isReadyPlayMainLineAB", &C::isReadyPlayMainLineAB)
      .Field("isReadyBgMapAB", &C::isReadyBgMapAB)
      .Field("screenWid", &C::screenWid)
      .Field("screenHeight", &C::screenHeight)
      .Field("margin", &C::margin)
      .Field("midYPos", &C::midYPos)
      .Field("marginYForGamePoint", &C::marginYForGamePoint)
      .Field("currentAddIndex", &C::currentAddIndex)
      .Field("currentAddIndexForLeft", &C::currentAddIndexForLeft)
      .Field("gamePointWid", &C::gamePointWid)
      .Field("gamePointHeight", &C::gamePointHeight)
      .Field("activeGamePointWid", &C::activeGamePointWid)
      .Field("TotalWid", &C::TotalWid)
      .Field("ReelImageNum", &C::ReelImageNum)
      .Field("lastOpenGameX", &C::lastOpenGameX)
      .Field("activePointTotileWid", &C::activePointTotileWid)
      .Field("currentAddActiveIndex", &C::currentAddActiveIndex)
      .Field("currentAddActiveIndexForLeft", &C::currentAddActiveIndexForLeft)
      .Field("PointLineY", &C::PointLineY)
      .Field("targetBgScrollContentPostionX", &C::targetBgScrollContentPostionX)
      .Field("isLeftClick", &C::isLeftClick)
      .Field("isRightClick", &C::isRightClick)
      .Field("MinLeftX", &C::MinLeftX)
      .Field("isLoadLeftGamePoint", &C::isLoadLeftGamePoint)
      .Field("showReelMap", &C::showReelMap)
      .Operation("GetMidPosFromUserLevel", &C::GetMidPosFromUserLevel)
      .Operation("AddPointFromTable", &C::AddPointFromTable)
      .Operation("AddGamePoint", &C::AddGamePoint)
      .Operation("AddActiveGamePoint", &C::AddActiveGamePoint)
      .Operation("AddBgImage", &C::AddBgImage)
      .Operation("LeftReelBtnClick", &C::LeftReelBtnClick)
      .Operation("RightReelBtnClick", &C::RightReelBtnClick)
      .Operation("TouchDown", &C::TouchDown)
      .Operation("RefreshHallMapPicProgressFromPlayerData", &C::RefreshHallMapPicProgressFromPlayerData)
      .Operation("ShowCompensateModel", &C::ShowCompensateModel)
      .Operation("CompensateButtonClick", &C::CompensateButtonClick);
}

}  // namespace bingo
