// Helper's file statics: offered to the scripts; nothing in the client's own road calls them.
#include <filesystem>
#include <system_error>

#include "config/StoragePaths.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Web.h"
#include "resources/DownloadLimits.h"

namespace fs = std::filesystem;

namespace bingo {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool HoldsAny(const std::string& text, const std::vector<std::string>& parts) {
  for (const std::string& p : parts)
    if (text.find(p) != std::string::npos) return true;
  return false;
}

std::string Slashes(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

}  // namespace

void Helper::CreatFile(const std::string& path, std::string_view bytes) {
  std::string why;
  if (!engine::WriteFileAtomic(path, bytes, &why)) throw StorageError("CreatFile: " + why);
}

std::vector<std::string>& Helper::GetFiles(const std::string& path, std::vector<std::string>& FileList,
                                           const std::vector<std::string>& excludeFile) {
  const auto entries = engine::ListFolder(path);
  for (const auto& e : entries) {
    if (e.isFolder) continue;
    const std::string full = Join(path, e.name);
    if (!HoldsAny(full, excludeFile)) FileList.push_back(full);
  }
  for (const auto& e : entries)
    if (e.isFolder) GetFiles(Join(path, e.name), FileList, excludeFile);
  return FileList;
}

void Helper::Copy(const std::string& sourc, const std::string& dest) {
  std::string why;
  auto bytes = engine::ReadFile(sourc, &why);
  if (!bytes) throw StorageError("Copy: " + why);
  if (!engine::WriteFileAtomic(dest, *bytes, &why)) throw StorageError("Copy: " + why);
}

void Helper::CopyDirectory(const std::string& sourc, const std::string& dest) {
  std::string why;
  if (!engine::MakeFolders(dest, &why)) throw StorageError("CopyDirectory: " + why);
  std::vector<std::string> files;
  GetFiles(sourc, files, {".meta", ".zip"});
  for (const std::string& file : files) {
    std::string target = Slashes(file);
    for (size_t at = target.find(sourc); !sourc.empty() && at != std::string::npos; at = target.find(sourc, at + dest.size()))
      target.replace(at, sourc.size(), dest);
    Copy(file, target);
  }
}

std::string Helper::GetMD5HashFromFile(const std::string& fileName) {
  std::string why;
  auto md5 = engine::Md5HexFile(fileName, &why);
  if (!md5) {
    engine::Log::Error("GetMD5HashFromFile() fail,error:" + why);
    return {};
  }
  return *md5;
}

engine::Routine Helper::loadAssets(std::string path, std::string) {
  auto request = engine::Web::Get(path, DownloadLimits::AnyFile());
  co_await request;
}

void Helper::DelectDir(const std::string& srcPath, const std::vector<std::string>& excludeDict) {
  for (const auto& e : engine::ListFolder(srcPath)) {
    const std::string full = Slashes(Join(srcPath, e.name));
    if (HoldsAny(full, excludeDict)) continue;
    std::error_code ec;
    if (e.isFolder)
      fs::remove_all(full, ec);
    else
      fs::remove(full, ec);
    if (ec) return;
  }
}

}  // namespace bingo
