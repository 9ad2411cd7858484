// The staging area of one pack folder: what a pack job fetches is written there after its check, and
// moves into the pack only by a commit. One area per pack folder, shared by every job of that pack in
// this run (a retry that outlives a restarted job still fills the same area); the first job of a run
// starts it empty.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "resources/LoadAssetBundle2.h"
#include "resources/StagedInstall.h"

namespace bingo {

class PackStage {
 public:
  // The area of the pack folder at packRelative (relative to the persistent data folder).
  static std::shared_ptr<PackStage> For(const std::string& packRelative);

  const std::string& PackRelative() const { return packRelative_; }
  // The staging copy of a folder relative to the persistent data folder.
  std::filesystem::path Folder(std::string_view relative) const;
  // Writes bytes under a name relative to the persistent data folder (no sync: the commit syncs once).
  bool Stage(std::string_view relative, std::string_view bytes, std::string* why = nullptr);

  // Commits in one step: the installed digest list kept, every staged file moved in (merge), or the
  // folder replaced whole, and the version file written last. False, logged, when it failed.
  bool CommitMerge(const std::string& versionRelative, std::string_view versionBytes);
  bool CommitReplace(const std::string& folderRelative, const std::string& versionRelative,
                     std::string_view versionBytes);

  // The bundle downloader's checks and saving for a pack: the manifest and every entry pass
  // PackTrust::Fetched under publishedFolder + "/" + name and are staged under localFolder + "/" +
  // name; bodies are capped at the bundle-entry cap.
  static LoadAssetBundle2::Sink SinkFor(std::shared_ptr<PackStage> stage, std::string publishedFolder,
                                        std::string localFolder);

  static void ResetForTests();

 private:
  explicit PackStage(std::string packRelative);
  bool Ensure(std::string* why);
  bool Commit(const std::string& folderRelative, const std::string& versionRelative, std::string_view versionBytes);

  std::string packRelative_;
  StagedInstall install_;
  bool closed_ = false;
};

}  // namespace bingo
