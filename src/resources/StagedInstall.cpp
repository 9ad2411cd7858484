/*
 * Collects the files of an install in a staging folder and moves them into the target in one
 * commit that can be resumed. Begin prepares the folder, the Stage methods fill it, and Commit
 * checks the targets, syncs, writes the marker and calls FinishCommit. FinishCommit is static and
 * works from what lies on disk alone, so Begin and Recover can run it again for a commit that was
 * broken off: files already moved are simply no longer staged. A failure in a Stage method or in
 * Commit goes through Fail and blocks further staging and committing until the next Begin.
 */
#include "resources/StagedInstall.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Zip.h"
#include "scripting/ScriptTrust.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

void Step(const std::string& label) {
  if (StagedInstall::stepObserver) StagedInstall::stepObserver(label);
}

// A staged file needs no sync of its own: the commit syncs the whole tree once.
bool WritePlain(const fs::path& path, std::string_view bytes, std::string* why) {
  std::string error;
  if (!engine::MakeFolders(path.parent_path(), &error)) {
    *why = error;
    return false;
  }
  // O_NOFOLLOW makes the open fail if the last element is a link. O_TRUNC means that staging a
  // name twice leaves only the later bytes.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *why = "cannot create " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = engine::WriteAllToFd(fd, bytes.data(), bytes.size());
  // Kept before close, which may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (!ok) {
    *why = "cannot write " + path.string() + ": " + std::strerror(err);
    return false;
  }
  return true;
}

// Regular files below folder, as "/"-separated paths relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder, or a link in its place, gives an empty list rather than an error.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code sec;
    // The entry's own type counts: links are not listed, so the commit does not move them.
    if (it->symlink_status(sec).type() == fs::file_type::regular)
      out.push_back(it->path().lexically_relative(folder).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The version file and the list come last, so that an install is never marked newer, nor trusted
// for scripts, before its other files are in place.
int CommitRank(const std::string& name) {
  // The whole relative name is compared, so "config/version.txt" ranks 0 like an ordinary file.
  if (name == ScriptTrust::kListName) return 1;
  if (name == "version.txt") return 2;
  return 0;
}

// Stable, so names of equal rank keep their sorted order: "digests.txt", "lua/a.lua",
// "version.txt" becomes "lua/a.lua", "digests.txt", "version.txt".
void SortForCommit(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return CommitRank(a) < CommitRank(b); });
}

// Judges the path itself, so a dangling link is removed too, and the link goes rather than what it
// points to. A failed removal is only logged; callers carry on.
void RemoveTree(const fs::path& path, const std::string& label) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return;
  Step("remove " + label);
  fs::remove_all(path, ec);
  if (ec) engine::Log::Warning("staged install: cannot remove " + path.string() + ": " + ec.message());
}

// Guards Begin, which deletes and refills the folder of this name. ".install", ".install-x" and
// ".packs-staging/x" pass; ".packs-staging" alone, "..", or a deeper path below the pack root do
// not.
bool IsStagingRootName(const std::string& name) {
  if (name == StagedInstall::kStartupRoot || name.rfind(std::string(StagedInstall::kStartupRoot) + "-", 0) == 0)
    return true;
  // A pack area: ".packs-staging/<one segment>".
  const std::string packs = std::string(StagedInstall::kPackRoot) + "/";
  if (name.rfind(packs, 0) != 0) return false;
  const std::string area = name.substr(packs.size());
  return !area.empty() && area != "." && area != ".." && area.find('/') == std::string::npos;
}

}  // namespace

StagedInstall::StagedInstall(fs::path target, std::string stagingRoot)
    : target_(std::move(target)), stagingRoot_(std::move(stagingRoot)) {}

// The first failure stays in error_, and later calls quote it. Each later reason is still logged
// and handed to out. It returns false so that callers can return it directly.
bool StagedInstall::Fail(std::string why, std::string* out) {
  if (!failed_) {
    failed_ = true;
    error_ = why;
  }
  engine::Log::Warning("staged install: " + why);
  if (out) *out = std::move(why);
  return false;
}

