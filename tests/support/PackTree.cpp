/*
 * Builds a resource tree on disk for a test server and keeps a signer's entries in step with it.
 * The pack builders compose a version text and bundles, and send each finished file through
 * File(), which writes it and then updates its entry. A folder's manifest is made by the engine
 * from what is already on disk, so bundles must be written first. Changes to entries reach the
 * published list only when Sign() runs, and Install() also hands that list to the client side.
 */
#include "support/PackTree.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/scene/Bundle.h"
#include "scripting/ScriptTrust.h"
#include "support/BundleBuilder.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// Binary mode keeps the file byte for byte equal to the string the signer is given. The stream
// closes on return, so a manifest written next reads complete files.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Bytes that do not compress, so that a bundle's size is its padding's: the same name and size give
// the same bytes.
std::string Padding(const std::string& name, size_t size) {
  // Size and name both seed the generator, so bundles of equal size but different names still
  // differ in content.
  uint64_t x = 1469598103934665603ull ^ size;
  for (char c : name) x = (x ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  std::string out(size, '\0');
  for (auto& b : out) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    b = static_cast<char>(x);
  }
  return out;
}

// "Game/Game3/Game3Res" gives "Game3Res"; a folder without a slash is returned whole.
std::string LastSegment(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

// base_ is declared before version_ and so is initialised first, while the version parameter still
// holds its text; swapping the two members would build the path from a moved-from string.
PackTree::PackTree(fs::path webRoot, std::string hostPath, std::string version, std::string platform)
    : base_(webRoot / hostPath / version / platform), version_(std::move(version)) {
  fs::create_directories(base_);
}

// Writing an existing file again with listed false also drops its earlier entry, so the next list
// no longer names it.
void PackTree::File(const std::string& relative, const std::string& bytes, bool listed) {
  WriteBytes(base_ / relative, bytes);
  if (listed) signer.Add(relative, bytes); else signer.Remove(relative);
}

std::string PackTree::Read(const std::string& relative) const { return ReadBytes(base_ / relative); }

// The error code overload keeps a missing file from throwing, and the entry is dropped in either
// case.
void PackTree::Remove(const std::string& relative) {
  std::error_code ec;
  fs::remove(base_ / relative, ec);
  signer.Remove(relative);
}

// For the scripts a and b the second line reads version_lua_list = { "a", "b" }; for none it reads
// version_lua_list = {}. The scene line is left out altogether when scene is empty.
std::string PackTree::VersionText(const std::string& version, const std::vector<std::string>& luaList,
                                  const std::string& scene) {
  std::string text = "version_code = { version = \"" + version + "\" }\n";
  text += "version_lua_list = {";
  for (size_t i = 0; i < luaList.size(); ++i) text += (i ? ", \"" : " \"") + luaList[i] + "\"";
  text += luaList.empty() ? "}\n" : " }\n";
  if (!scene.empty()) text += "version_assetbundle_list = { scene = \"" + scene + "\" }\n";
  return text;
}

void PackTree::Bundles(const std::string& folder,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles,
                       size_t paddingBytes) {
  for (const auto& [name, deps] : bundles) {
    // The bundle's inner name is the file name without its extension: "game3res.respak" becomes
    // "game3res".
    BundleBuilder b(fs::path(name).stem().string());
    for (const auto& d : deps) b.AddDependency(d);
    b.AddText("padding", Padding(folder + "/" + name, paddingBytes));
    File(folder + "/" + name, b.Bytes());
  }
  // The manifest is read back and passed through File() because the engine's writer knows nothing
  // of the signer; without that step it would be on disk but not in the list.
  auto manifest = engine::ManifestWriter::WriteForFolder(base_ / folder);
  ASSERT_TRUE(manifest) << "manifest of " << folder;
  File(folder + "/" + LastSegment(folder), ReadBytes(*manifest));
}

void PackTree::Level(int id, const std::string& version, const std::vector<std::string>& dependencies,
                     size_t paddingBytes, const std::vector<std::string>& luaList) {
  const std::string n = std::to_string(id);
  const std::string pack = "Game/Game" + n;
  // The scene path is only named in the version text; no scene bundle is written here. Level 3
  // names "Game/Game3/Game3Scene/game3scene.respak".
  File(pack + "/HotfixMain.lua.txt", VersionText(version, luaList, pack + "/Game" + n + "Scene/game" + n + "scene.respak"));
  std::vector<std::pair<std::string, std::vector<std::string>>> bundles;
  // Each dependency becomes a bundle of its own without further dependencies, padded to the same
  // size as the main one.
  for (const auto& d : dependencies) bundles.push_back({d, {}});
  bundles.push_back({"game" + n + "res.respak", dependencies});
  Bundles(pack + "/Game" + n + "Res", bundles, paddingBytes);
}

void PackTree::Activity(int n, const std::string& parent, const std::string& version,
                        const std::vector<std::string>& templates) {
  // An empty parent puts the pack directly below the base, as "Activity5" and not "/Activity5".
  const std::string pack = (parent.empty() ? std::string() : parent + "/") + "Activity" + std::to_string(n);
  File(pack + "/HotfixMain.lua.txt", VersionText(version));
  BundleBuilder b("activity" + std::to_string(n));
  b.AddText("version", version);
  for (const auto& t : templates) b.AddTemplate(t, nlohmann::json{{"name", t}});
  File(pack + "/activity" + std::to_string(n) + ".respak", b.Bytes());
  auto manifest = engine::ManifestWriter::WriteForFolder(base_ / pack);
  ASSERT_TRUE(manifest);
  File(pack + "/Activity" + std::to_string(n), ReadBytes(*manifest));
}

void PackTree::Pet(int round) {
  const std::string r = std::to_string(round);
  // Round 2 gives "Common/Pet_2/pet_2.respak" and the manifest "Common/Pet_2/Pet_2".
  Bundles("Common/Pet_" + r, {{"pet_" + r + ".respak", {}}}, 4096);
}

void PackTree::Variant(int id, const std::string& version) {
  const std::string n = std::to_string(id);
  const std::string pack = "BottomGame/GameSceneAsset/Game" + n;
  File(pack + "/HotfixMain.lua.txt", VersionText(version));
  BundleBuilder b("game" + n + "scene");
  // The scene has a single root object that carries nothing but its name, such as "Game7" for id
  // 7.
  b.AddScene("Game" + n + "Scene", nlohmann::json{{"scene", "Game" + n + "Scene"}, {"roots", nlohmann::json::array({{{"name", "Game" + n}}})}});
  b.AddText("version", version);
  File(pack + "/game" + n + "scene.respak", b.Bytes());
  auto manifest = engine::ManifestWriter::WriteForFolder(base_ / pack);
  ASSERT_TRUE(manifest);
  File(pack + "/Game" + n, ReadBytes(*manifest));
}

void PackTree::GameSet(const std::string& name, const std::string& version,
                       const std::vector<std::pair<std::string, std::string>>& scripts, const std::string& scene) {
  // The version text lists the scripts in the order given and without the ".txt" that their files
  // carry.
  std::vector<std::string> list;
  for (const auto& [script, text] : scripts) {
    list.push_back(script);
    File("Game/" + name + "/lua/" + script + ".txt", text);
  }
  File("Game/" + name + "/HotfixMain.lua.txt", VersionText(version, list, scene));
}

// The list is written directly and not through File(), so it never gets an entry for itself.
std::string PackTree::Sign() {
  const std::string list = signer.Build(version_);
  WriteBytes(base_ / bingo::ScriptTrust::kListName, list);
  return list;
}

// Signs first, so the server tree and the persistent folder hold the same list; the reload comes
// last because it has to find the new file.
void PackTree::Install(const fs::path& persistent) {
  WriteBytes(persistent / bingo::ScriptTrust::kListName, Sign());
  bingo::ScriptTrust::Reload();
}

}  // namespace testsupport
