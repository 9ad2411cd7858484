// Helper's file statics for scripts, confined as MyIO's are.
#include "core/Helper.h"
#include "core/bind/CoreBindings.h"
#include "engine/scene/Component.h"
#include "resources/ResourceLinks.h"
#include "resources/ScriptPaths.h"
#include "scripting/Bindings.h"

namespace bingo {

// These statics join the class that BindHelper opens under the same name. Pass the path that
// Readable or Writable returns to the operation, as the statics here do, and not the raw script
// text.
void BindHelperFiles(Bindings& b) {
  using W = ScriptPaths;
  b.Class<Helper>("Helper")
      .Static("CreatFile",
              [](std::string path, const ByteArray& bytes) {
                // The view covers the script's bytes without copying them and carries their
                // length, so zero bytes inside the data are kept. It is valid only while this call
                // runs.
                Helper::CreatFile(W::Writable(path, "Helper.CreatFile"),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
              })
      .Static("GetFiles",
              [](std::string path, std::vector<std::string> list, std::vector<std::string> exclude) {
                return Helper::GetFiles(W::Readable(path, "Helper.GetFiles"), list, exclude);
              })
      .Static("Copy", [](std::string from, std::string to) {
        // Both paths are checked before Copy is entered, so a refusal of either one leaves the
        // disk as it was. C++ does not fix which argument is checked first.
        Helper::Copy(W::Readable(from, "Helper.Copy"), W::Writable(to, "Helper.Copy"));
      })
      .Static("CopyDirectory", [](std::string from, std::string to) {
        Helper::CopyDirectory(W::Readable(from, "Helper.CopyDirectory"), W::Writable(to, "Helper.CopyDirectory"));
      })
      .Static("GetMD5HashFromFile",
              [](std::string file) { return Helper::GetMD5HashFromFile(W::Readable(file, "Helper.GetMD5HashFromFile")); })
      .Static("DelectDir",
              [](std::string folder, std::vector<std::string> exclude) {
                Helper::DelectDir(W::Writable(folder, "Helper.DelectDir"), exclude);
              })
      // Starts on the root object; the request only reads.
      .Method("loadAssets", [](Helper& h, std::string path, std::string sceneName) {
        // A local file is a read of the data folders; a web address is left to the web layer.
        if (path.rfind("file://", 0) == 0)
          W::Readable(path.substr(7), "Helper.loadAssets");
        else if (path.rfind("http://", 0) != 0 && path.rfind("https://", 0) != 0)
          W::Readable(path, "Helper.loadAssets");
        engine::Behaviour* root = ResourceLinks::retryOwner.Get();
        // Thrown before loadAssets is called, so no routine is created when there is nothing to
        // run it.
        if (!root) throw ScriptError("Helper.loadAssets: no root object to run on");
        root->StartRoutine(h.loadAssets(path, sceneName));
      });
}

}  // namespace bingo
