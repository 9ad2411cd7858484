/*
 * Opens archives of named assets and writes them. Opening parses index.json, checks sizes and
 * reads the listed files into memory before a Bundle is made; the bundle then joins a process-wide
 * list that keeps it alive until Close. Load looks a name up by kind, builds the asset from its
 * file or its index fields on first use and caches it. OpenLater just queues a path, and
 * PumpPending does the opening. BundleWriter checks its index with the same parser that reading
 * uses, and ManifestWriter opens the bundles in a folder to record their dependencies and digests.
 */
#include "engine/scene/Bundle.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <set>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Image.h"
#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Template.h"
#include "engine/platform/Web.h"
#include "engine/platform/Zip.h"

namespace engine {
namespace {

using Json = nlohmann::json;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The open list, the pending opens and the asset caches have no lock: the main thread owns them.
void CheckMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  if (!IsMainThread()) Log::Assert(std::string(what) + " called off the main thread");
#endif
}

// Kinds whose data lives only in a file; the others may be described inline.
bool NeedsFile(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
    case AssetKind::Audio:
    case AssetKind::Material:
      return false;
    default:
      return true;
  }
}

// A number that a float holds; a double beyond its range has no float value.
std::optional<float> AsFloat(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  double d = value.get<double>();
  // The range test comes before the cast because converting a double that lies beyond the float
  // range is undefined; 1e39 is refused here.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

// A positive integer up to the limit.
std::optional<int> AsCount(const Json& value, long long limit) {
  if (!value.is_number_integer()) return std::nullopt;
  long long n = value.get<long long>();
  if (n < 1 || n > limit) return std::nullopt;
  return static_cast<int>(n);
}

// A JSON array of exactly n numbers.
std::optional<std::vector<float>> Floats(const Json& value, std::size_t n) {
  if (!value.is_array() || value.size() != n) return std::nullopt;
  std::vector<float> out;
  for (const auto& item : value) {
    auto f = AsFloat(item);
    if (!f) return std::nullopt;
    out.push_back(*f);
  }
  return out;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view what, std::string* error) {
  Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    SetError(error, std::string(what) + " is not valid JSON");
    return std::nullopt;
  }
  return json;
}

