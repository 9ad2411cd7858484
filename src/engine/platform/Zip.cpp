/*
 * Reads, unpacks and writes zip archives on top of libzip. A ZipReader lists the whole archive
 * when it is opened and later hands out entry data through ReadTo, which both Read and extraction
 * use. ExtractZip works in a fixed order: Plan checks the entries, Stage writes them to a folder
 * beside the target, and the result then goes in by one rename or, when the target exists, by the
 * moves that PlanMoves lists and RunMoves carries out. Up to that last step the target's own
 * content is not touched. ZipWriter queues names with bytes or source paths, and libzip reads them
 * when Save or ToBytes closes the archive.
 */
#include "engine/platform/Zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Returns false so that a bool method can report and leave in one statement; methods that return
// an optional call it and then return nullopt. A null error pointer means the caller wants no
// text.
template <typename T>
bool Fail(std::string* error, T&& text) {
  if (error) *error = std::forward<T>(text);
  return false;
}

// zip_open reports a bare code, which needs a zip_error_t around it to become text. The text is
// copied out before zip_error_fini, because the message belongs to the error object.
std::string ErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// An archive without readable attributes counts as holding no link. For a link of mode 0120777 the
// attributes are 0xA1FF0000: shifted they give 0xA1FF, and the S_IFMT mask leaves 0xA000, which is
// S_IFLNK.
bool IsLinkMode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  // Unix-made archives (and Windows tools with the Unix extension) keep st_mode in the high 16 bits.
  return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

struct ZipReader::Impl {
  std::string origin;
  std::string bytes;  // the archive when read from memory; libzip reads it in place
  zip_t* archive = nullptr;
  std::vector<ZipEntry> entries;
  // The keys are views into the names held by entries, so entries must not grow, shrink or be
  // reordered once this map is filled.
  std::unordered_map<std::string_view, std::size_t> byName;

  // This body runs before the members are destroyed, so libzip lets go of the archive while bytes,
  // which it may be reading from, still exists. zip_discard closes without writing anything.
  ~Impl() {
    if (archive) zip_discard(archive);
  }

  // Lists the archive once, right after opening. One unreadable entry fails the whole listing, so
  // on success the position in entries equals the libzip index, which ReadTo relies on when it
  // uses one number for both.
  bool Index(std::string* error) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return Fail(error, origin + ": cannot count entries");
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        return Fail(error, origin + ": unreadable entry " + std::to_string(i) + ": " + zip_strerror(archive));
      ZipEntry entry;
      entry.index = i;
      entry.name = st.name;
      // A size the archive does not give becomes 0. ReadTo then accepts that entry only if it
      // really yields no data.
      entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
      entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
      entry.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
      entry.isFolder = !entry.name.empty() && entry.name.back() == '/';
      entry.isSymlink = IsLinkMode(archive, i);
      entries.push_back(std::move(entry));
    }
    // Filled in a second pass because push_back may move the strings and leave earlier views
    // dangling. emplace keeps the first of two equal names, so Find returns the earlier entry; the
    // later one can still be read by index.
    for (std::size_t i = 0; i < entries.size(); ++i) byName.emplace(entries[i].name, i);
    return true;
  }
};

ZipReader::ZipReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Moving hands over the Impl pointer, so the Impl stays at its address and the views and libzip's
// pointers into it stay valid. A moved-from reader has no Impl and may only be assigned to or
// destroyed.
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

std::optional<ZipReader> ZipReader::OpenFile(const fs::path& path, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->origin = path.string();
  int code = 0;
  impl->archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!impl->archive) {
    Fail(error, impl->origin + ": " + ErrorText(code));
    return std::nullopt;
  }
  if (!impl->Index(error)) return std::nullopt;
  return ZipReader(std::move(impl));
}

std::optional<ZipReader> ZipReader::OpenBytes(std::string bytes, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // The view is taken after the move, so that it points into the Impl's own string. Passing the
  // unique_ptr on does not move that string.
  const std::string_view view = impl->bytes;
  return OpenMemory(std::move(impl), view, error);
}

// Nothing is copied here: the caller must keep the bytes alive and unchanged for as long as the
// reader exists.
std::optional<ZipReader> ZipReader::OpenView(std::string_view bytes, std::string* error) {
  return OpenMemory(std::make_unique<Impl>(), bytes, error);
}

