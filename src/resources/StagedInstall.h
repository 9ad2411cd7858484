// One install transaction into the persistent data folder P: every file of an update or an unpack is
// first written below a staging root (P/".install" for the start-up), and only a commit moves them
// into place. A commit writes a marker before its first rename, so a client killed at any moment
// restarts into the whole old install (no marker: the staging tree is dropped) or the whole new one
// (marker: Recover finishes the renames).
//
// Staging roots are folders of P named ".install" or ".install-<name>"; staged names are paths
// relative to P. One transaction runs at a time per staging root. Stage and Commit run on the main
// thread; StageArchive may run on the worker while the main thread leaves the transaction alone.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Zip.h"
#include "scripting/DigestList.h"

namespace bingo {

class StagedInstall {
 public:
  static constexpr const char* kStartupRoot = ".install";
  static constexpr const char* kMarkerName = "commit";
  static constexpr const char* kFilesFolder = "files";

  // Called with a label before every write, rename, sync and removal of any transaction, on the
  // thread doing it. Empty in the client; the kill test stops the process from here.
  static inline std::function<void(const std::string& label)> stepObserver;

  StagedInstall() = default;
  // target is P; stagingRoot a folder directly inside it (kStartupRoot for the start-up).
  StagedInstall(std::filesystem::path target, std::string stagingRoot = kStartupRoot);

  // Removes a leftover staging tree and starts an empty one. With a trusted list every staged byte
  // must match it; without one (the shipped archive) nothing is checked.
  bool Begin(std::optional<DigestList> trusted);
  bool Active() const { return active_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  const DigestList* Trusted() const { return trusted_ ? &*trusted_ : nullptr; }

  // Whether bytes may be installed under the relative name: listed, and of the listed digest (always
  // true without a list). A refusal logs the reason and the name.
  bool Check(std::string_view relativeName, std::string_view bytes, std::string* why = nullptr) const;
  // Checks, then writes one file of the new install by its relative name. A refusal or a failed
  // write fails the whole transaction.
  bool Stage(std::string_view relativeName, std::string_view bytes, std::string* why = nullptr);
  // Writes the signed list the transaction was begun with as "digests.txt" (its signature, checked
  // when the list was parsed, stands for the digest it cannot carry of itself).
  bool StageTrustedList(std::string_view signedBytes, std::string* why = nullptr);
  // Extracts a ZIP archive into the staging subfolder (relative to P; "" for P itself) through the
  // engine's checked extraction, then checks every extracted file against the list when there is one.
  bool StageArchive(std::string_view subfolder, const std::filesystem::path& archive, std::string* why = nullptr);
  // The same for an archive held in memory, read where it lies (no copy, on disk or in memory); label
  // names it in messages.
  bool StageArchiveBytes(std::string_view subfolder, const std::string& label, std::string_view bytes,
                         std::string* why = nullptr);
  // The relative names staged so far, sorted.
  std::vector<std::string> StagedNames() const;

  // Checks every target, syncs the staged tree, writes the marker, moves every staged file into place
  // ("digests.txt" and "version.txt" last), syncs again, removes the marker and the staging tree.
  bool Commit(std::string* why = nullptr);
  // Drops the staging tree; the installed files stay as they were.
  void Abandon();

  // Before anything reads P: finishes a transaction whose marker is present, drops staging trees
  // without one, and removes the transient archives "assets.zip" and "LuaScript.zip" and the
  // temporary files of atomic writes broken off in P and P/config.
  static void Recover(const std::filesystem::path& target);

  static void ResetForTests() { stepObserver = {}; }

  // Packs stage in areas of P/".packs-staging", one per pack folder, named by the folder's relative
  // path percent-encoded as one segment. Recover finishes an area whose marker is present and then
  // deletes everything else below ".packs-staging".
  static constexpr const char* kPackRoot = ".packs-staging";
  static std::string PackStagingRoot(std::string_view packRelative);
  // Begin keeps what is already staged (another run of the same pack may be filling the area); a
  // marker left by a commit that failed part-way is finished first.
  void SetKeepStaged(bool keep) { keepStaged_ = keep; }
  // A folder (relative to P) replaced whole at commit: the installed one is renamed aside, the staged
  // copy renamed in, and the old one deleted with the staging area. Empty: merge only.
  bool SetReplaceFolder(std::string relative, std::string* why = nullptr);
  // The file written last, atomically, after every move: what makes a pack whole. Its bytes wait in
  // the staging area; the marker names it.
  bool SetVersionFile(std::string relative, std::string_view bytes, std::string* why = nullptr);
  // Where a staged file of that relative name lies (for downloaders given a staging folder).
  std::filesystem::path StagedFolder(std::string_view relative) const;

 private:
  bool Fail(std::string why, std::string* out);
  // Whether the trusted list gives the name this digest; a refusal is logged with its reason.
  bool Matches(std::string_view relativeName, std::string_view sha256, std::string* why) const;
  // StageArchive for either source: extract runs the engine's checked extraction into the folder.
  bool StageExtracted(std::string_view subfolder, const std::string& label,
                      const std::function<engine::ZipResult(const std::filesystem::path& into,
                                                            const engine::ZipLimits& limits)>& extract,
                      std::string* why);
  std::filesystem::path Root() const { return target_ / stagingRoot_; }
  std::filesystem::path Files() const { return Root() / kFilesFolder; }
  // Moves every staged file of root into target (the marker is present), then syncs and cleans up.
  static bool FinishCommit(const std::filesystem::path& target, const std::filesystem::path& root, std::string* why);
  // The pack steps of FinishCommit, by what the marker names: the folder replace before the file
  // moves, the version file after them. Each finds what an earlier run of it already did.
  static bool ReplacePackFolder(const std::filesystem::path& target, const std::filesystem::path& root,
                                const std::string& marker, std::string* why);
  static bool WritePackVersion(const std::filesystem::path& target, const std::filesystem::path& root,
                               const std::string& marker, std::string* why);
  static void RecoverPacks(const std::filesystem::path& target);
  static bool UnderFolder(const std::string& name, const std::string& folder);
  std::string MarkerText() const;

  std::filesystem::path target_;
  std::string stagingRoot_ = kStartupRoot;
  std::optional<DigestList> trusted_;
  bool keepStaged_ = false;
  std::string replaceFolder_;
  std::string versionFile_;
  bool active_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace bingo
