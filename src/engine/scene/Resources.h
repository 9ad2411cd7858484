// The built-in resources: a folder shipped beside the executable (Folders::BuiltinResources()) laid out
// like an unpacked bundle, "index.json" plus the files it names. Names such as "Audio/Hall/Click_effect"
// are looked up in the index and never joined into a path; only the index's checked file names are.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Bundle.h"

namespace engine {

class Resources : public AssetSource, public std::enable_shared_from_this<Resources> {
 public:
  // The store over Folders::BuiltinResources(), read on first use and again whenever that folder changes.
  // A missing or unreadable index gives an empty store (logged).
  static std::shared_ptr<Resources> Builtin();
  // Drops the store, so that the next use reads the folder again.
  static void Reload();

  template <class T>
  static std::shared_ptr<T> Load(std::string_view name) {
    return std::dynamic_pointer_cast<T>(Load(name, AssetKindOf<T>::value));
  }
  static std::shared_ptr<Asset> Load(std::string_view name, AssetKind kind);

  // A store over any folder of that layout. Entries whose file is missing are left out (logged); the
  // others stay usable.
  static std::shared_ptr<Resources> OpenFolder(const std::filesystem::path& folder, const BundleLimits& limits = {});

  // The same object for repeated loads; null for an unknown name or the wrong kind.
  std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind) override;
  bool Contains(std::string_view name, AssetKind kind) const;
  std::vector<std::string> AllAssetNames() const;
  const std::filesystem::path& Folder() const { return folder_; }

  // Use OpenFolder; public only for make_shared.
  struct Private {};
  Resources(Private, std::filesystem::path folder, AssetIndex index, BundleLimits limits);

 private:
  const AssetIndexEntry* Find(std::string_view name, AssetKind kind) const;

  std::filesystem::path folder_;
  AssetIndex index_;
  BundleLimits limits_;
  std::array<std::map<std::string, std::size_t, std::less<>>, kAssetKindCount> lookup_;
  std::array<std::map<std::string, std::shared_ptr<Asset>, std::less<>>, kAssetKindCount> cache_;
};

}  // namespace engine
