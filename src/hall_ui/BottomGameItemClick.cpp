/*
 * Carries a tap on a variant button through to entering the game. The tap makes the variant
 * current in Player and starts CheckGameUpdate, which compares the published version file with the
 * local one. It then either calls the completion at once or downloads into a stage, commits that
 * and calls the completion afterwards. The completion leads to DownLoadEnd, which hands the bundle
 * path to Player and loads the ready scene. A shared token captured by the completion marks the
 * whole path as running and blocks further taps until its last copy is gone.
 */
#include "hall_ui/BottomGameItemClick.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "resources/FileDigest.h"
#include "resources/LoadAssetBundle2.h"
#include "resources/PackFiles.h"
#include "resources/PackPlaces.h"
#include "resources/PackStage.h"
#include "resources/PackTrust.h"
#include "resources/PackVersionCheck.h"
#include "resources/PackView.h"
#include "hall_ui/HallLinks.h"
#include "network/Player.h"
#include "scripting/Bindings.h"

namespace bingo {

std::string BottomGameItemClick::Label() const { return "variant " + std::to_string(gameId); }

// A gameId of 3 with SceneAssetName "main" gives "BottomGame/GameSceneAsset/Game3/main".
std::string BottomGameItemClick::SceneBundlePath() const {
  return "BottomGame/GameSceneAsset/Game" + std::to_string(gameId) + "/" + SceneAssetName;
}

void BottomGameItemClick::OnStart() {
  // The button has to sit on the same scene object; without one the item gets no click listener
  // and only the warning tells of it.
  if (auto* button = Object().Get<engine::Button>())
    button->onClick.Add(this, [this] { BottonGameBtnClick(); });
  else
    engine::Log::Warning("BottomGameItemClick: \"" + Object().Name() + "\" has no button");
}

void BottomGameItemClick::BottonGameBtnClick() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  const std::string label = Label();
  // A second check would start over on the pack folder the running download writes.
  if (IsUpdating()) {
    engine::Log::Info(label + ": its pack is still being updated; the tap does nothing more");
    return;
  }
  // The names go into the pack's file paths and addresses.
  if (!engine::IsSafeId(RootAssetName) || !engine::IsSafeId(SceneAssetName)) {
    engine::Log::Error(label + ": refused pack names \"" + RootAssetName + "\", \"" + SceneAssetName + "\"");
    return;
  }
  // Written only after both refusals above, so an ignored tap does not change which variant is
  // current. The values stay set even if the check then fails.
  Player::gameId = gameId;
  Player::gameSceneName = SceneName;
  const PackPlace place = PackPlaces::Variant(gameId);
  // The number is never read, only its lifetime counts. tap_ watches it weakly and the local copy
  // goes when this method returns, so from then on the copies of the completion alone keep
  // IsUpdating true.
  auto tap = std::make_shared<int>(0);
  tap_ = tap;
  // The completion can run after the button is destroyed, so it goes through a Ref it can test
  // instead of a bare this.
  engine::Ref<BottomGameItemClick> self(this);
  StartRoutine(CheckGameUpdate(place.url, kVersionFile, place.folder.string(), RootAssetName, SceneAssetName,
                               [self, tap] {
                                 (void)tap;  // kept alive with the path's callbacks
                                 if (self) self->DownLoadEnd();
                               }));
}

void BottomGameItemClick::DownLoadEnd() {
  // A retry on the root object can finish after the player left the hall, even mid-round.
  if (IsMarkedForDestroy() || Player::currentScene != PlayerCurrentScene::PlayerAtHallScene) {
    engine::Log::Info(Label() + ": the pack is current, but the player is no longer in the hall; nothing is entered");
    return;
  }
  // Set before the load, because the ready room takes the path from Player.
  Player::gameSceneABLocalPath = SceneBundlePath();
  engine::Scenes::Load("Ready");
}

void BottomGameItemClick::DownLoadFail() {
  if (progressModel) progressModel->SetActive(false);
}

