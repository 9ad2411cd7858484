/*
 * Collects the fetched files of a pack in a staging transaction and hands them over with one
 * commit. A job gets the shared area through For, fills it through Stage or a downloader sink, and
 * ends it with CommitMerge or CommitReplace, which both go through Commit. Ensure begins the
 * transaction lazily, so the first Stage or Commit opens it. Once the install steps of a commit
 * have run, whether they worked or not, the area is closed and leaves the live map, and the next
 * For builds a new one.
 */
#include "resources/PackStage.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/platform/Folders.h"
#include "resources/PackTrust.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

namespace {

// Areas begun in this run whose transaction has not ended: a later job of the pack joins them.
std::map<std::string, std::shared_ptr<PackStage>>& Live() {
  static std::map<std::string, std::shared_ptr<PackStage>> live;
  return live;
}

}  // namespace

PackStage::PackStage(std::string packRelative)
    : packRelative_(std::move(packRelative)),
      install_(engine::Folders::Persistent(), StagedInstall::PackStagingRoot(packRelative_)) {}

std::shared_ptr<PackStage> PackStage::For(const std::string& packRelative) {
  auto& live = Live();
  if (auto it = live.find(packRelative); it != live.end() && !it->second->closed_) return it->second;
  std::shared_ptr<PackStage> stage(new PackStage(packRelative));
  live[packRelative] = stage;
  return stage;
}

bool PackStage::Ensure(std::string* why) {
  if (closed_) {
    // A late writer of a committed run (a retry that outlived its job) must not reopen the area.
    if (why) *why = "the pack was committed already";
    return false;
  }
  if (install_.Active() && !install_.Failed()) return true;
  // A failed transaction starts over; one that ran in this run keeps what it staged.
  const bool joined = install_.Active();
  // Set before Begin: joined is true here just when an active transaction has failed, so a restart
  // keeps its staged files while a first start does not.
  install_.SetKeepStaged(joined);
  if (!install_.Begin(std::nullopt)) {
    if (why) *why = install_.Error();
    return false;
  }
  return true;
}

std::filesystem::path PackStage::Folder(std::string_view relative) const { return install_.StagedFolder(relative); }

bool PackStage::Stage(std::string_view relative, std::string_view bytes, std::string* why) {
  if (!Ensure(why)) return false;
  return install_.Stage(relative, bytes, why);
}

bool PackStage::Commit(const std::string& folderRelative, const std::string& versionRelative,
                       std::string_view versionBytes) {
  std::string why;
  // A commit with nothing staged still begins the transaction here. A failure returns before
  // closed_ is set, so the same area can be tried again.
  if (!Ensure(&why)) {
    engine::Log::Error("pack " + packRelative_ + " not committed: " + why);
    return false;
  }
  ScriptTrust::KeepInstalled();
  // The chain stops at the first step that fails, so nothing is committed after a refused setting.
  // CommitMerge passes an empty folder, and an empty versionRelative skips the version file.
  bool ok = install_.SetReplaceFolder(folderRelative, &why) &&
            (versionRelative.empty() || install_.SetVersionFile(versionRelative, versionBytes, &why)) &&
            install_.Commit(&why);
  if (!ok) {
    engine::Log::Error("pack " + packRelative_ + " not committed: " + why);
    // A commit refused before its marker leaves the pack as it was; the next job starts afresh.
    if (install_.Active()) install_.Abandon();
  } else {
    engine::Log::Info("pack " + packRelative_ + " committed");
  }
  // Closed after a failure too: a late writer still holding this area is refused by Ensure.
  closed_ = true;
  // The pointer test keeps a newer area under the same key from being erased. The map may drop its
  // reference here, so the caller must hold its own shared_ptr through the call.
  if (auto it = Live().find(packRelative_); it != Live().end() && it->second.get() == this) Live().erase(it);
  return ok;
}

bool PackStage::CommitMerge(const std::string& versionRelative, std::string_view versionBytes) {
  return Commit({}, versionRelative, versionBytes);
}

bool PackStage::CommitReplace(const std::string& folderRelative, const std::string& versionRelative,
                              std::string_view versionBytes) {
  return Commit(folderRelative, versionRelative, versionBytes);
}

LoadAssetBundle2::Sink PackStage::SinkFor(std::shared_ptr<PackStage> stage, std::string publishedFolder,
                                          std::string localFolder) {
  LoadAssetBundle2::Sink sink;
  auto published = [publishedFolder](const std::string& name) {
    // Folder "Game/A" and name "x" are looked up as "Game/A/x"; an empty folder gives "x" with no
    // leading slash.
    return publishedFolder.empty() ? name : publishedFolder + "/" + name;
  };
  auto check = [published](const std::string& name, std::string_view bytes, std::string* why) {
    return PackTrust::Fetched(published(name), bytes, why);
  };
  sink.checkManifest = check;
  sink.checkEntry = check;
  // Capturing the shared_ptr keeps the area alive as long as the sink is held, even after it left
  // the live map.
  sink.save = [stage, localFolder](const std::string& name, std::string_view bytes, std::string* why) {
    return stage->Stage(localFolder.empty() ? name : localFolder + "/" + name, bytes, why);
  };
  sink.maxBytes = PackTrust::kBundleEntryBytes;
  return sink;
}

void PackStage::ResetForTests() {
  Live().clear();
}

}  // namespace bingo
