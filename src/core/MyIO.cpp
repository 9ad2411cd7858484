/*
 * Packs, unpacks, copies and renames files through the engine's file calls, keeping no state
 * between calls. The packing methods first flatten their sources into a list of paths, then
 * WriteArchive turns each readable file of that list into an entry named relative to a base
 * folder. Copying and renaming work folder by folder and throw at the first failure, which leaves
 * the part already done on disk.
 */
#include "core/MyIO.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Zip.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

// The result keeps its dot: "a/b.tar.gz" gives ".gz". A dot before the last slash belongs to a
// folder name, so "dir.v2/file" gives an empty text.
std::string Extension(std::string_view name) {
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return std::string(name.substr(dot));
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Trailing slashes go first, so "/data/skin//" gives "skin". The size check keeps a lone "/" from
// being emptied, and that path then yields an empty segment.
std::string LastSegment(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty search text matches everywhere and would keep the loop from ending. WriteArchive
  // relies on this: with an empty base folder the paths stay as they are.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a replacement that contains the search text is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

engine::ZipLimits ExtractionLimits() {
  engine::ZipLimits limits;
  limits.backslashIsSeparator = true;
  limits.refuseFolderEntries = true;
  return limits;
}

// A file that cannot be read costs only its own entry and a warning; failing to save the archive
// is what throws. Levels outside 0 to 9 are pulled to the nearer end, so 12 packs as 9.
void WriteArchive(const std::string& zipedFileName, const std::string& currentDirectory, int zipLevel,
                  const std::vector<std::string>& listed, const std::string& platformStr) {
  engine::ZipWriter writer(std::clamp(zipLevel, 0, 9));
  for (const std::string& path : listed) {
    if (!engine::IsFile(path)) continue;  // folders give no entries of their own
    std::string error;
    auto bytes = engine::ReadFile(path, &error);
    if (!bytes) {
      engine::Log::Warning("Compression: " + path + " left out: " + error);
      continue;
    }
    // With the base "/data/a", the path "/data/a/b/c.txt" becomes "/b/c.txt" here, and the next
    // line drops the leading slash to give "b/c.txt".
    std::string name = ReplaceAll(path, currentDirectory, "");
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    // For the platform text "ios", the name "res/ios/x.ab" is stored as "res/x.ab".
    if (!platformStr.empty()) name = ReplaceAll(name, "/" + platformStr, "");
    writer.Add(std::move(name), std::move(*bytes));
  }
  std::string error;
  if (!writer.Save(zipedFileName, &error)) throw StorageError("Compression: cannot write " + zipedFileName + ": " + error);
}

// The paths the four-argument form lists: files (not ".meta"), and folders followed by their content.
std::vector<std::string> ListSources(const std::vector<std::string>& source) {
  // A source that is neither a file nor a folder is passed over silently, so a list of missing
  // paths comes back empty.
  std::vector<std::string> listed;
  for (const std::string& path : source) {
    if (engine::IsFile(path)) {
      if (Extension(path) != ".meta") listed.push_back(path);
    } else if (engine::IsFolder(path)) {
      listed.push_back(path);
      MyIO::Zip::GetDirectoryFile(path, listed);
    }
  }
  return listed;
}

}  // namespace

void MyIO::Zip::Decompression(const std::string& source, const std::string& target) {
  engine::ZipResult result = engine::ExtractZip(source, target, ExtractionLimits());
  if (!result) throw StorageError("Decompression of " + source + " refused: " + result.error);
}

// Backslashes are turned into slashes before SafeJoin sees the name, so the path that is checked
// is the path that is written. All checks on the name and kind come before the read, and a refused
// entry therefore touches nothing on disk.
void MyIO::Zip::UnzipFile(const engine::ZipEntry& zip, engine::ZipReader& zipInStream, const std::string& dirPath) {
  std::string name = ReplaceAll(zip.name, "\\", "/");
  if (name.empty()) return;
  if (zip.isFolder) throw StorageError("UnzipFile: folder entry " + name);
  if (zip.isSymlink) throw StorageError("UnzipFile: link entry " + name);
  std::string why;
  auto out = engine::SafeJoin(dirPath, name, &why);
  if (!out) throw StorageError("UnzipFile: " + why);
  engine::Log::Info("UnzipFile: " + out->string());
  auto bytes = zipInStream.Read(zip.index, &why);
  if (!bytes) throw StorageError("UnzipFile: " + name + ": " + why);
  if (!engine::WriteFileAtomic(*out, *bytes, &why)) throw StorageError("UnzipFile: " + why);
}

void MyIO::Zip::Compression(const std::string& zipedFileName, int zipLevel, const std::vector<std::string>& source) {
  if (source.empty()) return;
  // The base must lose its trailing slash because entry names are made by cutting it out of the
  // paths. If the first source is a folder, its own name does not appear in the entries.
  std::string base = source.front();
  if (!base.empty() && base.back() == '/') base.pop_back();
  Compression(zipedFileName, base, zipLevel, source);
}

void MyIO::Zip::Compression(const std::string& zipedFileName, const std::string& currentDirectory, int zipLevel,
                            const std::vector<std::string>& source) {
  const std::vector<std::string> listed = ListSources(source);
  // An existing folder counts as listed even when it is empty, so packing one still writes an
  // archive, just without entries.
  if (listed.empty()) return;
  WriteArchive(zipedFileName, currentDirectory, zipLevel, listed, {});
}

void MyIO::Zip::GetDirectoryFile(const std::string& parentDirectory, std::vector<std::string>& toStore) {
  const auto entries = engine::ListFolder(parentDirectory);
  for (const auto& e : entries)
    if (!e.isFolder && Extension(e.name) != ".meta") toStore.push_back(Join(parentDirectory, e.name));
  for (const auto& e : entries) {
    if (!e.isFolder) continue;
    const std::string sub = Join(parentDirectory, e.name);
    // A folder named like "x.meta" is left out of the list itself, yet the recursion below still
    // collects its files.
    if (Extension(e.name) != ".meta") toStore.push_back(sub);
    GetDirectoryFile(sub, toStore);
  }
}

void MyIO::Zip::CompressionDirectory(const std::string& sourceDirectory, const std::string& destDirectory,
                                     int zipLevel) {
  if (sourceDirectory.empty()) return;
  Compression(destDirectory, zipLevel, {sourceDirectory});
}

void MyIO::Zip::CompressionDirectory(const std::string& currentDirectory, const std::string& platform_str,
                                     const std::string& destDirectory, int zipLevel,
                                     const std::vector<std::string>& sourceDirectory) {
  WriteArchive(destDirectory, currentDirectory, zipLevel, ListSources(sourceDirectory), platform_str);
}

// Unlike Copy, this puts the content straight into destPath without adding the source folder's
// name, and it takes ".meta" files along. The target folder is made before the listing is walked,
// so empty subfolders are recreated as well.
void MyIO::Zip::CopyFolder(const std::string& sourcePath, const std::string& destPath) {
  if (!engine::IsFolder(sourcePath)) throw StorageError("源目录不存在！");
  std::string why;
  if (!engine::IsFolder(destPath) && !engine::MakeFolders(destPath, &why)) throw StorageError("创建目标目录失败：" + why);
  const auto entries = engine::ListFolder(sourcePath);
  for (const auto& e : entries) {
    if (e.isFolder) continue;
    auto bytes = engine::ReadFile(Join(sourcePath, e.name), &why);
    // The read is tested first, so a missing result is never dereferenced and the write is not
    // attempted after a failed read.
    if (!bytes || !engine::WriteFileAtomic(Join(destPath, e.name), *bytes, &why))
      throw StorageError("CopyFolder: " + e.name + ": " + why);
  }
  for (const auto& e : entries)
    if (e.isFolder) CopyFolder(Join(sourcePath, e.name), Join(destPath, e.name));
}

void MyIO::Copy(const std::string& sourceFolderName, const std::string& destFolderName) {
  Copy(sourceFolderName, destFolderName, false);
}

void MyIO::Copy(const std::string& sourceFolderName, const std::string& destFolderName, bool overwrite) {
  if (!engine::IsFolder(sourceFolderName)) throw StorageError("Copy: no folder " + sourceFolderName);
  // Copying "/data/skin/" into "/tmp" targets "/tmp/skin". The recursion passes this target as the
  // new destination, so each level adds just its own folder name.
  const std::string target = Join(destFolderName, LastSegment(sourceFolderName));
  const auto entries = engine::ListFolder(sourceFolderName);
  std::string why;
  // Subfolders first, then files, as they are listed.
  for (const auto& e : entries) {
    // The text ".meta" is looked for anywhere in the name, so "a.meta.bak" is skipped too, which
    // the extension test used for packing would let through.
    if (!e.isFolder || e.name.find(".meta") != std::string::npos) continue;
    if (!engine::MakeFolders(target, &why)) throw StorageError("Copy: " + why);
    Copy(Join(sourceFolderName, e.name), target, overwrite);
  }
  for (const auto& e : entries) {
    if (e.isFolder || e.name.find(".meta") != std::string::npos) continue;
    // The target is made only when an entry is about to go into it, so an empty source folder
    // leaves no copy.
    if (!engine::MakeFolders(target, &why)) throw StorageError("Copy: " + why);
    const std::string to = Join(target, e.name);
    // Checked file by file, so files copied before the clash stay in the target.
    if (!overwrite && engine::Exists(to)) throw StorageError("Copy: " + to + " exists");
    auto bytes = engine::ReadFile(Join(sourceFolderName, e.name), &why);
    if (!bytes || !engine::WriteFileAtomic(to, *bytes, &why)) throw StorageError("Copy: " + e.name + ": " + why);
  }
}

void MyIO::GetDirs(const std::string& dirPath, const std::string& suffixName) {
  const auto entries = engine::ListFolder(dirPath);
  for (const auto& e : entries) {
    if (e.isFolder) continue;
    const std::string ext = Extension(e.name);
    // Extensions are compared with their dot, so suffixName must carry one as well. Files that
    // already have the suffix are passed over, which makes a repeated run harmless to them.
    if (ext == ".meta" || ext == suffixName) continue;
    // With ".txt", "a.bytes" becomes "a.txt", and "readme", which has no extension to cut, becomes
    // "readme.txt".
    const std::string renamed = e.name.substr(0, e.name.size() - ext.size()) + suffixName;
    std::error_code ec;
    fs::rename(Join(dirPath, e.name), Join(dirPath, renamed), ec);
    if (ec) throw StorageError("GetDirs: cannot rename " + e.name + ": " + ec.message());
  }
  for (const auto& e : entries)
    if (e.isFolder) GetDirs(Join(dirPath, e.name), suffixName);
}

void MyIO::ReplaceSuffix(const std::string& path, const std::string& suffixName) { GetDirs(path, suffixName); }

}  // namespace bingo
