/*
 * Lengthens the hall strip one background page at a time. OnStart resets the state and obtains the
 * two bundles, from the cache at once or through routines that finish later; either way the chain
 * ends in AddBgImage, which adds a page and then runs the table batch. From then on OnFrame
 * watches the scroll position and calls AddBgImage again near the right end, until a page cannot
 * be found.
 */
#include "hall_map/ShowMapPoints.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "hall_map/HallMapParts.h"
#include "hall_map/MapBuilderBundles.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "network/Player.h"

namespace bingo {

engine::SceneObject* ShowMapPoints::Content() const {
  return scrollRect && scrollRect->content ? scrollRect->content.Get() : nullptr;
}

void ShowMapPoints::OnStart() {
  currentAddIndex = 0;
  engine::Log::Info("ShowMapPoints screen " + std::to_string(engine::Screen::Width()) + "x" +
                    std::to_string(engine::Screen::Height()));
  engine::SceneObject* content = Content();
  if (content) {
    map_parts::SetRectSize(*content, {0, 0});
    const engine::Vector2 size = map_parts::RectSize(*content);
    const std::string line = "ShowMapPoints content " + std::to_string(size.x) + "x" + std::to_string(size.y);
    engine::Log::Info(line);
    engine::Log::Info(line);
  } else {
    engine::Log::Error("ShowMapPoints: no scroll view content; the map stays empty");
  }
  // Cleared before the bundles are taken, because taking them sets these flags; clearing them
  // afterwards would leave OnFrame waiting for good.
  isReadyPlayMainLineAB = false;
  isReadyBgMapAB = false;
  if (bar) bar->Object().SetActive(false);
  contentWid = 0;
  TotalWid = 0;
  Player::maxMapPage = 1;
  // With both bundles cached, AddBgImage runs inside this call. Without content nothing is loaded,
  // and OnFrame returns early too.
  if (content) map_parts::TakeBundlesOrRead(*this, &ShowMapPoints::AddBgImage);
  if (AchievementCanvasControl::Instance) AchievementCanvasControl::Instance->ShowUserAchievement();
}

// Goes on to the map bundle and then AddBgImage. If a read yields no bundle the chain stops there
// and its flag stays false.
engine::Routine ShowMapPoints::LoadPlayMainlineAB() { return map_parts::ReadLevelIconBundle(*this); }

engine::Routine ShowMapPoints::LoadBgMapAB() { return map_parts::ReadMapBundle(*this); }

void ShowMapPoints::AddBgImage() {
  // A false result ends the paging, as OnFrame tests this flag.
  hasFindBgImage = map_parts::AddHiddenBgPage(Content(), bgMapAssetBundle, TotalWid, "ShowMapPoints");
  if (!hasFindBgImage) return;
  isBegainLoadNextMap = false;
  AddPointFromTable();
}

void ShowMapPoints::AddPointFromTable() {
  HandleDic(csvBigMapModel::dict);
  AddGamePoint();
  isBegainLoadNextMap = false;
}

void ShowMapPoints::HandleDic(const MapDict& dic) {
  pointArr.clear();
  for (const auto& [id, row] : dic)
    if (isReadyToLoad(row)) pointArr.push_back(row);
  maxGamePointPosX = maxPosxInThisTime;
}

void ShowMapPoints::AddGamePoint() {
  // Loaded for the batch as every builder does, although this filter never lets a row through.
  map_parts::BuiltinTemplate(map_parts::kPointTemplate, "ShowMapPoints");
  currentAddIndex += static_cast<int32_t>(pointArr.size());
  // Tested for each batch, so the step is skipped once HasGuideStep reports it. The step is
  // recorded even when there is no guide canvas to darken.
  if (!Player::hasOverGuide && !map_parts::HasGuideStep("1")) {
    if (GuideCanvasControl::Instance && GuideCanvasControl::Instance->blackBg)
      GuideCanvasControl::Instance->blackBg->SetActive(true);
    Player::AddGuideForLua("1");
  }
}

void ShowMapPoints::AddBtnImage(engine::SceneObject* obj, const std::string& path) {
  // The routine gets a Ref rather than the raw pointer, as it may still be running after this
  // call.
  StartRoutine(map_parts::AddBtnImage(engine::Ref<engine::SceneObject>(obj), path, true));
}

void ShowMapPoints::OnFrame() {
  engine::SceneObject* content = Content();
  if (!content || isBegainLoadNextMap || !isReadyPlayMainLineAB || !isReadyBgMapAB || !hasFindBgImage) return;
  const float x = content->GetTransform().LocalPosition().x;
  // True within 30 units of the right end: with content 2560 wide, an x of -1250 gives 2530 >=
  // 2530 and loads, while -1249 does not.
  if (1280 - x >= map_parts::RectSize(*content).x - 30) {
    engine::Log::Info("ShowMapPoints: adding the next background page");
    // Set before the call: AddBgImage clears it on success, and after a failure it stays set, so
    // the search is not repeated each frame.
    isBegainLoadNextMap = true;
    AddBgImage();
  }
}

void ShowMapPoints::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowMapPoints")) return;
  using C = ShowMapPoints;
  registry.Register<C>("ShowMapPoints", "Behaviour")
      .Field("bar", &C::bar)
      .Field("scrollRect", &C::scrollRect)
      .Field("bgImageArr", &C::bgImageArr)
      .Field("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Field("hasFindBgImage", &C::hasFindBgImage)
      .Field("isReadyPlayMainLineAB", &C::isReadyPlayMainLineAB)
      .Field("isReadyBgMapAB", &C::isReadyBgMapAB)
      .Field("screenWid", &C::screenWid)
      .Field("screenHeight", &C::screenHeight)
      .Field("margin", &C::margin)
      .Field("midYPos", &C::midYPos)
      .Field("currentAddIndex", &C::currentAddIndex)
      .Field("gamePointWid", &C::gamePointWid)
      .Field("gamePointHeight", &C::gamePointHeight)
      .Field("maxGamePointPosX", &C::maxGamePointPosX)
      .Field("maxPosxInThisTime", &C::maxPosxInThisTime)
      .Field("contentWid", &C::contentWid)
      .Field("TotalWid", &C::TotalWid)
      .Operation("AddBgImage", &C::AddBgImage)
      .Operation("AddPointFromTable", &C::AddPointFromTable)
      .Operation("AddGamePoint", &C::AddGamePoint)
      .Operation("CreatePoint", &C::CreatePoint);
}

}  // namespace bingo
