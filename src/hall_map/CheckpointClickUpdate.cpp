// The level point's own update path, which only scripts reach (a tap goes through the download queue):
// a version check and pack download on the point, the level's script list, a scene load from the
// local scene bundle and the per-game script set. Every fetched file is checked against the signed
// list and staged; the commit replaces only the level's resource folder, so the scene bundle and the
// rest of the pack stay, and nothing is lost when the download stops half-way.
#include <system_error>

#include "config/csvBigMapModel.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Scenes.h"
#include "hall_map/CheckpointClick.h"
#include "resources/DownloadLimits.h"
#include "resources/FileDigest.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/PackFiles.h"
#include "resources/PackPlaces.h"
#include "resources/PackStage.h"
#include "resources/PackTrust.h"
#include "resources/PackVersionCheck.h"
#include "resources/PackView.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

// Working state of one update run, made on first use by Update(). OneThingsHasDownload drops the
// stage, the replace folder and the version flag after a commit attempt, while the script order
// stays for LoadHotfixLua.
struct CheckpointClick::UpdateState {
  std::shared_ptr<PackStage> stage;
  // The level's resource folder (relative) that the commit replaces; empty: a merge.
  std::string replaceFolder;
  // Set when CheckGameUpdate finds a newer pack. It tells the commit to write the version bytes
  // held in tempVersionByte along with the staged files.
  bool versionPending = false;
  // hotfixList's values in the list's order.
  std::vector<std::string> order;
};

namespace {

// Seconds that "Downloading Failed" stays on the point before DownLoadFail is called.
constexpr double kFailDelay = 2;
// Wait between two progress readings of a single-file download.
constexpr double kPollSeconds = 0.2;

std::string LabelOf(int32_t gameId) { return "level " + std::to_string(gameId); }

// Captures a Ref rather than a raw pointer, because the script environment may call the pusher
// after a wait, when the point can already be gone.
PushCaller PushPoint(engine::Ref<CheckpointClick> point) {
  return [point](lua_State* L) { Conv<engine::Ref<CheckpointClick>>::Push(L, point); };
}

}  // namespace

CheckpointClick::UpdateState& CheckpointClick::Update() {
  if (!update_) update_ = std::make_shared<UpdateState>();
  return *update_;
}

// Keeps the three arguments in fields and takes gameName from the last path segment: "a/b/Game12/"
// and "a/b/Game12" both give "Game12", and text without a slash is taken whole. One trailing slash
// is dropped, so "a/b//" gives an empty name.
void CheckpointClick::ClickTheGameAndDownload(std::string url, std::string rootAssetsName, std::string scene) {
  downloadUrl = url;
  RootAssetsName = std::move(rootAssetsName);
  sceneName = std::move(scene);
  std::string trimmed = url;
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  gameName = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  InitGame(std::move(url));
}

// Starts the QuilHotfix that sits on the same object. Without one, quilHotfix becomes null and
// nothing is loaded.
void CheckpointClick::InitGame(std::string url) {
  QuilHotfix* hotfix = Object().Get<QuilHotfix>();
  quilHotfix = hotfix;
  if (!hotfix) {
    engine::Log::Warning(LabelOf(gameId) + ": no QuilHotfix on " + Object().Path());
    return;
  }
  // The load can finish after the point is destroyed, so the callback looks the point up again
  // instead of holding this.
  engine::Ref<CheckpointClick> self(this);
  hotfix->Load(
      [self] {
        if (CheckpointClick* point = self.Get()) point->InitData();
      },
      std::move(url));
}

