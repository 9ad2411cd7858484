// Resource bundles (".respak"): a ZIP archive holding "index.json" and the asset files, read whole in
// memory and never extracted. Bundle files arrive from a server unchecked, so opening one validates
// everything first (caps, names, every named file present and intact) and either gives a whole bundle
// or an error text, never a partial bundle. The built-in resources folder uses the same index format.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Assets.h"

namespace engine {

class WebRequest;

inline constexpr std::string_view kBundleIndexFile = "index.json";
inline constexpr std::string_view kManifestAssetName = "BundleManifest";
inline constexpr int kBundleFormat = 1;

struct BundleLimits {
  std::uint64_t maxIndexBytes = std::uint64_t{4} << 20;
  std::size_t maxEntries = 10'000;
  std::uint64_t maxTotalBytes = std::uint64_t{256} << 20;  // all files named by the index, uncompressed
  std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;   // one file, uncompressed
};

// One asset of an index: its name, kind, file (empty when the entry has no data of its own) and the
// entry object as written, which carries the kind's inline values ("size", "rect", "pivot", "length",
// "shader", "params", ...).
struct AssetIndexEntry {
  std::string name;
  AssetKind kind = AssetKind::Text;
  std::string file;
  nlohmann::json fields = nlohmann::json::object();
};

// {"format": 1, "bundle": "<name>", "dependencies": [...], "assets": [{"name", "kind", "file", ...}]}
struct AssetIndex {
  std::string bundle;
  std::vector<std::string> dependencies;
  std::vector<AssetIndexEntry> assets;

  // Refuses malformed JSON, an unknown format or kind, a missing name, the same name twice for one
  // kind, more entries than the cap and unsafe file names.
  static std::optional<AssetIndex> Parse(std::string_view text, std::string* error = nullptr,
                                         const BundleLimits& limits = {});
  nlohmann::json ToJson() const;
};

// A file name inside a bundle or the resources folder: relative, "/"-separated, no empty, "." or ".."
// segment, no backslash, no NUL.
bool IsSafeAssetFileName(std::string_view name, std::string* error = nullptr);

// The asset an index entry describes, built from its file's bytes (null when the entry has no file).
// Templates and scenes keep the source for their asset references.
std::shared_ptr<Asset> MakeAsset(const AssetIndexEntry& entry, const std::string* bytes,
                                 const std::weak_ptr<AssetSource>& source, std::string* error = nullptr);

// The dependency list of every bundle of a folder, with each bundle's SHA-256 digest. Names are bundle
// file names relative to the folder; they are data, never turned into paths here.
class BundleManifest : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Manifest;
  AssetKind Kind() const override { return kKind; }

  struct Entry {
    std::string name;
    std::vector<std::string> dependencies;
    std::string digest;  // lower-case hex
  };

  // {"format": 1, "bundles": [{"name", "dependencies", "digest"}]}
  static std::shared_ptr<BundleManifest> Parse(std::string name, std::string_view text, std::string* error = nullptr);
  std::string ToJson() const;

  std::vector<std::string> AllBundles() const;
  // Direct and indirect dependencies: breadth-first in the listed order, each name once, the bundle
  // itself and cycles left out.
  std::vector<std::string> AllDependencies(std::string_view bundle) const;
  std::vector<std::string> DirectDependencies(std::string_view bundle) const;
  // Empty for a bundle the manifest does not list.
  std::string Digest(std::string_view bundle) const;

  std::vector<Entry> entries;

 private:
  const Entry* Find(std::string_view bundle) const;
};

class BundleOpening;

class Bundle : public AssetSource, public std::enable_shared_from_this<Bundle> {
 public:
  // Each failure is logged and its text given through *error. Opening the same file twice gives two
  // independent bundles; dependencies are never opened along.
  static std::shared_ptr<Bundle> Open(const std::filesystem::path& path, std::string* error = nullptr,
                                      const BundleLimits& limits = {});
  static std::shared_ptr<Bundle> OpenBytes(std::string_view bytes, std::string label, std::string* error = nullptr,
                                           const BundleLimits& limits = {});
  static std::shared_ptr<Bundle> OpenBytes(std::span<const std::uint8_t> bytes, std::string label,
                                           std::string* error = nullptr, const BundleLimits& limits = {});
  // The body of a finished request of a "file://" or http address; a failed transfer fails the open.
  static std::shared_ptr<Bundle> OpenRequest(const WebRequest& request, std::string* error = nullptr,
                                             const BundleLimits& limits = {});
  // The open runs on the main thread during the next PumpPending, which the runtime calls in the
  // platform phase of each frame; no thread is involved.
  static std::shared_ptr<BundleOpening> OpenLater(std::filesystem::path path, const BundleLimits& limits = {});
  // Runs the opens requested before this call; those requested meanwhile wait for the next call.
  static void PumpPending();
  static std::size_t PendingCount();

  // Open bundles in the order they were opened; the scene loader searches them in this order. A bundle
  // stays open (and listed) until it is closed.
  static std::vector<std::shared_ptr<Bundle>> AllOpen();
  static void CloseAll(bool releaseAssets);

  // The bundle's name from its index, and where it came from (a path or the caller's label).
  const std::string& Name() const { return index_.bundle; }
  const std::string& Label() const { return label_; }
  const std::vector<std::string>& Dependencies() const { return index_.dependencies; }
  bool IsClosed() const { return closed_; }

