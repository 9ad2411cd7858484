/*
 * Downloads configuration tables, stores them below the persistent data folder and publishes the
 * rows in table, with lastReadOk telling how the latest read ended. DownLoadTableAndRead derives a
 * file name from the URL, fetches the body, writes it through CreateFile and then replaces the
 * cache entry; ReadLocalTable takes its rows from the local file instead. File operations turn the
 * given folder into a path relative to the persistent folder and refuse anything outside it. Both
 * routines finish only after their request is awaited, so table and lastReadOk hold earlier values
 * until then.
 */
#include "config/ReadTableHandle.h"

#include <filesystem>

#include "config/ConfigFiles.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/Web.h"

namespace bingo {
namespace {

// The folder as a path relative to the persistent data folder, or nullopt when it lies outside.
std::optional<std::string> InsidePersistent(std::string_view folder) {
  // The comparison works on path text alone and does not look at the disk. With a base of
  // /data/app, "/data/app/config/" becomes "config", the base itself becomes an empty string, and
  // "/data/other" gives "../other" and is refused.
  const auto base = engine::Folders::Persistent().lexically_normal();
  const auto target = std::filesystem::path(std::string(folder)).lexically_normal();
  const auto rel = target.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  std::string text = rel.generic_string();
  if (text == ".") return std::string();
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

std::optional<std::filesystem::path> Confined(std::string_view path, std::string_view name, const char* what) {
  auto folder = InsidePersistent(path);
  std::string why = "the folder lies outside the persistent data folder";
  std::optional<std::filesystem::path> file;
  if (folder) {
    // An empty folder means the base itself; joining it with "/" would produce a path that starts
    // at the root.
    const std::string relative = folder->empty() ? std::string(name) : *folder + "/" + std::string(name);
    file = configfiles::JoinConfined(engine::Folders::Persistent(), relative, &why);
  }
  if (!file)
    engine::Log::Warning(std::string("ReadTableHandle.") + what + " refused \"" + std::string(path) + "\" / \"" +
                         std::string(name) + "\": " + why);
  return file;
}

// Both reads take the whole body into memory: a table is refused past the size of a local one.
engine::WebOptions TableDownload() { return engine::WebOptions{.maxBytes = CsvMgr::kMaxFileBytes}; }

}  // namespace

std::string ReadTableHandle::TableFileName(std::string_view url) {
  // Query and fragment go first, so that a "/" inside them is not taken for the last one:
  // "/t/Mod_Ip.csv?v=a/b" gives "Mod_Ip.csv". An unsafe name gives an empty string, which both
  // routines treat as a refusal.
  url = url.substr(0, url.find_first_of("?#"));
  std::string name(url.substr(url.rfind('/') == std::string_view::npos ? 0 : url.rfind('/') + 1));
  return configfiles::IsSafeFileName(name) ? name : std::string();
}

bool ReadTableHandle::CreateFile(std::string_view path, std::string_view name, std::string_view info) {
  auto file = Confined(path, name, "CreateFile");
  if (!file) return false;
  std::string error;
  if (!configfiles::WriteWhole(*file, info, &error)) {
    engine::Log::Warning("ReadTableHandle.CreateFile: cannot write " + file->string() + ": " + error);
    return false;
  }
  return true;
}

bool ReadTableHandle::CreateFile(std::string_view path, std::string_view name, std::span<const std::uint8_t> info) {
  // Views the same memory as characters, so the bytes are written unchanged, zeros included.
  return CreateFile(path, name, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

bool ReadTableHandle::DeleteFile(std::string_view path, std::string_view name) {
  auto folder = InsidePersistent(path);
  if (!folder) {
    engine::Log::Warning("ReadTableHandle.DeleteFile refused \"" + std::string(path) +
                         "\": the folder lies outside the persistent data folder");
    return false;
  }
  const std::string relative = folder->empty() ? std::string(name) : *folder + "/" + std::string(name);
  std::string error;
  // Deletion has its own confined call, which takes the base and the relative path separately
  // instead of a joined path.
  if (!engine::DeleteFileConfined(engine::Folders::Persistent(), relative, &error)) {
    engine::Log::Warning("ReadTableHandle.DeleteFile: " + error);
    return false;
  }
  return true;
}

engine::Routine ReadTableHandle::DownLoadTableAndRead(std::string url) {
  return DownLoadTableAndRead(std::move(url), TableDownload());
}

engine::Routine ReadTableHandle::DownLoadTableAndRead(std::string url, engine::WebOptions options) {
  // A limit of 0 or one above the local table limit becomes that limit, so callers can only lower
  // it.
  if (options.maxBytes == 0 || options.maxBytes > CsvMgr::kMaxFileBytes) options.maxBytes = CsvMgr::kMaxFileBytes;
  options.targetFile.clear();
  const std::string name = TableFileName(url);
  if (name.empty()) {
    lastReadOk = false;
    engine::Log::Warning("DownLoadTableAndRead: refused the table name of " + url);
    co_return;
  }
  auto request = engine::Web::Get(url, options);
  co_await request;
  // Each failure path clears lastReadOk but leaves table alone, so the rows of the previous read
  // stay available.
  if (!request->Succeeded()) {
    lastReadOk = false;
    engine::Log::Warning("DownLoadTableAndRead: " + url + " failed: " + request->Error());
    co_return;
  }
  // The prefix keeps the download apart from the table of the same name: Mod_Ip.csv is written as
  // config/tmp_Mod_Ip.csv, while ReadLocalTable reads config/Mod_Ip.csv.
  const std::string fileName = "tmp_" + name;
  if (!CreateFile((engine::Folders::Persistent() / "config").string(), fileName, request->Text())) {
    lastReadOk = false;
    co_return;
  }
  // The file was just rewritten: its fresh rows replace an older cache entry of the same path.
  table = CsvMgr::ReplaceCached("/config/" + fileName, request->Text());
  lastReadOk = true;
}

engine::Routine ReadTableHandle::ReadLocalTable(std::string url) {
  const std::string name = TableFileName(url);
  if (name.empty()) {
    lastReadOk = false;
    engine::Log::Warning("ReadLocalTable: refused the table name of " + url);
    co_return;
  }
  auto request = engine::Web::Get(url, TableDownload());
  co_await request;
  if (!request->Succeeded()) {
    lastReadOk = false;
    engine::Log::Warning("ReadLocalTable: " + url + " failed: " + request->Error());
    co_return;
  }
  // The request only decides whether this point is reached; its body is not used. The rows come
  // from the local file, or from the cache when that path was read before.
  table = CsvMgr::ReadLocalCsv("/config/" + name);
  lastReadOk = true;
}

void ReadTableHandle::Reset() {
  // An empty list rather than null, so table can still be iterated after a reset.
  table = CsvMgr::Empty();
  lastReadOk = false;
}

}  // namespace bingo