std::optional<std::vector<std::string>> StringList(const Json& object, const char* key, std::string* error) {
  std::vector<std::string> out;
  auto it = object.find(key);
  // A missing key is an empty list, not an error; nullopt is kept for a value of the wrong shape,
  // and then error is filled in.
  if (it == object.end()) return out;
  if (!it->is_array()) {
    SetError(error, std::string("\"") + key + "\" is not a list");
    return std::nullopt;
  }
  for (const auto& item : *it) {
    if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
      SetError(error, std::string("\"") + key + "\" holds an entry that is not a name");
      return std::nullopt;
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

std::shared_ptr<Asset> MakeTreeAsset(AssetKind kind, const std::string& name, const std::string& text,
                                     const std::weak_ptr<AssetSource>& source, std::string* error) {
  // Scenes alone are singled out, so the caller must pass either Scene or Template.
  if (kind == AssetKind::Scene) return SceneAsset::Parse(name, text, source, error);
  return TemplateAsset::Parse(name, text, source, error);
}

std::shared_ptr<Asset> MakeSprite(const AssetIndexEntry& entry, const std::string* bytes, std::string* error) {
  Vector2 pivot{0.5f, 0.5f};
  if (auto it = entry.fields.find("pivot"); it != entry.fields.end()) {
    auto p = Floats(*it, 2);
    if (!p) {
      SetError(error, "\"pivot\" is not two numbers");
      return nullptr;
    }
    pivot = {(*p)[0], (*p)[1]};
  }
  // A missing rectangle stays distinct from an empty one: with a picture it means the whole
  // picture, without one it sends the code on to "size".
  std::optional<Rect> rect;
  if (auto it = entry.fields.find("rect"); it != entry.fields.end()) {
    auto r = Floats(*it, 4);
    if (!r || (*r)[2] < 0 || (*r)[3] < 0) {
      SetError(error, "\"rect\" is not x, y, width and height");
      return nullptr;
    }
    rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
  }
  if (bytes) {
    std::string why;
    auto texture = TextureFromBytes(*bytes, &why, entry.name);
    if (!texture) {
      SetError(error, why);
      return nullptr;
    }
    // The size is taken before the texture pointer is moved into Create, which refuses a rectangle
    // such as one 40 wide in a picture of 32.
    Rect whole(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    auto sprite = Sprite::Create(std::move(texture), rect.value_or(whole), pivot);
    if (!sprite) {
      SetError(error, "sprite rectangle lies outside its picture");
      return nullptr;
    }
    sprite->name = entry.name;
    return sprite;
  }
  // Without a picture, "rect" wins and "size" is not looked at; a "size" of [64, 32] becomes the
  // rectangle 0, 0, 64, 32.
  if (!rect) {
    auto it = entry.fields.find("size");
    auto size = it == entry.fields.end() ? std::nullopt : Floats(*it, 2);
    if (!size || (*size)[0] < 0 || (*size)[1] < 0) {
      SetError(error, "a sprite without a file needs \"size\" or \"rect\"");
      return nullptr;
    }
    rect = Rect(0, 0, (*size)[0], (*size)[1]);
  }
  auto sprite = Sprite::CreateSized(entry.name, rect->width, rect->height, pivot);
  // CreateSized puts the corner at 0, 0, so the full rectangle is set again to keep x and y: 8, 4,
  // 32, 16 would otherwise become 0, 0, 32, 16.
  sprite->rect = *rect;
  return sprite;
}

std::shared_ptr<Asset> MakeAudio(const AssetIndexEntry& entry, const std::string* bytes, std::string* error) {
  // A file decides everything: length, channels and frequency then come from the WAVE data, and
  // the index fields are not read. Without a file the clip has no samples, just the described
  // values.
  if (bytes) return AudioClip::FromWav(entry.name, *bytes, error);
  auto clip = std::make_shared<AudioClip>();
  clip->name = entry.name;
  const Json& f = entry.fields;
  if (auto it = f.find("length"); it != f.end()) {
    auto length = AsFloat(*it);
    if (!length || *length < 0) {
      SetError(error, "\"length\" is not a number of seconds");
      return nullptr;
    }
    clip->length = *length;
  }
  // A bad count is not an error, unlike a bad length: 0 or 17 channels leave the default of 1, and
  // an unusable frequency leaves 44100.
  if (auto it = f.find("channels"); it != f.end()) clip->channels = AsCount(*it, 16).value_or(clip->channels);
  if (auto it = f.find("frequency"); it != f.end()) clip->frequency = AsCount(*it, 768000).value_or(clip->frequency);
  return clip;
}

std::shared_ptr<Asset> MakeMaterial(const AssetIndexEntry& entry, const std::string* bytes, std::string* error) {
  // The description is either the index entry or the file, not a mix: when there is a file, its
  // object replaces the entry's fields.
  Json description = entry.fields;
  if (bytes) {
    auto json = ParseJson(*bytes, "material", error);
    if (!json) return nullptr;
    if (!json->is_object()) {
      SetError(error, "material is not a JSON object");
      return nullptr;
    }
    description = std::move(*json);
  }
  auto material = std::make_shared<Material>();
  material->name = entry.name;
  if (auto it = description.find("shader"); it != description.end()) {
    if (!it->is_string()) {
      SetError(error, "\"shader\" is not a name");
      return nullptr;
    }
    material->shader = it->get<std::string>();
  }
  if (auto it = description.find("params"); it != description.end()) {
    if (!it->is_object()) {
      SetError(error, "\"params\" is not an object");
      return nullptr;
    }
    for (const auto& [key, value] : it->items()) {
      if (auto number = AsFloat(value)) {
        material->floats[key] = *number;
        continue;
      }
      std::optional<std::vector<float>> v;
      for (std::size_t n = 2; n <= 4 && !v; ++n) v = Floats(value, n);
      if (!v) {
        SetError(error, "material parameter " + Quoted(key) + " is neither a number nor a vector");
        return nullptr;
      }
      // Shorter vectors are filled with zeros: [1, 2] becomes 1, 2, 0, 0.
      v->resize(4, 0.0f);
      material->vectors[key] = Vector4((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
    }
  }
  return material;
}

std::vector<std::shared_ptr<Bundle>>& OpenList() {
  // The shared pointers here keep open bundles alive even when no caller holds one, until Close
  // takes them out. The function-local static is built on first use.
  static std::vector<std::shared_ptr<Bundle>> list;
  return list;
}

std::vector<std::shared_ptr<BundleOpening>>& PendingList() {
  static std::vector<std::shared_ptr<BundleOpening>> list;
  return list;
}

std::string FileEnding(AssetKind kind) {
  switch (kind) {
    case AssetKind::Audio:
      return ".wav";
    case AssetKind::Text:
      return ".txt";
    default:
      return ".json";
  }
}

std::string PictureEnding(std::string_view bytes) {
  return DetectImageFormat(bytes) == ImageFormat::Jpeg ? ".jpg" : ".png";
}

}  // namespace

bool IsSafeAssetFileName(std::string_view name, std::string* error) {
  // Relative paths with forward slashes pass, so "ui/menu.json" is accepted while "/menu.json",
  // "../menu.json" and "ui//menu.json" are refused. The name is tested as written, with nothing
  // normalised, and error gets the first reason found.
  auto refuse = [&](std::string why) {
    SetError(error, "file name " + Quoted(name) + " " + why);
    return false;
  };
  if (name.empty()) return refuse("is empty");
  if (name.size() > kMaxRelativePathLength) return refuse("is too long");
  if (name.front() == '/') return refuse("is absolute");
  if (name.find('\\') != std::string_view::npos) return refuse("contains a backslash");
  if (name.find('\0') != std::string_view::npos) return refuse("contains a NUL");
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the length, and
  // finds an empty segment. For "a/b" the start after the last segment is 4, past the length of 3,
  // and the loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view segment = name.substr(start, end - start);
    if (segment.empty()) return refuse("has an empty segment");
    if (segment == "." || segment == "..") return refuse("contains a \".\" or \"..\" segment");
    if (segment.size() > kMaxPathSegmentLength) return refuse("has a segment that is too long");
    start = end + 1;
  }
  return true;
}

std::optional<AssetIndex> AssetIndex::Parse(std::string_view text, std::string* error, const BundleLimits& limits) {
  // Size is checked before parsing, so an oversized index costs no parse. The result is all or
  // nothing: the first bad entry refuses the whole index.
  if (text.size() > limits.maxIndexBytes) {
    SetError(error, "index.json of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                        std::to_string(limits.maxIndexBytes));
    return std::nullopt;
  }
  auto json = ParseJson(text, "index.json", error);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    SetError(error, "index.json is not a JSON object");
    return std::nullopt;
  }
  auto format = json->find("format");
  if (format == json->end() || !format->is_number_integer() || format->get<long long>() != kBundleFormat) {
    SetError(error, "index.json has no \"format\": 1");
    return std::nullopt;
  }
  AssetIndex index;
  if (auto it = json->find("bundle"); it != json->end()) {
    if (!it->is_string()) {
      SetError(error, "index.json: \"bundle\" is not a name");
      return std::nullopt;
    }
    index.bundle = it->get<std::string>();
  }
  std::string why;
  auto deps = StringList(*json, "dependencies", &why);
  if (!deps) {
    SetError(error, "index.json: " + why);
    return std::nullopt;
  }
  index.dependencies = std::move(*deps);
  auto assets = json->find("assets");
  if (assets == json->end() || !assets->is_array()) {
    SetError(error, "index.json has no \"assets\" list");
    return std::nullopt;
  }
  if (assets->size() > limits.maxEntries) {
    SetError(error, "index.json lists " + std::to_string(assets->size()) + " assets, over the limit of " +
                        std::to_string(limits.maxEntries));
    return std::nullopt;
  }
  // One set for each kind: a sprite and a texture may both be called "hero", but two sprites may
  // not.
  std::array<std::set<std::string, std::less<>>, kAssetKindCount> seen;
  for (std::size_t i = 0; i < assets->size(); ++i) {
    const Json& item = (*assets)[i];
    std::string where = "index.json asset " + std::to_string(i);
    if (!item.is_object()) {
      SetError(error, where + " is not an object");
      return std::nullopt;
    }
    AssetIndexEntry entry;
    auto name = item.find("name");
    if (name == item.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      SetError(error, where + " has no name");
      return std::nullopt;
    }
    entry.name = name->get<std::string>();
    where += " " + Quoted(entry.name);
    auto kind = item.find("kind");
    std::optional<AssetKind> parsedKind;
    if (kind != item.end() && kind->is_string()) parsedKind = AssetKindFromName(kind->get_ref<const std::string&>());
    if (!parsedKind) {
      SetError(error, where + " has no known kind");
      return std::nullopt;
    }
    entry.kind = *parsedKind;
    // An absent "file" is allowed here and settled by NeedsFile below. An empty name is refused,
    // so after parsing an empty entry.file means that no file was given.
    if (auto file = item.find("file"); file != item.end()) {
      if (!file->is_string() || !IsSafeAssetFileName(file->get_ref<const std::string&>(), &why)) {
        SetError(error, where + ": " + (file->is_string() ? why : std::string("\"file\" is not a name")));
        return std::nullopt;
      }
      entry.file = file->get<std::string>();
    }
    if (entry.file.empty() && NeedsFile(entry.kind)) {
      SetError(error, where + " of kind " + std::string(AssetKindName(entry.kind)) + " has no file");
      return std::nullopt;
    }
    if (!seen[static_cast<std::size_t>(entry.kind)].insert(entry.name).second) {
      SetError(error, where + " is listed twice for kind " + std::string(AssetKindName(entry.kind)));
      return std::nullopt;
    }
    // The whole object is kept so that kind-specific keys such as "pivot", "length" or "params"
    // reach MakeAsset, and so that ToJson can write back keys this parser does not know.
    entry.fields = item;
    index.assets.push_back(std::move(entry));
  }
  return index;
}

Json AssetIndex::ToJson() const {
  Json assetList = Json::array();
  for (const auto& entry : assets) {
    // Starting from the stored fields keeps the extra keys. Name, kind and file are then
    // overwritten because the entry's members take precedence, and a stale "file" is erased.
    Json item = entry.fields.is_object() ? entry.fields : Json::object();
    item["name"] = entry.name;
    item["kind"] = std::string(AssetKindName(entry.kind));
    if (entry.file.empty()) {
      item.erase("file");
    } else {
      item["file"] = entry.file;
    }
    assetList.push_back(std::move(item));
  }
  return Json{{"format", kBundleFormat}, {"bundle", bundle}, {"dependencies", dependencies}, {"assets", assetList}};
}

std::shared_ptr<Asset> MakeAsset(const AssetIndexEntry& entry, const std::string* bytes,
                                 const std::weak_ptr<AssetSource>& source, std::string* error) {
  // The cases below dereference bytes for these kinds, so this test must stay ahead of the switch.
  // Sprite, audio and material take a null pointer as the sign to use the index fields.
  if (!bytes && NeedsFile(entry.kind)) {
    SetError(error, "asset has no file");
    return nullptr;
  }
  switch (entry.kind) {
    case AssetKind::Template:
    case AssetKind::Scene:
      return MakeTreeAsset(entry.kind, entry.name, *bytes, source, error);
    case AssetKind::Sprite:
      return MakeSprite(entry, bytes, error);
    case AssetKind::Texture: {
      std::string why;
      auto texture = TextureFromBytes(*bytes, &why, entry.name);
      if (!texture) {
        SetError(error, why);
        return nullptr;
      }
      // Texture options of the wrong type are ignored and leave the texture as it was decoded;
      // they do not refuse the asset.
      if (auto it = entry.fields.find("mipmaps"); it != entry.fields.end() && it->is_boolean()) {
        texture->mipChain = it->get<bool>();
      }
      if (auto it = entry.fields.find("anisoLevel"); it != entry.fields.end() && it->is_number_integer()) {
        texture->anisoLevel = static_cast<int>(std::clamp(it->get<long long>(), 0LL, 16LL));
      }
      return texture;
    }
    case AssetKind::Audio:
      return MakeAudio(entry, bytes, error);
    case AssetKind::Text:
      return std::make_shared<TextAsset>(entry.name, *bytes);
    case AssetKind::Material:
      return MakeMaterial(entry, bytes, error);
    case AssetKind::Animation: {
      auto json = ParseJson(*bytes, "animation controller", error);
      if (!json) return nullptr;
      auto controller = std::make_shared<AnimationControllerAsset>();
      controller->name = entry.name;
      controller->data = std::move(*json);
      return controller;
    }
    case AssetKind::Font: {
      auto font = std::make_shared<FontAsset>();
      font->name = entry.name;
      font->description = *bytes;
      Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
      // Text that is not JSON is no failure: description holds it in full and data stays null.
      if (!json.is_discarded()) font->data = std::move(json);
      return font;
    }
    case AssetKind::Manifest:
      return BundleManifest::Parse(entry.name, *bytes, error);
  }
  SetError(error, "unknown asset kind");
  return nullptr;
}

// --- BundleManifest ---------------------------------------------------------------------------------

std::shared_ptr<BundleManifest> BundleManifest::Parse(std::string name, std::string_view text, std::string* error) {
  // One unusable entry refuses the whole manifest. Dependencies and digest may be missing and are
  // then empty; the digest is taken as plain text and not compared with anything here.
  auto json = ParseJson(text, "manifest", error);
  if (!json) return nullptr;
  auto bundles = json->is_object() ? json->find("bundles") : json->end();
  if (!json->is_object() || bundles == json->end() || !bundles->is_array()) {
    SetError(error, "manifest has no \"bundles\" list");
    return nullptr;
  }
  auto manifest = std::make_shared<BundleManifest>();
  manifest->name = std::move(name);
  std::set<std::string, std::less<>> seen;
  for (const auto& item : *bundles) {
    auto entryName = item.is_object() ? item.find("name") : item.end();
    if (!item.is_object() || entryName == item.end() || !entryName->is_string() ||
        entryName->get_ref<const std::string&>().empty()) {
      SetError(error, "manifest lists a bundle without a name");
      return nullptr;
    }
    Entry entry;
    entry.name = entryName->get<std::string>();
    std::string why;
    auto deps = StringList(item, "dependencies", &why);
    if (!deps) {
      SetError(error, "manifest bundle " + Quoted(entry.name) + ": " + why);
      return nullptr;
    }
    entry.dependencies = std::move(*deps);
    if (auto digest = item.find("digest"); digest != item.end()) {
      if (!digest->is_string()) {
        SetError(error, "manifest bundle " + Quoted(entry.name) + ": \"digest\" is not text");
        return nullptr;
      }
      entry.digest = digest->get<std::string>();
    }
    // Names must be unique because Find returns the first match, which would hide a second entry.
    if (!seen.insert(entry.name).second) {
      SetError(error, "manifest lists " + Quoted(entry.name) + " twice");
      return nullptr;
    }
    manifest->entries.push_back(std::move(entry));
  }
  return manifest;
}

std::string BundleManifest::ToJson() const {
  Json list = Json::array();
  for (const auto& entry : entries) {
    list.push_back(Json{{"name", entry.name}, {"dependencies", entry.dependencies}, {"digest", entry.digest}});
  }
  return Json{{"format", kBundleFormat}, {"bundles", list}}.dump(1);
}

const BundleManifest::Entry* BundleManifest::Find(std::string_view bundle) const {
  // The pointer leads into entries, so adding or removing entries can leave it dangling.
  for (const auto& entry : entries) {
    if (entry.name == bundle) return &entry;
  }
  return nullptr;
}

std::vector<std::string> BundleManifest::AllBundles() const {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.name);
  return out;
}

std::vector<std::string> BundleManifest::DirectDependencies(std::string_view bundle) const {
  const Entry* entry = Find(bundle);
  // An unknown bundle looks the same as one without dependencies.
  return entry ? entry->dependencies : std::vector<std::string>{};
}

std::vector<std::string> BundleManifest::AllDependencies(std::string_view bundle) const {
  std::vector<std::string> out;
  // The graph is walked breadth first, so nearer dependencies come first. The bundle itself starts
  // in the set, so a cycle back to it neither loops nor lists it.
  std::set<std::string, std::less<>> seen{std::string(bundle)};
  std::deque<std::string> queue;
  for (const auto& dep : DirectDependencies(bundle)) queue.push_back(dep);
  while (!queue.empty()) {
    std::string next = std::move(queue.front());
    queue.pop_front();
    // A name can be queued twice before it is first taken out. If A needs B and C, and both need
    // D, the queue holds D twice; the second is dropped here and the result is B, C, D.
    if (!seen.insert(next).second) continue;
    for (const auto& dep : DirectDependencies(next)) {
      if (!seen.contains(dep)) queue.push_back(dep);
    }
    out.push_back(std::move(next));
  }
  return out;
}

std::string BundleManifest::Digest(std::string_view bundle) const {
  const Entry* entry = Find(bundle);
  return entry ? entry->digest : std::string();
}

// --- Bundle -----------------------------------------------------------------------------------------

namespace {

// Everything is checked and read before the bundle exists, so a failure leaves nothing behind.
std::shared_ptr<Bundle> OpenArchive(ZipReader& zip, const std::string& label, const BundleLimits& limits,
                                    std::string* error) {
  const ZipEntry* indexEntry = zip.Find(kBundleIndexFile);
  if (!indexEntry || indexEntry->isFolder) {
    SetError(error, "no index.json");
    return nullptr;
  }
  if (indexEntry->size > limits.maxIndexBytes) {
    SetError(error, "index.json of " + std::to_string(indexEntry->size) + " bytes exceeds the limit of " +
                        std::to_string(limits.maxIndexBytes));
    return nullptr;
  }
  std::string why;
  auto indexText = zip.Read(indexEntry->index, &why, limits.maxIndexBytes);
  if (!indexText) {
    SetError(error, "index.json: " + why);
    return nullptr;
  }
  auto index = AssetIndex::Parse(*indexText, &why, limits);
  if (!index) {
    SetError(error, why);
    return nullptr;
  }
  std::map<std::string, std::string, std::less<>> files;
  // The index counts toward the total. With a limit of 100, an index of 10 and files of 50 and 45,
  // the second file brings it to 105 and is refused before it is read.
  std::uint64_t total = indexEntry->size;
  for (const auto& asset : index->assets) {
    // Assets may share a file, such as two sprites cut from one picture; it is read and counted
    // once.
    if (asset.file.empty() || files.contains(asset.file)) continue;
    const ZipEntry* entry = zip.Find(asset.file);
    if (!entry || entry->isFolder) {
      SetError(error, "file " + Quoted(asset.file) + " of asset " + Quoted(asset.name) + " is missing");
      return nullptr;
    }
    // A link entry stores the path of its target, not asset data.
    if (entry->isSymlink) {
      SetError(error, "file " + Quoted(asset.file) + " is a symbolic link");
      return nullptr;
    }
    if (entry->size > limits.maxEntryBytes) {
      SetError(error, "file " + Quoted(asset.file) + " of " + std::to_string(entry->size) +
                          " bytes exceeds the entry limit of " + std::to_string(limits.maxEntryBytes));
      return nullptr;
    }
    total += entry->size;
    if (total > limits.maxTotalBytes) {
      SetError(error, "files exceed the bundle limit of " + std::to_string(limits.maxTotalBytes) + " bytes");
      return nullptr;
    }
    auto bytes = zip.Read(entry->index, &why, limits.maxEntryBytes);
    if (!bytes) {
      SetError(error, "file " + Quoted(asset.file) + ": " + why);
      return nullptr;
    }
    files.emplace(asset.file, std::move(*bytes));
  }
  return std::make_shared<Bundle>(Bundle::Private{}, label, std::move(*index), std::move(files));
}

std::shared_ptr<Bundle> OpenUnlisted(std::string bytes, const std::string& label, const BundleLimits& limits,
                                     std::string* error) {
  // This neither logs nor adds to the open list, so ManifestWriter can look into a bundle and let
  // it go when its pointer goes out of scope.
  std::string why;
  auto zip = ZipReader::OpenBytes(std::move(bytes), &why);
  if (!zip) {
    SetError(error, "not a bundle archive: " + why);
    return nullptr;
  }
  return OpenArchive(*zip, label, limits, error);
}

std::shared_ptr<Bundle> Listed(std::shared_ptr<Bundle> bundle, const std::string& label, const std::string& why,
                               std::string* error) {
  // Open, OpenBytes and OpenRequest all end here: a failure is logged and reported, a success
  // joins the open list. For a null bundle the caller must have filled in why.
  if (!bundle) {
    Log::Error("Bundle " + Quoted(label) + " failed to open: " + why);
    SetError(error, why);
    return nullptr;
  }
  OpenList().push_back(bundle);
  return bundle;
}

std::shared_ptr<Bundle> OpenPath(const std::filesystem::path& path, const BundleLimits& limits, std::string* error) {
  std::string why;
  // The archive is refused later anyway when its files exceed the cap; a file far beyond it is not read.
  auto bytes = ReadFile(path, &why, limits.maxTotalBytes + limits.maxIndexBytes + (std::uint64_t{1} << 20));
  if (!bytes) {
    SetError(error, why.empty() ? "cannot read the file" : why);
    return nullptr;
  }
  return OpenUnlisted(std::move(*bytes), path.string(), limits, error);
}

}  // namespace

Bundle::Bundle(Private, std::string label, AssetIndex index, std::map<std::string, std::string, std::less<>> files)
    : label_(std::move(label)), index_(std::move(index)), files_(std::move(files)) {
  // The lookup stores positions in index_.assets, not pointers, and they hold as long as that list
  // is not changed. Equal names within a kind would keep the first, but AssetIndex::Parse has
  // already refused such an index.
  for (std::size_t i = 0; i < index_.assets.size(); ++i) {
    const auto& entry = index_.assets[i];
    lookup_[static_cast<std::size_t>(entry.kind)].emplace(entry.name, i);
  }
}

std::shared_ptr<Bundle> Bundle::Open(const std::filesystem::path& path, std::string* error,
                                     const BundleLimits& limits) {
  CheckMainThread("Bundle::Open");
  std::string why;
  auto bundle = OpenPath(path, limits, &why);
  return Listed(std::move(bundle), path.string(), why, error);
}

std::shared_ptr<Bundle> Bundle::OpenBytes(std::string_view bytes, std::string label, std::string* error,
                                          const BundleLimits& limits) {
  CheckMainThread("Bundle::OpenBytes");
  std::string why;
  // The archive works on its own copy, so the caller's view need not outlive this call.
  auto bundle = OpenUnlisted(std::string(bytes), label, limits, &why);
  return Listed(std::move(bundle), label, why, error);
}

std::shared_ptr<Bundle> Bundle::OpenBytes(std::span<const std::uint8_t> bytes, std::string label, std::string* error,
                                          const BundleLimits& limits) {
  return OpenBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), std::move(label),
                   error, limits);
}

