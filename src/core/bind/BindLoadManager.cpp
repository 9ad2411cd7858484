// The loader for scripts: its per-folder CheckUpdate (a routine on the loader), GetSavePath and its
// file operations, with the paths confined as the other file helpers' are.
#include "core/LoadManager.h"
#include "core/bind/CoreBindings.h"
#include "resources/ScriptPaths.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

// The file operations are bound twice under the same names, as statics and as methods that ignore
// their loader. Both forms carry their own copy of the path checks, so a change to a check must be
// made in both, or the rule would depend on how a script makes the call.
void BindLoadManager(Bindings& b) {
  using L = LoadManager;
  using W = ScriptPaths;
  // The two download flags get a getter and no setter, so scripts can watch them but not assign
  // them. targetPorgressPrecent and loadQuene are bound as plain members.
  b.Class<L, engine::Behaviour>("LoadManager")
      .Property("targetPorgressPrecent", &L::targetPorgressPrecent)
      .ReadOnly("hasBeganDownLoad", [](L& l) { return l.hasBeganDownLoad; })
      .ReadOnly("isEndLoad", [](L& l) { return l.isEndLoad; })
      .Property("loadQuene", &L::loadQuene)
      .Method("CheckUpdate",
              [](L& l, std::string url, std::string versionFileName, std::string localPath, std::string manifest,
                 std::string assetName, std::function<void()> action) {
                // It deletes the folder when the version differs: only a folder strictly inside P.
                const std::string folder = W::Writable(localPath, "LoadManager.CheckUpdate", true);
                // The routine is given the checked folder, not localPath. A refused path stops the
                // call before this line, so no routine is started for it. The script does not wait
                // here; the action it passed is moved into the routine.
                l.StartRoutine(l.CheckUpdate(url, versionFileName, folder, manifest, assetName, std::move(action)));
              })
      .Static("GetSavePath", [](std::string path) { return L::GetSavePath(path); })
      // The file operations use no loader state: callable on the class as well as on a loader.
      .Static("CreateFile",
              [](std::string path, std::string name, const ByteArray& info) {
                const std::string folder = W::Writable(path, "LoadManager.CreateFile");
                // Checking the folder alone is not enough, because the name can climb out of it:
                // "../../x" under P/a leads outside P. The joined path is therefore checked as
                // well. Its result is dropped, since CreateFile takes folder and name separately.
                W::Writable(folder + "/" + name, "LoadManager.CreateFile");
                L::CreateFile(folder, name, info);
              })
      .Static("DeleteFile",
              [](std::string path, std::string name) {
                const std::string folder = W::Writable(path, "LoadManager.DeleteFile");
                // The last argument, true, asks for a path strictly inside P. Folder P itself
                // passes the check above, and with an empty name the joined path "P/" would be P
                // again, which must not be deleted.
                W::Writable(folder + "/" + name, "LoadManager.DeleteFile", true);
                L::DeleteFile(folder, name);
              })
      .Static("deleteDirs", [](std::string dirs) { L::deleteDirs(W::Writable(dirs, "LoadManager.deleteDirs", true)); })
      .Static("GetFileMD5Hash",
              [](std::string file) { return L::GetFileMD5Hash(W::Readable(file, "LoadManager.GetFileMD5Hash")); })
      .Static("LoadStringAssets",
              [](std::string target, std::string archive, const ByteArray& bytes) {
                // The target may be P itself, while the archive must lie strictly inside it. All
                // arguments are evaluated before LoadStringAssets starts, so a refused path leaves
                // nothing half done.
                return L::LoadStringAssets(W::Writable(target, "LoadManager.LoadStringAssets"),
                                           W::Writable(archive, "LoadManager.LoadStringAssets", true),
                                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
              })
      .Method("CreateFile",
              [](L&, std::string path, std::string name, const ByteArray& info) {
                // Same two checks as the static form; the unnamed loader argument only lets
                // scripts call this on an object.
                const std::string folder = W::Writable(path, "LoadManager.CreateFile");
                W::Writable(folder + "/" + name, "LoadManager.CreateFile");
                L::CreateFile(folder, name, info);
              })
      .Method("DeleteFile",
              [](L&, std::string path, std::string name) {
                const std::string folder = W::Writable(path, "LoadManager.DeleteFile");
                W::Writable(folder + "/" + name, "LoadManager.DeleteFile", true);
                L::DeleteFile(folder, name);
              })
      .Method("deleteDirs", [](L&, std::string dirs) { L::deleteDirs(W::Writable(dirs, "LoadManager.deleteDirs", true)); })
      .Method("GetFileMD5Hash",
              [](L&, std::string file) { return L::GetFileMD5Hash(W::Readable(file, "LoadManager.GetFileMD5Hash")); })
      .Method("LoadStringAssets", [](L&, std::string target, std::string archive, const ByteArray& bytes) {
        return L::LoadStringAssets(W::Writable(target, "LoadManager.LoadStringAssets"),
                                   W::Writable(archive, "LoadManager.LoadStringAssets", true),
                                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      });
}

}  // namespace bingo