// active_ is set only at the end, so after a failed Begin the Stage methods and Commit refuse to
// run. The replace folder is not reset here and may therefore be set before Begin.
bool StagedInstall::Begin(std::optional<DigestList> trusted) {
  failed_ = false;
  error_.clear();
  active_ = false;
  if (!IsStagingRootName(stagingRoot_)) return Fail("not a staging folder name: " + stagingRoot_, nullptr);
  if (!keepStaged_) {
    RemoveTree(Root(), stagingRoot_);
  } else if (engine::IsFile(Root() / kMarkerName)) {
    std::string why;
    // An area with a marker is already committed; staging more into it would mix new files into
    // that commit. FinishCommit removes the whole root, which is then made afresh below.
    if (!FinishCommit(target_, Root(), &why)) return Fail("cannot finish the earlier commit: " + why, nullptr);
  }
  std::string error;
  Step("write " + stagingRoot_);
  if (!engine::MakeFolders(Root(), &error)) return Fail(error, nullptr);
  trusted_ = std::move(trusted);
  active_ = true;
  return true;
}

bool StagedInstall::Check(std::string_view relativeName, std::string_view bytes, std::string* why) const {
  if (!trusted_) return true;
  // An unlisted name is refused without hashing its bytes.
  const bool listed = trusted_->DigestOf(relativeName) != nullptr;
  return Matches(relativeName, listed ? engine::Sha256Hex(bytes) : std::string(), why);
}

// Dereferences trusted_, so callers must have made sure that a list is set.
bool StagedInstall::Matches(std::string_view relativeName, std::string_view sha256, std::string* why) const {
  std::string reason;
  const std::string* listed = trusted_->DigestOf(relativeName);
  if (!listed) {
    reason = "unlisted";
  } else if (*listed != sha256) {
    reason = "digest mismatch";
  } else {
    return true;
  }
  engine::Log::Error("download refused (" + reason + "): " + std::string(relativeName));
  if (why) *why = reason + ": " + std::string(relativeName);
  return false;
}

bool StagedInstall::Stage(std::string_view relativeName, std::string_view bytes, std::string* why) {
  if (!active_) return Fail("no transaction begun", why);
  if (failed_) return Fail("the transaction has failed: " + error_, why);
  std::string reason;
  auto path = engine::SafeJoin(Files(), relativeName, &reason);
  if (!path) return Fail(reason, why);
  // The bytes are compared before anything is written, so a refused file leaves no trace in the
  // staging folder.
  if (!Check(relativeName, bytes, &reason)) return Fail(reason, why);
  Step("write " + std::string(relativeName));
  if (!WritePlain(*path, bytes, &reason)) return Fail(reason, why);
  return true;
}

// Does not go through Check, and nothing here compares signedBytes with trusted_: the caller must
// pass the very bytes that list was parsed from.
bool StagedInstall::StageTrustedList(std::string_view signedBytes, std::string* why) {
  if (!active_) return Fail("no transaction begun", why);
  if (failed_) return Fail("the transaction has failed: " + error_, why);
  if (!trusted_) return Fail("no trusted list to install", why);
  std::string reason;
  Step(std::string("write ") + ScriptTrust::kListName);
  if (!WritePlain(Files() / ScriptTrust::kListName, signedBytes, &reason)) return Fail(reason, why);
  return true;
}

bool StagedInstall::StageArchive(std::string_view subfolder, const fs::path& archive, std::string* why) {
  return StageExtracted(
      subfolder, archive.filename().string(),
      [&](const fs::path& into, const engine::ZipLimits& limits) { return engine::ExtractZip(archive, into, limits); },
      why);
}

bool StagedInstall::StageArchiveBytes(std::string_view subfolder, const std::string& label, std::string_view bytes,
                                      std::string* why) {
  return StageExtracted(
      subfolder, label,
      [&](const fs::path& into, const engine::ZipLimits& limits) {
        std::string error;
        // The reader works on the caller's buffer, which must stay alive until the extraction
        // returns; it runs within this call, so the caller's own reference is enough.
        auto reader = engine::ZipReader::OpenView(bytes, &error);
        if (!reader) {
          // An archive that cannot be opened is reported as a failed extraction, so StageExtracted
          // words both failures alike and fails the transaction once.
          engine::ZipResult refused;
          refused.error = error;
          return refused;
        }
        return engine::ExtractZip(*reader, into, limits);
      },
      why);
}