std::shared_ptr<Bundle> Bundle::OpenRequest(const WebRequest& request, std::string* error,
                                            const BundleLimits& limits) {
  std::string why;
  // The order matters: success is asked about once the request is done, and the target file once
  // it has succeeded. The first reason that applies is the one reported.
  if (!request.IsDone()) {
    why = "the download has not finished";
  } else if (!request.Succeeded()) {
    why = "the download failed: " + request.Error();
  } else if (!request.Options().targetFile.empty()) {
    why = "the download went to a file, not to memory";
  }
  if (!why.empty()) return Listed(nullptr, request.Url(), why, error);
  return OpenBytes(request.Bytes(), request.Url(), error, limits);
}

std::shared_ptr<BundleOpening> Bundle::OpenLater(std::filesystem::path path, const BundleLimits& limits) {
  CheckMainThread("Bundle::OpenLater");
  // Nothing is read yet, so a bad path shows up after PumpPending, not here. The queue and the
  // caller share this object, and the result reaches the caller through it.
  auto opening = std::make_shared<BundleOpening>(std::move(path), limits);
  PendingList().push_back(opening);
  return opening;
}

void Bundle::PumpPending() {
  CheckMainThread("Bundle::PumpPending");
  std::vector<std::shared_ptr<BundleOpening>> due;
  // The queue is swapped out first: an opening queued while this loop runs goes into the emptied
  // list and waits for the next pump, and the loop's own list does not change under it.
  due.swap(PendingList());
  for (auto& opening : due) {
    opening->bundle_ = Open(opening->path_, &opening->error_, opening->limits_);
    // Set last, and also after a failure, so done_ means that bundle_ and error_ are final; a null
    // bundle_ then means the opening failed.
    opening->done_ = true;
  }
}

