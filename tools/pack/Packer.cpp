/*
 * Builds the whole output tree of client content from a source folder, settings and a signing key.
 * Pack collects the sources, overlays the update folder to get the server version, and lets a
 * VersionBuilder write and sign a version in a staging folder; the platform copies and the shipped
 * archive are made from those builds. Content faults go into one shared Errors list, so a run can
 * report many, and a non-empty list stops the build before the old output is touched.
 * RunPackCommand turns arguments into options and the result into text and an exit code.
 */
#include "pack/Packer.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>

#include "config/TableRegistry.h"
#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Bundle.h"
#include "network/CryptologyHelper.h"
#include "pack/ContentChecks.h"
#include "pack/Keys.h"
#include "scripting/DigestList.h"
#include "scripting/ScriptTrust.h"

namespace pack {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::string_view kVersionFile = "HotfixMain.lua.txt";
// A source folder with this ending stands for one bundle file of the same name in the output.
constexpr std::string_view kBundleEnding = ".respak";

// One file of a version's sources: where it comes from, and whether the update overlay brought it.
struct Source {
  fs::path path;
  bool fromUpdate = false;
};
using Files = std::map<std::string, Source>;

// The sources of one resource version, by path relative to their folder of content/.
struct Sources {
  Files tables;                              // "Mod_Ip.csv"
  Files scripts;                             // "ui/HallControl/HallNoticControl.lua"
  std::map<std::string, Files> bundles;      // "Common/Map/map.respak" -> files of its folder
  std::map<std::string, Files> packBundles;  // the same for bundles below packs/
  Files packFiles;                           // "Game/Game1/HotfixMain.lua.txt"
};

// One file from the update is enough, because a bundle is rebuilt as a whole.
bool Changed(const Files& files) {
  return std::any_of(files.begin(), files.end(), [](const auto& item) { return item.second.fromUpdate; });
}

// Collects content faults as finished lines. Repeats are dropped, since the shipped and the server
// build read many of the same sources and would report the same fault twice.
class Errors {
 public:
  explicit Errors(fs::path contentRoot) : root_(std::move(contentRoot)) {}
  // Paths are shown from the parent of the content root, so /w/content/tables/A.csv appears as
  // content/tables/A.csv. A path with no such relative form is shown whole.
  std::string Name(const fs::path& path) const {
    auto relative = path.lexically_relative(root_.parent_path());
    return relative.empty() ? path.string() : relative.generic_string();
  }
  void Add(const fs::path& file, const std::string& place, const std::string& reason) {
    Add(Name(file) + ": " + (place.empty() ? "" : place + ": ") + reason);
  }
  void Add(std::string line) {
    // The set takes a copy for the repeat test, and the vector keeps the lines in the order they
    // were found.
    if (seen_.insert(line).second) lines_.push_back(std::move(line));
  }
  bool Any() const { return !lines_.empty(); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  fs::path root_;
  std::vector<std::string> lines_;
  std::set<std::string> seen_;
};

// A path without a slash has an empty parent. Join accepts that empty folder and adds no leading
// slash, so the two can be combined freely.
std::string Parent(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LastSegment(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// The flush test also covers a failed open or write, as both leave the stream in a failed state.
// An error from create_directories shows up the same way, because the open then fails.
bool WriteBytes(const fs::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Every regular file below folder by its "/"-separated relative path. Links are refused: the content
// tree must not reach outside itself.
std::map<std::string, fs::path> ListTree(const fs::path& folder, Errors& errors) {
  std::map<std::string, fs::path> found;
  std::error_code ec;
  // A missing folder gives an empty list and no error, which makes folders such as update/ or
  // packs/ optional.
  if (!fs::is_directory(folder, ec)) return found;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const auto& entry = *it;
    std::string relative = entry.path().lexically_relative(folder).generic_string();
    // This test comes before the directory tests because is_directory follows a link to its
    // target.
    if (entry.is_symlink(ec)) {
      errors.Add(entry.path(), "", "symbolic links are not content");
      if (entry.is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // Hidden files (".gitattributes") belong to the repository, not to the content.
    if (entry.path().filename().string().starts_with(".")) {
      if (entry.is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (entry.is_directory(ec)) continue;
    std::string why;
    // The relative name later becomes an output path, so it is tested by itself and joined to its
    // folder.
    if (!engine::IsSafeAssetFileName(relative, &why) || !engine::SafeJoin(folder, relative, &why)) {
      errors.Add(entry.path(), "", "unsafe name: " + why);
      continue;
    }
    found.emplace(relative, entry.path());
  }
  // An error ends the loop early and leaves the list incomplete. Recording it keeps Pack from
  // finishing with a partial tree.
  if (ec) errors.Add(folder, "", "cannot list: " + ec.message());
  return found;
}

// Splits a file list below bundles/ or packs/ into bundle folders ("<path>.respak/") and other files.
void SplitBundles(const std::map<std::string, fs::path>& listed, bool fromUpdate, std::map<std::string, Files>& bundles,
                  Files* others, Errors& errors) {
  for (const auto& [relative, path] : listed) {
    std::string bundle;
    std::string inner;
    std::size_t start = 0;
    // Folder segments are tested from the left and the first with the ending wins:
    // Common/Map/map.respak/index.json gives the bundle Common/Map/map.respak and the inner name
    // index.json. The last segment has no slash after it and is not tested, so a plain file named
    // map.respak does not count as a bundle.
    while (start < relative.size()) {
      auto slash = relative.find('/', start);
      if (slash == std::string::npos) break;
      std::string segment = relative.substr(start, slash - start);
      // The size test keeps a folder named just ".respak" from counting as a bundle.
      if (segment.size() > kBundleEnding.size() && segment.ends_with(kBundleEnding)) {
        bundle = relative.substr(0, slash);
        inner = relative.substr(slash + 1);
        break;
      }
      start = slash + 1;
    }
    // Collect passes no others for bundles/, where a file outside a bundle folder is an error, and
    // passes packFiles for packs/, where such files are content.
    if (!bundle.empty()) {
      bundles[bundle][inner] = {path, fromUpdate};
    } else if (others) {
      (*others)[relative] = {path, fromUpdate};
    } else {
      errors.Add(path, "", "not inside a bundle folder (a folder named like the bundle file, \"<name>.respak\")");
    }
  }
}

// An update source replaces the base source of the same name and brings its fromUpdate flag along.
// Base files the update does not name stay.
void Overlay(Files& base, const Files& update) {
  for (const auto& [name, source] : update) base[name] = source;
}

// root is either the content folder or its update folder; both have the same four subfolders.
Sources Collect(const fs::path& root, bool fromUpdate, Errors& errors) {
  Sources sources;
  for (auto& [name, path] : ListTree(root / "tables", errors)) sources.tables[name] = {path, fromUpdate};
  for (auto& [name, path] : ListTree(root / "scripts", errors)) sources.scripts[name] = {path, fromUpdate};
  SplitBundles(ListTree(root / "bundles", errors), fromUpdate, sources.bundles, nullptr, errors);
  SplitBundles(ListTree(root / "packs", errors), fromUpdate, sources.packBundles, &sources.packFiles, errors);
  return sources;
}

// Bundles are merged file by file, so an update can hold just the changed files of a bundle and
// take index.json from the base. operator[] adds a bundle that the base does not have.
Sources Merge(const Sources& base, const Sources& update) {
  Sources merged = base;
  Overlay(merged.tables, update.tables);
  Overlay(merged.scripts, update.scripts);
  for (const auto& [name, files] : update.bundles) Overlay(merged.bundles[name], files);
  for (const auto& [name, files] : update.packBundles) Overlay(merged.packBundles[name], files);
  Overlay(merged.packFiles, update.packFiles);
  return merged;
}

// Hides engine::Settings inside this namespace, so the client's type has to be written with its
// namespace here.
struct Settings {
  engine::Settings client;
  std::string hostPath;      // path of HostUrl below the web root ("bingo")
  std::string devTablePath;  // path of devTableServer below the web root ("tables")
};

// The path of an http(s) address, without its leading "/"; nullopt for anything else.
std::optional<std::string> UrlPath(const std::string& url, std::string* error) {
  static const std::regex shape(R"(^https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?(/.*)?$)");
  std::smatch match;
  if (!std::regex_match(url, match, shape)) {
    *error = "\"" + url + "\" is not an http or https address";
    return std::nullopt;
  }
  std::string path = match[2].str();
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  while (!path.empty() && path.back() == '/') path.pop_back();
  // The path becomes a folder of the output, so it has to pass the same name test as content
  // files.
  if (!path.empty() && !engine::IsSafeAssetFileName(path, error)) return std::nullopt;
  return path;
}

// --- One resource version --------------------------------------------------------------------------

struct VersionBuild {
  // The names kept here refer to files below root, so that folder must stay until Pack has copied
  // from it.
  std::string version;
  fs::path root;                         // the staging copy of B
  std::set<std::string> startupFiles;    // what the shipped archive takes: tables, bundles, manifests
  std::vector<bingo::DigestEntry> assetDigests;  // "<bundle path>#<text asset>"
};

// Writes one version below its own root. It holds references to the sources, settings and errors,
// which must outlive it. One object serves one Build call: written_ keeps the claimed paths, so a
// second call would report them as collisions.
class VersionBuilder {
 public:
  VersionBuilder(const Sources& sources, const Settings& settings, const std::string& version,
                 const std::string& shippedVersion, bool isServer, fs::path root, Errors& errors)
      : sources_(sources),
        settings_(settings),
        shippedVersion_(shippedVersion),
        isServer_(isServer),
        errors_(errors) {
    build_.version = version;
    build_.root = std::move(root);
  }

  std::optional<VersionBuild> Build(const SigningKey& key) {
    // The order of the steps matters. Tables fills tableText_, which RowPacks reads; bundles must
    // be on disk before the manifest of their folder is made; ResourceList must write its table
    // before Digests hashes what lies below root.
    Write("version.txt", build_.version);
    build_.startupFiles.insert("version.txt");
    Tables();
    Scripts();
    std::set<std::string> bundleFolders;
    for (const auto& [path, files] : sources_.bundles) {
      if (WriteBundle(path, files, sources_.bundles)) build_.startupFiles.insert(path);
      // Several bundles can share a folder, and the set gives that folder one manifest.
      bundleFolders.insert(Parent(path));
    }
    for (const auto& [path, files] : sources_.packBundles) {
      WriteBundle(path, files, sources_.packBundles);
      bundleFolders.insert(Parent(path));
    }
    for (const auto& folder : bundleFolders) {
      // A bundle directly below bundles/ or packs/ has no folder name from which to form the
      // manifest name.
      if (folder.empty()) {
        errors_.Add(Any(sources_.bundles, sources_.packBundles, folder), "", "a bundle needs a folder of its own");
        continue;
      }
      std::string why;
      // The folder Common/Map gets the manifest Common/Map/Map. ResourceList writes the same last
      // segment, Map, in its ABManifestName column.
      const std::string manifest = Join(folder, LastSegment(folder));
      // The path is claimed by hand because the engine writes the manifest, not Write. PackFiles
      // runs later, so a pack file aimed at this path is reported there.
      if (!written_.insert(manifest).second || engine::Exists(build_.root / manifest)) {
        errors_.Add(manifest + ": the manifest of " + folder + " collides with another file");
        continue;
      }
      auto written = engine::ManifestWriter::WriteForFolder(build_.root / folder, &why, kFixedStamp);
      if (!written) {
        errors_.Add("manifest of " + folder + ": " + why);
      } else if (HasStartupBundle(folder)) {
        // A folder with bundles from packs/ alone keeps its manifest out of the shipped archive.
        build_.startupFiles.insert(manifest);
      }
    }
    PackFiles();
    RowPacks();
    ResourceList();
    // Signing starts only when no error is recorded. errors_ is shared between builders, so a
    // fault in the shipped version also stops the server version here, after its own checks have
    // run.
    if (errors_.Any()) return std::nullopt;
    Digests(key);
    if (errors_.Any()) return std::nullopt;
    return build_;
  }

 private:
  bool HasStartupBundle(const std::string& folder) const {
    for (const auto& [path, files] : sources_.bundles)
      if (Parent(path) == folder) return true;
    return false;
  }

  // Finds a source folder to name in the error message, looking through a before b. With no match
  // it gives an empty path.
  static fs::path Any(const std::map<std::string, Files>& a, const std::map<std::string, Files>& b,
                      const std::string& folder) {
    for (const auto* map : {&a, &b})
      for (const auto& [path, files] : *map)
        if (Parent(path) == folder && !files.empty()) return files.begin()->second.path.parent_path();
    return {};
  }

  // Every output path has one source: a pack file or bundle that lands on a path the build writes
  // already (a table, a script, a version file, another bundle, a manifest) would replace it unseen.
  void Write(const std::string& relative, std::string_view bytes, const fs::path& source = {}) {
    // The set catches paths claimed during this build, the disk test whatever else stands there.
    // The first writer keeps the path and the later one is reported, by its source file when that
    // is known.
    if (!written_.insert(relative).second || engine::Exists(build_.root / relative)) {
      if (source.empty()) {
        errors_.Add(relative + ": two sources write this path of version " + build_.version);
      } else {
        errors_.Add(source, "", "lands on " + relative + ", which another source of version " + build_.version +
                                    " writes");
      }
      return;
    }
    std::string why;
    if (!WriteBytes(build_.root / relative, bytes, &why)) errors_.Add(why);
  }

  // Records the fault itself, so a caller only has to skip the file when nothing comes back.
  std::optional<std::string> Read(const fs::path& path) {
    std::string why;
    auto bytes = engine::ReadFile(path, &why);
    if (!bytes) errors_.Add(path, "", "cannot read: " + why);
    return bytes;
  }

  void Tables() {
    for (const auto& [name, source] : sources_.tables) {
      if (name == "AllVersion.csv") continue;  // written from the version's files below
      if (!name.ends_with(".csv")) {
        errors_.Add(source.path, "", "a table ends in \".csv\"");
        continue;
      }
      auto bytes = Read(source.path);
      if (!bytes) continue;
      std::vector<TableProblem> problems = CheckTable(*bytes);
      for (const auto& problem : problems) errors_.Add(source.path, problem.place, problem.reason);
      // A table with problems is not written and does not enter tableText_, so the later checks
      // treat it as absent.
      if (!problems.empty()) continue;
      // The addresses go in before the text is stored, so tableText_ holds what the version
      // contains and not the source text.
      if (name == "Mod_Ip.csv") {
        std::string why;
        auto written = RewriteIpTable(*bytes, settings_.client, &why);
        if (!written) {
          errors_.Add(source.path, "", why);
          continue;
        }
        bytes = std::move(*written);
      }
      Write("config/" + name, *bytes);
      build_.startupFiles.insert("config/" + name);
      tableText_[name] = *bytes;
    }
    // Of all tables, just this one and the load list below are required by name.
    if (!tableText_.count("Mod_Ip.csv")) errors_.Add("content/tables: Mod_Ip.csv is missing");
    auto list = tableText_.find("LoadCSVControl.csv");
    if (list == tableText_.end()) {
      errors_.Add("content/tables: LoadCSVControl.csv is missing");
      return;
    }
    // at finds its entry here, because the names in tableText_ are taken from the keys of
    // sources_.tables.
    const fs::path listPath = sources_.tables.at("LoadCSVControl.csv").path;
    for (const auto& problem : CheckLoadList(list->second, [this](const std::string& table) {
           return tableText_.count(table) > 0;
         }))
      errors_.Add(listPath, problem.place, problem.reason);
  }

  void Scripts() {
    engine::ZipWriter zip;
    zip.SetTimeStamp(kFixedStamp);
    for (const auto& [name, source] : sources_.scripts) {
      if (!name.ends_with(".lua")) {
        errors_.Add(source.path, "", "a script source ends in \".lua\"");
        continue;
      }
      auto bytes = Read(source.path);
      if (!bytes) continue;
      // The check needs the plain source, so it comes before the scrambling. The display name
      // serves as chunk name, so Lua's message already names the file and is added without a
      // prefix.
      if (auto problem = CompileCheck(*bytes, errors_.Name(source.path))) {
        errors_.Add(*problem);
        continue;
      }
      // LuaFileEncrypt changes the bytes in place through the span, so it works on a copy. The
      // same scrambled bytes go to the loose file and into the zip: ui/A.lua becomes
      // LuaScript/ui/A.lua.txt on disk and ui/A.lua.txt in LuaScript.zip.
      std::string scrambled = *bytes;
      bingo::CryptologyHelper::LuaFileEncrypt(
          std::span<uint8_t>(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size()));
      const std::string stored = name + ".txt";
      Write("LuaScript/" + stored, scrambled);
      build_.startupFiles.insert("LuaScript/" + stored);
      // The move has to come last, as Write above still reads the bytes.
      zip.Add(stored, std::move(scrambled));
    }
    std::string why;
    auto archive = zip.ToBytes(&why);
    if (!archive) {
      errors_.Add("LuaScript.zip: " + why);
      return;
    }
    // Not entered in startupFiles, so the shipped archive carries the loose scripts and not this
    // zip.
    Write("LuaScript.zip", *archive);
  }

  // A bundle folder's index and files, written through the engine's writer so that the client's
  // reader accepts exactly what the packer wrote.
  bool WriteBundle(const std::string& path, const Files& files, const std::map<std::string, Files>& siblings) {
    auto indexSource = files.find(std::string(engine::kBundleIndexFile));
    // begin is valid because SplitBundles creates a bundle entry by putting a file into it, so the
    // map is not empty.
    const fs::path folder = files.begin()->second.path.parent_path();
    if (indexSource == files.end()) {
      errors_.Add(path + ": the bundle folder has no index.json");
      return false;
    }
    auto text = Read(indexSource->second.path);
    if (!text) return false;
    std::string why;
    auto index = engine::AssetIndex::Parse(*text, &why);
    if (!index) {
      errors_.Add(indexSource->second.path, "", why);
      return false;
    }
    // From here on a fault clears ok and the walk goes on, so one run can report several faults of
    // the same bundle.
    bool ok = true;
    engine::BundleWriter writer(index->bundle);
    writer.SetTimeStamp(kFixedStamp);
    for (const auto& dependency : index->dependencies) {
      // siblings is the map this bundle came from, so a bundle in packs/ cannot depend on one in
      // bundles/. For Common/Map/map.respak the dependency atlas.respak means
      // Common/Map/atlas.respak.
      if (!siblings.count(Join(Parent(path), dependency))) {
        errors_.Add(indexSource->second.path, "dependencies",
                    "\"" + dependency + "\" is not a bundle of the same folder");
        ok = false;
      }
      writer.AddDependency(dependency);
    }
    // Holds the files the index accounts for; the loop after this one uses it to find leftovers.
    std::set<std::string> named;
    for (const auto& asset : index->assets) {
      writer.AddAsset(asset.name, asset.kind, asset.file, asset.fields);
      if (asset.file.empty() || !named.insert(asset.file).second) continue;
      auto source = files.find(asset.file);
      if (source == files.end()) {
        errors_.Add(indexSource->second.path, "asset \"" + asset.name + "\"", "file \"" + asset.file + "\" is missing");
        ok = false;
        continue;
      }
      auto bytes = Read(source->second.path);
      if (!bytes) {
        ok = false;
        continue;
      }
      // The hash is taken before the bytes are moved into the writer below. Its entry has a name
      // such as Common/Map/map.respak#info and joins the digest of the whole bundle file in
      // Digests.
      if (asset.kind == engine::AssetKind::Text)
        build_.assetDigests.push_back({engine::Sha256Hex(*bytes), path + "#" + asset.name});
      writer.AddFile(asset.file, std::move(*bytes));
    }
    // A file the index does not name would be left out of the packed bundle without notice, so it
    // is an error.
    for (const auto& [name, source] : files) {
      if (name != engine::kBundleIndexFile && !named.count(name)) {
        errors_.Add(source.path, "", "not named by the bundle's index.json");
        ok = false;
      }
    }
    if (!ok) return false;
    auto bytes = writer.ToBytes(&why);
    if (!bytes) {
      errors_.Add(folder, "", why);
      return false;
    }
    // The index source goes along so that a collision is reported against a file of the content
    // tree.
    Write(path, *bytes, indexSource->second.path);
    return true;
  }

  void PackFiles() {
    for (const auto& [name, source] : sources_.packFiles) {
      auto bytes = Read(source.path);
      if (!bytes) continue;
      // A problem found here does not hold back the Write below; the recorded error stops the
      // version later in Build.
      if (LastSegment(name) == kVersionFile) CheckVersionFileOf(name, source.path, *bytes);
      Write(name, *bytes, source.path);
    }
  }

  void CheckVersionFileOf(const std::string& name, const fs::path& path, const std::string& bytes) {
    VersionFileCheck check = CheckVersionFile(bytes, errors_.Name(path));
    for (const auto& problem : check.problems) errors_.Add(path, problem.place, problem.reason);
    // Group 1 is the level number. For Game/Game1/HotfixMain.lua.txt the value a.lua must exist as
    // script source game1/a.lua. For another pack, such as BottomGame/GameSceneAsset/Game7, the
    // file sought is lua/a.lua.txt in the pack's own folder.
    static const std::regex level(R"(^Game/Game([0-9]+)/HotfixMain\.lua\.txt$)");
    std::smatch match;
    const bool isLevel = std::regex_match(name, match, level);
    const std::string folder = Parent(name);
    for (const auto& [key, value] : check.scriptList) {
      std::string why;
      // The value comes out of the executed version file, so it is tested before it becomes part
      // of a path.
      if (!engine::IsSafeAssetFileName(value, &why)) {
        errors_.Add(path, "version_lua_list[\"" + key + "\"]", "unsafe name \"" + value + "\": " + why);
        continue;
      }
      if (isLevel) {
        // Module files of the level: stored scrambled under LuaScript/game<N>/ as "<value>.txt".
        const std::string script = "game" + match[1].str() + "/" + value;
        if (!value.ends_with(".lua") || !sources_.scripts.count(script))
          errors_.Add(path, "version_lua_list[\"" + key + "\"]",
                      "names LuaScript/" + script + ".txt, which content/scripts/" + script + " does not provide");
      } else if (!sources_.packFiles.count(folder + "/lua/" + value + ".txt")) {
        errors_.Add(path, "version_lua_list[\"" + key + "\"]", "names " + folder + "/lua/" + value + ".txt, which is missing");
      }
    }
  }

  bool HasPackFile(const std::string& name) const { return sources_.packFiles.count(name) > 0; }
  bool HasPackBundle(const std::string& name) const { return sources_.packBundles.count(name) > 0; }

  // Rows of the tables that name packs: each must find its pack in the tree.
  void RowPacks() {
    // A table that is absent or was refused parses as empty text, so it gives no rows and adds no
    // errors here.
    auto rows = [this](const std::string& table) { return ParseTable(tableText_.count(table) ? tableText_[table] : ""); };
    const fs::path variantPath = sources_.tables.count("BottomGame.csv") ? sources_.tables.at("BottomGame.csv").path : "";
    for (const auto& row : rows("BottomGame.csv").rows) {
      const std::string id = row.Get("Id");
      const std::string place = "row Id " + id;
      // The Id becomes part of a folder name, so an unsafe one ends the checks of its row. Id 7
      // leads to BottomGame/GameSceneAsset/Game7.
      if (!engine::IsSafeId(id)) {
        errors_.Add(variantPath, place, "Id is not a safe name");
        continue;
      }
      const std::string folder = "BottomGame/GameSceneAsset/Game" + id;
      if (row.Get("RootAssetName") != "Game" + id)
        errors_.Add(variantPath, place, "RootAssetName must be the pack's manifest name \"Game" + id + "\"");
      if (!HasPackFile(folder + "/" + std::string(kVersionFile)))
        errors_.Add(variantPath, place, "no variant pack: " + folder + "/" + std::string(kVersionFile) + " is missing");
      // Names the bundle file inside the pack folder. The keys of packBundles end in ".respak", so
      // the cell needs that ending too.
      const std::string scene = row.Get("SceneAssetName");
      if (!engine::IsSafeId(scene) || !HasPackBundle(folder + "/" + scene))
        errors_.Add(variantPath, place, "no variant pack bundle " + folder + "/" + scene);
    }
    const fs::path buttonPath =
        sources_.tables.count("Mod_SystemUIBtn.csv") ? sources_.tables.at("Mod_SystemUIBtn.csv").path : "";
    for (const auto& row : rows("Mod_SystemUIBtn.csv").rows) {
      // Rows of another Type are not checked for a pack.
      if (row.Get("Type") != "2") continue;
      const std::string place = "row Id " + row.Get("Id");
      std::string number = row.Get("GiftPackageForActiveSysId");
      // An empty, zero or negative number means that the row's own Id is used: Id 12 with the
      // value -1 leads to Activity12.
      if (number.empty() || number == "0" || number.front() == '-') number = row.Get("Id");
      const std::string show = row.Get("ShowPrefabABLocalPath");
      std::string why;
      if (!engine::IsSafeId(number) || !engine::IsSafeAssetFileName(show, &why)) {
        errors_.Add(buttonPath, place, "unsafe activity pack place \"" + show + "\"");
        continue;
      }
      // Goes up two levels from the shown path. With Activity/Activity12/x.respak and number 12,
      // the parent is Activity, and the pack must have its version file and activity12.respak in
      // Activity/Activity12.
      const std::string parent = Parent(Parent(show));
      const std::string folder = Join(parent, "Activity" + number);
      if (!HasPackFile(folder + "/" + std::string(kVersionFile)) || !HasPackBundle(folder + "/activity" + number + ".respak"))
        errors_.Add(buttonPath, place, "no activity pack in " + folder);
    }
  }

  void ResourceList() {
    std::vector<std::array<std::string, 3>> rows;
    // With 1.0 shipped and 1.1 on the server, the server build lists a table from update/ as 1.1
    // and an untouched one as 1.0. The shipped build lists 1.0 throughout.
    auto versionOf = [this](bool changed) { return isServer_ && changed ? build_.version : shippedVersion_; };
    for (const auto& [name, source] : sources_.tables) {
      // A source of this name is not used, as the list written below takes its place.
      if (name == "AllVersion.csv") continue;
      rows.push_back({"config/" + name, "", versionOf(source.fromUpdate)});
    }
    // Bundles below packs/ get no row in this list.
    for (const auto& [path, files] : sources_.bundles)
      rows.push_back({path, LastSegment(Parent(path)), versionOf(Changed(files))});
    // Tables and bundles are sorted together by name, so the same sources give the same text.
    std::sort(rows.begin(), rows.end());
    std::string text = "FileName,ABManifestName,Version\r\n";
    for (const auto& row : rows) text += row[0] + "," + row[1] + "," + row[2] + "\r\n";
    Write("config/AllVersion.csv", text);
    build_.startupFiles.insert("config/AllVersion.csv");
  }

  void Digests(const SigningKey& key) {
    // Starts with the text assets inside bundles. The walk below adds the files as they are
    // stored, so scripts are hashed in their scrambled form.
    std::vector<bingo::DigestEntry> entries = build_.assetDigests;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(build_.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      std::string name = it->path().lexically_relative(build_.root).generic_string();
      // The list cannot hold its own digest.
      if (name == bingo::ScriptTrust::kListName) continue;
      auto bytes = Read(it->path());
      if (bytes) entries.push_back({engine::Sha256Hex(*bytes), name});
    }
    // An exception raised while the list is built becomes an ordinary entry in errors_, which
    // Build tests right after this step.
    try {
      std::string body = bingo::DigestList::Format(build_.version, std::move(entries));
      // The signature covers the body exactly as Format returned it. The empty vector that Sign
      // gives on failure is caught by the size test.
      auto signature = key.Sign(body);
      if (signature.size() != 64) {
        errors_.Add("digests.txt: signing failed");
        return;
      }
      Write(std::string(bingo::ScriptTrust::kListName),
            bingo::DigestList::Assemble(std::span<const uint8_t>(signature.data(), signature.size()), body));
      build_.startupFiles.insert(std::string(bingo::ScriptTrust::kListName));
    } catch (const std::exception& e) {
      errors_.Add(std::string("digests.txt: ") + e.what());
    }
  }

  const Sources& sources_;
  const Settings& settings_;
  std::string shippedVersion_;
  bool isServer_;
  Errors& errors_;
  VersionBuild build_;
  // Accepted tables as written, by file name. Tables fills it, and the load list check and
  // RowPacks read it.
  std::map<std::string, std::string> tableText_;
  // Output paths claimed so far, relative to the version's root.
  std::set<std::string> written_;
};

// --- The rest of the output --------------------------------------------------------------------------

bool CopyTree(const fs::path& from, const fs::path& to, Errors& errors) {
  // Listing through ListTree leaves out hidden files and refuses links and unsafe names. A missing
  // source folder copies nothing and still counts as success.
  for (const auto& [relative, path] : ListTree(from, errors)) {
    std::error_code ec;
    fs::create_directories((to / relative).parent_path(), ec);
    fs::copy_file(path, to / relative, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      errors.Add(path, "", "cannot copy: " + ec.message());
      return false;
    }
  }
  return true;
}

void CheckResources(const fs::path& folder, Errors& errors) {
  auto text = engine::ReadFile(folder / engine::kBundleIndexFile);
  if (!text) {
    errors.Add(folder / engine::kBundleIndexFile, "", "missing");
    return;
  }
  std::string why;
  auto index = engine::AssetIndex::Parse(*text, &why);
  if (!index) {
    errors.Add(folder / engine::kBundleIndexFile, "", why);
    return;
  }
  // These resources stay a plain folder, so the test covers the index and the presence of the
  // files it names, without packing anything.
  for (const auto& asset : index->assets)
    if (!asset.file.empty() && !engine::IsFile(folder / asset.file))
      errors.Add(folder / engine::kBundleIndexFile, "asset \"" + asset.name + "\"", "file \"" + asset.file + "\" is missing");
}

std::string FilesList(const fs::path& root, std::size_t* count) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string name = it->path().lexically_relative(root).generic_string();
    // The list does not name itself.
    if (name == "files.txt") continue;
    std::ifstream in(it->path(), std::ios::binary);
    auto digest = engine::Sha256HexStream(in);
    lines.emplace_back(name, digest.value_or(""));
  }
  // The order of a directory walk is not fixed, so the lines are sorted by name.
  std::sort(lines.begin(), lines.end());
  std::string text;
  // Digest, two spaces, name: the layout that sha256sum prints and can check.
  for (const auto& [name, digest] : lines) text += digest + "  " + name + "\n";
  *count = lines.size();
  return text;
}

struct PackDescription {
  std::string shipped;
  std::string server;
  std::vector<std::string> platforms;
};

std::optional<PackDescription> ReadPackJson(const fs::path& path, Errors& errors) {
  auto text = engine::ReadFile(path);
  if (!text) {
    errors.Add(path, "", "missing");
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // test catches.
  Json json = Json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    errors.Add(path, "", "not a JSON object");
    return std::nullopt;
  }
  PackDescription description;
  // contains is asked before operator[], which on a non-const object would insert a missing key as
  // null.
  if (!json.contains("format") || !json["format"].is_number_integer() || json["format"].get<int>() != 1)
    errors.Add(path, "format", "must be 1");
  for (auto [key, target] : {std::pair{"shippedVersion", &description.shipped}, std::pair{"serverVersion", &description.server}}) {
    if (!json.contains(key) || !json[key].is_string() || !IsVersionText(json[key].get<std::string>())) {
      errors.Add(path, key, "must be a version text of two to four dotted integers");
    } else {
      *target = json[key].get<std::string>();
    }
  }
  if (!json.contains("platforms") || !json["platforms"].is_array()) {
    errors.Add(path, "platforms", "must be a list of platform names");
  } else {
    for (const auto& item : json["platforms"]) {
      if (!item.is_string() || !IsPlatformName(item.get<std::string>())) {
        errors.Add(path, "platforms", "holds an unknown platform");
      } else {
        description.platforms.push_back(item.get<std::string>());
      }
    }
  }
  // CompareVersions uses std::stol, which throws on text that is not a number, so it must not run
  // until both versions have passed their test. Pack calls this with a still empty list, so Any
  // speaks of this file alone.
  if (errors.Any()) return std::nullopt;
  if (CompareVersions(description.server, description.shipped) < 0)
    errors.Add(path, "serverVersion", "is older than shippedVersion");
  return errors.Any() ? std::nullopt : std::optional(description);
}

PackResult Fail(int status, std::vector<std::string> errors) {
  PackResult result;
  result.status = status;
  result.errors = std::move(errors);
  return result;
}

// An output folder is replaced only when it is missing, empty, or an earlier packer output.
bool MayReplace(const fs::path& out) {
  std::error_code ec;
  if (!fs::exists(out, ec)) return true;
  if (!fs::is_directory(out, ec)) return false;
  // Pack writes files.txt into its output, so its presence marks an earlier result.
  return fs::is_empty(out, ec) || fs::is_regular_file(out / "files.txt", ec);
}

}  // namespace

PackResult Pack(const PackOptions& options) {
  if (options.content.empty() || options.out.empty()) return Fail(kBadUsage, {"--content and --out are required"});
  const fs::path content = fs::absolute(options.content).lexically_normal();
  const fs::path out = fs::absolute(options.out).lexically_normal();
  if (!fs::is_directory(content)) return Fail(kBadUsage, {"content folder " + content.string() + " does not exist"});
  // The added slash makes the comparison work on whole folder names: /w/content-out does not count
  // as inside /w/content, while /w/content/out does.
  if ((out.string() + "/").starts_with(content.string() + "/") || (content.string() + "/").starts_with(out.string() + "/"))
    return Fail(kBadUsage, {"output folder " + out.string() + " and content folder overlap"});
  // A path that ends in a slash has an empty filename. The staging and old folders are named from
  // it, so such a path is refused.
  if (out.filename().empty() || !MayReplace(out))
    return Fail(kBadUsage, {"output folder " + out.string() + " exists and is not a packer output"});

  Settings settings;
  if (options.settings) {
    auto loaded = engine::LoadSettings(*options.settings);
    if (!loaded.settings) return Fail(kBadUsage, {"settings: " + loaded.error});
    settings.client = *loaded.settings;
  }
  {
    std::string why;
    auto host = UrlPath(settings.client.HostUrl, &why);
    if (!host) return Fail(kBadUsage, {"settings: HostUrl: " + why});
    auto tables = UrlPath(settings.client.devTableServer, &why);
    if (!tables) return Fail(kBadUsage, {"settings: devTableServer: " + why});
    settings.hostPath = *host;
    settings.devTablePath = *tables;
    // Tables have no quoting, so a comma or line break in these values would shift the cells or
    // split the rows that RewriteIpTable writes.
    for (const std::string* value : {&settings.client.HostUrl, &settings.client.hallHost})
      if (value->find_first_of(",\r\n") != std::string::npos)
        return Fail(kBadUsage, {"settings: \"" + *value + "\" cannot stand in a table cell"});
  }
  for (const auto& platform : options.platforms)
    if (!IsPlatformName(platform)) return Fail(kBadUsage, {"--platforms: unknown platform \"" + platform + "\""});

  Errors errors(content);
  auto description = ReadPackJson(content / "pack.json", errors);
  if (!description) return Fail(kContentError, errors.Lines());
  // Platforms from the options replace those of pack.json; the two lists are not merged.
  const std::vector<std::string> platforms = options.platforms.empty() ? description->platforms : options.platforms;
  if (platforms.empty()) return Fail(kBadUsage, {"no platform to build"});

  // The default key folder lies beside the output and not in it, so replacing the output leaves
  // the keys in place. The folder is made even if the content turns out to have errors.
  const fs::path keyFolder = options.keys ? fs::absolute(*options.keys) : out.parent_path() / "content-keys";
  std::string keyError;
  auto key = SigningKey::LoadOrCreate(keyFolder, &keyError);
  if (!key) return Fail(kBadUsage, {"keys: " + keyError});

  // The script scrambling is the client's own, with the key of these settings.
  const engine::Settings previous = engine::Settings::Current();
  // Changes shared state that the script scrambling reads, so it must be set before a builder
  // runs.
  engine::Settings::Current().scriptFileKey = settings.client.scriptFileKey;
  // Puts the old settings back on each way out of Pack. previous is a copy declared earlier, so it
  // is still alive when this destructor runs.
  struct Restore {
    const engine::Settings& previous;
    ~Restore() { engine::Settings::Current() = previous; }
  } restore{previous};

  // The shipped version is built from base alone, the server version from base with the update
  // laid over it.
  Sources base = Collect(content, false, errors);
  Sources update = Collect(content / "update", true, errors);
  Sources server = Merge(base, update);
  CheckResources(content / "resources", errors);
  if (errors.Any()) return Fail(kContentError, errors.Lines());

  // A sibling of the output, so the final rename stays within one parent folder: /w/dist is built
  // in /w/.dist.staging. Remains of an earlier run are removed first.
  const fs::path staging = out.parent_path() / ("." + out.filename().string() + ".staging");
  std::error_code ec;
  fs::remove_all(staging, ec);
  // Removes the staging folder on each early return. After the final rename the path no longer
  // exists and there is nothing left to remove.
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{staging};
  fs::create_directories(staging, ec);

  // The web folder mirrors the path of HostUrl, so the path bingo gives web/bingo.
  const std::string web = settings.hostPath.empty() ? "web" : "web/" + settings.hostPath;
  VersionBuilder shippedBuilder(base, settings, description->shipped, description->shipped, false,
                                staging / ".versions" / description->shipped, errors);
  auto shipped = shippedBuilder.Build(*key);
  std::optional<VersionBuild> serverBuild;
  // With equal versions one build serves as both.
  if (description->server == description->shipped) {
    serverBuild = shipped;
  } else {
    VersionBuilder serverBuilder(server, settings, description->server, description->shipped, true,
                                 staging / ".versions" / description->server, errors);
    serverBuild = serverBuilder.Build(*key);
  }
  if (!shipped || !serverBuild || errors.Any()) return Fail(kContentError, errors.Lines());

  for (const VersionBuild* build : {&*shipped, &*serverBuild}) {
    for (const auto& platform : platforms) {
      fs::path target = staging / web / build->version / platform;
      // The target is already there when both versions are the same or a platform is listed twice.
      if (fs::exists(target)) continue;
      CopyTree(build->root, target, errors);
    }
  }
  // The shipped folder: the shipped version's start-up files and script tree, never packs.
  {
    engine::ZipWriter zip;
    zip.SetTimeStamp(kFixedStamp);
    // startupFiles is a sorted set, so the archive gets its entries in a fixed order. Names are
    // relative to the version's root.
    for (const auto& name : shipped->startupFiles) zip.AddFile(name, shipped->root / name);
    std::string why;
    engine::MakeFolders(staging / "streaming");
    if (!zip.Save(staging / "streaming" / "assets.zip", &why)) errors.Add("streaming/assets.zip: " + why);
    WriteBytes(staging / "streaming" / "version.txt", shipped->version, &why);
  }
  // The builds were just the source for the copies above. They have to go before FilesList walks
  // the staging folder and before that folder becomes the output.
  fs::remove_all(staging / ".versions", ec);
  std::string why;
  WriteBytes(staging / web / "version.txt", serverBuild->version, &why);
  CopyTree(content / "web" / "icons", staging / web / "icons", errors);
  CopyTree(content / "web" / "devtables",
           settings.devTablePath.empty() ? staging / "web" : staging / "web" / settings.devTablePath, errors);
  CopyTree(content / "resources", staging / "resources", errors);
  CopyTree(content / "autoplay", staging / "autoplay", errors);

  // The paths point into out and not into staging, because the tree is moved there before a client
  // reads this file.
  Json clientSettings = {
      {"builtinResourcesPath", (out / "resources").string()},
      {"streamingAssetsPath", (out / "streaming").string()},
      {"digestListPublicKey", key->PublicKeyHex()},
      {"scriptFileKey", settings.client.scriptFileKey},
      {"HostUrl", settings.client.HostUrl},
      {"hallHost", settings.client.hallHost},
      {"hallPort", settings.client.hallPort},
      {"platform", settings.client.platform},
  };
  WriteBytes(staging / "client-settings.json", clientSettings.dump(2) + "\n", &why);
  if (errors.Any()) return Fail(kContentError, errors.Lines());

  PackResult result;
  // Comes after the other files so that the list covers them. FilesList runs before WriteBytes
  // opens its file, as it is an argument of the call.
  WriteBytes(staging / "files.txt", FilesList(staging, &result.fileCount), &why);

  // Swap the finished tree in; the old output goes only once the new one stands.
  const fs::path old = out.parent_path() / ("." + out.filename().string() + ".old");
  // Removes an old folder left from an earlier run, which would stand in the way of the rename.
  fs::remove_all(old, ec);
  if (fs::exists(out)) fs::rename(out, old, ec);
  if (ec) return Fail(kBadUsage, {"cannot move the old output aside: " + ec.message()});
  fs::rename(staging, out, ec);
  if (ec) {
    // Tries to put the previous output back. Its result goes into a separate error code, so the
    // message below still gives the reason of the failed move.
    std::error_code ignored;
    fs::rename(old, out, ignored);
    return Fail(kBadUsage, {"cannot put the output in place: " + ec.message()});
  }
  fs::remove_all(old, ec);

  result.publicKeyHex = key->PublicKeyHex();
  std::string joined;
  for (const auto& platform : platforms) joined += (joined.empty() ? "" : ",") + platform;
  result.summary = "packed shipped " + shipped->version + ", server " + serverBuild->version + " (" + joined + "): " +
                   std::to_string(result.fileCount) + " files, public key " + result.publicKeyHex;
  return result;
}

// The status doubles as the exit code of the program. Parsing stops at the first wrong argument,
// before Pack is called.
int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  static const char* usage =
      "usage: bingo-pack --content DIR --out DIR [--settings FILE] [--keys DIR] [--platforms LIST]";
  PackOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the value, so the loop does not read it as an option. At the end of the list
    // it gives null.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    const std::string* next = nullptr;
    if (arg == "--help" || arg == "-h") {
      out << usage << "\n";
      return kBuilt;
    }
    if (arg != "--content" && arg != "--out" && arg != "--settings" && arg != "--keys" && arg != "--platforms") {
      err << "bingo-pack: unknown option " << arg << "\n" << usage << "\n";
      return kBadUsage;
    }
    // An empty value is refused like a missing one.
    if (!(next = value()) || next->empty()) {
      err << "bingo-pack: " << arg << " needs a value\n" << usage << "\n";
      return kBadUsage;
    }
    if (arg == "--content") options.content = *next;
    if (arg == "--out") options.out = *next;
    if (arg == "--settings") options.settings = fs::path(*next);
    if (arg == "--keys") options.keys = fs::path(*next);
    // A repeated --platforms adds to the list, while the other options keep the last value.
    // "android,,ios" gives an empty middle item, which Pack refuses as an unknown platform.
    if (arg == "--platforms") {
      std::stringstream list(*next);
      std::string item;
      while (std::getline(list, item, ',')) options.platforms.push_back(item);
    }
  }
  if (options.content.empty() || options.out.empty()) {
    err << "bingo-pack: --content and --out are required\n" << usage << "\n";
    return kBadUsage;
  }
  PackResult result = Pack(options);
  // Content errors already begin with the file they concern, so the program name is put before
  // usage errors alone.
  for (const auto& line : result.errors) err << (result.status == kBadUsage ? "bingo-pack: " : "") << line << "\n";
  if (result.status != kBuilt) {
    if (result.status == kContentError) err << "bingo-pack: " << result.errors.size() << " content error(s)\n";
    return result.status;
  }
  out << result.summary << "\n";
  return kBuilt;
}

}  // namespace pack