std::optional<ZipReader> ZipReader::OpenMemory(std::unique_ptr<Impl> impl, std::string_view bytes, std::string* error) {
  impl->origin = "(memory)";
  zip_error_t zerror;
  zip_error_init(&zerror);
  // The 0 tells libzip not to free the buffer, which stays with the Impl or the caller.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
  if (source) {
    impl->archive = zip_open_from_source(source, ZIP_RDONLY, &zerror);
    // A successful open takes over the source; after a failed one it is still ours to free.
    if (!impl->archive) zip_source_free(source);
  }
  if (!impl->archive) {
    Fail(error, impl->origin + ": " + zip_error_strerror(&zerror));
    zip_error_fini(&zerror);
    return std::nullopt;
  }
  zip_error_fini(&zerror);
  if (!impl->Index(error)) return std::nullopt;
  return ZipReader(std::move(impl));
}

std::optional<ZipReader> ZipReader::OpenBytes(std::span<const std::uint8_t> bytes, std::string* error) {
  return OpenBytes(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

const std::vector<ZipEntry>& ZipReader::Entries() const { return impl_->entries; }
const std::string& ZipReader::Origin() const { return impl_->origin; }

const ZipEntry* ZipReader::Find(std::string_view name) const {
  auto it = impl_->byName.find(name);
  return it == impl_->byName.end() ? nullptr : &impl_->entries[it->second];
}

// Feeds one entry to sink in chunks of up to 64 KiB. The sink may have received data before a
// later chunk fails, so a caller must throw away what it gathered when this returns false.
// Returning false from the sink ends the read as an error.
bool ZipReader::ReadTo(std::uint64_t index, const std::function<bool(std::string_view)>& sink, std::string* error,
                       std::uint64_t maxBytes) {
  if (index >= impl_->entries.size()) return Fail(error, impl_->origin + ": no entry " + std::to_string(index));
  const ZipEntry& entry = impl_->entries[index];
  auto where = [&] { return impl_->origin + ": entry \"" + entry.name + "\""; };
  // Refused on the declared size, before anything is decompressed. The loop below holds the stream
  // to that same size, so the two checks together bound what the sink can receive by maxBytes.
  if (entry.size > maxBytes)
    return Fail(error, where() + " declares " + std::to_string(entry.size) + " bytes, over the cap of " +
                           std::to_string(maxBytes));
  zip_file_t* file = zip_fopen_index(impl_->archive, index, 0);
  if (!file) return Fail(error, where() + ": " + zip_strerror(impl_->archive));
  char buffer[kChunk];
  std::uint64_t total = 0;
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      ok = Fail(error, where() + ": " + zip_file_strerror(file));
      break;
    }
    // The loop runs on to the zero-length read even when the declared size is reached, because
    // libzip compares the CRC at the end of the data and reports a mismatch as a read error.
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // Never trust the header for how much data follows: stop at the declared size.
    if (total > entry.size) {
      // The check comes before the sink, so the chunk that goes over is not delivered: with 100
      // bytes declared and a first read of 150, the sink gets nothing.
      ok = Fail(error, where() + ": more data than its declared size");
      break;
    }
    if (!sink(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      ok = Fail(error, where() + ": reading stopped");
      break;
    }
  }
  // Tested only while ok, so that an earlier and more exact error is not overwritten.
  if (ok && total != entry.size) ok = Fail(error, where() + ": less data than its declared size");
  zip_fclose(file);
  return ok;
}

std::optional<std::string> ZipReader::Read(std::uint64_t index, std::string* error, std::uint64_t maxBytes) {
  std::string out;
  // A bad index or an entry over the cap reserves nothing here and is left for ReadTo to report.
  if (index < impl_->entries.size() && impl_->entries[index].size <= maxBytes)
    out.reserve(static_cast<std::size_t>(impl_->entries[index].size));
  bool ok = ReadTo(
      index,
      [&](std::string_view chunk) {
        out.append(chunk);
        return true;
      },
      error, maxBytes);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::string> ZipReader::Read(std::string_view name, std::string* error, std::uint64_t maxBytes) {
  const ZipEntry* entry = Find(name);
  if (!entry) {
    Fail(error, impl_->origin + ": no entry \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  return Read(entry->index, error, maxBytes);
}

// ---- Extraction ----------------------------------------------------------------------------------

namespace {

struct PlannedEntry {
  // The position in the reader's entries. It can differ from the position in the plan, since Plan
  // skips entries with an empty name.
  std::uint64_t index;
  std::string relative;  // checked, without a trailing "/"
  bool isFolder;
};

// Checks every entry against the rules before anything is written.
bool Plan(ZipReader& reader, const ZipLimits& limits, std::vector<PlannedEntry>& plan, std::string* error) {
  const auto& entries = reader.Entries();
  if (entries.size() > limits.maxEntries)
    return Fail(error, std::to_string(entries.size()) + " entries, over the cap of " +
                           std::to_string(limits.maxEntries));
  std::uint64_t total = 0;
  const fs::path probeBase = "/base";
  plan.reserve(entries.size());
  for (const auto& entry : entries) {
    // Works on a copy, and rewrites backslashes before any check, so that "..\x" is judged as
    // "../x" and "dir\" as a folder. Messages still quote the name as the archive has it.
    std::string name = entry.name;
    if (limits.backslashIsSeparator)
      for (char& c : name)
        if (c == '\\') c = '/';
    if (name.empty()) continue;
    auto named = [&](std::string_view why) { return "entry \"" + entry.name + "\": " + std::string(why); };
    if (entry.isSymlink) return Fail(error, named("symbolic link"));
    if (name.front() == '/') return Fail(error, named("absolute name"));
    bool isFolder = name.back() == '/';
    if (isFolder) {
      if (limits.refuseFolderEntries) return Fail(error, named("folder entry"));
      name.pop_back();
    }
    std::string why;
    // SafeJoin is asked for its verdict only; the joined path is dropped, and Stage later joins
    // the checked name to the real root.
    if (!SafeJoin(probeBase, name, &why)) return Fail(error, named(why));
    if (entry.size > limits.maxEntryBytes)
      return Fail(error, named(std::to_string(entry.size) + " bytes, over the entry cap of " +
                               std::to_string(limits.maxEntryBytes)));
    // Declared sizes are enough for this sum, because ReadTo fails an entry whose data differs
    // from its declared size. The total is tested after each addition, so the first entry that
    // passes the cap ends the plan.
    total += entry.size;
    if (total > limits.maxTotalBytes)
      return Fail(error, "over " + std::to_string(limits.maxTotalBytes) + " bytes in total");
    plan.push_back({entry.index, std::move(name), isFolder});
  }
  return true;
}

// Creates folders below root, remembering those it made or saw so each is made once.
class FolderMaker {
 public:
  explicit FolderMaker(fs::path root) : root_(std::move(root)) {}

  // Creates every missing folder of relative (a "/"-separated path below root).
  bool Make(std::string_view relative, std::string* error) {
    std::size_t pos = 0;
    // For "a/b/c" the prefixes are "a", "a/b" and "a/b/c", so each parent exists before its child
    // is made. An empty path, the parent of a top-level file, makes nothing.
    while (!relative.empty()) {
      std::size_t slash = relative.find('/', pos);
      std::string_view prefix = relative.substr(0, slash);
      if (!known_.count(std::string(prefix))) {
        fs::path folder = root_ / prefix;
        struct stat st {};
        // An existing name is accepted only if lstat finds a real folder there. An archive that
        // holds a file "a" and then "a/b" fails here, since "a" is already a file.
        if (::mkdir(folder.c_str(), 0755) != 0 &&
            (errno != EEXIST || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
          return Fail(error, "cannot create folder " + folder.string());
        known_.insert(std::string(prefix));
      }
      if (slash == std::string_view::npos) break;
      pos = slash + 1;
    }
    return true;
  }

 private:
  fs::path root_;
  std::unordered_set<std::string> known_;
};

// "a/b/c.txt" gives "a/b"; a name without a slash gives an empty view, which Make accepts.
std::string_view ParentOf(std::string_view relative) {
  auto slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
}

// Writes every planned entry below root, checking size and CRC.
bool Stage(ZipReader& reader, const std::vector<PlannedEntry>& plan, const fs::path& root, const ZipLimits& limits,
           ZipResult& result, std::string* error) {
  FolderMaker folders(root);
  const auto& entries = reader.Entries();
  for (const auto& item : plan) {
    if (item.isFolder) {
      if (!folders.Make(item.relative, error)) return false;
      continue;
    }
    // Parents are made here as well, because an archive may list files without any entry for their
    // folders.
    if (!folders.Make(ParentOf(item.relative), error)) return false;
    fs::path path = root / item.relative;
    // A name that occurs twice is written twice: O_TRUNC empties the earlier file, and the later
    // entry's content and digest remain.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Fail(error, "entry \"" + entries[item.index].name + "\": cannot create: " + std::strerror(errno));
    std::uint64_t written = 0;
    int writeErrno = 0;
    std::optional<Sha256Stream> digest;
    if (limits.digestFiles) digest.emplace();
    bool ok = reader.ReadTo(
        item.index,
        [&](std::string_view chunk) {
          if (!WriteAllToFd(fd, chunk.data(), chunk.size())) {
            // Kept at once, since close and the calls on the way out of ReadTo may change errno.
            writeErrno = errno;
            return false;
          }
          if (digest) digest->Update(chunk);
          written += chunk.size();
          return true;
        },
        error, entries[item.index].size);
    // Closed before any of the checks below can return, so no path leaks the descriptor. The
    // result matters because a file system may report a failed write only at close.
    int closed = ::close(fd);
    // Looked at before ok: ReadTo has by then stored just "reading stopped", and this replaces it
    // with the real cause.
    if (writeErrno != 0)
      return Fail(error, "entry \"" + entries[item.index].name + "\": cannot write: " + std::strerror(writeErrno));
    if (!ok) return false;
    if (closed != 0) return Fail(error, "entry \"" + entries[item.index].name + "\": cannot write");
    result.files++;
    result.bytes += written;
    if (digest) result.digests.insert_or_assign(item.relative, digest->HexDigest());
  }
  return true;
}

// One step of moving the staged tree into an existing target.
struct Move {
  fs::path from;           // in the staging tree
  fs::path to;             // in the target
  bool replaces;           // a file (or link) of that name is there
  bool exchanged = false;  // the old file now sits at from
  fs::path backup;         // or there, kept by a hard link
};

// Walks the staged tree against the target and lists the moves, changing nothing: a name new to the
// target moves whole (one rename, however big the folder), a folder present on both sides is walked,
// a file replaces a file or link. A folder in the archive where the target has a file or a link, or a
// file where it has a folder, refuses the archive, so that nothing is ever written through a link.
bool PlanMoves(const fs::path& staged, const fs::path& target, const std::string& relative, std::vector<Move>& moves,
               std::string* error) {
  std::error_code ec;
  std::vector<fs::directory_entry> children;
  for (fs::directory_iterator it(staged, ec), end; !ec && it != end; it.increment(ec)) children.push_back(*it);
  if (ec) return Fail(error, "cannot list the staging folder: " + ec.message());
  // Sorted, so that moves and their undo run in the same order on every machine.
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  // If the target has a folder "a" holding "x", and the archive has "a/x", "a/y" and "b/z" with no
  // "b" in the target, the list is: replace "a/x", move "a/y", move "b" as a whole. lstat does not
  // follow links, so a link to a folder counts as a link, not as a folder to walk into.
  for (const auto& child : children) {
    const std::string name = child.path().filename().string();
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    const bool stagedFolder = child.is_directory(ec);
    fs::path to = target / name;
    struct stat st {};
    if (::lstat(to.c_str(), &st) != 0) {
      if (errno != ENOENT) return Fail(error, "cannot check \"" + rel + "\" in the target: " + std::strerror(errno));
      moves.push_back({child.path(), std::move(to), false, false, {}});
    } else if (stagedFolder && S_ISDIR(st.st_mode)) {
      if (!PlanMoves(child.path(), to, rel, moves, error)) return false;
    } else if (stagedFolder) {
      return Fail(error, "\"" + rel + "\" is a file or link in the target, the archive has a folder there");
    } else if (S_ISDIR(st.st_mode)) {
      return Fail(error, "\"" + rel + "\" is a folder in the target, the archive has a file");
    } else {
      moves.push_back({child.path(), std::move(to), true, false, {}});
    }
  }
  return true;
}

// Puts the staged file in place of the existing one so that the name never goes missing, keeping the
// old file to undo: swapped into the staging tree where the file system can exchange two names, hard
// linked aside (or copied) and replaced by a rename where it cannot.
bool Replace(Move& move, const fs::path& backups, std::size_t& kept, std::string* error) {
  if (::renameat2(AT_FDCWD, move.from.c_str(), AT_FDCWD, move.to.c_str(), RENAME_EXCHANGE) == 0) {
    // The old file is now inside the staging tree and goes away with it, unless undo swaps it back
    // first.
    move.exchanged = true;
    return true;
  }
  // These codes mean that the swap itself is not supported here, so the slower way is tried. Any
  // other code is a real failure of this move.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
    return Fail(error, "cannot move " + move.to.string() + " into place: " + std::strerror(errno));
  // Small buckets: one folder of thousands of names makes every link into it slow.
  fs::path bucket = backups / std::to_string(kept / 64);
  // kept starts at 0 and rises by one per backup, so each multiple of 64 marks the first use of a
  // bucket, which is when its folder is made. With kept at 130 the backup is "2/2", in the bucket
  // made at 128.
  if (kept % 64 == 0 && ::mkdir(bucket.c_str(), 0700) != 0)
    return Fail(error, "cannot keep a copy of " + move.to.string());
  fs::path backup = bucket / std::to_string(kept++ % 64);
  if (::link(move.to.c_str(), backup.c_str()) != 0) {
    std::error_code ec;
    if (!fs::copy_file(move.to, backup, ec) || ec) return Fail(error, "cannot keep a copy of " + move.to.string());
  }
  if (::rename(move.from.c_str(), move.to.c_str()) != 0) {
    // The text is built before the unlink, which could change errno. The target still has its old
    // file at this point, so the extra name can go.
    std::string why = "cannot move " + move.to.string() + " into place: " + std::strerror(errno);
    ::unlink(backup.c_str());
    return Fail(error, why);
  }
  move.backup = std::move(backup);
  return true;
}

// Runs the moves; a move that fails undoes every one before it, newest first.
bool RunMoves(std::vector<Move>& moves, const fs::path& backups, std::string* error) {
  std::size_t done = 0;
  auto undo = [&] {
    // done is the index of the move that failed, and that one changed nothing in the target: a
    // failure at 3 undoes 2, 1 and 0. The counter wraps when the loop ends, so undo may run once
    // and done must not be used after it.
    while (done-- > 0) {
      Move& move = moves[done];
      // The old file takes its name back in one step; a new name goes back to the staging tree.
      if (move.exchanged)
        ::renameat2(AT_FDCWD, move.from.c_str(), AT_FDCWD, move.to.c_str(), RENAME_EXCHANGE);
      else if (move.replaces)
        ::rename(move.backup.c_str(), move.to.c_str());
      else
        ::rename(move.to.c_str(), move.from.c_str());
    }
  };
  std::size_t kept = 0;
  for (; done < moves.size(); ++done) {
    Move& move = moves[done];
    bool ok = move.replaces ? Replace(move, backups, kept, error) : ::rename(move.from.c_str(), move.to.c_str()) == 0;
    if (!ok) {
      // Replace has already stored its own message; only the plain rename still needs one.
      if (!move.replaces) Fail(error, "cannot move " + move.to.string() + " into place: " + std::strerror(errno));
      undo();
      return false;
    }
  }
  return true;
}

// Removes the staging folder however extraction ends.
struct StagingFolder {
  fs::path path;
  // On success this is also what deletes the replaced files, as they sit in the staging tree or
  // among the backups. It must therefore not run before the moves are over.
  ~StagingFolder() {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

ZipResult ExtractZip(ZipReader& reader, const fs::path& targetIn, const ZipLimits& limits) {
  ZipResult result;
  std::error_code ec;
  // Absolute first, so that "." or "out/" still has a parent to stage beside.
  fs::path target = fs::absolute(targetIn, ec).lexically_normal();
  // "/w/out/" has an empty last part and becomes "/w/out". "/" is its own parent, still has no
  // name, and is refused below.
  if (target.filename().empty()) target = target.parent_path();
  auto refuse = [&](std::string why) {
    // Clears the counts and digests that Stage may have gathered, so that a refused extraction
    // reports no files.
    result = ZipResult{};
    result.error = std::move(why);
    Log::Warning("extract " + reader.Origin() + " into " + target.string() + " refused: " + result.error);
    return result;
  };
  if (ec || target.filename().empty()) return refuse("no target folder");

  std::vector<PlannedEntry> plan;
  std::string why;
  if (!Plan(reader, limits, plan, &why)) return refuse(why);

  struct stat st {};
  // stat follows a link, so a target that is itself a link to a folder counts as an existing
  // folder, unlike the names below it, which PlanMoves checks with lstat.
  bool targetExists = ::stat(target.c_str(), &st) == 0;
  if (targetExists && !S_ISDIR(st.st_mode)) return refuse("the target is not a folder");
  fs::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  if (!MakeFolders(parent, &why)) return refuse(why);

  // A staging folder of this target that is still there was left by a run that was killed mid-way.
  const std::string stagingPrefix = "." + target.filename().string() + ".unzip-";
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For a target "out" the prefix is ".out.unzip-", 11 characters, and mkdtemp adds 6, so only
    // names of 17 characters match. Two extractions into the same target must not overlap: the
    // second would remove the staging folder of the first.
    if (name.size() == stagingPrefix.size() + 6 && name.compare(0, stagingPrefix.size(), stagingPrefix) == 0) {
      std::error_code removeError;
      fs::remove_all(it->path(), removeError);
    }
  }
  // A failed listing is not an error: a leftover only takes up space, and mkdtemp picks an unused
  // name.
  ec.clear();

  StagingFolder staging;
  std::string pattern = (parent / (stagingPrefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return refuse("cannot create a staging folder beside the target");
  // Set only once mkdtemp has made the folder and put its real name into pattern, so the
  // destructor never acts on the bare template.
  staging.path = pattern;
  // The tree is a subfolder because mkdtemp makes its folder with mode 0700, while this one may
  // become the target itself. Backups lie outside it, so that PlanMoves does not list them.
  const fs::path staged = staging.path / "files";
  const fs::path backups = staging.path / "replaced";
  if (::mkdir(staged.c_str(), 0755) != 0 || ::mkdir(backups.c_str(), 0700) != 0)
    return refuse("cannot create a staging folder beside the target");

  if (!Stage(reader, plan, staged, limits, result, &why)) return refuse(why);

  if (!targetExists) {
    // One rename shows the complete tree at once. An archive without entries leaves an empty
    // target folder this way.
    if (::rename(staged.c_str(), target.c_str()) != 0)
      return refuse("cannot move the extracted tree into place: " + std::string(std::strerror(errno)));
  } else {
    std::vector<Move> moves;
    if (!PlanMoves(staged, target, "", moves, &why) || !RunMoves(moves, backups, &why)) return refuse(why);
  }
  result.ok = true;
  return result;
}

ZipResult ExtractZip(const fs::path& archive, const fs::path& target, const ZipLimits& limits) {
  std::string why;
  auto reader = ZipReader::OpenFile(archive, &why);
  if (!reader) {
    ZipResult result;
    result.error = why;
    Log::Warning("extract " + archive.string() + " into " + target.string() + " refused: " + why);
    return result;
  }
  return ExtractZip(*reader, target, limits);
}

ZipResult ExtractZipBytes(std::string_view bytes, const fs::path& target, const ZipLimits& limits) {
  std::string why;
  // The bytes outlive the extraction: no copy.
  auto reader = ZipReader::OpenView(bytes, &why);
  if (!reader) {
    ZipResult result;
    result.error = why;
    Log::Warning("extract (memory) into " + target.string() + " refused: " + why);
    return result;
  }
  return ExtractZip(*reader, target, limits);
}

// ---- Writing --------------------------------------------------------------------------------------

namespace {

// What libzip will not write: an end-of-central-directory record and nothing else.
const std::string& EmptyArchive() {
  // The length is explicit and the rest is zero: 4 + 18 = 22 bytes, the size of that record
  // without a comment.
  static const std::string bytes = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  return bytes;
}

bool AddEntries(zip_t* archive, int level, std::optional<std::time_t> stamp,
                const std::vector<ZipWriter::Entry>& entries, std::string* error) {
  for (const auto& entry : entries) {
    // libzip does not copy the buffer and reads it at zip_close, so the entries must outlive the
    // archive handle. A null bytes pointer marks a file entry; an empty string added through Add
    // still has a non-null pointer and becomes an empty entry.
    zip_source_t* source = entry.bytes ? zip_source_buffer(archive, entry.bytes->data(), entry.bytes->size(), 0)
                                       : zip_source_file(archive, entry.source.c_str(), 0, -1);
    if (!source) return Fail(error, "entry \"" + entry.name + "\": " + zip_strerror(archive));
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so the last one added
    // wins.
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // zip_file_add takes over the source only when it succeeds.
      zip_source_free(source);
      return Fail(error, "entry \"" + entry.name + "\": " + zip_strerror(archive));
    }
    // Level 0 has to select storing, because libzip reads a level of 0 with deflate as its default
    // level.
    zip_int32_t method = level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method,
                                 static_cast<zip_uint32_t>(level)) != 0)
      return Fail(error, "entry \"" + entry.name + "\": " + zip_strerror(archive));
    if (stamp && zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), *stamp, 0) != 0)
      return Fail(error, "entry \"" + entry.name + "\": " + zip_strerror(archive));
  }
  return true;
}

}  // namespace

// Out-of-range levels are clamped: -3 becomes 0, which stores, and 12 becomes 9.
ZipWriter::ZipWriter(int level) : level_(level < 0 ? 0 : level > 9 ? 9 : level) {}

void ZipWriter::Add(std::string name, std::string bytes) {
  entries_.push_back({std::move(name), std::make_shared<const std::string>(std::move(bytes)), {}});
}

void ZipWriter::AddFile(std::string name, fs::path source) {
  entries_.push_back({std::move(name), nullptr, std::move(source)});
}

// Walks the folder recursively and queues files only, so an empty folder leaves no entry. The
// prefix is put before the name as it is and needs its own "/": "data/" gives "data/a.txt", "data"
// gives "dataa.txt". After a failure the files queued so far stay queued.
bool ZipWriter::AddFolder(const fs::path& folder, std::string_view prefix, std::string* error) {
  std::string listError;
  auto listing = ListFolder(folder, &listError);
  if (!listError.empty()) return Fail(error, listError);
  for (const auto& entry : listing) {
    std::string name = std::string(prefix) + entry.name;
    if (entry.isFolder) {
      if (!AddFolder(folder / entry.name, name + "/", error)) return false;
    } else {
      AddFile(std::move(name), folder / entry.name);
    }
  }
  return true;
}

bool ZipWriter::Save(const fs::path& archive, std::string* error) const {
  if (entries_.empty()) return WriteFileAtomic(archive, EmptyArchive(), error);
  int code = 0;
  // libzip writes to a temporary file beside the archive and renames it on close.
  zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) return Fail(error, archive.string() + ": " + ErrorText(code));
  if (!AddEntries(za, level_, stamp_, entries_, error)) {
    zip_discard(za);
    return false;
  }
  // A failed zip_close leaves the handle open, so it still has to be discarded, and the message is
  // copied first because it belongs to the handle.
  if (zip_close(za) != 0) {
    std::string why = archive.string() + ": " + zip_strerror(za);
    zip_discard(za);
    return Fail(error, why);
  }
  return true;
}

std::optional<std::string> ZipWriter::ToBytes(std::string* error) const {
  if (entries_.empty()) return EmptyArchive();
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  zip_t* za = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror) : nullptr;
  if (!za) {
    Fail(error, std::string("cannot create an archive in memory: ") + zip_error_strerror(&zerror));
    // The archive was not opened, so the source, if there is one, still belongs to this method.
    if (buffer) zip_source_free(buffer);
    zip_error_fini(&zerror);
    return std::nullopt;
  }
  zip_error_fini(&zerror);
  // Closing or discarding the archive drops its own reference to the source. This second one keeps
  // the buffer readable afterwards, and each exit below releases it once.
  zip_source_keep(buffer);  // the written archive stays in the buffer after close
  if (!AddEntries(za, level_, stamp_, entries_, error)) {
    zip_discard(za);
    zip_source_free(buffer);
    return std::nullopt;
  }
  if (zip_close(za) != 0) {
    Fail(error, std::string("cannot write the archive: ") + zip_strerror(za));
    zip_discard(za);
    zip_source_free(buffer);
    return std::nullopt;
  }
  std::string out;
  zip_stat_t st;
  zip_stat_init(&st);
  bool ok = zip_source_open(buffer) == 0;
  if (ok && zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) out.resize(static_cast<std::size_t>(st.size));
  if (ok) {
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it repeats until out is full. An early end
    // or an error leaves done short, which is reported as a failure instead of returning a cut-off
    // archive.
    while (done < out.size()) {
      zip_int64_t n = zip_source_read(buffer, out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == out.size();
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (!ok) {
    Fail(error, "cannot read the archive back from memory");
    return std::nullopt;
  }
  return out;
}

}  // namespace engine