std::size_t Bundle::PendingCount() { return PendingList().size(); }

std::vector<std::shared_ptr<Bundle>> Bundle::AllOpen() { return OpenList(); }

void Bundle::CloseAll(bool releaseAssets) {
  // This must be a copy: Close erases from the open list, which would invalidate the iteration,
  // and the copied pointers keep each bundle alive until its Close has returned.
  auto open = OpenList();
  for (auto& bundle : open) bundle->Close(releaseAssets);
}

const AssetIndexEntry* Bundle::Find(std::string_view name, AssetKind kind) const {
  auto k = static_cast<std::size_t>(kind);
  // This guards the array index against a kind cast from an unlisted integer. The result points
  // into index_, which Close leaves alone, so Contains and Load have to test closed_ themselves.
  if (k >= kAssetKindCount) return nullptr;
  auto it = lookup_[k].find(name);
  return it == lookup_[k].end() ? nullptr : &index_.assets[it->second];
}

bool Bundle::Contains(std::string_view name, AssetKind kind) const { return !closed_ && Find(name, kind); }

std::shared_ptr<Asset> Bundle::Load(std::string_view name, AssetKind kind) {
  CheckMainThread("Bundle::Load");
  if (closed_) {
    Log::Warning("Bundle " + Quoted(label_) + " is closed: cannot load " + std::string(AssetKindName(kind)) + " " +
                 Quoted(name));
    return nullptr;
  }
  const AssetIndexEntry* entry = Find(name, kind);
  // A name that is not listed gives null without a log line; an asset that is listed but cannot be
  // built is logged further down.
  if (!entry) return nullptr;
  auto& cache = cache_[static_cast<std::size_t>(kind)];
  // Repeated loads of one name and kind return the same object, so a caller who wants to change it
  // alone needs a copy such as CloneAsset makes.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  // The pointer stays null for an entry described in the index alone, which is how MakeAsset tells
  // the two cases apart.
  const std::string* bytes = nullptr;
  if (!entry->file.empty()) {
    auto file = files_.find(entry->file);
    if (file != files_.end()) bytes = &file->second;
  }
  std::string why;
  // The source goes in as a weak pointer: the cache below owns the asset, and an owning pointer
  // back to the bundle would form a cycle.
  auto asset = MakeAsset(*entry, bytes, weak_from_this(), &why);
  // A failure is not cached, so a later load tries again and logs again.
  if (!asset) {
    Log::Error("Bundle " + Quoted(label_) + ": " + std::string(AssetKindName(kind)) + " " + Quoted(name) +
               " cannot be loaded: " + why);
    return nullptr;
  }
  asset->name = entry->name;
  cache.emplace(entry->name, asset);
  return asset;
}

