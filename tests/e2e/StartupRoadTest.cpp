// The start-up road end to end: the shipped loading scene "0Loading" of content/resources, a shipped
// archive of version 1, a loopback resource server with version 2 and the development hall server,
// all on ports the system chose. From an empty persistent folder the client unpacks, updates to
// version 2, loads the tables and the nine bundles, opens the hall connection and shows the login
// panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "core/LoadManager.h"
#include "devserver/HallServer.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/CryptologyHelper.h"
#include "network/NetLobby.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptTrust.h"
#include "support/DevServerFixture.h"
#include "support/DigestSigner.h"
#include "support/HallUiWorld.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// Binary mode keeps the CRLF pairs and the encrypted script bytes as they are on disk, so digests
// taken from the result match the file. A file that can't be opened gives an empty string, not an
// error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parent folders are made first because an output stream doesn't create them. An existing file
// is replaced as a whole.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Holds a client under a temporary folder together with the two servers it talks to. Version
// builds an install in memory, Publish lays one out in the tree the HTTP server reads, and Tree
// reports what the client ended up with on disk. Version needs both servers running, since their
// ports go into its tables.
class StartupRoad : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    savedSettings_ = engine::Settings::Current();
    bingo::TableRegistry::ResetAll();
    // The scene brings its own root object.
    engine::Destroy(root);
    engine::Runtime::RunFrames(1);
    bingo::ScriptTrust::ResetForTests();
    engine::Folders::SetBuiltinResources(fs::path(BINGO_SOURCE_DIR) / "content" / "resources");
    engine::Resources::Reload();
    streaming = temp->Path() / "streaming";
    served = temp->Path() / "served";
    fs::create_directories(streaming);
    engine::Folders::SetStreaming(streaming);
    http = std::make_unique<testsupport::HttpServer>(served);
    hall = testsupport::StartHallServer();
    // A fatal failure here ends the set-up and skips the test body, but TearDown still runs, which
    // is why it checks hall before stopping it.
    ASSERT_NE(hall, nullptr);
    auto& settings = engine::Settings::Current();
    // The client gets the public half of the signer's key, so the lists signed in Version and
    // Publish are checked against the key that made them.
    settings.digestListPublicKey = signer.PublicKeyHex();
    // This must equal the last folder name in Publish's base path.
    settings.platform = "android";
    settings.hallHost = "127.0.0.1";
    settings.hallPort = hall->Port();
    settings.HostUrl = http->Url("/bingo");
    bingo::GameManager::HostUrl = settings.HostUrl;
  }
  // The runtime is reset while both servers still exist, and the servers go after it. The saved
  // settings are put back before the base class tears down its own world.
  void TearDown() override {
    engine::Runtime::Reset();
    if (hall) hall->Stop();
    http.reset();
    bingo::TableRegistry::ResetAll();
    engine::Settings::Current() = savedSettings_;
    HallUiWorld::TearDown();
  }

  // The version is added as a Lua comment line, so the script does the same in both versions while
  // its bytes and digest differ. It has to be added before the encryption, which works in place on
  // the string's own buffer and so keeps its length.
  static std::string Script(const std::string& source, const std::string& version) {
    std::string text = Read(fs::path(BINGO_SOURCE_DIR) / "content/scripts" / source) + "\n-- " + version + "\n";
    bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
    return text;
  }

  // A whole install of a version, its digests.txt signed.
  Files Version(const std::string& version) {
    // Keys are paths relative to the install's root, with forward slashes, which is also the form
    // Tree produces.
    Files f;
    f["version.txt"] = version;
    // The row is put together at run time because the system picks the ports when the servers
    // start.
    f["config/Mod_Ip.csv"] =
        Crlf({"Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl",
              "1," + http->Url("/bingo") + ",127.0.0.1," + std::to_string(hall->Port()) + ",127.0.0.1,1,127.0.0.1,1,x"});
    f["config/LoadCSVControl.csv"] =
        Crlf({"CSVModel,CSVReadMethodName,TableName", "csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv"});
    f["config/Mod_NextVersion.csv"] = Crlf({"Id,PicName", "1,pic_" + version});
    std::vector<std::string> list = {"FileName,ABManifestName,Version", "config/Mod_NextVersion.csv,," + version};
    for (const std::string& bundle : bingo::LoadManager::CommonBundles()) {
      // Splits the path into its folder, the folder's last part and the file name. For "x/y/z.ab"
      // these are "x/y", "y" and "z.ab", so the manifest is stored as "x/y/y" and the bundle is
      // built under the name "z".
      const std::string folder = bundle.substr(0, bundle.rfind('/'));
      const std::string folderName = folder.substr(folder.rfind('/') + 1);
      const std::string name = bundle.substr(bundle.rfind('/') + 1);
      f[bundle] = testsupport::BundleBuilder(fs::path(name).stem().string()).AddText("t", version).Bytes();
      engine::ManifestWriter manifest;
      // The digest is taken from the finished bundle bytes, so the bundle has to be in the map
      // before its manifest is written. The manifest names this one bundle; a second bundle in the
      // same folder would replace it.
      manifest.Add(name, {}, engine::Sha256Hex(f[bundle]));
      f[folder + "/" + folderName] = manifest.ToBytes(folderName).value_or("");
      list.push_back(bundle + "," + folderName + "," + version);
    }
    f["config/AllVersion.csv"] = Crlf(list);
    f["LuaScript/ui/HallControl/HallNoticControl.lua.txt"] = Script("ui/HallControl/HallNoticControl.lua", version);
    f["LuaScript/ui/HallControl/AddOnePushWhenCloseShop.lua.txt"] =
        Script("ui/HallControl/AddOnePushWhenCloseShop.lua", version);
    f["LuaScript/common/LuaCsv/LoadCsvControl.lua.txt"] = Script("common/LuaCsv/LoadCsvControl.lua", version);
    // The signer is shared by both versions and by Publish, so entries of an earlier call are
    // dropped first. The list goes into the map only after the loop, as it can't hold its own
    // digest.
    signer.Clear();
    for (const auto& [name, bytes] : f) signer.Add(name, bytes);
    f["digests.txt"] = signer.Build(version);
    return f;
  }

  // The server's tree of a version; returns the install it leads to (with the served list).
  Files Publish(Files files, const std::string& version) {
    // For "1.1.0" this is bingo/1.1.0/android below the served folder, while version.txt lies
    // beside the version folders.
    const fs::path base = served / "bingo" / version / "android";
    Write(served / "bingo/version.txt", version);
    engine::ZipWriter scripts;
    for (const auto& [name, bytes] : files) {
      // Scripts travel in one archive and other files lie loose. The prefix "LuaScript/" is 10
      // characters long, so "LuaScript/common/x" enters the archive as "common/x".
      if (name.rfind("LuaScript/", 0) == 0)
        scripts.Add(name.substr(10), bytes);
      else if (name != "digests.txt")
        Write(base / name, bytes);
    }
    const std::string archive = scripts.ToBytes().value_or("");
    Write(base / "LuaScript.zip", archive);
    signer.Clear();
    // The served list covers the scripts by their installed paths and also the archive that
    // carries them. The archive isn't added to the returned map, because it isn't part of the
    // finished install.
    for (const auto& [name, bytes] : files)
      if (name != "digests.txt") signer.Add(name, bytes);
    signer.Add("LuaScript.zip", archive);
    files["digests.txt"] = signer.Build(version);
    Write(base / "digests.txt", files["digests.txt"]);
    return files;
  }

  std::map<std::string, std::string> Tree() const {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(persistent)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = e.path().lexically_relative(persistent).generic_string();
      // These files come from running the client and aren't part of a version, so they would spoil
      // an exact comparison.
      if (rel == "LogFile.txt" || rel.rfind("prefs", 0) == 0 || rel == "temp_version.txt" ||
          rel.rfind("config/tmp_", 0) == 0)
        continue;
      out[rel] = engine::Sha256Hex(Read(e.path()));
    }
    return out;
  }

  fs::path streaming, served;
  std::unique_ptr<testsupport::HttpServer> http;
  std::unique_ptr<devserver::HallServer> hall;
  testsupport::DigestSigner signer;

 private:
  // A copy, since Settings::Current() hands out shared state that SetUp changes.
  engine::Settings savedSettings_;
};