// Only extract differs between an archive on disk and one in memory; state checks, limits, folder
// and digest comparison are shared here.
bool StagedInstall::StageExtracted(
    std::string_view subfolder, const std::string& label,
    const std::function<engine::ZipResult(const fs::path& into, const engine::ZipLimits& limits)>& extract,
    std::string* why) {
  if (!active_) return Fail("no transaction begun", why);
  if (failed_) return Fail("the transaction has failed: " + error_, why);
  fs::path into = Files();
  std::string reason;
  if (!subfolder.empty()) {
    auto joined = engine::SafeJoin(Files(), subfolder, &reason);
    if (!joined) return Fail(reason, why);
    into = *joined;
  }
  engine::ZipLimits limits;
  limits.backslashIsSeparator = true;
  limits.refuseFolderEntries = true;
  // The digests come out of the extraction itself: no file is read back to be checked.
  limits.digestFiles = trusted_.has_value();
  Step("write archive " + (subfolder.empty() ? std::string(".") : std::string(subfolder)));
  if (!engine::MakeFolders(into.parent_path(), &reason)) return Fail(reason, why);
  engine::ZipResult result = extract(into, limits);
  if (!result) return Fail("archive " + label + " refused: " + result.error, why);
  // The extracted files already lie in the staging folder at this point. A mismatch does not
  // delete them; it fails the transaction, and Commit then refuses to move anything.
  if (trusted_) {
    // The list holds names relative to the target, while the archive's are relative to the
    // subfolder: entry "ui/a.lua" extracted into "lua" is looked up as "lua/ui/a.lua".
    const std::string prefix = subfolder.empty() ? std::string() : std::string(subfolder) + "/";
    for (const auto& [name, digest] : result.digests)
      if (!Matches(prefix + name, digest, &reason)) return Fail(reason, why);
  }
  return true;
}

std::vector<std::string> StagedInstall::StagedNames() const { return FilesBelow(Files()); }

// Up to the marker, a failure leaves the installed files untouched. After it the only way is
// forward, so whatever can be foreseen to stop a move is checked first.
bool StagedInstall::Commit(std::string* why) {
  if (!active_) return Fail("no transaction begun", why);
  if (failed_) return Fail("the transaction has failed: " + error_, why);
  // 1. Every target before anything moves.
  const std::vector<std::string> names = FilesBelow(Files());
  if (!replaceFolder_.empty()) {
    const fs::path to = target_ / replaceFolder_;
    std::error_code ec;
    // A real folder, or nothing at all, may be in the place; both are handled by
    // ReplacePackFolder.
    if (!engine::NoLinkBetween(target_, to) || fs::is_symlink(fs::symlink_status(to, ec)) ||
        fs::is_regular_file(fs::symlink_status(to, ec)))
      return Fail("cannot replace " + replaceFolder_ + ": a link or a file lies in its place", why);
    std::string error;
    // Makes an empty folder if nothing was staged for it. ReplacePackFolder takes a missing staged
    // folder as already moved in and would otherwise leave the old one installed.
    if (!engine::MakeFolders(Files() / replaceFolder_, &error)) return Fail(error, why);
  }
  for (const std::string& name : names) {
    // The files of a replaced folder move with it.
    if (UnderFolder(name, replaceFolder_)) continue;
    const fs::path to = target_ / name;
    if (!engine::NoLinkBetween(target_, to))
      return Fail("cannot install " + name + ": a link or a file lies on its way", why);
    std::error_code ec;
    // A file cannot be renamed over a folder; found only after the marker, this would stop the
    // commit half-way.
    if (fs::is_directory(fs::symlink_status(to, ec))) return Fail("cannot install " + name + ": a folder is in its place", why);
  }
  // 2. The staged tree, durable in one call.
  Step("sync staged");
  // Must precede the marker: a marker that reached the disk before the files' contents could,
  // after a power loss, commit empty or partial files.
  if (!engine::SyncFileSystem(Root())) return Fail("cannot sync the staged files: " + std::string(std::strerror(errno)), why);
  // 3. The marker: from here on the new install wins.
  Step("write marker");
  std::string error;
  // Written atomically, so a kill leaves either no marker or a complete one, never a text that
  // lacks its pack lines.
  if (!engine::WriteFileAtomic(Root() / kMarkerName, MarkerText(), &error))
    return Fail("cannot write the commit marker: " + error, why);
  // 4 to 6.
  if (!FinishCommit(target_, Root(), &error)) {
    active_ = false;  // Recover finishes it at the next start
    return Fail(error, why);
  }
  active_ = false;
  return true;
}

