/*
 * Checks one game's script set against the server, installs a changed set and runs its scripts.
 * Load validates the URL, makes a new environment and starts CheckUpdate. An unchanged set is run
 * from disk through DoQuilScripts; a changed one has its version file run first, which fills
 * order_, then LoadHotfixLua stages the listed scripts, PackStage commits them and DoAllLuaScripts
 * runs them. The steps share order_, pending_ and pendingSet_, so they must keep this order.
 * callBack is reached at the end of a complete run; a failure on the way ends the routine without
 * it.
 */
#include "resources/QuilHotfix.h"

#include <regex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/ComponentRegistry.h"
#include "resources/FileDigest.h"
#include "resources/PackFiles.h"
#include "resources/PackPlaces.h"
#include "resources/PackStage.h"
#include "resources/PackTrust.h"
#include "resources/PackVersionCheck.h"
#include "scripting/Sandbox.h"
#include "scripting/ScriptTrust.h"
#include "scripting/VersionFile.h"

namespace bingo {

namespace {

bool IsTableGlobal(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  // The result is taken before the pop, which leaves the Lua stack as it was found.
  const bool table = lua_istable(L, -1);
  lua_pop(L, 1);
  return table;
}

// A level's pack folder is the level job's, never a script set's.
bool IsLevelFolderName(const std::string& name) {
  // regex_match needs the whole name to match: Game12 is a level folder, Game12a is not.
  static const std::regex level("Game[0-9]+");
  return std::regex_match(name, level);
}

// Slashes, dots and an empty name fail here, because the name becomes a single folder segment
// under "Game/".
bool IsSafeGameName(const std::string& name) {
  static const std::regex safe("[A-Za-z0-9_-]+");
  return std::regex_match(name, safe);
}

}  // namespace

bool QuilHotfix::Fail(const std::string& why) {
  engine::Log::Error("QuilHotfix " + (gameName.empty() ? std::string("?") : gameName) + ": " + why);
  return false;
}

void QuilHotfix::Load(std::function<void()> onLoaded, std::string downloadUrl) {
  std::string url = std::move(downloadUrl);
  // The name is cut after the last slash below, so one trailing slash is dropped first.
  if (!url.empty() && url.back() == '/') url.pop_back();
  auto relative = PackPlaces::RelativeToBase(url);
  std::string name;
  if (relative) {
    const size_t slash = relative->rfind('/');
    name = slash == std::string::npos ? *relative : relative->substr(slash + 1);
  }
  // The tests come before any member changes, so a refused URL leaves the current set, callback
  // and running check as they were.
  if (!relative || !PackPlaces::SafeRelative(*relative, "script set") || !IsSafeGameName(name) ||
      IsLevelFolderName(name)) {
    engine::Log::Error("QuilHotfix: refused the download URL \"" + url.substr(0, 200) + "\"");
    return;
  }
  callBack = std::move(onLoaded);
  // The earlier environment moves to made_ and lives until OnDestroy, so references into it
  // outlive this Load.
  if (luaenv) made_.push_back(std::move(luaenv));
  luaenv = std::make_unique<LuaEnv>();
  AddModuleSearcher(luaenv->L());
  engine::Log::Info("QuilHotfix: checking " + url);
  gameName = name;
  // A URL path ending in "/Foo" maps to the local folder "Game/Foo" whatever its parent folders;
  // published_ keeps the whole path for digest lookups.
  relative_ = "Game/" + gameName;
  published_ = PackPlaces::Segments(*relative);
  assetPath = (engine::Folders::Persistent() / relative_).string();
  // Ends a check still running from an earlier Load before it can mix its results into the members
  // set above.
  StopAllRoutines();
  StartRoutine(CheckUpdate(url, PackPlaces::kVersionName));
}

bool QuilHotfix::RunVersionText(const std::string& text) {
  if (!luaenv) return Fail("no script environment");
  engine::Ref<QuilHotfix> self(this);
  VersionFileRead read =
      VersionFile::RunText(*luaenv, text, [self](lua_State* L) { Conv<engine::Ref<QuilHotfix>>::Push(L, self); });
  lua_State* L = luaenv->L();
  // Tested on the Lua globals, since an empty list in read would not tell a missing table from an
  // empty one.
  if (!IsTableGlobal(L, "version_lua_list")) return Fail("the version file sets no version_lua_list");
  if (!IsTableGlobal(L, "version_assetbundle_list")) return Fail("the version file sets no version_assetbundle_list");
  hotfixList.clear();
  order_.clear();
  // hotfixList sorts by key, so order_ keeps the sequence in which the scripts must run.
  for (const auto& [key, value] : read.luaList) {
    hotfixList[key] = value;
    order_.push_back(value);
  }
  assetBundleList.clear();
  for (const auto& [key, value] : read.assetList) assetBundleList[key] = value;
  auto scene = assetBundleList.find("scene");
  // The scene entry is required. This failure comes after the lists were replaced, so a caller
  // must not go on to run order_ when false is returned.
  if (scene == assetBundleList.end()) return Fail("version_assetbundle_list has no scene");
  sceneABPath = scene->second;
  return true;
}

bool QuilHotfix::DoQuilScripts(const std::string& url, const std::string& fileName) {
  // url is a local folder here, so it is mapped back to a path below the persistent folder, and
  // anything that does not map is refused before reading.
  auto relative = PackPlaces::RelativeToPersistent(url + "/" + fileName);
  if (!relative || !PackPlaces::SafeRelative(*relative, "script set")) return Fail("refused " + url + "/" + fileName);
  auto bytes = engine::ReadFile(engine::Folders::Persistent() / *relative, nullptr, PackTrust::kVersionFileBytes);
  if (!bytes) return Fail("no version file " + *relative);
  if (!ScriptTrust::AllowPackFile(published_ + "/" + fileName, *bytes, *bytes)) return false;
  return RunVersionText(*bytes);
}

engine::Routine QuilHotfix::CheckUpdate(std::string url, std::string fileName) {
  PackFetch fetched;
  co_await PackVersionCheck::Fetch(url + "/" + fileName, published_ + "/" + fileName, PackTrust::kVersionFileBytes,
                                   &fetched);
  const std::string localCopy = assetPath + "/" + fileName;
  if (!fetched.ok) {
    engine::Log::Warning("QuilHotfix " + gameName + ": " + url + "/" + fileName + ": " + fetched.error);
    // Nothing changes: the local set runs when it is trusted.
    if (engine::IsFile(localCopy) && DoQuilScripts(assetPath, fileName)) DoAllLuaScripts();
    co_return;
  }
  const std::string temp = std::string(PackPlaces::kTempPrefix) + fileName;
  // The two digests answer just whether the file changed; whether the fetched bytes are accepted
  // was settled in Fetch.
  const std::string d1 = FileDigest::GetFileMD5Hash(localCopy);
  if (!PackFiles::CreateFile(assetPath, temp, fetched.bytes)) co_return;
  const std::string d2 = FileDigest::GetFileMD5Hash(assetPath + "/" + temp);
  if (d1 == d2) {
    engine::Log::Info("QuilHotfix " + gameName + ": unchanged");
    if (DoQuilScripts(assetPath, fileName)) DoAllLuaScripts();
    PackFiles::DeleteFile(assetPath, temp);
    co_return;
  }
  isNeedUpdate = true;
  engine::Log::Info("QuilHotfix " + gameName + ": changed, fetching the set");
  // Run before the downloads because it fills order_, the list of scripts to fetch.
  if (!RunVersionText(fetched.bytes)) co_return;
  pending_ = fetched.bytes;
  pendingSet_ = false;
  co_await LoadHotfixLua(url);
  // The routine returns no value, so pendingSet_ tells whether the whole set was staged; a partial
  // set is not committed.
  if (!pendingSet_) co_return;
  // For finds the live area that LoadHotfixLua filled. The version file is committed with its
  // scripts, so the next digest comparison is made against the set it belongs to.
  if (!PackStage::For(relative_)->CommitReplace(relative_, relative_ + "/" + fileName, pending_)) co_return;
  DoAllLuaScripts();
}

engine::Routine QuilHotfix::LoadHotfixLua(std::string url) {
  pendingSet_ = false;
  // A copy, because order_ can be rewritten while the loop is suspended in a fetch.
  const std::vector<std::string> names = order_;
  hotfixLenght = static_cast<int32_t>(names.size());
  auto stage = PackStage::For(relative_);
  // Counts down from the list size: for a, b, c it fetches lua/c.txt, lua/b.txt, lua/a.txt and
  // ends at 0. An empty list skips the loop and counts as complete. After a failure the field
  // holds the number of scripts left, the failed one included.
  while (hotfixLenght > 0) {
    const std::string file = "lua/" + names[static_cast<size_t>(hotfixLenght - 1)] + ".txt";
    if (!PackPlaces::SafeRelative(file, "script set " + gameName)) co_return;
    PackFetch fetched;
    co_await PackVersionCheck::Fetch(url + "/" + file, published_ + "/" + file, PackTrust::kScriptFileBytes, &fetched);
    if (!fetched.ok) {
      // Not committed and not called back; the next Load starts over.
      Fail(url + "/" + file + ": " + fetched.error);
      co_return;
    }
    std::string why;
    if (!stage->Stage(relative_ + "/" + file, fetched.bytes, &why)) {
      Fail("cannot stage " + file + ": " + why);
      co_return;
    }
    hotfixLenght -= 1;
  }
  pendingSet_ = true;
}

// Needs order_ from a successful RunVersionText. A script is read just before its turn, and the
// bytes checked are the bytes run. Scripts that ran before a failure stay in effect, and an empty
// list goes straight to the callback.
void QuilHotfix::DoAllLuaScripts() {
  if (!luaenv) {
    Fail("no script environment");
    return;
  }
  for (const std::string& name : order_) {
    const std::string file = "lua/" + name + ".txt";
    if (!PackPlaces::SafeRelative(relative_ + "/" + file, "script set " + gameName)) return;
    auto bytes = engine::ReadFile(engine::Folders::Persistent() / (relative_ + "/" + file), nullptr,
                                  PackTrust::kScriptFileBytes);
    if (!bytes) {
      Fail("missing script " + file);
      return;
    }
    if (!ScriptTrust::AllowPackFile(published_ + "/" + file, *bytes, *bytes)) return;
    if (!luaenv->DoString(*bytes, "chunk", "chunk: ")) return;
  }
  if (callBack) callBack();
}

// Leaves luaenv null: running scripts then fails with a log line and OnFrame does nothing, until
// Load makes a new environment.
void QuilHotfix::Remove() { luaenv.reset(); }

std::string QuilHotfix::GetFileMD5Hash(const std::string& filePath) { return FileDigest::GetFileMD5Hash(filePath); }

bool QuilHotfix::CreateFile(const std::string& folder, const std::string& name, const ByteArray& info) {
  // The view borrows info's bytes without a copy and carries their length, so zero bytes inside
  // the data are kept.
  return PackFiles::CreateFile(folder, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool QuilHotfix::DeleteFile(const std::string& folder, const std::string& name) {
  return PackFiles::DeleteFile(folder, name);
}

void QuilHotfix::deleteDirs(const std::string& dirs) { PackFiles::deleteDirs(dirs); }

void QuilHotfix::OnFrame() {
  if (luaenv) luaenv->Housekeeping();
}

void QuilHotfix::OnDestroy() {
  // Stopped first, because a suspended check would use luaenv when it resumes.
  StopAllRoutines();
  luaenv.reset();
  made_.clear();
}

void QuilHotfix::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A repeated call finds the name and returns, so the component is not registered twice.
  if (registry.Find("QuilHotfix")) return;
  registry.Register<QuilHotfix>("QuilHotfix", "Behaviour")
      .Field("path", &QuilHotfix::path)
      .Field("assetPath", &QuilHotfix::assetPath)
      .Field("gameName", &QuilHotfix::gameName)
      .Field("hotfixLenght", &QuilHotfix::hotfixLenght)
      .Field("sceneABPath", &QuilHotfix::sceneABPath)
      .Field("isNeedUpdate", &QuilHotfix::isNeedUpdate)
      .Operation("DoAllLuaScripts", &QuilHotfix::DoAllLuaScripts)
      .Operation("Remove", &QuilHotfix::Remove);
}

}  // namespace bingo
