// QuilHotfix for scripts: a game's script set and its own environment. Load's action takes a Lua
// function; routines start on the component and return nothing.
#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/QuilHotfix.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// The fields belong to one component, so two games' script sets keep separate lists, paths and
// callbacks. GetFileMD5Hash is static and needs no component.
void BindQuilHotfix(Bindings& b) {
  using Q = QuilHotfix;
  // isNeedUpdate is a field and IsNeedUpdate a method; Lua names are case-sensitive, so the first
  // letter decides which one a script gets. Load is a plain call that takes over the callback,
  // while CheckUpdate and LoadHotfixLua are started as routines on the component and give the
  // script nothing to wait on. DoQuilScripts and DoAllLuaScripts are bound directly and run within
  // the call.
  b.Class<Q, engine::Behaviour>("QuilHotfix")
      .Property("path", &Q::path)
      .Property("assetPath", &Q::assetPath)
      .Property("gameName", &Q::gameName)
      .Property("hotfixLenght", &Q::hotfixLenght)
      .Property("sceneABPath", &Q::sceneABPath)
      .Property("hotfixList", &Q::hotfixList)
      .Property("assetBundleList", &Q::assetBundleList)
      .Property("isNeedUpdate", &Q::isNeedUpdate)
      .Property("callBack", &Q::callBack)
      .Method("Load", [](Q& q, std::function<void()> callBack, std::string url) { q.Load(std::move(callBack), url); })
      .Method("CheckUpdate", [](Q& q, std::string url, std::string fileName) { q.StartRoutine(q.CheckUpdate(url, fileName)); })
      .Method("DoQuilScripts", &Q::DoQuilScripts)
      .Method("LoadHotfixLua", [](Q& q, std::string url) { q.StartRoutine(q.LoadHotfixLua(url)); })
      .Method("DoAllLuaScripts", &Q::DoAllLuaScripts)
      .Method("IsNeedUpdate", &Q::IsNeedUpdate)
      .Method("GetAssetBundleUpdateList", [](Q& q) { return q.GetAssetBundleUpdateList(); })
      .Method("Remove", &Q::Remove)
      .Static("GetFileMD5Hash", [](std::string filePath) { return Q::GetFileMD5Hash(filePath); })
      .Method("CreateFile", &Q::CreateFile)
      .Method("DeleteFile", &Q::DeleteFile)
      .Method("deleteDirs", &Q::deleteDirs);
}

}  // namespace bingo