// May run several times for one commit. Each run takes up what the last one left, and the marker
// goes only after all moves are synced, so a failure on the way keeps the commit resumable.
bool StagedInstall::FinishCommit(const fs::path& target, const fs::path& root, std::string* why) {
  const fs::path files = root / kFilesFolder;
  std::string marker;
  if (auto text = engine::ReadFile(root / kMarkerName)) marker = std::move(*text);
  // Comes before the listing: once the folder has moved as a whole, its files are no longer below
  // files and are not moved one by one.
  if (!ReplacePackFolder(target, root, marker, why)) return false;
  std::vector<std::string> names = FilesBelow(files);
  SortForCommit(names);
  for (const std::string& name : names) {
    const fs::path from = files / name;
    const fs::path to = target / name;
    std::string error;
    if (!engine::MakeFolders(to.parent_path(), &error)) {
      *why = "cannot make the folder of " + name + ": " + error;
      return false;
    }
    Step("rename " + name);
    // The root lies below target, so this normally stays within one file system, where rename
    // replaces an older file in one step: a reader sees the old or the new one.
    if (::rename(from.c_str(), to.c_str()) != 0) {
      *why = "cannot move " + name + " into place: " + std::strerror(errno);
      return false;
    }
  }
  if (!WritePackVersion(target, root, marker, why)) return false;
  Step("sync installed");
  // The moves must be durable while the marker still exists; the other way round, a power loss
  // could undo renames with no marker left to repeat them.
  if (!engine::SyncFileSystem(target)) {
    *why = "cannot sync the installed files: " + std::string(std::strerror(errno));
    return false;
  }
  Step("remove marker");
  // A marker that is already gone is what this step wants, so ENOENT is no failure.
  if (::unlink((root / kMarkerName).c_str()) != 0 && errno != ENOENT) {
    *why = "cannot remove the commit marker: " + std::string(std::strerror(errno));
    return false;
  }
  // Makes the marker's removal durable before the tree is deleted, so that a crash during the
  // deletion does not bring the marker back beside half a tree.
  engine::SyncFolder(root);
  RemoveTree(root, root.filename().string());
  return true;
}

// Also clears a tree left on disk when no transaction is active. Afterwards staging needs a new
// Begin.
void StagedInstall::Abandon() {
  if (!active_ && !engine::Exists(Root())) return;
  active_ = false;
  RemoveTree(Root(), stagingRoot_);
}

void StagedInstall::Recover(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_directory(target, ec)) return;
  for (const auto& entry : engine::ListFolder(target)) {
    // Entries are single names, so pack areas, whose root names contain a "/", do not match here;
    // RecoverPacks handles them.
    if (!entry.isFolder || !IsStagingRootName(entry.name)) continue;
    const fs::path root = target / entry.name;
    if (engine::IsFile(root / kMarkerName)) {
      std::string why;
      // If finishing fails, tree and marker stay, and the next call of Recover tries again.
      if (FinishCommit(target, root, &why))
        engine::Log::Info("staged install: finished the interrupted install of " + entry.name);
      else
        engine::Log::Error("staged install: cannot finish the interrupted install of " + entry.name + ": " + why);
    } else {
      engine::Log::Info("staged install: dropped the unfinished " + entry.name);
      RemoveTree(root, entry.name);
    }
  }
  RecoverPacks(target);
  for (const char* transient : {"assets.zip", "LuaScript.zip"}) {
    if (!engine::Exists(target / transient)) continue;
    Step("remove " + std::string(transient));
    std::error_code rec;
    fs::remove(target / transient, rec);
  }
  // An atomic write that a kill broke off leaves its temporary file (".<name>.tmp-XXXXXX") beside the
  // target: the start-up writes them in P and in P/config, outside any transaction.
  for (const fs::path& folder : {target, target / "config"}) {
    for (const auto& entry : engine::ListFolder(folder)) {
      const std::string& name = entry.name;
      const size_t tmp = name.rfind(".tmp-");
      // ".tmp-" and six characters make 11: in ".version.txt.tmp-a1B2c3" the suffix starts at 12
      // and the length is 23. Names of another shape are left alone.
      if (entry.isFolder || name.size() < 2 || name[0] != '.' || tmp == std::string::npos || name.size() != tmp + 11)
        continue;
      Step("remove " + name);
      std::error_code rec;
      fs::remove(folder / name, rec);
    }
  }
}

}  // namespace bingo
