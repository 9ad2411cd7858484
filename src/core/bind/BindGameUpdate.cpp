// GameUpdate for scripts: the update's counters and the version rules.
#include "core/GameUpdate.h"
#include "core/bind/CoreBindings.h"
#include "resources/ScriptPaths.h"
#include "scripting/Bindings.h"

namespace bingo {

void BindGameUpdate(Bindings& b) {
  using G = GameUpdate;
  // This is a table of functions, not a class, so scripts call them without an object. The two
  // counters are bound by address rather than by value, which ties them to the variables the
  // update itself works with.
  b.Table("GameUpdate")
      .Field("percent", &G::percent)
      .Field("totalFile", &G::totalFile)
      // The first line, or nil for a missing or empty file.
      .Function("GetVersionInfo",
                [](std::string path) { return G::GetVersionInfo(ScriptPaths::Readable(path, "GetVersionInfo")); })
      .Function("GetLocalVersionStr", [] { return G::GetLocalVersionStr(); })
      .Function("LocalVersionCompare", [] { return G::LocalVersionCompare(); })
      .Function("LocalVersionCompareToDownloadTempVersion", [](std::string tempVersionPath) {
        // The path that Readable returns is the one compared, not the script's own text. The
        // second argument names the operation for the check.
        return G::LocalVersionCompareToDownloadTempVersion(
            ScriptPaths::Readable(tempVersionPath, "LocalVersionCompareToDownloadTempVersion"));
      })
      .Function("IsBigVersionUpdate", [](std::string a, std::string b) { return G::IsBigVersionUpdate(a, b); })
      .Function("GetBigVersionString", [](std::string v) { return G::GetBigVersionString(v); })
      .Function("VersionCompare", [](std::string v1, NullableString v2) {
        // A nil second version is compared as an empty string. The first version has no such
        // handling and must be a string.
        return G::VersionCompare(v1, v2.isNull ? std::string() : std::string(v2.value));
      })
      .Function("CheckUpdate", [] { return G::CheckUpdate(); })
      .Function("Download", [] { G::Download(); });
}

}  // namespace bingo
