// ShowMapPoints: the first hall level map (background pages only).
#include "hall_map/ShowMapPoints.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/OrderedMapWrapper.h"

namespace bingo::bind {

// Wires the map's state as writable properties, and its two loaders as calls that start a routine
// on the component and return at once. A script that needs the loaded result therefore cannot rely
// on it in the next statement.
void BindShowMapPoints(Bindings& b) {
  using C = ShowMapPoints;
  // Watch the spelling when calling from scripts: the method is LoadPlayMainlineAB with a small l,
  // the flag isReadyPlayMainLineAB with a capital one. isReadyToLoad is a method and needs a call,
  // unlike the isReady flags beside it. HandleDic takes the map by const reference, so the lambda
  // itself makes no copy.
  b.Class<C, engine::Behaviour>("ShowMapPoints")
      .ReadOnly("bar", [](C& c) { return engine::Ref<engine::Component>(c.bar.Get()); })
      .ReadOnly("scrollRect", [](C& c) { return engine::Ref<engine::Component>(c.scrollRect.Get()); })
      .Property("bgImageArr", &C::bgImageArr)
      .Property("pointArr", &C::pointArr)
      .Property("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Property("hasFindBgImage", &C::hasFindBgImage)
      .Property("isReadyPlayMainLineAB", &C::isReadyPlayMainLineAB)
      .Property("isReadyBgMapAB", &C::isReadyBgMapAB)
      .Property("screenWid", &C::screenWid)
      .Property("screenHeight", &C::screenHeight)
      .Property("margin", &C::margin)
      .Property("midYPos", &C::midYPos)
      .Property("currentAddIndex", &C::currentAddIndex)
      .Property("gamePointWid", &C::gamePointWid)
      .Property("gamePointHeight", &C::gamePointHeight)
      .Property("maxGamePointPosX", &C::maxGamePointPosX)
      .Property("maxPosxInThisTime", &C::maxPosxInThisTime)
      .Property("contentWid", &C::contentWid)
      .Property("TotalWid", &C::TotalWid)
      .Method("LoadPlayMainlineAB", [](C& c) { c.StartRoutine(c.LoadPlayMainlineAB()); })
      .Method("LoadBgMapAB", [](C& c) { c.StartRoutine(c.LoadBgMapAB()); })
      .Method("AddBgImage", &C::AddBgImage)
      .Method("AddPointFromTable", &C::AddPointFromTable)
      .Method("HandleDic", [](C& c, const C::MapDict& dic) { c.HandleDic(dic); })
      .Method("isReadyToLoad", &C::isReadyToLoad)
      .Method("AddGamePoint", &C::AddGamePoint)
      .Method("AddBtnImage", &C::AddBtnImage)
      .Method("CreatePoint", &C::CreatePoint);
}

}  // namespace bingo::bind
