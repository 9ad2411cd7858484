/*
 * Turns outside text into paths below a base folder, and reads, lists, copies, deletes and
 * replaces files through POSIX calls and std::filesystem. The confined deletes first join the text
 * with SafeJoin, which looks only at the characters, and then let NoLinkBetween inspect the
 * folders on disk. Functions with an error parameter describe a failure there when the caller
 * passes a string, and signal it by false, nullopt or a short list. WriteFileAtomic depends on its
 * order: write a temporary file, sync it, rename it, sync the folder.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Returns false so that a bool function can report and leave in one statement; functions that
// return an optional call it and then return nullopt.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Takes the reason from errno, so it has to run before cleanup such as close or unlink, which may
// overwrite it.
std::string Errno(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative, std::string* error) {
  auto refuse = [&](std::string why) -> std::optional<fs::path> {
    // The reason may end up in the log, so the quoted path is cut to 200 bytes and its control
    // characters, line breaks among them, become "?".
    std::string shown(relative.substr(0, 200));
    // Without the cast, bytes of 0x80 and above would be negative where char is signed and would
    // be replaced as well.
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    Fail(error, "unsafe path \"" + shown + "\": " + why);
    return std::nullopt;
  };
  if (relative.empty()) return refuse("empty");
  if (relative.size() > kMaxRelativePathLength) return refuse("too long");
  // System calls take the path as a C string and would stop at the NUL, acting on a shorter path
  // than the one checked.
  if (relative.find('\0') != std::string_view::npos) return refuse("contains NUL");
  if (relative.find('\\') != std::string_view::npos) return refuse("contains a backslash");
  if (relative.front() == '/') return refuse("absolute");
  std::size_t start = 0;
  // The "<=" catches a trailing slash. For "a/" the first pass leaves start at 2, equal to the
  // size, and a second pass finds the empty segment; for "a" start becomes 2, past the size of 1,
  // and the loop ends.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view segment = relative.substr(start, end - start);
    if (segment.empty()) return refuse("empty segment");
    if (segment == "." || segment == "..") return refuse("\"" + std::string(segment) + "\" segment");
    if (segment.size() > kMaxPathSegmentLength) return refuse("segment too long");
    start = end + 1;
  }
  // The segment rules already keep the path below base; the lexical check guards against anything
  // they might miss, such as a base that itself normalises differently.
  fs::path normalBase = base.lexically_normal();
  fs::path joined = (base / fs::path(relative)).lexically_normal();
  fs::path rel = joined.lexically_relative(normalBase);
  // rel is "." when the result is base itself, starts with ".." when it lies outside, and is empty
  // when the two paths have no relative form.
  if (rel.empty() || rel == "." || *rel.begin() == "..") return refuse("leaves its base folder");
  return joined;
}

bool IsSafeId(std::string_view id, std::size_t maxLength) {
  // The character set below allows dots, so "." and ".." have to be refused by name. It has no
  // slash, so an id can't span two path segments.
  if (id.empty() || id.size() > maxLength || id == "." || id == "..") return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
}

std::string PercentEncode(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(segment.size());
  // Taken as unsigned so that c >> 4 stays within 0 to 15; a negative char would index before the
  // table. A space (0x20) becomes "%20" and "/" (0x2F) becomes "%2F".
  for (unsigned char c : segment) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error, std::uint64_t maxBytes) {
  // Non-blocking so that a FIFO put where a file should be fails the type check instead of hanging.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Fail(error, Errno("cannot open", path));
    return std::nullopt;
  }
  struct stat st {};
  // The check asks the open descriptor, not the path, so it describes the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, "not a regular file: " + path.string());
    return std::nullopt;
  }
  // A file already too large is refused before memory is reserved for it.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    Fail(error, "file over " + std::to_string(maxBytes) + " bytes: " + path.string());
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal that interrupts the read is no failure; the read is tried again.
      if (errno == EINTR) continue;
      Fail(error, Errno("cannot read", path));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read; the cap holds for what is actually read.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      Fail(error, "file over " + std::to_string(maxBytes) + " bytes: " + path.string());
      return std::nullopt;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // The error_code form reports trouble through ec instead of throwing. It follows links, so a
  // link whose target is missing counts as not existing.
  return fs::exists(path, ec);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<FolderEntry> ListFolder(const fs::path& folder, std::string* error) {
  std::vector<FolderEntry> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    Fail(error, "cannot list " + folder.string() + ": " + ec.message());
    // An empty folder gives the same empty list, so a caller that must tell the two apart has to
    // look at the error text, as CopyFolder does.
    return out;
  }
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code sec;
    // Describes the entry itself rather than what a link points at; otherwise links would pass as
    // files or folders.
    auto status = it->symlink_status(sec);
    if (sec || fs::is_symlink(status)) continue;
    FolderEntry entry;
    entry.name = it->path().filename().string();
    entry.isFolder = fs::is_directory(status);
    if (!entry.isFolder) entry.size = it->file_size(sec);
    // On failure file_size returns the largest possible value, so the size is put back to 0. This
    // happens when the file vanishes during the listing or is not a regular file.
    if (sec) entry.size = 0;
    out.push_back(std::move(entry));
  }
  // A failed increment turns the iterator into the end iterator, so the loop can finish without
  // reaching the break; the error is picked up here either way. Entries read before it are still
  // returned.
  if (ec) Fail(error, "cannot list " + folder.string() + ": " + ec.message());
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return out;
}

bool MakeFolders(const fs::path& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder itself decides, not ec, so one that another process created in the meantime counts
  // as success.
  if (fs::is_directory(folder)) return true;
  return Fail(error, "cannot create folder " + folder.string() + (ec ? ": " + ec.message() : ""));
}

// Creates each destination folder before its entries and calls itself for subfolders. The first
// failure ends the whole copy, and what was copied up to then stays in place.
bool CopyFolder(const fs::path& from, const fs::path& to, bool overwrite, std::string* error) {
  if (!IsFolder(from)) return Fail(error, "no such folder: " + from.string());
  {
    // A copy into its own source would copy itself again and again.
    std::error_code ec;
    fs::path source = fs::weakly_canonical(from, ec);
    // Links are resolved first, and weakly_canonical accepts a destination that does not exist
    // yet. From /a/b to /a/b/c gives "c" and is refused, the same folder gives "." and is refused,
    // and /a/x gives "../x" and may go on.
    fs::path rel = fs::weakly_canonical(to, ec).lexically_relative(source);
    if (!ec && (rel.empty() || rel == "." || *rel.begin() != ".."))
      return Fail(error, "cannot copy " + from.string() + " into itself: " + to.string());
  }
  if (!MakeFolders(to, error)) return false;
  std::string listError;
  auto entries = ListFolder(from, &listError);
  if (!listError.empty()) return Fail(error, listError);
  for (const auto& entry : entries) {
    fs::path source = from / entry.name;
    fs::path target = to / entry.name;
    if (entry.isFolder) {
      if (!CopyFolder(source, target, overwrite, error)) return false;
      continue;
    }
    std::error_code ec;
    auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(source, target, options, ec) || ec)
      return Fail(error, "cannot copy " + source.string() + " to " + target.string() +
                             (ec ? ": " + ec.message() : ""));
  }
  return true;
}

// Walks from base towards path one folder at a time. For base/a/b/c it looks at base/a and
// base/a/b; neither base itself nor the last component is checked, so either may be a link.
bool NoLinkBetween(const fs::path& base, const fs::path& path) {
  fs::path rel = path.lexically_normal().lexically_relative(base.lexically_normal());
  if (rel.empty() || *rel.begin() == "..") return false;
  fs::path current = base;
  auto last = std::prev(rel.end());
  for (auto it = rel.begin(); it != last; ++it) {
    current /= *it;
    std::error_code ec;
    auto status = fs::symlink_status(current, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;  // nothing below can exist yet
    // symlink_status does not follow links, so a link to a folder has the type symlink and is
    // refused here, as is a plain file in the middle of the path.
    if (status.type() != fs::file_type::directory) return false;
  }
  return true;
}

namespace {

// Gives the joined path only when both the text and the folders on disk pass. The what argument
// names the operation in the log.
std::optional<fs::path> ConfinedTarget(const fs::path& base, std::string_view relative, std::string* error,
                                       std::string_view what) {
  std::string why;
  auto target = SafeJoin(base, relative, &why);
  if (target && !NoLinkBetween(base, *target)) {
    why = "path \"" + std::string(relative) + "\" passes through a link";
    target.reset();
  }
  if (!target) {
    // Logged here so that a refusal leaves a trace even when the caller passes no error string.
    Log::Warning(std::string(what) + " refused: " + why);
    Fail(error, why);
  }
  return target;
}

}  // namespace

bool DeleteFileConfined(const fs::path& base, std::string_view relative, std::string* error) {
  auto target = ConfinedTarget(base, relative, error, "delete file");
  if (!target) return false;
  std::error_code ec;
  // Looks at the entry without following it, so a link to a folder is deleted as a link instead of
  // being refused as a folder.
  auto status = fs::symlink_status(*target, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory) return Fail(error, "is a folder: " + target->string());
  // remove also returns false, without an error, when the file disappeared after the check above;
  // that counts as deleted.
  if (!fs::remove(*target, ec) && ec) return Fail(error, "cannot delete " + target->string() + ": " + ec.message());
  return true;
}

bool DeleteTreeConfined(const fs::path& base, std::string_view relative, std::string* error) {
  auto target = ConfinedTarget(base, relative, error, "delete tree");
  if (!target) return false;
  std::error_code ec;
  // remove_all removes a link itself, never what it points at.
  fs::remove_all(*target, ec);
  if (ec) return Fail(error, "cannot delete " + target->string() + ": " + ec.message());
  return true;
}

bool SyncFolder(const fs::path& folder) {
  // An empty folder is what parent_path gives for a bare file name and means the current folder.
  // O_DIRECTORY makes the open fail on anything but a folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool SyncFileSystem(const fs::path& anyPathOnIt) {
  int fd = ::open(anyPathOnIt.empty() ? "." : anyPathOnIt.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // syncfs works on the file system behind the descriptor, so any file or folder on it will do.
  bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
  // A path that ends in a slash has no file name to write to.
  if (path.filename().empty()) return Fail(error, "not a file path: " + path.string());
  fs::path folder = path.parent_path();
  if (!folder.empty() && !MakeFolders(folder, error)) return false;

  // The temporary file must share the target's folder, because rename can't move a file between
  // file systems. For "cfg/a.json" the pattern is "cfg/.a.json.tmp-XXXXXX".
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return Fail(error, Errno("cannot create a temporary file for", path));
  // Copied only now because mkostemp wrote the real name over the X characters in pattern.
  const fs::path temp = pattern;
  // For failures while fd is still open. Callers build the text as the argument, so errno is read
  // before close and unlink run.
  auto abandon = [&](std::string why) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, std::move(why));
  };

  // A replaced file keeps its mode; readers of the old file expect the same permissions.
  struct stat old {};
  mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
  // mkostemp creates the file readable by its owner only, so new files need this step too. fchmod
  // ignores the umask, so the mode is exactly the one chosen.
  if (::fchmod(fd, mode) != 0) return abandon(Errno("cannot set the mode of", temp));
  if (!WriteAllToFd(fd, bytes.data(), bytes.size())) return abandon(Errno("cannot write", temp));
  // The data has to reach the disk before the rename; otherwise a crash could leave the final name
  // on incomplete content.
  if (::fsync(fd) != 0) return abandon(Errno("cannot sync", temp));
  // The descriptor is given up even when close reports an error, so abandon, which would close it
  // a second time, is not used from here on.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return Fail(error, Errno("cannot close", temp));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = Errno("cannot rename into", path);
    ::unlink(temp.c_str());
    return Fail(error, why);
  }
  // The rename has already happened, so false here means the new content is in place but may not
  // survive a crash.
  if (!SyncFolder(folder)) return Fail(error, Errno("cannot sync the folder of", path));
  return true;
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes, std::string* error) {
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

// write may take fewer bytes than asked, so data and size move on by what it took: of 100000 bytes
// with 65536 taken, 34464 remain. After a failure part of the data may already be written.
bool WriteAllToFd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace engine