// Compares the server's pack version with the local one. A failed fetch or an up-to-date pack runs
// action at once. A newer pack queues one bundle download instead, and that path ends in
// DownLoadEnd through OneThingsHasDownload, not in action. An unusable address or a check without
// a result ends the routine with no callback.
engine::Routine CheckpointClick::CheckGameUpdate(std::string url, std::string /*versionFileName*/, std::string localPath,
                                                 std::string /*assetMainfiestName*/, std::string /*assetName*/,
                                                 std::function<void()> action) {
  engine::Ref<CheckpointClick> self(this);
  const std::string label = LabelOf(gameId);
  auto place = PackPlaces::FromUrlAndFolder(url, localPath, label);
  if (!place) co_return;
  PackCheck check;
  co_await PackVersionCheck::Run(&ScriptEnv::Shared(), PushPoint(self), *place, &check);
  switch (check.outcome) {
    case PackCheck::Outcome::FetchError:
      // The level opens from what is local.
      engine::Log::Warning(label + ": " + check.url + ": " + check.error);
      if (action) action();
      co_return;
    case PackCheck::Outcome::NoResult:
      co_return;
    case PackCheck::Outcome::NotNewer:
      tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
      versionLocalPath = localPath;
      engine::Log::Info(label + ": up to date at " + check.localVersion);
      if (action) action();
      co_return;
    case PackCheck::Outcome::Newer:
      break;
  }
  // The new version bytes stay in memory until the commit. If they were written now and the
  // download then stopped, the next check would take the old pack for the new one.
  tempVersionByte.assign(check.bytes.begin(), check.bytes.end());
  versionLocalPath = localPath;
  isNeedUpdate = true;
  const std::string id = std::to_string(gameId);
  UpdateState& state = Update();
  // A new stage for this run, put in place of one left by an earlier run, so files from two runs
  // do not mix.
  state.stage = PackStage::For(place->relative);
  state.replaceFolder = place->Local("Game" + id + "Res");
  state.versionPending = true;
  engine::Log::Info(label + ": " + check.localVersion + " -> " + check.serverVersion + ", downloading");
  if (progressModel) progressModel->SetActive(true);
  loadQuene.clear();
  // For level 12 the entry reads from "<pack url>/Game12Res" with the manifest "Game12Res" and the
  // bundle "game12res.respak", and names the pack's own "Game12Res" folder as its target. The
  // queue was cleared above, so this is its single entry and its end triggers the commit.
  loadQuene.emplace_back(place->url + "/Game" + id + "Res", "Game" + id + "Res", "game" + id + "res.respak",
                         place->folder.string() + "/Game" + id + "Res",
                         [self] {
                           if (CheckpointClick* point = self.Get()) point->OneThingsHasDownload();
                         },
                         false, 0, nullptr);
  downloadIndex = 0;
  BegainDownLoadForIndex();
}

// Turns one entry's percentage p (0 to 100) into progress over the whole queue. With two entries,
// index 1 and p = 50, filesTotalProgress is 150 and total is 150 / 200 = 0.75, which fills three
// quarters of the bar and shows 75 as the percentage.
void CheckpointClick::UpdateProgress(float p, bool error) {
  // An empty queue counts as one entry, which keeps the division below from dividing by zero.
  const float entries = loadQuene.empty() ? 1.0f : static_cast<float>(loadQuene.size());
  filesTotalProgress = static_cast<float>(downloadIndex) * 100 + p;
  const float total = filesTotalProgress / (entries * 100);
  engine::Log::Info(LabelOf(gameId) + " progress " + std::to_string(filesTotalProgress) + " " + std::to_string(total) +
                    " " + std::to_string(p));
  PackView::SetFill(progressImg.Get(), total);
  if (error) {
    PackView::SetText(progressText.Get(), LabelOf(gameId), "Downloading Failed");
    CallNamedLater("DownLoadFail", kFailDelay);
  } else {
    PackView::SetText(progressText.Get(), LabelOf(gameId), PackView::Percent(total * 100));
  }
}

