// The level point's own update path for scripts; its routines start on the point and return nothing.
#include "engine/ui/Button.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// Adds to the script class that BindCheckpointClick also describes; type, base and name must stay
// the same in both.
void BindCheckpointClickUpdate(Bindings& b) {
  using C = CheckpointClick;
  using Action = std::function<void()>;
  // Plain member functions are bound directly and run to their end within the script's call. The
  // four routines go through lambdas with StartRoutine, because calling one without starting it
  // would only create the routine.
  b.Class<C, engine::Behaviour>("CheckpointClick")
      .Property("quilHotfix", &C::quilHotfix)
      .Method("ClickTheGameAndDownload", &C::ClickTheGameAndDownload)
      .Method("InitGame", &C::InitGame)
      .Method("InitData", &C::InitData)
      .Method("CheckGameUpdate",
              [](C& c, std::string url, std::string versionFileName, std::string localPath, std::string manifest,
                 std::string assetName, Action action) {
                // The lambda owns its copy of action and has no use for it after this line, so it
                // is moved into the routine, which runs it later.
                c.StartRoutine(c.CheckGameUpdate(url, versionFileName, localPath, manifest, assetName, std::move(action)));
              })
      .Method("DoQuilScripts", &C::DoQuilScripts)
      .Method("BegainDownLoadForIndex", &C::BegainDownLoadForIndex)
      .Method("DownloadLuaAndTable",
              [](C& c, std::string host, std::string assetName, std::string savePath, Action action) {
                // Returns to the script before the download is over; the script learns of later
                // events through action, not through a result.
                c.StartRoutine(c.DownloadLuaAndTable(host, assetName, savePath, std::move(action)));
              })
      .Method("OneThingsHasDownload", &C::OneThingsHasDownload)
      .Method("LoadHotfixLua", [](C& c, std::string url) { c.StartRoutine(c.LoadHotfixLua(url)); })
      .Method("LoadScene", [](C& c) { c.StartRoutine(c.LoadScene()); })
      .Method("CreateFile", &C::CreateFile)
      .Method("DeleteFile", &C::DeleteFile)
      .Method("deleteDirs", &C::deleteDirs)
      .Static("GetFileMD5Hash", [](std::string filePath) { return C::GetFileMD5Hash(filePath); });
}

}  // namespace bingo::bind
