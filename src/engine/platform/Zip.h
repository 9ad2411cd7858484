// ZIP archives (libzip): reading entries from a file or from bytes in memory (bundles are read in
// memory), extracting into a folder under the archive rules, and writing archives for the tools and the
// system's own compression helpers.
//
// Extraction (ExtractZip) treats every archive as outside input:
// - Every entry is checked before anything is written: names go through SafeJoin (no absolute names, no
//   "..", no backslash, no empty segment), symbolic-link entries are refused, and the entry count and the
//   declared sizes (per entry and in total) must be within ZipLimits.
// - Entries are written into a staging folder beside the target (".<target>.unzip-XXXXXX"). An entry's
//   data must match its declared size and CRC, or the archive is refused.
// - Only when every entry is written and verified does anything reach the target. A missing target is
//   the staging tree renamed into place. An existing target is MERGED: start-up unpacks the shipped
//   archive over the persistent folder that downloads also fill, so entries replace files of the same
//   name and every other file stays. A name the target lacks (a file or a whole folder) moves in with
//   one rename; a file of the same name is swapped with its staged copy in one step (or, where the
//   file system cannot swap names, hard-linked aside and renamed over), so a reader sees the old file or
//   the new, never a partial one, and the old file is kept until the end: if a later move fails every
//   earlier move is undone. An archive that puts a folder where the target has a file or a
//   link, or a file where it has a folder, is refused before anything moves.
// - On any failure the target is as it was, no staging folder remains, and one warning is logged.
// Not thread-safe per archive; no two extractions into one target may run at the same time.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ZipLimits {
  std::uint64_t maxEntries = 100'000;
  std::uint64_t maxEntryBytes = 1ull << 30;  // declared uncompressed size of one entry
  std::uint64_t maxTotalBytes = 4ull << 30;  // declared uncompressed size of all entries
  // Archives made on Windows may separate folders with "\"; when set, "\" reads as "/" before the checks.
  bool backslashIsSeparator = false;
  // Folder entries (names ending in "/") create their folder unless refused here.
  bool refuseFolderEntries = false;
  // Each file's SHA-256 is taken while it is written (ZipResult::digests), for a caller that checks
  // the extracted files against a list without reading them back.
  bool digestFiles = false;
};

struct ZipEntry {
  std::uint64_t index = 0;
  std::string name;  // as stored (UTF-8 where the archive says so)
  std::uint64_t size = 0;
  std::uint64_t compressedSize = 0;
  std::uint32_t crc = 0;
  bool isFolder = false;   // name ends in "/"
  bool isSymlink = false;  // Unix mode in the external attributes says S_IFLNK
};

class ZipReader {
 public:
  static std::optional<ZipReader> OpenFile(const std::filesystem::path& path, std::string* error = nullptr);
  // The reader keeps its own copy of the bytes.
  static std::optional<ZipReader> OpenBytes(std::string bytes, std::string* error = nullptr);
  static std::optional<ZipReader> OpenBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
  // Reads the bytes where they are, without a copy: the caller keeps them alive and unchanged for as
  // long as the reader lives.
  static std::optional<ZipReader> OpenView(std::string_view bytes, std::string* error = nullptr);

  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  const std::vector<ZipEntry>& Entries() const;
  // The first entry of that exact name, or null.
  const ZipEntry* Find(std::string_view name) const;
  // The path of the archive, or "(memory)"; used in messages.
  const std::string& Origin() const;

  // An entry's bytes. Refused when its declared size is over maxBytes, when the data read differs from
  // the declared size, or when its CRC does not match.
  std::optional<std::string> Read(std::uint64_t index, std::string* error = nullptr,
                                  std::uint64_t maxBytes = ZipLimits{}.maxEntryBytes);
  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr,
                                  std::uint64_t maxBytes = ZipLimits{}.maxEntryBytes);
  // Streams an entry in chunks with the same checks; the sink answers false to stop (then false).
  bool ReadTo(std::uint64_t index, const std::function<bool(std::string_view chunk)>& sink,
              std::string* error = nullptr, std::uint64_t maxBytes = ZipLimits{}.maxEntryBytes);

 private:
  struct Impl;
  explicit ZipReader(std::unique_ptr<Impl> impl);
  static std::optional<ZipReader> OpenMemory(std::unique_ptr<Impl> impl, std::string_view bytes, std::string* error);
  std::unique_ptr<Impl> impl_;
};

struct ZipResult {
  bool ok = false;
  std::string error;        // why the archive was refused
  std::uint64_t files = 0;  // files written
  std::uint64_t bytes = 0;  // bytes written
  // With ZipLimits::digestFiles: lower-case hex SHA-256 by relative name ("/"-separated, as the file
  // lies below the target), of the bytes the file holds (a name written twice keeps the later ones).
  std::map<std::string, std::string> digests;
  explicit operator bool() const { return ok; }
};

ZipResult ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& target,
                     const ZipLimits& limits = {});
ZipResult ExtractZipBytes(std::string_view bytes, const std::filesystem::path& target, const ZipLimits& limits = {});
ZipResult ExtractZip(ZipReader& reader, const std::filesystem::path& target, const ZipLimits& limits = {});

// Builds an archive in the order entries are added. Names are stored as given (the tools and tests
// decide them); files added by path are read when the archive is written.
class ZipWriter {
 public:
  // Deflate level 1 to 9; 0 stores entries uncompressed.
  explicit ZipWriter(int level = 6);

  // Every entry gets this modification time instead of the file's or the current one, so that the
  // same entries give the same archive bytes.
  void SetTimeStamp(std::time_t stamp) { stamp_ = stamp; }

  void Add(std::string name, std::string bytes);
  void AddFile(std::string name, std::filesystem::path source);
  // Every file below the folder (sorted by name, folders recursed, links skipped), named by its path
  // relative to the folder with "/" separators and the prefix in front. Folders get no entries of
  // their own. False when the folder cannot be listed.
  bool AddFolder(const std::filesystem::path& folder, std::string_view prefix = {}, std::string* error = nullptr);

  struct Entry {
    std::string name;
    std::shared_ptr<const std::string> bytes;  // null when the data comes from source
    std::filesystem::path source;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

  // Writes the archive, replacing the file only when the whole archive was written. An archive with no
  // entries is still written (the 22-byte empty form).
  bool Save(const std::filesystem::path& archive, std::string* error = nullptr) const;
  std::optional<std::string> ToBytes(std::string* error = nullptr) const;

 private:
  int level_;
  std::optional<std::time_t> stamp_;
  std::vector<Entry> entries_;
};

}  // namespace engine
