/*
 * Turns a folder's index and the files it names into assets that are built on demand and shared
 * afterwards. Opening a store parses the index and drops entries whose file is absent; the
 * constructor then builds one name-to-position map per asset kind. A load goes through that map,
 * then the cache, and reads from disk on a miss. The static calls share one process-wide store.
 */
#include "engine/scene/Resources.h"

#include <set>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"

namespace engine {
namespace {

std::shared_ptr<Resources>& Current() {
  static std::shared_ptr<Resources> store;
  return store;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The store and its cache have no lock: the main thread owns them.
void CheckMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  if (!IsMainThread()) Log::Assert(std::string(what) + " called off the main thread");
#endif
}

}  // namespace

Resources::Resources(Private, std::filesystem::path folder, AssetIndex index, BundleLimits limits)
    : folder_(std::move(folder)), index_(std::move(index)), limits_(limits) {
  for (std::size_t i = 0; i < index_.assets.size(); ++i) {
    const auto& entry = index_.assets[i];
    // emplace keeps the first of two entries with the same kind and name; a later duplicate stays
    // in index_ but Find does not reach it.
    lookup_[static_cast<std::size_t>(entry.kind)].emplace(entry.name, i);
  }
}

std::shared_ptr<Resources> Resources::OpenFolder(const std::filesystem::path& folder, const BundleLimits& limits) {
  AssetIndex index;
  std::string why;
  auto indexPath = folder / kBundleIndexFile;
  // Each failure in this chain is logged and leaves index empty, so the caller still gets a usable
  // store.
  if (!Exists(indexPath)) {
    Log::Warning("Built-in resources: no index.json in " + folder.string());
  } else if (auto text = ReadFile(indexPath, &why, limits.maxIndexBytes); !text) {
    Log::Error("Built-in resources: cannot read " + indexPath.string() + ": " + why);
  } else if (auto parsed = AssetIndex::Parse(*text, &why, limits); !parsed) {
    Log::Error("Built-in resources: " + indexPath.string() + ": " + why);
  } else {
    index = std::move(*parsed);
    // A shipped folder with one file lost still serves everything else.
    std::erase_if(index.assets, [&](const AssetIndexEntry& entry) {
      // An entry without a file has nothing to check on disk; LoadAsset passes null bytes for it.
      if (entry.file.empty()) return false;
      auto path = SafeJoin(folder, entry.file, &why);
      if (path && IsFile(*path)) return false;
      Log::Error("Built-in resources: file " + Quoted(entry.file) + " of " + std::string(AssetKindName(entry.kind)) +
                 " " + Quoted(entry.name) + " is missing");
      return true;
    });
  }
  return std::make_shared<Resources>(Private{}, folder, std::move(index), limits);
}

std::shared_ptr<Resources> Resources::Builtin() {
  CheckMainThread("Resources::Builtin");
  auto& store = Current();
  const auto& folder = Folders::BuiltinResources();
  // Compared on each call, so a changed folder replaces the store together with its cache. Assets
  // already handed out live on through their own shared_ptr.
  if (!store || store->Folder() != folder) store = OpenFolder(folder);
  return store;
}

void Resources::Reload() { Current().reset(); }

std::shared_ptr<Asset> Resources::Load(std::string_view name, AssetKind kind) {
  return Builtin()->LoadAsset(name, kind);
}

const AssetIndexEntry* Resources::Find(std::string_view name, AssetKind kind) const {
  auto k = static_cast<std::size_t>(kind);
  // LoadAsset relies on this range check: it indexes cache_ by kind only after Find has succeeded.
  if (k >= kAssetKindCount) return nullptr;
  auto it = lookup_[k].find(name);
  return it == lookup_[k].end() ? nullptr : &index_.assets[it->second];
}

bool Resources::Contains(std::string_view name, AssetKind kind) const { return Find(name, kind) != nullptr; }

std::vector<std::string> Resources::AllAssetNames() const {
  std::vector<std::string> out;
  // A name listed under two kinds is returned once, at its first place: entries A, B, A give A, B.
  std::set<std::string, std::less<>> seen;
  for (const auto& entry : index_.assets) {
    if (seen.insert(entry.name).second) out.push_back(entry.name);
  }
  return out;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view name, AssetKind kind) {
  CheckMainThread("Resources::LoadAsset");
  const AssetIndexEntry* entry = Find(name, kind);
  if (!entry) return nullptr;
  auto& cache = cache_[static_cast<std::size_t>(kind)];
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string why;
  std::optional<std::string> bytes;
  if (!entry->file.empty()) {
    auto path = SafeJoin(folder_, entry->file, &why);
    if (path) bytes = ReadFile(*path, &why, limits_.maxEntryBytes);
    if (!bytes) {
      Log::Error("Built-in resources: cannot read " + Quoted(entry->file) + ": " + why);
      return nullptr;
    }
  }
  // weak_from_this needs a shared_ptr that owns the store, which make_shared in OpenFolder
  // provides.
  auto asset = MakeAsset(*entry, bytes ? &*bytes : nullptr, weak_from_this(), &why);
  if (!asset) {
    Log::Error("Built-in resources: " + std::string(AssetKindName(kind)) + " " + Quoted(name) +
               " cannot be loaded: " + why);
    return nullptr;
  }
  asset->name = entry->name;
  // Reached only on success, so a failed load is tried again at the next call.
  cache.emplace(entry->name, asset);
  return asset;
}

}  // namespace engine
