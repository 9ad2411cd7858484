// ShowMapPoints2: the earlier hall level map. Its routines start on the map component.
#include "hall_map/ShowMapPoints2.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/OrderedMapWrapper.h"

namespace bingo::bind {

// Has much in common with BindShowMapPoints but is bound to a separate C++ type, with no shared
// helper: a member added to both maps has to be bound in both places. What this one adds is the
// second set of active-point members, the rank and compensation calls and the two scene handles.
void BindShowMapPoints2(Bindings& b) {
  using C = ShowMapPoints2;
  // LoadPlayMainlineAB, LoadBgMapAB, AddPrefab and WaitToRef are routines and are started on the
  // component, so they end with it and scripts get no result. AddPrefab takes the package as a
  // shared_ptr by value and moves it on, which hands the routine a share of its own instead of a
  // reference into the finished script call. ShowRankView and CompensateButtonClick are bound
  // directly and run within the call. Names such as activePointTotileWid are what scripts have to
  // write, so the strings must keep their spelling.
  b.Class<C, engine::Behaviour>("ShowMapPoints2")
      .ReadOnly("bar", [](C& c) { return engine::Ref<engine::Component>(c.bar.Get()); })
      .ReadOnly("scrollRect", [](C& c) { return engine::Ref<engine::Component>(c.scrollRect.Get()); })
      .Property("bgImageArr", &C::bgImageArr)
      .Property("pointArr", &C::pointArr)
      .Property("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Property("hasFindBgImage", &C::hasFindBgImage)
      .Property("isLoadPointOver", &C::isLoadPointOver)
      .Property("isLoadActivePointOver", &C::isLoadActivePointOver)
      .Property("isReadyPlayMainLineAB", &C::isReadyPlayMainLineAB)
      .Property("isReadyBgMapAB", &C::isReadyBgMapAB)
      .Property("screenWid", &C::screenWid)
      .Property("screenHeight", &C::screenHeight)
      .Property("margin", &C::margin)
      .Property("midYPos", &C::midYPos)
      .Property("currentAddIndex", &C::currentAddIndex)
      .Property("gamePointWid", &C::gamePointWid)
      .Property("gamePointHeight", &C::gamePointHeight)
      .Property("activeGamePointWid", &C::activeGamePointWid)
      .Property("TotalWid", &C::TotalWid)
      .Property("activePointArr", &C::activePointArr)
      .Property("activePointTotileWid", &C::activePointTotileWid)
      .Property("currentAddActiveIndex", &C::currentAddActiveIndex)
      .Property("CompensateModel", &C::CompensateModel)
      .Property("NpcModelSq", &C::NpcModelSq)
      .Method("AddPointFromTable", &C::AddPointFromTable)
      .Method("HandleDic", [](C& c, const C::MapDict& dic) { c.HandleDic(dic); })
      .Method("isReadyToLoad", &C::isReadyToLoad)
      .Method("isReadyToLoadForActivePoint", &C::isReadyToLoadForActivePoint)
      .Method("AddGamePoint", &C::AddGamePoint)
      .Method("AddActiveGamePoint", &C::AddActiveGamePoint)
      .Method("AddBgImage", &C::AddBgImage)
      .Method("RefreshHallMapPicProgressFromPlayerData", &C::RefreshHallMapPicProgressFromPlayerData)
      .Method("LoadPlayMainlineAB", [](C& c) { c.StartRoutine(c.LoadPlayMainlineAB()); })
      .Method("LoadBgMapAB", [](C& c) { c.StartRoutine(c.LoadBgMapAB()); })
      .Method("ShowRankView", &C::ShowRankView)
      .Method("AddPrefab", [](C& c, std::shared_ptr<Package> pack) { c.StartRoutine(c.AddPrefab(std::move(pack))); })
      .Method("WaitToRef", [](C& c) { c.StartRoutine(c.WaitToRef()); })
      .Method("CompensateButtonClick", &C::CompensateButtonClick)
      .Method("AddBtnImage", &C::AddBtnImage);
}

}  // namespace bingo::bind
