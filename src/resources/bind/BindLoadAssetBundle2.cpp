// The bundle downloader for scripts. A job a script starts runs on the root object, as its retries
// do; the save folder must lie inside the persistent data folder.
#include "engine/scene/Component.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/ResourceLinks.h"
#include "resources/ScriptPaths.h"
#include "resources/bind/ResourcesBindings.h"
#include "scripting/Bindings.h"

namespace bingo {

void BindLoadAssetBundle2(Bindings& b) {
  using D = LoadAssetBundle2;
  // progress, path and GetThePathWithPlathform cannot be assigned by scripts. The last one is read
  // like a field although it calls a method on each read.
  b.Class<D>("LoadAssetBundle2")
      .StaticProperty("Instance", [] { return D::Instance; })
      .ReadOnly("progress", [](D& d) { return d.progress; })
      .ReadOnly("path", [](D& d) { return d.path; })
      .ReadOnly("GetThePathWithPlathform", [](D& d) { return d.GetThePathWithPlathform(); })
      .Method("DownLoadAssetsWithDependencies2Local",
              [](D& d, std::string host, std::string manifest, std::string name, std::string saveLocalPath,
                 std::function<void()> over, std::function<void(float, bool, std::string)> progress,
                 int downloadTimeWhenError) {
                // The folder is checked before anything starts, and the result, not the script's
                // own text, is what the job receives.
                const std::string save = ScriptPaths::Writable(saveLocalPath, "DownLoadAssetsWithDependencies2Local");
                engine::Behaviour* root = ResourceLinks::retryOwner.Get();
                // An owner that is gone or about to be destroyed could not carry the job to its
                // end, so the script gets an error at once instead of a callback that might not
                // come.
                if (!root || root->IsMarkedForDestroy())
                  throw ScriptError("DownLoadAssetsWithDependencies2Local: no root object to run on");
                // Left empty when no progress function is given. Otherwise the wrapper adapts the
                // text argument, which the downloader passes by reference and the script function
                // takes by value.
                D::dlg_downloadProgress report;
                if (progress)
                  report = [progress](float p, bool e, const std::string& text) { progress(p, e, text); };
                root->StartRoutine(d.DownLoadAssetsWithDependencies2Local(host, manifest, name, save, std::move(over),
                                                                          std::move(report), downloadTimeWhenError));
              })
      .Method("SaveAsset2LocalFile", [](D& d, std::string path, std::string name, const ByteArray& info, int length) {
        // Same folder rule as the download above, but the save runs within the call and its result
        // goes back to the script.
        const std::string folder = ScriptPaths::Writable(path, "SaveAsset2LocalFile");
        return d.SaveAsset2LocalFile(folder, name, info, length);
      });
}

}  // namespace bingo