// Starts the entry at downloadIndex: a plain file through DownloadLuaAndTable, a bundle through
// the bundle loader. An index past the end does nothing, and OneThingsHasDownload relies on that
// after the last entry.
void CheckpointClick::BegainDownLoadForIndex() {
  if (downloadIndex < 0 || downloadIndex >= static_cast<int32_t>(loadQuene.size())) return;
  // Copied, because loadQuene can be cleared or can grow while a download runs, and a reference
  // into it would then dangle.
  const MyLoadQuene e = loadQuene[static_cast<size_t>(downloadIndex)];
  if (!e.IsBundle()) {
    StartRoutine(DownloadLuaAndTable(e.AssetHost, e.AssetName, e.SaveLocalPath, e.action));
    return;
  }
  const std::string label = LabelOf(gameId);
  // The host must lie under the resource base and the target under the persistent folder. If
  // either does not, or a path check fails, the entry is reported as an error, which also
  // schedules DownLoadFail.
  auto remote = PackPlaces::RelativeToBase(e.AssetHost);
  auto local = PackPlaces::RelativeToPersistent(e.SaveLocalPath);
  if (!remote || !local || !PackPlaces::SafeRelative(PackPlaces::Segments(*remote), label) ||
      !PackPlaces::SafeRelative(*local, label)) {
    engine::Log::Error(label + ": refused the download of " + e.AssetHost + " into " + e.SaveLocalPath);
    UpdateProgress(0, true);
    return;
  }
  UpdateState& state = Update();
  // Entries queued without a version check have no stage yet. It is then made for the pack folder
  // of versionLocalPath or, if that does not resolve, for the entry's own target folder.
  if (!state.stage) state.stage = PackStage::For(PackPlaces::RelativeToPersistent(versionLocalPath).value_or(*local));
  engine::Ref<CheckpointClick> self(this);
  // Progress can arrive after the point was marked for destruction but before it is gone, so both
  // states are tested.
  auto progress = [self](float p, bool error, const std::string&) {
    if (CheckpointClick* point = self.Get(); point && !point->IsMarkedForDestroy()) point->UpdateProgress(p, error);
  };
  // The loader is given the stage's folder instead of the real target, so the installed files stay
  // as they are until the commit.
  StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      e.AssetHost, e.AssetsMainfiestName, e.AssetName, state.stage->Folder(*local).string(), e.action, progress, 0,
      PackStage::SinkFor(state.stage, PackPlaces::Segments(*remote), *local)));
}

