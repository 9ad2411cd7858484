#include "scripting/ScriptTrust.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"

namespace bingo {

namespace {

std::optional<DigestList>& Installed() {
  static std::optional<DigestList> list;
  return list;
}

// The installed list's bytes as verified, for KeepInstalled.
std::string& InstalledBytes() {
  static std::string bytes;
  return bytes;
}

// Kept lists read in this run, by file name; a refused one stays as nullopt (and is deleted).
std::map<std::string, std::optional<DigestList>>& KeptRead() {
  static std::map<std::string, std::optional<DigestList>> lists;
  return lists;
}

bool KeyUsable(const std::string& key) {
  if (key.size() != 64) return false;
  auto bytes = engine::HexDecode(key);
  return bytes && bytes->size() == 32;
}

void Refuse(std::string_view reason, std::string_view name) {
  engine::Log::Error("script refused (" + std::string(reason) + "): " + std::string(name));
}

}  // namespace

void ScriptTrust::Reload() {
  Installed().reset();
  InstalledBytes().clear();
  const std::string key = engine::Settings::Current().digestListPublicKey;
  if (!KeyUsable(key)) {
    engine::Log::Error("digest list public key missing or invalid");
    return;
  }
  const auto path = engine::Folders::Persistent() / kListName;
  std::string error;
  if (!engine::Exists(path)) {
    engine::Log::Warning("digest list not found: " + path.string());
    return;
  }
  // Read no more than the format allows; anything longer is refused unread.
  auto bytes = engine::ReadFile(path, &error, DigestList::kMaxBytes);
  if (!bytes) {
    engine::Log::Error("digest list refused (" + (error.empty() ? std::string("unreadable") : error) + ")");
    return;
  }
  std::string reason;
  auto list = DigestList::Parse(*bytes, key, &reason);
  if (!list) {
    engine::Log::Error("digest list refused (" + reason + ")");
    return;
  }
  Installed() = std::move(list);
  InstalledBytes() = std::move(*bytes);
}

bool ScriptTrust::HasList() { return Installed().has_value(); }

const DigestList* ScriptTrust::List() { return Installed() ? &*Installed() : nullptr; }

bool ScriptTrust::IsPrecompiled(std::string_view text) { return !text.empty() && text[0] == kPrecompiledMark; }

bool ScriptTrust::AllowFile(std::string_view relativeName, std::string_view storedBytes, std::string_view text) {
  if (!Installed()) {
    Refuse("no digest list", relativeName);
    return false;
  }
  const std::string* listed = Installed()->DigestOf(relativeName);
  if (!listed) {
    Refuse("unlisted", relativeName);
    return false;
  }
  if (*listed != engine::Sha256Hex(storedBytes)) {
    Refuse("digest mismatch", relativeName);
    return false;
  }
  if (IsPrecompiled(text)) {
    Refuse("precompiled chunk", relativeName);
    return false;
  }
  return true;
}

bool ScriptTrust::AllowText(std::string_view label, std::string_view bytes) {
  if (!Installed()) {
    Refuse("no digest list", label);
    return false;
  }
  if (!Installed()->HasDigest(engine::Sha256Hex(bytes))) {
    Refuse("digest mismatch", label);
    return false;
  }
  if (IsPrecompiled(bytes)) {
    Refuse("precompiled chunk", label);
    return false;
  }
  return true;
}

namespace {

std::filesystem::path KeptFolder() { return engine::Folders::Persistent() / ScriptTrust::kKeptFolder; }

bool IsKeptName(const std::string& name) {
  if (name.size() != 64 + 4 || !name.ends_with(".txt")) return false;
  for (size_t i = 0; i < 64; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The kept lists on disk, newest first.
std::vector<std::string> KeptNames() {
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  for (const auto& entry : engine::ListFolder(KeptFolder())) {
    if (entry.isFolder || !IsKeptName(entry.name)) continue;
    std::error_code ec;
    auto when = std::filesystem::last_write_time(KeptFolder() / entry.name, ec);
    found.emplace_back(ec ? std::filesystem::file_time_type::min() : when, entry.name);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

const DigestList* KeptList(const std::string& name) {
  auto& cache = KeptRead();
  if (auto it = cache.find(name); it != cache.end()) return it->second ? &*it->second : nullptr;
  std::optional<DigestList> list;
  std::string error;
  const auto path = KeptFolder() / name;
  auto bytes = engine::ReadFile(path, &error, DigestList::kMaxBytes);
  const std::string key = engine::Settings::Current().digestListPublicKey;
  std::string reason = "unreadable";
  if (bytes && engine::Sha256Hex(*bytes) + ".txt" != name) {
    reason = "its name is not its digest";
  } else if (bytes) {
    list = DigestList::Parse(*bytes, key, &reason);
  }
  if (!list) {
    engine::Log::Error("kept digest list refused (" + reason + "), deleted: " + name);
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  auto [it, added] = cache.emplace(name, std::move(list));
  return it->second ? &*it->second : nullptr;
}

}  // namespace

void ScriptTrust::KeepInstalled() {
  if (!Installed() || InstalledBytes().empty()) return;
  const std::string name = engine::Sha256Hex(InstalledBytes()) + ".txt";
  const auto path = KeptFolder() / name;
  std::error_code ec;
  // Its time orders the kept lists; it becomes the newest even when the clock's grain is coarse.
  auto newest = std::filesystem::file_time_type::clock::now();
  for (const std::string& other : KeptNames()) {
    auto when = std::filesystem::last_write_time(KeptFolder() / other, ec);
    if (!ec && other != name && when >= newest) newest = when + std::chrono::microseconds(1);
  }
  if (!engine::IsFile(path)) {
    std::string error;
    if (!engine::WriteFileAtomic(path, InstalledBytes(), &error)) {
      engine::Log::Warning("cannot keep the digest list: " + error);
      return;
    }
  }
  std::filesystem::last_write_time(path, newest, ec);
  KeptRead().erase(name);
  std::vector<std::string> names = KeptNames();
  for (size_t i = kKeptLists; i < names.size(); ++i) {
    std::filesystem::remove(KeptFolder() / names[i], ec);
    KeptRead().erase(names[i]);
  }
}

bool ScriptTrust::VouchesPackFile(std::string_view relativeName, std::string_view storedBytes, std::string* reason) {
  const std::string digest = engine::Sha256Hex(storedBytes);
  bool anyList = false;
  bool listed = false;
  auto test = [&](const DigestList& list) {
    anyList = true;
    const std::string* d = list.DigestOf(relativeName);
    if (!d) return false;
    listed = true;
    return *d == digest;
  };
  if (Installed() && test(*Installed())) return true;
  for (const std::string& name : KeptNames())
    if (const DigestList* kept = KeptList(name); kept && test(*kept)) return true;
  if (reason) *reason = !anyList ? "no digest list" : listed ? "digest mismatch" : "unlisted";
  return false;
}

bool ScriptTrust::AllowPackFile(std::string_view relativeName, std::string_view storedBytes, std::string_view text) {
  std::string reason;
  if (!VouchesPackFile(relativeName, storedBytes, &reason)) {
    Refuse(reason, relativeName);
    return false;
  }
  if (IsPrecompiled(text)) {
    Refuse("precompiled chunk", relativeName);
    return false;
  }
  return true;
}

void ScriptTrust::ResetForTests() {
  Installed().reset();
  InstalledBytes().clear();
  KeptRead().clear();
}

}  // namespace bingo
