// Files and folders. Every path built from outside text (a server message, a downloaded list, a table
// cell, a script argument, a setting) goes through SafeJoin, which keeps it inside its base folder;
// deletes are confined the same way. WriteFileAtomic is the one way to replace a file that a crash must
// never leave half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Longest relative path SafeJoin takes, and longest single segment (the common file-name limit).
inline constexpr std::size_t kMaxRelativePathLength = 1024;
inline constexpr std::size_t kMaxPathSegmentLength = 255;

// Joins a relative path onto base. Refused (nullopt, with the reason in *error): an empty or absolute
// path, a backslash, a NUL, an empty segment (so no leading, trailing or doubled "/"), a "." or ".."
// segment, a path or segment over the length limits, and any result that after normalisation is not
// strictly below base. "/" is the only separator.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative,
                                              std::string* error = nullptr);

// An id used as a file name or URL segment: 1 to maxLength characters of [A-Za-z0-9_.-], not "." or "..".
bool IsSafeId(std::string_view id, std::size_t maxLength = 128);

// Percent-encodes one URL segment: everything but the unreserved characters [A-Za-z0-9-._~] becomes
// %XX (upper-case hex), "/" included.
std::string PercentEncode(std::string_view segment);

// The whole file; nullopt when it is missing, not a regular file, unreadable or over maxBytes.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::uint64_t maxBytes = UINT64_MAX);

// Never throws; false on any error.
bool Exists(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);

struct FolderEntry {
  std::string name;
  bool isFolder = false;
  std::uint64_t size = 0;  // bytes of a file; 0 for a folder
};

// The entries directly inside a folder, sorted by name (so the order is the same on every machine).
// Symbolic links are left out. Empty when the folder is missing or unreadable.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// Creates the folder with its parents; true when it exists afterwards.
bool MakeFolders(const std::filesystem::path& folder, std::string* error = nullptr);

// Copies the contents of one folder into another (created if missing), recursively. Existing files are
// replaced when overwrite is set; otherwise an existing file fails the copy. Symbolic links are skipped.
// A destination inside the source is refused.
bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = true,
                std::string* error = nullptr);

// Deletes base/relative after SafeJoin; refuses a path that leaves base, also through a symbolic link on
// the way. The file form refuses a folder; a missing file or tree is not an error. Refusals are logged.
bool DeleteFileConfined(const std::filesystem::path& base, std::string_view relative, std::string* error = nullptr);
bool DeleteTreeConfined(const std::filesystem::path& base, std::string_view relative, std::string* error = nullptr);

// True when every folder between base and path (path itself excluded) is a real folder or missing, not a
// symbolic link: writing or deleting at path then stays inside base.
bool NoLinkBetween(const std::filesystem::path& base, const std::filesystem::path& path);

// Replaces the file with the bytes so that a reader, or the file after a crash, holds the old content or
// the new, never a mix: a temporary file in the same folder is written, synced, renamed over the path,
// and the folder is synced. Missing parent folders are created. New files get mode 0644.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::string* error = nullptr);

// Syncs a folder's entry list, so that a rename or create inside it survives a crash.
bool SyncFolder(const std::filesystem::path& folder);
// Syncs the whole file system that holds the path (every file's data and every folder's entries), in
// one call: cheaper than a sync per file when many files were written together.
bool SyncFileSystem(const std::filesystem::path& anyPathOnIt);

// Writes all bytes to a descriptor, riding out short writes and signals.
bool WriteAllToFd(int fd, const char* data, std::size_t size);

}  // namespace engine