std::vector<std::string> Bundle::AllAssetNames() const {
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen;
  for (const auto& entry : index_.assets) {
    if (seen.insert(entry.name).second) out.push_back(entry.name);
  }
  return out;
}

void Bundle::Close(bool releaseAssets) {
  CheckMainThread("Bundle::Close");
  // From here on Load refuses, even for assets still in the cache, and the file bytes are freed in
  // either case. releaseAssets drops the cache's own references; an asset held elsewhere lives on.
  closed_ = true;
  files_.clear();
  if (releaseAssets) {
    for (auto& cache : cache_) cache.clear();
  }
  auto& open = OpenList();
  // The list may own the last reference, so this erase can destroy the bundle; it has to stay the
  // last statement, with no member touched after it.
  open.erase(std::remove_if(open.begin(), open.end(), [this](const auto& b) { return b.get() == this; }), open.end());
}

// --- BundleWriter -----------------------------------------------------------------------------------

BundleWriter::BundleWriter(std::string bundleName) { index_.bundle = std::move(bundleName); }

BundleWriter& BundleWriter::AddDependency(std::string bundle) {
  index_.dependencies.push_back(std::move(bundle));
  return *this;
}

BundleWriter& BundleWriter::AddAsset(std::string name, AssetKind kind, std::string file, Json fields) {
  // Duplicates, unusable file names and missing files are not looked for at this point; they come
  // out in ToBytes. Fields that are not an object are replaced by an empty one.
  AssetIndexEntry entry;
  entry.name = std::move(name);
  entry.kind = kind;
  entry.file = std::move(file);
  entry.fields = fields.is_object() ? std::move(fields) : Json::object();
  index_.assets.push_back(std::move(entry));
  return *this;
}

