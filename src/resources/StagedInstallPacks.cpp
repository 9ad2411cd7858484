// What pack commits add to the install transaction: areas below ".packs-staging", a folder replaced
// whole, and the version file written last. The marker names the last two, so that Recover can finish
// a commit that a kill broke off exactly as the commit itself would have.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "resources/StagedInstall.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

// Both names lie in the staging root beside the "files" folder, not in it, so FilesBelow does not
// list them and they are not installed as staged files.
constexpr const char* kAsideFolder = "aside";
constexpr const char* kVersionBytes = "version-file";

void Step(const std::string& label) {
  if (StagedInstall::stepObserver) StagedInstall::stepObserver(label);
}

// Looks at the entry itself, so a link counts as present even if its target is missing.
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The value of "<key> <value>" in the marker, "" when absent.
std::string MarkerValue(const std::string& marker, std::string_view key) {
  std::istringstream lines(marker);
  std::string line;
  // The space belongs to the prefix, so a key matches only as a whole word. For the line "replace
  // packs/a" the key "replace" gives "packs/a"; the first matching line wins.
  const std::string prefix = std::string(key) + " ";
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

}  // namespace

std::string StagedInstall::PackStagingRoot(std::string_view packRelative) {
  // The path has to become a single segment, since IsStagingRootName accepts no further "/" after
  // the pack root.
  return std::string(kPackRoot) + "/" + engine::PercentEncode(packRelative);
}

// The "/" must follow directly: "packs/a/x" is under "packs/a", while "packs/ab/x" and "packs/a"
// itself are not. An empty folder matches nothing, so Commit then checks every staged name.
bool StagedInstall::UnderFolder(const std::string& name, const std::string& folder) {
  return !folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
         name[folder.size()] == '/';
}

// Only records the name, so it needs no active transaction; an empty name returns to a plain
// merge.
bool StagedInstall::SetReplaceFolder(std::string relative, std::string* why) {
  std::string reason;
  if (!relative.empty() && !engine::SafeJoin(target_, relative, &reason)) return Fail("replace folder: " + reason, why);
  replaceFolder_ = std::move(relative);
  return true;
}

bool StagedInstall::SetVersionFile(std::string relative, std::string_view bytes, std::string* why) {
  // The bytes go into the staging root, which Begin creates and may first clear, so this must come
  // after Begin.
  if (!active_) return Fail("no transaction begun", why);
  std::string reason;
  if (!engine::SafeJoin(target_, relative, &reason)) return Fail("version file: " + reason, why);
  Step("write " + std::string(kVersionBytes));
  if (!engine::WriteFileAtomic(Root() / kVersionBytes, bytes, &reason)) return Fail(reason, why);
  // Set only once the bytes are staged, so the marker does not name a version file whose write
  // failed.
  versionFile_ = std::move(relative);
  return true;
}

fs::path StagedInstall::StagedFolder(std::string_view relative) const {
  return relative.empty() ? Files() : Files() / fs::path(std::string(relative));
}

// MarkerValue reads these lines back. Without a replace folder and a version file only the first
// line is written, and both pack steps then do nothing.
std::string StagedInstall::MarkerText() const {
  std::string text = "commit 1\n";
  if (!replaceFolder_.empty()) text += "replace " + replaceFolder_ + "\n";
  if (!versionFile_.empty()) text += "version " + versionFile_ + "\n";
  return text;
}

