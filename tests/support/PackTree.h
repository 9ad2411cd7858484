// A resource server tree of packs for tests, as the content packer would publish it: version files,
// bundles with their folders' manifests, plain scripts, every file listed in the version's signed
// "digests.txt". Files are written at once; Sign() rewrites the list, so a test that changes a file and
// signs again publishes a new pack version.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/DigestSigner.h"

namespace testsupport {

class PackTree {
 public:
  // B = webRoot/hostPath/version/platform.
  PackTree(std::filesystem::path webRoot, std::string hostPath = "bingo", std::string version = "1.0.1",
           std::string platform = "android");

  const std::filesystem::path& Base() const { return base_; }
  const std::string& Version() const { return version_; }
  std::string PublicKeyHex() const { return signer.PublicKeyHex(); }

  // A file below B, listed (or not).
  void File(const std::string& relative, const std::string& bytes, bool listed = true);
  std::string Read(const std::string& relative) const;
  void Remove(const std::string& relative);

  // A version file "HotfixMain.lua.txt" setting version_code.version (and the lists when given).
  static std::string VersionText(const std::string& version, const std::vector<std::string>& luaList = {},
                                 const std::string& scene = {});

  // folder/name.respak for each bundle (name -> dependencies), with one text asset of padding bytes
  // each (incompressible, so that the file is about that long), and the folder's manifest named after
  // the folder.
  void Bundles(const std::string& folder, const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles,
               size_t paddingBytes = 64);

  // Level N: Game/GameN/HotfixMain.lua.txt and Game/GameN/GameNRes/gameNres.respak with its
  // dependencies (bundle file names of the same folder) and the manifest GameNRes.
  void Level(int id, const std::string& version, const std::vector<std::string>& dependencies = {},
             size_t paddingBytes = 64, const std::vector<std::string>& luaList = {});
  // Activity n under parent: <parent>/Activity<n>/{HotfixMain.lua.txt, activity<n>.respak, Activity<n>}.
  void Activity(int n, const std::string& parent, const std::string& version,
                const std::vector<std::string>& templates = {});
  // Pet round r: Common/Pet_r/{pet_r.respak, Pet_r}.
  void Pet(int round);
  // Variant id: BottomGame/GameSceneAsset/Game<id>/{HotfixMain.lua.txt, game<id>scene.respak (scene
  // "Game<id>Scene"), Game<id>}.
  void Variant(int id, const std::string& version);
  // A per-game set: Game/<name>/HotfixMain.lua.txt and lua/<script>.txt for each (script, text).
  void GameSet(const std::string& name, const std::string& version,
               const std::vector<std::pair<std::string, std::string>>& scripts,
               const std::string& scene = "Game/Game1/Game1Scene/game1scene.respak");

  // Writes B/digests.txt with every listed file; returns its bytes.
  std::string Sign();
  // The start-up's install of the list: persistent/digests.txt, then the trust store reloaded.
  void Install(const std::filesystem::path& persistent);

  DigestSigner signer;

 private:
  std::filesystem::path base_;
  std::string version_;
};

}  // namespace testsupport