BundleWriter& BundleWriter::AddFile(std::string file, std::string bytes) {
  // Adding the same file name again replaces the earlier bytes.
  files_[std::move(file)] = std::move(bytes);
  return *this;
}

BundleWriter& BundleWriter::AddTemplate(std::string name, const Json& tree) {
  // The asset name becomes the path in the archive, so "ui/menu" is stored as ui/menu.json and
  // must satisfy IsSafeAssetFileName. It is still needed for the entry afterwards, hence it is
  // moved last.
  std::string file = name + ".json";
  AddFile(file, tree.dump(1));
  return AddAsset(std::move(name), AssetKind::Template, std::move(file));
}

BundleWriter& BundleWriter::AddScene(std::string name, const Json& scene) {
  // The longer ending keeps a scene's file apart from that of a template with the same name.
  std::string file = name + ".scene.json";
  AddFile(file, scene.dump(1));
  return AddAsset(std::move(name), AssetKind::Scene, std::move(file));
}

BundleWriter& BundleWriter::AddSprite(std::string name, std::string pictureBytes, Vector2 pivot) {
  // The ending is worked out from the bytes, so this must come before they are moved.
  std::string file = name + PictureEnding(pictureBytes);
  AddFile(file, std::move(pictureBytes));
  return AddAsset(std::move(name), AssetKind::Sprite, std::move(file), Json{{"pivot", {pivot.x, pivot.y}}});
}