  // The same object for repeated loads; null for an unknown name, the wrong kind, or after Close
  // (logged).
  std::shared_ptr<Asset> Load(std::string_view name, AssetKind kind);
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) {
    return std::dynamic_pointer_cast<T>(Load(name, AssetKindOf<T>::value));
  }
  std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind) override { return Load(name, kind); }
  bool Contains(std::string_view name, AssetKind kind) const;
  // Every asset name once, in index order.
  std::vector<std::string> AllAssetNames() const;

  // Loads give nothing afterwards. Assets already taken stay alive either way; releaseAssets also drops
  // the bundle's own references to them.
  void Close(bool releaseAssets);

  // Use the Open functions; public only for make_shared.
  struct Private {};
  Bundle(Private, std::string label, AssetIndex index, std::map<std::string, std::string, std::less<>> files);

 private:
  const AssetIndexEntry* Find(std::string_view name, AssetKind kind) const;

  std::string label_;
  AssetIndex index_;
  std::map<std::string, std::string, std::less<>> files_;
  // Per kind: asset name to index entry, and the assets made so far.
  std::array<std::map<std::string, std::size_t, std::less<>>, kAssetKindCount> lookup_;
  std::array<std::map<std::string, std::shared_ptr<Asset>, std::less<>>, kAssetKindCount> cache_;
  bool closed_ = false;
};

// An awaitable bundle open: IsDone() turns true in the frame whose platform phase ran it.
class BundleOpening {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : 0.0f; }
  // Null when the open failed; Error() then says why.
  const std::shared_ptr<Bundle>& Result() const { return bundle_; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

  // Use Bundle::OpenLater.
  BundleOpening(std::filesystem::path path, BundleLimits limits) : path_(std::move(path)), limits_(limits) {}

 private:
  friend class Bundle;
  std::filesystem::path path_;
  BundleLimits limits_;
  std::shared_ptr<Bundle> bundle_;
  std::string error_;
  bool done_ = false;
};

// Writes a bundle; the tests and the content packer use it. File names of the helpers are the asset
// name with the kind's ending ("Audio/Hall/Click_effect" -> "Audio/Hall/Click_effect.wav").
class BundleWriter {
 public:
  explicit BundleWriter(std::string bundleName);

  BundleWriter& AddDependency(std::string bundle);
  // A raw entry: the file (may be empty) and the entry's inline fields.
  BundleWriter& AddAsset(std::string name, AssetKind kind, std::string file = {},
                         nlohmann::json fields = nlohmann::json::object());
  BundleWriter& AddFile(std::string file, std::string bytes);

  BundleWriter& AddTemplate(std::string name, const nlohmann::json& tree);
  BundleWriter& AddScene(std::string name, const nlohmann::json& scene);
  // Encoded picture bytes (PNG or JPEG); the sprite covers the whole picture.
  BundleWriter& AddSprite(std::string name, std::string pictureBytes, Vector2 pivot = {0.5f, 0.5f});
  BundleWriter& AddSpriteSize(std::string name, float width, float height, Vector2 pivot = {0.5f, 0.5f});
  BundleWriter& AddTexture(std::string name, std::string pictureBytes);
  BundleWriter& AddAudio(std::string name, std::string wavBytes);
  BundleWriter& AddAudioLength(std::string name, float seconds);
  BundleWriter& AddText(std::string name, std::string text);
  BundleWriter& AddMaterial(std::string name, std::string shader, const nlohmann::json& params = nlohmann::json::object());
  BundleWriter& AddAnimation(std::string name, const nlohmann::json& controller);
  BundleWriter& AddFont(std::string name, std::string description);
  BundleWriter& AddManifest(const BundleManifest& manifest);
  // A fixed modification time for every entry (see ZipWriter::SetTimeStamp).
  BundleWriter& SetTimeStamp(std::time_t stamp) {
    stamp_ = stamp;
    return *this;
  }

  // Refuses an index that would not open (unsafe names, duplicates, missing files).
  std::optional<std::string> ToBytes(std::string* error = nullptr) const;
  // Replaces the file only once the whole bundle is written.
  bool Write(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  AssetIndex index_;
  std::map<std::string, std::string, std::less<>> files_;
  std::optional<std::time_t> stamp_;
};

// Writes the manifest bundle of a folder of bundles: a bundle named after the folder, in a file named
// after the folder with no ending, holding one manifest asset "BundleManifest".
class ManifestWriter {
 public:
  void Add(std::string bundle, std::vector<std::string> dependencies, std::string digest);
  const BundleManifest& Manifest() const { return manifest_; }
  void SetTimeStamp(std::time_t stamp) { stamp_ = stamp; }

  // Every ".respak" file below the folder, named by its path relative to the folder, with the
  // dependencies from its index and the SHA-256 of its bytes. A bundle that does not open fails it.
  bool AddFolder(const std::filesystem::path& folder, std::string* error = nullptr);

  std::optional<std::string> ToBytes(std::string manifestBundleName, std::string* error = nullptr) const;
  bool Write(const std::filesystem::path& path, std::string* error = nullptr) const;

  // AddFolder, then Write to folder/<folder name>. Returns the written path, or nullopt.
  static std::optional<std::filesystem::path> WriteForFolder(const std::filesystem::path& folder,
                                                             std::string* error = nullptr,
                                                             std::optional<std::time_t> stamp = std::nullopt);

 private:
  BundleManifest manifest_;
  std::optional<std::time_t> stamp_;
};

}  // namespace engine
