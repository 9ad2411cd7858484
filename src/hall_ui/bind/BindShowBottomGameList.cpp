// ShowBottomGameList for scripts: the list's objects and bundle, the build from a list of rows (each a
// table of column name to cell text) and the bundle load, started on the list.
#include "engine/ui/ScrollPanel.h"
#include "hall_ui/ShowBottomGameList.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

void BindShowBottomGameList(Bindings& b) {
  using S = ShowBottomGameList;
  b.Class<S, engine::Behaviour>("ShowBottomGameList")
      .Property("UIBottom", &S::UIBottom)
      .Property("UIBottomGameList", &S::UIBottomGameList)
      .ReadOnly("assetBundle", [](S& list) { return list.assetBundle; })
      .Property("scrollRect", &S::scrollRect)
      .Method("ShowBottomGameListClick", &S::ShowBottomGameListClick)
      .Method("CreateActiveBtns",
              [](S& list, std::vector<std::map<std::string, std::string>> rows) { list.CreateActiveBtns(rows); })
      .Method("LoadAB", [](S& list) { list.StartRoutine(list.LoadAB()); });
}

}  // namespace bingo::bind
