// ShowSystemPlayUI for scripts: the component, its bundle, the system-play rows read-only (each a map
// of column name to cell text, in table order) and the bundle load, started on the loader.
#include "hall_ui/ShowSystemPlayUI.h"
#include "hall_ui/bind/HallUiBinders.h"
#include "scripting/bind/EngineHandles.h"
#include "scripting/bind/OrderedMapWrapper.h"
#include "scripting/bind/PlayerTableBinders.h"

namespace bingo::bind {

void BindShowSystemPlayUI(Bindings& b) {
  using S = ShowSystemPlayUI;
  b.Class<S, engine::Behaviour>("ShowSystemPlayUI")
      .ReadOnly("Instance", [](S& loader) { return loader.Instance; })
      .ReadOnly("assetBundle", [](S& loader) { return loader.assetBundle; })
      .ReadOnly("systemplayTable", [](S& loader) { return RowsForScripts(loader.systemplayTable); })
      .Method("LoadAB", [](S& loader) { loader.StartRoutine(loader.LoadAB()); });
}

}  // namespace bingo::bind