BundleWriter& BundleWriter::AddSpriteSize(std::string name, float width, float height, Vector2 pivot) {
  // The empty file name marks an entry without a picture, which MakeSprite builds from "size" and
  // "pivot".
  return AddAsset(std::move(name), AssetKind::Sprite, {},
                  Json{{"size", {width, height}}, {"pivot", {pivot.x, pivot.y}}});
}

BundleWriter& BundleWriter::AddTexture(std::string name, std::string pictureBytes) {
  // hero.texture.png and hero.png can stand side by side, so a texture and a sprite may share a
  // name with different pictures.
  std::string file = name + ".texture" + PictureEnding(pictureBytes);
  AddFile(file, std::move(pictureBytes));
  return AddAsset(std::move(name), AssetKind::Texture, std::move(file));
}

BundleWriter& BundleWriter::AddAudio(std::string name, std::string wavBytes) {
  std::string file = name + FileEnding(AssetKind::Audio);
  AddFile(file, std::move(wavBytes));
  return AddAsset(std::move(name), AssetKind::Audio, std::move(file));
}

BundleWriter& BundleWriter::AddAudioLength(std::string name, float seconds) {
  // Loading this entry makes a clip without samples: it has this length, with channels and
  // frequency at their defaults.
  return AddAsset(std::move(name), AssetKind::Audio, {}, Json{{"length", seconds}});
}

BundleWriter& BundleWriter::AddText(std::string name, std::string text) {
  std::string file = name + FileEnding(AssetKind::Text);
  AddFile(file, std::move(text));
  return AddAsset(std::move(name), AssetKind::Text, std::move(file));
}

BundleWriter& BundleWriter::AddMaterial(std::string name, std::string shader, const Json& params) {
  // The material lives in the index, with no file of its own. The contents of params are not
  // examined here or by AssetIndex::Parse; MakeMaterial does that when the asset is loaded.
  return AddAsset(std::move(name), AssetKind::Material, {}, Json{{"shader", std::move(shader)}, {"params", params}});
}

BundleWriter& BundleWriter::AddAnimation(std::string name, const Json& controller) {
  std::string file = name + ".controller.json";
  AddFile(file, controller.dump(1));
  return AddAsset(std::move(name), AssetKind::Animation, std::move(file));
}

BundleWriter& BundleWriter::AddFont(std::string name, std::string description) {
  std::string file = name + ".font";
  AddFile(file, std::move(description));
  return AddAsset(std::move(name), AssetKind::Font, std::move(file));
}

BundleWriter& BundleWriter::AddManifest(const BundleManifest& manifest) {
  // The asset name is fixed, so a reader can load the manifest without knowing what its bundle is
  // called. Adding a second one makes ToBytes fail on the duplicate.
  std::string file = std::string(kManifestAssetName) + ".json";
  AddFile(file, manifest.ToJson());
  return AddAsset(std::string(kManifestAssetName), AssetKind::Manifest, std::move(file));
}