// Tells from the disk how far an earlier run came. Staged folder gone: done. Staged and installed
// both there: set the old one aside, then move in. Only the staged one there: a first install, or
// a kill between the two renames, so just the second rename remains.
bool StagedInstall::ReplacePackFolder(const fs::path& target, const fs::path& root, const std::string& marker,
                                      std::string* why) {
  const std::string folder = MarkerValue(marker, "replace");
  if (folder.empty()) return true;
  std::string reason;
  // The name now comes from a file on disk, not from SetReplaceFolder, so it is checked again.
  auto installed = engine::SafeJoin(target, folder, &reason);
  auto staged = engine::SafeJoin(root / kFilesFolder, folder, &reason);
  if (!installed || !staged) {
    *why = "the marker names an unsafe folder: " + reason;
    return false;
  }
  // Moved in already: nothing staged is left, the new folder is in place.
  if (!Present(*staged)) return true;
  const fs::path aside = root / kAsideFolder;
  if (Present(*installed)) {
    // An earlier copy already set aside is not overwritten. After a kill between the renames the
    // installed folder is missing, so this branch is not entered.
    if (Present(aside)) {
      *why = "cannot replace " + folder + ": its set-aside copy is in the way";
      return false;
    }
    Step("rename aside " + folder);
    // The old folder stays in the staging root until FinishCommit removes that tree, after the new
    // install is synced and the marker is gone.
    if (::rename(installed->c_str(), aside.c_str()) != 0) {
      *why = "cannot set " + folder + " aside: " + std::strerror(errno);
      return false;
    }
  }
  std::string error;
  // On a first install the parent folder may not exist yet, and rename does not create it.
  if (!engine::MakeFolders(installed->parent_path(), &error)) {
    *why = "cannot make the folder of " + folder + ": " + error;
    return false;
  }
  Step("rename " + folder);
  if (::rename(staged->c_str(), installed->c_str()) != 0) {
    *why = "cannot move " + folder + " into place: " + std::strerror(errno);
    return false;
  }
  return true;
}

// Copies the staged bytes instead of moving them, so they remain until the staging tree is removed
// and a repeated run writes the same content again.
bool StagedInstall::WritePackVersion(const fs::path& target, const fs::path& root, const std::string& marker,
                                     std::string* why) {
  const std::string file = MarkerValue(marker, "version");
  if (file.empty()) return true;
  std::string reason;
  auto path = engine::SafeJoin(target, file, &reason);
  if (!path) {
    *why = "the marker names an unsafe version file: " + reason;
    return false;
  }
  auto bytes = engine::ReadFile(root / kVersionBytes, &reason);
  if (!bytes) {
    // Written by an earlier run of this step, which then removed nothing: the file is in place.
    if (engine::IsFile(*path)) return true;
    *why = "the staged version file is gone: " + reason;
    return false;
  }
  // The version file is not among the staged names that Commit checks, so links on its way are
  // looked for here, after the folder replace and the moves.
  if (!engine::NoLinkBetween(target, *path)) {
    *why = "cannot write " + file + ": a link lies on its way";
    return false;
  }
  Step("write " + file);
  // Atomic, so a kill here leaves the previous version file or the complete new one.
  if (!engine::WriteFileAtomic(*path, *bytes, &reason)) {
    *why = "cannot write " + file + ": " + reason;
    return false;
  }
  return true;
}

// Works in two passes: the first finishes areas that carry a marker, the second deletes what is
// left. Unlike a start-up root in Recover, an area whose finish failed is not kept for another
// try.
void StagedInstall::RecoverPacks(const fs::path& target) {
  const fs::path packs = target / kPackRoot;
  std::error_code ec;
  // Judged without following links, so a link in place of the pack root is neither searched nor
  // emptied.
  if (!fs::is_directory(fs::symlink_status(packs, ec))) return;
  for (const auto& entry : engine::ListFolder(packs)) {
    if (!entry.isFolder) continue;
    const fs::path area = packs / entry.name;
    if (!engine::IsFile(area / kMarkerName)) continue;
    std::string why;
    if (FinishCommit(target, area, &why))
      engine::Log::Info("staged install: finished the interrupted pack commit of " + entry.name);
    else
      engine::Log::Error("staged install: cannot finish the interrupted pack commit of " + entry.name + ": " + why);
  }
  // Unfinished areas, and whatever a failed finish left, go: the packs stay as they were.
  for (const auto& entry : engine::ListFolder(packs)) {
    // The folder is listed anew for this pass, so areas that FinishCommit has already removed do
    // not turn up; stray files go as well as folders.
    Step("remove " + std::string(kPackRoot) + "/" + entry.name);
    fs::remove_all(packs / entry.name, ec);
    if (ec) engine::Log::Warning("staged install: cannot remove " + (packs / entry.name).string() + ": " + ec.message());
  }
}

}  // namespace bingo