// Fetches one script or table file, checks it and stages it. action runs just after a successful
// staging; on an earlier exit the queue stops at this entry and nothing is committed.
engine::Routine CheckpointClick::DownloadLuaAndTable(std::string host, std::string assetName, std::string savePath,
                                                     std::function<void()> action) {
  if (assetName.empty()) co_return;
  const std::string label = LabelOf(gameId);
  auto remote = PackPlaces::RelativeToBase(host);
  auto local = PackPlaces::RelativeToPersistent(savePath);
  if (!remote || !local || !PackPlaces::SafeRelative(*local + "/" + assetName, label)) {
    engine::Log::Error(label + ": refused the file " + assetName + " of " + host);
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  auto request = engine::Web::Get(host + "/" + assetName, DownloadLimits::With(PackTrust::kScriptFileBytes));
  const float entries = loadQuene.empty() ? 1.0f : static_cast<float>(loadQuene.size());
  while (!request->IsDone()) {
    // Same scale as UpdateProgress: with four entries, index 1 and a half-read file, 100 + 50 =
    // 150 of 400 gives 0.375, shown as 37.5 percent before formatting.
    filesTotalProgress = static_cast<float>(downloadIndex) * 100 + request->Progress() * 100;
    const float total = filesTotalProgress / (entries * 100);
    PackView::SetText(progressText.Get(), label, PackView::Percent(total * 100));
    PackView::SetFill(progressImg.Get(), total);
    co_await engine::Wait(kPollSeconds);
  }
  engine::Log::Info(label + ": " + assetName + " into " + savePath);
  if (!request->Succeeded()) {
    if (!request->Text().empty()) ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  UpdateState& state = Update();
  if (!state.stage) state.stage = PackStage::For(PackPlaces::RelativeToPersistent(versionLocalPath).value_or(*local));
  std::string why;
  // The content is checked first and staged second. The short circuit keeps a rejected file out of
  // the stage.
  if (!PackTrust::Fetched(PackPlaces::Segments(*remote) + "/" + assetName, request->Text(), &why) ||
      !state.stage->Stage(*local + "/" + assetName, request->Text(), &why)) {
    ResourceLinks::SetStatus("Updating Game Failed!");
    co_return;
  }
  if (action) action();
}

// Called once per finished entry. It moves to the next one and, when none is left, commits the
// stage and calls DownLoadEnd. With three entries the first two calls start a download and return
// at the size test; the third finds index 3 equal to the size and goes on.
void CheckpointClick::OneThingsHasDownload() {
  downloadIndex += 1;
  BegainDownLoadForIndex();
  if (downloadIndex != static_cast<int32_t>(loadQuene.size())) return;
  UpdateState& state = Update();
  auto pack = PackPlaces::RelativeToPersistent(versionLocalPath);
  if (!state.stage && pack) state.stage = PackStage::For(*pack);
  bool committed = false;
  if (state.stage) {
    // An empty path tells the commit that there is no version file to write. That is the case for
    // script-only downloads, for an unresolved pack folder and for empty version bytes.
    const std::string version =
        state.versionPending && pack && !tempVersionByte.empty() ? *pack + "/" + versionName : std::string();
    const std::string bytes(tempVersionByte.begin(), tempVersionByte.end());
    // After a version check the level's resource folder is replaced as a whole, so files dropped
    // from the new pack disappear. Without one, the staged files are merged into what is there.
    committed = state.replaceFolder.empty() ? state.stage->CommitMerge(version, bytes)
                                            : state.stage->CommitReplace(state.replaceFolder, version, bytes);
  }
  // Cleared whether or not the commit worked, so the next run starts with a new stage and does not
  // inherit this run's replace folder.
  state.stage.reset();
  state.replaceFolder.clear();
  state.versionPending = false;
  if (!committed) {
    engine::Log::Error(LabelOf(gameId) + ": the download was not committed");
    return;
  }
  DownLoadEnd();
}

// Reads the level's local script list and appends one download entry per script. It does not start
// the queue; that is left to BegainDownLoadForIndex.
void CheckpointClick::DoQuilScripts(const std::string& url, const std::string& fileName) {
  const std::string label = LabelOf(gameId);
  auto relative = PackPlaces::RelativeToPersistent(url + "/" + fileName);
  if (!relative || !PackPlaces::SafeRelative(*relative, label)) {
    engine::Log::Error(label + ": DoQuilScripts refused " + url + "/" + fileName);
    return;
  }
  auto bytes = engine::ReadFile(engine::Folders::Persistent() / *relative, nullptr, PackTrust::kVersionFileBytes);
  // Reading the list means running it as a script, so its bytes must be approved before RunText
  // sees them.
  if (!bytes || !ScriptTrust::AllowPackFile(*relative, *bytes, *bytes)) return;
  VersionFileRead read = VersionFile::RunText(ScriptEnv::Shared(), *bytes, PushPoint(engine::Ref<CheckpointClick>(this)));
  hotfixList.clear();
  // hotfixList is a map sorted by key and loses the list's own sequence, so the values are also
  // kept in order.
  UpdateState& state = Update();
  state.order.clear();
  for (const auto& [key, value] : read.luaList) {
    hotfixList[key] = value;
    state.order.push_back(value);
  }
  const std::string id = std::to_string(gameId);
  engine::Ref<CheckpointClick> self(this);
  for (const std::string& value : state.order) {
    const std::string name = value + ".txt";
    // A name that would lead outside the level's script folder is skipped and the others are still
    // queued. For level 12 the value "main" becomes "LuaScript/game12/main.txt".
    if (!PackPlaces::SafeRelative("LuaScript/game" + id + "/" + name, label)) continue;
    loadQuene.emplace_back(ResourceLinks::ResourceBase() + "/LuaScript/game" + id, name,
                           (engine::Folders::Persistent() / ("LuaScript/game" + id)).string(), [self] {
                             if (CheckpointClick* point = self.Get()) point->OneThingsHasDownload();
                           });
  }
}

// Fetches the listed scripts one at a time and writes them straight into the level's script
// folder, without the stage. A script that cannot be fetched is logged and skipped.
engine::Routine CheckpointClick::LoadHotfixLua(std::string /*url*/) {
  const std::string label = LabelOf(gameId);
  // A copy, since DoQuilScripts may rebuild the order while this routine waits on a fetch.
  std::vector<std::string> names = Update().order;
  if (names.empty())
    for (const auto& [key, value] : hotfixList) names.push_back(value);
  hotfixLenght = static_cast<int32_t>(names.size());
  const std::string folder = "LuaScript/game" + std::to_string(gameId);
  // hotfixLenght counts the scripts still to do, so the list is walked from its end: three names
  // are read at index 2, 1 and 0.
  while (hotfixLenght > 0) {
    const std::string file = names[static_cast<size_t>(hotfixLenght - 1)] + ".txt";
    // Lowered before the checks, because a continue with the old count would try the same script
    // again without end.
    hotfixLenght -= 1;
    if (!PackPlaces::SafeRelative(folder + "/" + file, label)) continue;
    PackFetch fetched;
    co_await PackVersionCheck::Fetch(ResourceLinks::ResourceBase() + "/" + folder + "/" + file, folder + "/" + file,
                                     PackTrust::kScriptFileBytes, &fetched);
    if (!fetched.ok) {
      engine::Log::Warning(label + ": script " + file + " not fetched: " + fetched.error);
      continue;
    }
    PackFiles::CreateFile((engine::Folders::Persistent() / folder).string(), file, fetched.bytes);
  }
}

// Opens the level's scene bundle from local storage and loads SceneName in the background. A
// missing file or an unreadable bundle ends the routine without a scene change.
engine::Routine CheckpointClick::LoadScene() {
  const std::string relative = "Game/Game" + std::to_string(gameId) + "/" + SceneAssetName;
  if (!PackPlaces::SafeRelative(relative, LabelOf(gameId))) co_return;
  auto request = engine::Web::Get("file://" + (engine::Folders::Persistent() / relative).string(),
                                  DownloadLimits::With(PackTrust::kBundleEntryBytes));
  co_await request;
  if (!request->Succeeded()) co_return;
  std::string error;
  auto bundle = engine::Bundle::OpenRequest(*request, &error);
  if (!bundle) {
    engine::Log::Warning(LabelOf(gameId) + ": scene bundle " + relative + ": " + error);
    co_return;
  }
  // The load is requested while the bundle is still open, because the scene comes out of it; the
  // bundle is closed right after the request.
  auto load = engine::Scenes::LoadInBackground(SceneName);
  bundle->Close(false);
  co_await load;
}

bool CheckpointClick::CreateFile(const std::string& path, const std::string& name, const ByteArray& info) {
  // Views the bytes as characters without copying them. The length is passed along, so zero bytes
  // inside the data do not cut it short.
  return PackFiles::CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool CheckpointClick::DeleteFile(const std::string& path, const std::string& name) {
  return PackFiles::DeleteFile(path, name);
}

void CheckpointClick::deleteDirs(const std::string& dirs) { PackFiles::deleteDirs(dirs); }

std::string CheckpointClick::GetFileMD5Hash(const std::string& filePath) { return FileDigest::GetFileMD5Hash(filePath); }

}  // namespace bingo