TEST_F(StartupRoad, FromAnEmptyFolderToTheLoginPanelThroughTheUnpackAndAnUpdate) {
  const Files v1 = Version("1.0.0");
  engine::ZipWriter shipped;
  // The shipped archive includes digests.txt, signed for version 1.0.0.
  for (const auto& [name, bytes] : v1) shipped.Add(name, bytes);
  ASSERT_TRUE(shipped.Save(streaming / "assets.zip"));
  Write(streaming / "version.txt", "1.0.0");
  // The server offers a higher version than the shipped one, so the road has to include an update.
  const Files v2 = Publish(Version("1.1.0"), "1.1.0");

  std::vector<std::string> statuses;
  bingo::ResourceLinks::statusObserver = [&](const std::string& text) { statuses.push_back(text); };
  ASSERT_TRUE(engine::Scenes::Load("0Loading"));
  engine::SceneObject* login = nullptr;
  // The wait ends as soon as the login panel is active, or fails after 30 seconds and prints the
  // last status text, which tells how far the start-up came.
  ASSERT_TRUE(testsupport::PumpUntil(
      [&] {
        login = engine::SceneObject::FindGlobal("LoadCanvas/LoginUI", true);
        return login && login->ActiveSelf();
      },
      std::chrono::seconds(30)))
      << (statuses.empty() ? "" : statuses.back());
  // The observer refers to the local vector, so it is taken away before that vector goes out of
  // scope.
  bingo::ResourceLinks::statusObserver = {};

  const std::vector<std::string> expected = {
      "File is being decompressed, please wait(no data usage).", "Checking Game Versions 2...",
      "Checking Game Versions 1...", "Updating Game Resources...", "Initializing Files...", "Connecting to server..."};
  // The whole list is compared, so a missing, repeated or reordered status fails too.
  EXPECT_EQ(statuses, expected);
  EXPECT_TRUE(bingo::NetLobby::hallNetHasOpen);
  EXPECT_TRUE(hall->WaitForConnections(1, std::chrono::seconds(3)));
  EXPECT_TRUE(bingo::GameManager::hasInitGame);
  EXPECT_EQ(bingo::ResourceLinks::serverVersionStr, "1.1.0");
  EXPECT_EQ(engine::Prefs::GetString("init"), "true");
  // Publish's result is used because its digests.txt is the served one. The maps must match
  // exactly: a leftover archive, a stale file of version 1.0.0 or a missing file fails.
  std::map<std::string, std::string> wanted;
  for (const auto& [name, bytes] : v2) wanted[name] = engine::Sha256Hex(bytes);
  EXPECT_EQ(Tree(), wanted);
  ASSERT_NE(bingo::ScriptTrust::List(), nullptr);
  EXPECT_EQ(bingo::ScriptTrust::List()->Version(), "1.1.0");
  EXPECT_TRUE(log.Contains("LoadCsvControl 1025 arrived"));
}

}  // namespace