std::optional<std::string> BundleWriter::ToBytes(std::string* error) const {
  std::string text = index_.ToJson().dump(1);
  std::string why;
  // Parsing the text just produced puts the writer under the reader's rules for names, kinds and
  // duplicates. The limits are lifted here, so size is judged when the bundle is opened, against
  // the limits given there.
  BundleLimits unlimited{UINT64_MAX, SIZE_MAX, UINT64_MAX, UINT64_MAX};
  if (!AssetIndex::Parse(text, &why, unlimited)) {
    SetError(error, why);
    return std::nullopt;
  }
  // The index parser cannot see the archive, so a listed file that was not added is caught here;
  // opening would fail on it. The reverse is allowed: an added file that no asset names is written
  // too.
  for (const auto& entry : index_.assets) {
    if (!entry.file.empty() && !files_.contains(entry.file)) {
      SetError(error, "file " + Quoted(entry.file) + " of asset " + Quoted(entry.name) + " was not added");
      return std::nullopt;
    }
  }
  ZipWriter zip;
  if (stamp_) zip.SetTimeStamp(*stamp_);
  zip.Add(std::string(kBundleIndexFile), std::move(text));
  for (const auto& [file, bytes] : files_) zip.Add(file, bytes);
  return zip.ToBytes(error);
}

bool BundleWriter::Write(const std::filesystem::path& path, std::string* error) const {
  auto bytes = ToBytes(error);
  // The && leaves the target untouched when the bytes could not be made.
  return bytes && WriteFileAtomic(path, *bytes, error);
}

// --- ManifestWriter ---------------------------------------------------------------------------------

void ManifestWriter::Add(std::string bundle, std::vector<std::string> dependencies, std::string digest) {
  manifest_.entries.push_back({std::move(bundle), std::move(dependencies), std::move(digest)});
}

bool ManifestWriter::AddFolder(const std::filesystem::path& folder, std::string* error) {
  if (!IsFolder(folder)) {
    SetError(error, "no folder " + folder.string());
    return false;
  }
  std::vector<std::string> names;
  // Folders still to visit, as paths relative to the root; the empty string is the root itself.
  // This explicit stack takes the place of recursion.
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    std::string prefix = std::move(pending.back());
    pending.pop_back();
    std::vector<std::string> found;
    for (const auto& item : ListFolder(prefix.empty() ? folder : folder / prefix)) {
      // Joined with a forward slash by hand so that names in the manifest do not depend on the
      // platform's separator, as in ui/menu.respak.
      std::string name = prefix.empty() ? item.name : prefix + "/" + item.name;
      if (item.isFolder) {
        pending.push_back(name);
      } else if (name.ends_with(".respak")) {
        names.push_back(name);
      }
    }
  }
  // Sorting makes the manifest independent of the order in which the file system lists the folder.
  std::sort(names.begin(), names.end());
  BundleLimits limits;
  for (const auto& name : names) {
    std::string why;
    auto bytes = ReadFile(folder / name, &why, limits.maxTotalBytes + limits.maxIndexBytes);
    // The digest covers the archive as stored, and it has to be taken before the bytes are moved
    // into the reader.
    std::string digest = bytes ? Sha256Hex(*bytes) : std::string();
    // Opening runs the full archive checks, so one bad bundle stops the run; entries added before
    // it stay in the manifest.
    auto bundle = bytes ? OpenUnlisted(std::move(*bytes), name, limits, &why) : nullptr;
    if (!bundle) {
      SetError(error, "bundle " + Quoted(name) + ": " + why);
      return false;
    }
    Add(name, bundle->Dependencies(), std::move(digest));
  }
  return true;
}

std::optional<std::string> ManifestWriter::ToBytes(std::string manifestBundleName, std::string* error) const {
  BundleWriter writer(std::move(manifestBundleName));
  if (stamp_) writer.SetTimeStamp(*stamp_);
  return writer.AddManifest(manifest_).ToBytes(error);
}

bool ManifestWriter::Write(const std::filesystem::path& path, std::string* error) const {
  // The manifest bundle is named after the file it is written to.
  auto bytes = ToBytes(path.filename().string(), error);
  return bytes && WriteFileAtomic(path, *bytes, error);
}

std::optional<std::filesystem::path> ManifestWriter::WriteForFolder(const std::filesystem::path& folder,
                                                                    std::string* error,
                                                                    std::optional<std::time_t> stamp) {
  std::filesystem::path normal = folder.lexically_normal();
  // A path ending in a slash has an empty file name: "out/data/" steps back to "out/data" here.
  if (normal.filename().empty()) normal = normal.parent_path();
  // A bare root such as "/" or an empty path still has no name, which leaves nothing to call the
  // manifest.
  if (normal.filename().empty()) {
    SetError(error, "folder " + Quoted(folder.string()) + " has no name");
    return std::nullopt;
  }
  ManifestWriter writer;
  if (stamp) writer.SetTimeStamp(*stamp);
  if (!writer.AddFolder(normal, error)) return std::nullopt;
  // For "out/data" this is "out/data/data". The name has no .respak ending unless the folder has
  // one, so AddFolder does not take the manifest for a bundle on the next run.
  std::filesystem::path target = normal / normal.filename();
  if (!writer.Write(target, error)) return std::nullopt;
  return target;
}

}  // namespace engine