// The strings and the action are taken by value because the routine suspends at the fetch, and
// references to the caller's temporaries would dangle after it. The early exits for a bad place, a
// failed fetch or a failed write skip the action, so the game is entered only on an unchanged
// version or after a commit.
engine::Routine BottomGameItemClick::CheckGameUpdate(std::string url, std::string versionFileName, std::string localPath,
                                                     std::string assetMainfiestName, std::string assetName,
                                                     std::function<void()> action) {
  const std::string label = Label();
  auto place = PackPlaces::FromUrlAndFolder(url, localPath, label);
  if (!place || !PackPlaces::SafeRelative(versionFileName, label)) co_return;
  PackFetch fetched;
  // fetched lives in the routine's frame, so its address stays valid while the routine is
  // suspended here.
  co_await PackVersionCheck::Fetch(url + "/" + versionFileName, place->Published(versionFileName),
                                   PackTrust::kVersionFileBytes, &fetched);
  if (!fetched.ok) {
    engine::Log::Warning(label + ": " + url + "/" + versionFileName + ": " + fetched.error);
    co_return;
  }
  const std::string b = fetched.bytes;
  const std::string temp = std::string(PackPlaces::kTempPrefix) + versionFileName;
  const std::string d1 = FileDigest::GetFileMD5Hash(localPath + "/" + versionFileName);
  // The fetched bytes go into a temp file next to the installed version file, not over it. Both
  // digests then come from the same file hash, and the installed version stays comparable if the
  // download fails later.
  if (!PackFiles::CreateFile(localPath, temp, b)) co_return;
  const std::string d2 = FileDigest::GetFileMD5Hash(localPath + "/" + temp);
  if (d1 == d2) {
    engine::Log::Info(label + ": unchanged");
    PackFiles::DeleteFile(localPath, temp);
    if (action) action();
    co_return;
  }
  isNeedUpdate = true;
  engine::Log::Info(label + ": changed, downloading");
  if (progressModel) progressModel->SetActive(true);
  // This routine ends soon after it starts the download, so done keeps its own copy of the stage
  // handle for the commit.
  auto stage = PackStage::For(place->relative);
  engine::Ref<BottomGameItemClick> self(this);
  const std::string versionRelative = place->Local(versionFileName);
  const std::string folder = place->relative;
  // The pack is replaced whole at the completion, before the caller goes on: a report of 100 may
  // come before the last entry is in.
  auto done = [self, stage, folder, versionRelative, b, action, label] {
    // The new version bytes are handed over only here, together with the finished pack. After a
    // failed download the old version file still differs from the published one, so the next tap
    // downloads again.
    if (!stage->CommitReplace(folder, versionRelative, b)) {
      engine::Log::Error(label + ": the pack was fetched but not committed");
      return;
    }
    // A retry outlives a button that went with the hall: the pack is committed, nothing is entered.
    if (!self) {
      engine::Log::Info(label + ": the pack is committed; its button is gone, nothing is entered");
      return;
    }
    if (action) action();
  };
  auto progress = [self](float p, bool error, const std::string&) {
    BottomGameItemClick* button = self.Get();
    if (!button || button->IsMarkedForDestroy()) return;
    // Progress counts up to 100 while the fill is a fraction: 25 becomes 0.25.
    PackView::SetFill(button->progressImg.Get(), p / 100);
    if (error) {
      PackView::SetText(button->progressText.Get(), button->Label(), "Downloading Failed");
      // The call is made by name, so the string has to match the operation in Register. Until it
      // runs, the failure text stays on show.
      button->CallNamedLater("DownLoadFail", kFailDelay);
      return;
    }
    PackView::SetText(button->progressText.Get(), button->Label(), PackView::Percent(p));
    if (p == 100 && button->progressModel) button->progressModel->SetActive(false);
  };
  StartRoutine(LoadAssetBundle2::Instance->DownLoadAssetsWithDependencies2Local(
      url, assetMainfiestName, assetName, stage->Folder(place->relative).string(), done, progress, 0,
      PackStage::SinkFor(stage, place->published, place->relative)));
}

std::string BottomGameItemClick::GetFileMD5Hash(const std::string& filePath) {
  return FileDigest::GetFileMD5Hash(filePath);
}

bool BottomGameItemClick::CreateFile(const std::string& path, const std::string& name, const ByteArray& info) {
  // The view is built with an explicit size, so zero bytes inside the data do not cut the file
  // short.
  return PackFiles::CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool BottomGameItemClick::DeleteFile(const std::string& path, const std::string& name) {
  return PackFiles::DeleteFile(path, name);
}

void BottomGameItemClick::deleteDirs(const std::string& dirs) { PackFiles::deleteDirs(dirs); }

void BottomGameItemClick::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (!registry.Find("BottomGameItemClick")) {
    registry.Register<BottomGameItemClick>("BottomGameItemClick", "Behaviour")
        .Field("progressModel", &BottomGameItemClick::progressModel)
        .Field("progressImg", &BottomGameItemClick::progressImg)
        .Field("progressText", &BottomGameItemClick::progressText)
        .Field("gameId", &BottomGameItemClick::gameId)
        .Field("RootAssetName", &BottomGameItemClick::RootAssetName)
        .Field("SceneAssetName", &BottomGameItemClick::SceneAssetName)
        .Field("SceneName", &BottomGameItemClick::SceneName)
        .Field("isNeedUpdate", &BottomGameItemClick::isNeedUpdate)
        .Operation("BottonGameBtnClick", &BottomGameItemClick::BottonGameBtnClick)
        .Operation("DownLoadEnd", &BottomGameItemClick::DownLoadEnd)
        .Operation("DownLoadFail", &BottomGameItemClick::DownLoadFail);
  }
  // Stands outside the guard, so the binder is handed over on each call, even when the type is
  // already registered.
  Bindings::Add("BottomGameItemClick", &bind::BindBottomGameItemClick);
}

}  // namespace bingo
