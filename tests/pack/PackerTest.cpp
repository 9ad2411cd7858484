// The content packer over a small fixture content and over the real content/: the output tree, the
// resource lists, manifests, digest lists, scrambled scripts, archives, settings, reproducibility and
// the keys, and the content errors that fail the build.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Bundle.h"
#include "network/CryptologyHelper.h"
#include "pack/Packer.h"
#include "resources/ABName.h"
#include "scripting/DigestList.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps \r\n and archive bytes as they are. A file that cannot be opened gives an
// empty string and no error, so a comparison means something only when one side is known to exist.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Creates the folders on the way and replaces an existing file. Binary mode matters here too,
// because the packer tells \r\n from \n in tables.
void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The environment variable wins over the path compiled into the test, so another build of the tool
// can be tried.
std::string PackTool() {
  if (const char* path = std::getenv("BINGO_PACK")) return path;
  return BINGO_PACK_PATH;
}

// A status of -1 means that the tool did not start or did not exit normally.
struct ToolRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the tool through the shell, so paths in the arguments must already be quoted. Both output
// streams go into one text, which lets a test search for a message without knowing where it was
// printed.
ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  FILE* pipe = ::popen((PackTool() + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  // Called only after reading to the end of the output, so the tool cannot be stuck on a full pipe
  // while this waits for it.
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Single quotes keep spaces and other shell characters in a path literal; the path must not hold a
// single quote itself.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Paths and digests of files.txt.
std::map<std::string, std::string> FilesTxt(const fs::path& out) {
  std::map<std::string, std::string> files;
  std::istringstream in(ReadAll(out / "files.txt"));
  std::string line;
  while (std::getline(in, line)) {
    // A line is the digest, two spaces and the path. The first double space is the separator,
    // since a hex digest has none, so spaces in the path survive.
    auto space = line.find("  ");
    files[line.substr(space + 2)] = line.substr(0, space);
  }
  return files;
}

// Gives the names below a folder with the folder cut off, so that one expected set can serve
// several versions and platforms. The prefix needs its closing slash.
std::set<std::string> Below(const std::map<std::string, std::string>& files, const std::string& prefix) {
  std::set<std::string> names;
  for (const auto& [name, digest] : files)
    if (name.starts_with(prefix)) names.insert(name.substr(prefix.size()));
  return names;
}

// Text of a bundle's index.json. The bundle's name is given without .respak, while dependencies
// are listed with it.
std::string Index(const std::string& bundle, const Json& assets, const Json& dependencies = Json::array()) {
  return Json{{"format", 1}, {"bundle", bundle}, {"dependencies", dependencies}, {"assets", assets}}.dump(1);
}

// A sprite described by its size alone; no image file has to stand beside the index.
Json Sprite(const std::string& name) { return {{"name", name}, {"kind", "sprite"}, {"size", {8, 8}}}; }

// A small content folder that exercises every rule once.
void WriteFixture(const fs::path& c) {
  // The description allows three platforms, and a build may ask for fewer: the suites below build
  // two or one of them.
  WriteText(c / "pack.json", R"({"format": 1, "shippedVersion": "1.0.0", "serverVersion": "1.0.1", "platforms": ["android", "ios", "win"]})");
  WriteText(c / "resources/index.json", Index("resources", Json::array({{{"name", "Splash"}, {"kind", "scene"}, {"file", "scenes/Splash.json"}}})));
  WriteText(c / "resources/scenes/Splash.json", R"({"scene": "Splash", "roots": []})");
  // Rows end in \r\n throughout, because the packer refuses a table with bare \n.
  WriteText(c / "tables/LoadCSVControl.csv", "CSVModel,CSVReadMethodName,TableName\r\ncsvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv\r\n");
  WriteText(c / "tables/Mod_NextVersion.csv", "Id,PicName\r\n1,NextVersion_1\r\n");
  // The addresses are placeholders that the packer must overwrite from the settings. Id 2 stands
  // before 1, so a packer that sorted the rows would be noticed.
  WriteText(c / "tables/Mod_Ip.csv",
            "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl\r\n"
            "2,http://old/bingo,old,1,old,1,old,1,http://old/icons/\r\n"
            "1,http://old/bingo,old,1,old,1,old,1,http://old/icons/\r\n");
  // A left-over list in the content. The packer writes its own, so stale.csv must not turn up in
  // any output.
  WriteText(c / "tables/AllVersion.csv", "FileName,ABManifestName,Version\r\nstale.csv,,0.1\r\n");
  WriteText(c / "scripts/ui/Hall.lua", "local shown = 1\nfunction Start() shown = shown + 1 end\n");
  WriteText(c / "scripts/game1/Game1Main.lua", "function Start() end\n");
  WriteText(c / "bundles/Common/Map/map.respak/index.json",
            Index("map", Json::array({Sprite("Map_bg"), {{"name", "MapScript"}, {"kind", "text"}, {"file", "texts/MapScript.lua.txt"}}})));
  WriteText(c / "bundles/Common/Map/map.respak/texts/MapScript.lua.txt", "function Start() end\n");
  WriteText(c / "bundles/Common/Map/shared.respak/index.json", Index("shared", Json::array({Sprite("Cloud")})));
  // A bundle without assets is legal and still gets a manifest and a row in the resource list.
  WriteText(c / "bundles/Common/Icon/icon.respak/index.json", Index("icon", Json::array()));
  // The list of a level pack names scripts kept under scripts/: Game1Main.lua is found in the
  // game1 folder.
  WriteText(c / "packs/Game/Game1/HotfixMain.lua.txt",
            "version_code = { version = \"1.0.0\" }\nversion_lua_list = { main = \"Game1Main.lua\" }\n");
  WriteText(c / "packs/Game/Game1/Game1Res/game1res.respak/index.json", Index("game1res", Json::array({Sprite("Game1_bg")})));
  // The list of a per-game set names files in its own lua folder and leaves off the ending, so
  // Board is lua/Board.txt. A version of two parts, 1.2, is accepted.
  WriteText(c / "packs/Game/Minigame1/HotfixMain.lua.txt",
            "version_code = { version = \"1.2\" }\nversion_lua_list = { a = \"Board\" }\n"
            "version_assetbundle_list = { scene = \"x\" }\n");
  WriteText(c / "packs/Game/Minigame1/lua/Board.txt", "function Start() end\n");
  // From here on, files under update/ take the place of the files of the same path for the server
  // version 1.0.1 only; 1.0.0 is built without them.
  WriteText(c / "update/tables/Mod_NextVersion.csv", "Id,PicName\r\n1,NextVersion_1\r\n2,NextVersion_2\r\n");
  WriteText(c / "update/scripts/ui/Hall.lua", "local shown = 2\nfunction Start() shown = shown + 1 end\n");
  // The new index adds a sprite and a dependency. It still names the text file, which is not
  // written again below update/, so the packer has to take it from the base bundle.
  WriteText(c / "update/bundles/Common/Map/map.respak/index.json",
            Index("map", Json::array({Sprite("Map_bg"), Sprite("Map_new"), {{"name", "MapScript"}, {"kind", "text"}, {"file", "texts/MapScript.lua.txt"}}}),
                  Json::array({"shared.respak"})));
  WriteText(c / "web/icons/robot_amy.jpg", std::string("\xFF\xD8\xFF\xD9", 4));
  WriteText(c / "web/devtables/config/ABTable.csv", "FileName,ABManifestName,Version\r\n");
  WriteText(c / "autoplay/main-road.autoplay", "scene 0Loading\n");
}

// The script key must equal the one that the unscrambling test sets, and the host and ports
// reappear in the address table checks.
const char* kSettings = R"({"HostUrl": "http://127.0.0.1:5555/bingo", "hallHost": "127.0.0.1", "hallPort": 6666,
  "scriptFileKey": 77, "devTableServer": "http://127.0.0.1:5555/tables"})";

// Packs the fixture content once for the whole suite, and the tests read the shared result.
// RebuildWithTheSameKey packs again into the same folder, which does no harm to the others only
// because the bytes must come out the same.
class PackedFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir("bingo-pack");
    WriteFixture(Content());
    // The settings lie beside the content, not in it, and have to be written before the build
    // below reads them.
    WriteText(Root() / "settings.json", kSettings);
    result_ = new pack::PackResult(Build(Out()));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
  }
  // Every call uses the same key folder, so a second build finds the key pair of the first and can
  // repeat its signatures.
  static pack::PackResult Build(const fs::path& out) {
    pack::PackOptions options;
    options.content = Content();
    options.out = out;
    options.settings = Root() / "settings.json";
    options.keys = Root() / "keys";
    options.platforms = {"android", "win"};
    return pack::Pack(options);
  }
  static fs::path Root() { return dir_->Path(); }
  static fs::path Content() { return Root() / "content"; }
  static fs::path Out() { return Root() / "out"; }
  // Root of one version for one platform, for example out/web/bingo/1.0.1/android.
  static fs::path B(const std::string& version, const std::string& platform = "android") {
    return Out() / "web/bingo" / version / platform;
  }
  const pack::PackResult& Result() const { return *result_; }

  static testsupport::TempDir* dir_;
  static pack::PackResult* result_;
};
testsupport::TempDir* PackedFixture::dir_ = nullptr;
pack::PackResult* PackedFixture::result_ = nullptr;

// What every version root holds for the fixture content.
const std::set<std::string> kVersionFiles = {
    "version.txt",
    "digests.txt",
    "config/AllVersion.csv",
    "config/LoadCSVControl.csv",
    "config/Mod_Ip.csv",
    "config/Mod_NextVersion.csv",
    "LuaScript.zip",
    "LuaScript/ui/Hall.lua.txt",
    "LuaScript/game1/Game1Main.lua.txt",
    "Common/Map/map.respak",
    "Common/Map/shared.respak",
    "Common/Map/Map",
    "Common/Icon/icon.respak",
    "Common/Icon/Icon",
    "Game/Game1/HotfixMain.lua.txt",
    "Game/Game1/Game1Res/game1res.respak",
    "Game/Game1/Game1Res/Game1Res",
    "Game/Minigame1/HotfixMain.lua.txt",
    "Game/Minigame1/lua/Board.txt",
};

TEST_F(PackedFixture, TreeHoldsExactlyTheFilesOfTheLayoutByPathKind) {
  ASSERT_EQ(Result().status, pack::kBuilt) << ::testing::PrintToString(Result().errors);
  auto files = FilesTxt(Out());
  struct Kind {
    std::string prefix;
    std::set<std::string> expected;
  };
  // The four version roots share one expected set, so an update may change files but here adds or
  // removes none.
  const std::vector<Kind> kinds = {
      {"web/bingo/1.0.0/android/", kVersionFiles},
      {"web/bingo/1.0.0/win/", kVersionFiles},
      {"web/bingo/1.0.1/android/", kVersionFiles},
      {"web/bingo/1.0.1/win/", kVersionFiles},
      {"web/bingo/icons/", {"robot_amy.jpg"}},
      {"web/tables/", {"config/ABTable.csv"}},
      {"resources/", {"index.json", "scenes/Splash.json"}},
      {"streaming/", {"version.txt", "assets.zip"}},
      {"autoplay/", {"main-road.autoplay"}},
  };
  std::size_t counted = 0;
  for (const auto& kind : kinds) {
    EXPECT_EQ(Below(files, kind.prefix), kind.expected) << kind.prefix;
    counted += kind.expected.size();
  }
  EXPECT_TRUE(files.count("web/bingo/version.txt"));
  EXPECT_TRUE(files.count("client-settings.json"));
  // The fixed paths add up to 4 * 19 + 1 + 1 + 2 + 2 + 1 = 83, and the two files checked above
  // make 85. One stray file would break the sum. files.txt does not list itself.
  EXPECT_EQ(files.size(), counted + 2) << "files outside the layout";
  EXPECT_EQ(Result().fileCount, files.size());
  // files.txt names every file on disk with its digest.
  for (const auto& [name, digest] : files) EXPECT_EQ(engine::Sha256Hex(ReadAll(Out() / name)), digest) << name;
  // Three different version texts: the one the server offers, the one of each root, and the one
  // shipped with the client.
  EXPECT_EQ(ReadAll(Out() / "web/bingo/version.txt"), "1.0.1");
  EXPECT_EQ(ReadAll(B("1.0.0") / "version.txt"), "1.0.0");
  EXPECT_EQ(ReadAll(Out() / "streaming/version.txt"), "1.0.0");
  // The platforms carry identical bytes.
  for (const auto& name : kVersionFiles)
    EXPECT_EQ(files["web/bingo/1.0.1/android/" + name], files["web/bingo/1.0.1/win/" + name]) << name;
}

TEST_F(PackedFixture, ResourceListsGiveTheUpdatesFilesTheServerVersion) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  // Rows are ordered by path. The middle column names the folder's manifest and stays empty for
  // tables; neither packs nor scripts have rows.
  EXPECT_EQ(ReadAll(B("1.0.0") / "config/AllVersion.csv"),
            "FileName,ABManifestName,Version\r\n"
            "Common/Icon/icon.respak,Icon,1.0.0\r\n"
            "Common/Map/map.respak,Map,1.0.0\r\n"
            "Common/Map/shared.respak,Map,1.0.0\r\n"
            "config/LoadCSVControl.csv,,1.0.0\r\n"
            "config/Mod_Ip.csv,,1.0.0\r\n"
            "config/Mod_NextVersion.csv,,1.0.0\r\n");
  // Only map.respak and Mod_NextVersion.csv come from update/, so only these two move to 1.0.1.
  // The changed Hall.lua leaves no trace here, since scripts are not listed.
  EXPECT_EQ(ReadAll(B("1.0.1") / "config/AllVersion.csv"),
            "FileName,ABManifestName,Version\r\n"
            "Common/Icon/icon.respak,Icon,1.0.0\r\n"
            "Common/Map/map.respak,Map,1.0.1\r\n"
            "Common/Map/shared.respak,Map,1.0.0\r\n"
            "config/LoadCSVControl.csv,,1.0.0\r\n"
            "config/Mod_Ip.csv,,1.0.0\r\n"
            "config/Mod_NextVersion.csv,,1.0.1\r\n");
  // The update's table replaces the base table as a whole; rows are not merged.
  EXPECT_EQ(ReadAll(B("1.0.1") / "config/Mod_NextVersion.csv"), ReadAll(Content() / "update/tables/Mod_NextVersion.csv"));
  EXPECT_EQ(ReadAll(B("1.0.0") / "config/Mod_NextVersion.csv"), ReadAll(Content() / "tables/Mod_NextVersion.csv"));
}

TEST_F(PackedFixture, EveryBundleFolderHasItsManifestWithEachBundlesDependencies) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  struct Case {
    std::string version, manifest;
    std::map<std::string, std::vector<std::string>> bundles;
  };
  // A manifest carries the name of its folder and lies beside the bundles it describes. The
  // dependency on shared.respak exists only in the update, so the same manifest differs between
  // the versions.
  const std::vector<Case> cases = {
      {"1.0.0", "Common/Map/Map", {{"map.respak", {}}, {"shared.respak", {}}}},
      {"1.0.1", "Common/Map/Map", {{"map.respak", {"shared.respak"}}, {"shared.respak", {}}}},
      {"1.0.1", "Common/Icon/Icon", {{"icon.respak", {}}}},
      {"1.0.1", "Game/Game1/Game1Res/Game1Res", {{"game1res.respak", {}}}},
  };
  for (const auto& c : cases) {
    std::string error;
    // The manifest is itself a bundle, with the list stored as an asset under a fixed name.
    auto bundle = engine::Bundle::Open(B(c.version) / c.manifest, &error);
    ASSERT_NE(bundle, nullptr) << c.manifest << ": " << error;
    EXPECT_EQ(bundle->Name(), fs::path(c.manifest).filename().string());
    auto manifest = bundle->Load<engine::BundleManifest>(engine::kManifestAssetName);
    ASSERT_NE(manifest, nullptr);
    std::map<std::string, std::vector<std::string>> listed;
    for (const auto& entry : manifest->entries) {
      listed[entry.name] = entry.dependencies;
      // The digest covers the bundle file as it lies on disk, so it is recomputed from the file
      // next to the manifest.
      EXPECT_EQ(entry.digest, engine::Sha256Hex(ReadAll(B(c.version) / fs::path(c.manifest).parent_path() / entry.name)));
    }
    EXPECT_EQ(listed, c.bundles) << c.version << " " << c.manifest;
    bundle->Close(true);
  }
  // Bundles open in the client's reader with their assets.
  auto map = engine::Bundle::Open(B("1.0.1") / "Common/Map/map.respak");
  ASSERT_NE(map, nullptr);
  // The names keep the order of the index. Sorted by character code, MapScript would come first.
  EXPECT_EQ(map->AllAssetNames(), (std::vector<std::string>{"Map_bg", "Map_new", "MapScript"}));
  map->Close(true);
}

TEST_F(PackedFixture, DigestListsVerifyAndCoverEveryFileWithItsDigest) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  for (const std::string version : {"1.0.0", "1.0.1"}) {
    for (const std::string platform : {"android", "win"}) {
      const fs::path root = B(version, platform);
      const std::string bytes = ReadAll(root / "digests.txt");
      std::string reason;
      // Parsing also checks the signature against the public key, so a list that comes back at all
      // has passed that check.
      auto list = bingo::DigestList::Parse(bytes, Result().publicKeyHex, &reason);
      ASSERT_TRUE(list) << reason;
      EXPECT_EQ(list->Version(), version);
      std::size_t files = 0;
      for (const auto& name : kVersionFiles) {
        // The list cannot hold its own digest, because adding it would change the digest.
        if (name == "digests.txt") continue;
        ++files;
        std::string content = ReadAll(root / name);
        const std::string* listed = list->DigestOf(name);
        ASSERT_NE(listed, nullptr) << name;
        EXPECT_EQ(*listed, engine::Sha256Hex(content)) << name;
        // Flipping the lowest bit of the last byte must be enough to miss the listed digest. None
        // of these files may be empty, or back() would have nothing to return.
        content.back() = static_cast<char>(content.back() ^ 1);
        EXPECT_NE(*listed, engine::Sha256Hex(content)) << name;
      }
      // The text asset inside the bundle is listed over its stored bytes.
      const std::string* text = list->DigestOf("Common/Map/map.respak#MapScript");
      ASSERT_NE(text, nullptr);
      // The digest is that of the plain source: inside a bundle the script text is not scrambled,
      // unlike the files in LuaScript.
      EXPECT_EQ(*text, engine::Sha256Hex(std::string_view("function Start() end\n")));
      // 18 files without the list itself, plus the one text asset, make 19 entries; anything
      // beyond that would be unexpected.
      EXPECT_EQ(list->Size(), files + 1);
      // One changed byte of the list itself breaks its signature.
      std::string tampered = bytes;
      tampered[tampered.size() - 2] = static_cast<char>(tampered[tampered.size() - 2] ^ 1);
      EXPECT_FALSE(bingo::DigestList::Parse(tampered, Result().publicKeyHex, &reason));
    }
  }
}

TEST_F(PackedFixture, ScriptsUnscrambleToTheirSourcesInFilesAndArchives) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  // The unscrambling takes its key from the process-wide settings, so they are copied here and put
  // back after the loop.
  engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().scriptFileKey = 77;
  // Takes the bytes by value because the call works in place; the caller's stored copy stays
  // scrambled for the comparison with the archive.
  auto unscramble = [](std::string bytes) {
    bingo::CryptologyHelper::LuaFileDecrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
  };
  struct Case {
    std::string version, stored;
    fs::path source;
  };
  const std::vector<Case> cases = {
      {"1.0.0", "ui/Hall.lua.txt", Content() / "scripts/ui/Hall.lua"},
      {"1.0.1", "ui/Hall.lua.txt", Content() / "update/scripts/ui/Hall.lua"},
      {"1.0.1", "game1/Game1Main.lua.txt", Content() / "scripts/game1/Game1Main.lua"},
  };
  for (const auto& c : cases) {
    const std::string stored = ReadAll(B(c.version) / "LuaScript" / c.stored);
    // Checked first, since a packer that skipped the scrambling should be reported as such.
    EXPECT_NE(stored, ReadAll(c.source)) << "stored in the clear: " << c.stored;
    EXPECT_EQ(unscramble(stored), ReadAll(c.source)) << c.version << " " << c.stored;
    auto zip = engine::ZipReader::OpenFile(B(c.version) / "LuaScript.zip");
    ASSERT_TRUE(zip);
    auto entry = zip->Read(c.stored);
    ASSERT_TRUE(entry) << c.stored;
    // The archive holds the same scrambled bytes as the loose file, under a name relative to
    // LuaScript.
    EXPECT_EQ(*entry, stored);
  }
  engine::Settings::Current() = saved;

  // Lists the entries of an archive and insists that none is a folder. It reports with EXPECT and
  // returns early, because ASSERT does not work in a function that returns a value.
  auto names = [](const fs::path& archive) {
    std::set<std::string> out;
    auto zip = engine::ZipReader::OpenFile(archive);
    EXPECT_TRUE(zip) << archive;
    if (!zip) return out;
    for (const auto& entry : zip->Entries()) {
      EXPECT_FALSE(entry.isFolder) << entry.name;
      out.insert(entry.name);
    }
    return out;
  };
  EXPECT_EQ(names(B("1.0.1") / "LuaScript.zip"), (std::set<std::string>{"game1/Game1Main.lua.txt", "ui/Hall.lua.txt"}));
  // The shipped archive: the shipped version's start-up files, no packs, no script archive.
  EXPECT_EQ(names(Out() / "streaming/assets.zip"),
            (std::set<std::string>{"version.txt", "digests.txt", "config/AllVersion.csv", "config/LoadCSVControl.csv",
                                   "config/Mod_Ip.csv", "config/Mod_NextVersion.csv", "LuaScript/ui/Hall.lua.txt",
                                   "LuaScript/game1/Game1Main.lua.txt", "Common/Map/map.respak",
                                   "Common/Map/shared.respak", "Common/Map/Map", "Common/Icon/icon.respak",
                                   "Common/Icon/Icon"}));
  auto shipped = engine::ZipReader::OpenFile(Out() / "streaming/assets.zip");
  ASSERT_TRUE(shipped);
  // The shipped files must equal those of the 1.0.0 root. A missing entry is compared as "?",
  // which gives a readable failure.
  for (const std::string name : {"version.txt", "digests.txt", "config/Mod_NextVersion.csv", "Common/Map/map.respak"})
    EXPECT_EQ(shipped->Read(name).value_or("?"), ReadAll(B("1.0.0") / name)) << name;
}

TEST_F(PackedFixture, AddressTableAndClientSettingsCarryTheSettings) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  // The hall's host and port fill all three address pairs, and the icon address is HostUrl
  // followed by /icons/.
  const std::string row = "http://127.0.0.1:5555/bingo,127.0.0.1,6666,127.0.0.1,6666,127.0.0.1,6666,http://127.0.0.1:5555/bingo/icons/";
  // Only the address columns are replaced; the ids and their order, 2 before 1, come from the
  // content.
  EXPECT_EQ(ReadAll(B("1.0.1") / "config/Mod_Ip.csv"),
            "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl\r\n2," + row +
                "\r\n1," + row + "\r\n");
  Json settings = Json::parse(ReadAll(Out() / "client-settings.json"));
  EXPECT_EQ(settings["HostUrl"], "http://127.0.0.1:5555/bingo");
  EXPECT_EQ(settings["hallPort"], 6666);
  EXPECT_EQ(settings["scriptFileKey"], 77);
  // The client gets the public half through its settings, and it must belong to the key that
  // signed the lists.
  EXPECT_EQ(settings["digestListPublicKey"], Result().publicKeyHex);
  EXPECT_EQ(settings["streamingAssetsPath"], (Out() / "streaming").string());
  EXPECT_EQ(settings["builtinResourcesPath"], (Out() / "resources").string());
  // The client reads the file as it is.
  auto loaded = engine::LoadSettings(Out() / "client-settings.json");
  EXPECT_TRUE(loaded.settings) << loaded.error;
}

TEST_F(PackedFixture, RebuildWithTheSameKeyIsByteIdenticalAndTheKeyStaysInItsFolder) {
  ASSERT_EQ(Result().status, pack::kBuilt);
  std::map<std::string, std::string> first;
  // The bytes are held in memory because the second build writes to the same folder.
  for (const auto& [name, digest] : FilesTxt(Out())) first[name] = ReadAll(Out() / name);
  const fs::path keyFile = Root() / "keys/digest-signing.key";
  // The time would also give away a key file that was rewritten with the same content.
  const auto keyTime = fs::last_write_time(keyFile);

  auto again = Build(Out());
  ASSERT_EQ(again.status, pack::kBuilt);
  // A new key would change each signature and with it digests.txt, so the reuse is checked before
  // the bytes.
  EXPECT_EQ(again.publicKeyHex, Result().publicKeyHex) << "the key pair was not reused";
  EXPECT_EQ(fs::last_write_time(keyFile), keyTime);
  std::map<std::string, std::string> second;
  for (const auto& [name, digest] : FilesTxt(Out())) second[name] = ReadAll(Out() / name);
  // The sizes are compared before the loop, since second[name] inserts an empty entry for a
  // missing file and would hide the difference.
  EXPECT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) EXPECT_TRUE(second[name] == bytes) << "differs: " << name;

  // Every archive entry carries the fixed stamp, not the time of the build.
  for (const auto& [name, bytes] : second) {
    // Bundles are zip archives too. Manifest bundles have no ending to go by, so those of the Map
    // folder are recognised by their path; plain files are skipped.
    if (!name.ends_with(".zip") && !name.ends_with(".respak") && name.find("/Map") == std::string::npos) continue;
    int code = 0;
    zip_t* archive = zip_open((Out() / name).c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr) << name;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_stat_t st;
      ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st), 0);
      // Without a fixed time in the entries, two builds of the same content would differ in their
      // bytes.
      EXPECT_EQ(st.mtime, pack::kFixedStamp) << name << " " << st.name;
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
  }

  struct stat info {};
  ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
  // Only the owner may read or write the private key.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadAll(Root() / "keys/digest-signing.pub"), Result().publicKeyHex + "\n");

  // Neither the PEM nor the raw private key appears in any output.
  const std::string pem = ReadAll(keyFile);
  FILE* file = std::fopen(keyFile.c_str(), "r");
  ASSERT_NE(file, nullptr);
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  ASSERT_NE(key, nullptr);
  // The raw private key has 32 bytes. size goes in as the room available in the buffer.
  std::string raw(32, '\0');
  std::size_t size = raw.size();
  ASSERT_EQ(EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char*>(raw.data()), &size), 1);
  EVP_PKEY_free(key);
  // The first line of a PEM file is a general heading, so the search text is taken from the first
  // 40 characters after it.
  std::string pemBody = pem.substr(pem.find('\n') + 1, 40);
  for (const auto& [name, bytes] : second) {
    EXPECT_EQ(bytes.find(raw), std::string::npos) << name;
    EXPECT_EQ(bytes.find(pemBody), std::string::npos) << name;
  }
}

// --- The command line and content errors ----------------------------------------------------------

class PackCommand : public ::testing::Test {
 protected:
  // Each test gets its own content folder, because the error cases overwrite files in it.
  void SetUp() override { WriteFixture(dir_ / "content"); }
  // Runs the tool on this test's folders for one platform and without a settings file. Anything in
  // extra goes to the end of the command line.
  ToolRun PackIt(const std::string& extra = "") {
    return RunTool("--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "out") + " --keys " +
                   Quote(dir_ / "keys") + " --platforms android " + extra);
  }
  testsupport::TempDir dir_{"bingo-pack-cli"};
};

TEST_F(PackCommand, BuildsAndPrintsTheSummaryWithThePublicKeyLast) {
  ToolRun run = PackIt();
  ASSERT_EQ(run.status, 0) << run.output;
  // The key is 64 hex digits; cutting there drops the newline of the file.
  const std::string key = ReadAll(dir_ / "keys/digest-signing.pub").substr(0, 64);
  std::smatch match;
  // The pattern ends in the newline and $, so the public key has to be the last thing printed. Its
  // groups capture the file count and the key.
  ASSERT_TRUE(std::regex_search(run.output, match, std::regex(R"(shipped 1\.0\.0, server 1\.0\.1 \(android\): ([0-9]+) files, public key ([0-9a-f]{64})\n$)")))
      << run.output;
  EXPECT_EQ(match[2].str(), key);
  EXPECT_EQ(std::to_string(FilesTxt(dir_ / "out").size()), match[1].str());
  // The heading line with its newline takes 28 characters, so 20 characters from position 30 are
  // key text, which must not be printed.
  EXPECT_EQ(run.output.find(ReadAll(dir_ / "keys/digest-signing.key").substr(30, 20)), std::string::npos);
}

TEST_F(PackCommand, BadCommandLinesAndSettingsExitTwo) {
  WriteText(dir_ / "bad-settings.json", R"({"hallPort": "x"})");
  // A well-formed address with a scheme the packer does not take, as opposed to the wrong type in
  // the file above.
  WriteText(dir_ / "ftp-settings.json", R"({"HostUrl": "ftp://example/bingo"})");
  // Each pair holds the arguments and a piece of text the message must contain. The overlap is
  // tried both ways, with the output inside the content and the content inside the output; the
  // last case points --out at an existing file.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--content " + Quote(dir_ / "content"), "--out"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "out") + " --bogus 1", "unknown option --bogus"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "out") + " --platforms android,beos", "beos"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "out") + " --settings " + Quote(dir_ / "bad-settings.json"), "hallPort"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "out") + " --settings " + Quote(dir_ / "ftp-settings.json"), "HostUrl"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "content/resources"), "overlap"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_.Path()), "overlap"},
      {"--content " + Quote(dir_ / "content") + " --out " + Quote(dir_ / "bad-settings.json"), "not a packer output"},
  };
  for (const auto& [arguments, expected] : cases) {
    ToolRun run = RunTool(arguments);
    // Status 2 stands for a bad call or bad settings, and 1 is kept for errors in the content, so
    // scripts can tell them apart.
    EXPECT_EQ(run.status, 2) << arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(expected), std::string::npos) << arguments << "\n" << run.output;
  }
  // One case named content/resources as the output folder; the refusal must come before anything
  // there is cleared.
  EXPECT_TRUE(fs::exists(dir_ / "content/resources/index.json"));
}

TEST_F(PackCommand, ContentErrorsExitOneWithALineNamingTheFileAndKeepTheOldOutput) {
  // A good build comes first, so the failing ones have an earlier output to leave alone.
  ASSERT_EQ(PackIt().status, 0);
  // files.txt holds a digest for each output file, so a finished new build of changed content
  // would alter it.
  const std::string before = ReadAll(dir_ / "out/files.txt");
  struct Case {
    std::string name;
    std::string file;  // relative to content/
    std::string bytes;
    std::string expected;  // part of the error line
  };
  // Each row breaks a single rule, so the message can be tied to it. The last two rows concern
  // files that are fine by themselves but would land on a path that a table or a start-up bundle
  // already fills.
  const std::vector<Case> cases = {
      {"script with a syntax error", "scripts/ui/Broken.lua", "function Start(\n  x = = 1\nend\n", "content/scripts/ui/Broken.lua:2:"},
      {"LF-only table", "tables/Mod_NextVersion.csv", "Id,PicName\n1,A\n", "content/tables/Mod_NextVersion.csv: line 1: LF-only"},
      {"table with a byte order mark", "tables/Mod_NextVersion.csv", "\xEF\xBB\xBFId,PicName\r\n", "content/tables/Mod_NextVersion.csv: byte 0"},
      {"repeated header", "tables/Mod_NextVersion.csv", "Id,Id\r\n1,2\r\n", "content/tables/Mod_NextVersion.csv: line 1: column \"Id\""},
      {"version file without version_code", "packs/Game/Game1/HotfixMain.lua.txt", "version_lua_list = {}\n",
       "content/packs/Game/Game1/HotfixMain.lua.txt: version_code"},
      {"version text of one part", "packs/Game/Minigame1/HotfixMain.lua.txt", "version_code = { version = \"7\" }\n",
       "content/packs/Game/Minigame1/HotfixMain.lua.txt: version_code.version"},
      {"level script list naming a missing script", "packs/Game/Game1/HotfixMain.lua.txt",
       "version_code = { version = \"1.0.1\" }\nversion_lua_list = { a = \"Missing.lua\" }\n",
       "content/packs/Game/Game1/HotfixMain.lua.txt: version_lua_list[\"a\"]"},
      {"per-game list naming a missing file", "packs/Game/Minigame1/HotfixMain.lua.txt",
       "version_code = { version = \"1.0\" }\nversion_lua_list = { a = \"Gone\" }\n",
       "content/packs/Game/Minigame1/HotfixMain.lua.txt: version_lua_list[\"a\"]: names Game/Minigame1/lua/Gone.txt"},
      {"script list name with ..", "packs/Game/Minigame1/HotfixMain.lua.txt",
       "version_code = { version = \"1.0\" }\nversion_lua_list = { a = \"../../x\" }\n",
       "content/packs/Game/Minigame1/HotfixMain.lua.txt: version_lua_list[\"a\"]: unsafe name"},
      {"bundle file name with ..", "bundles/Common/Icon/icon.respak/index.json",
       Index("icon", Json::array({{{"name", "x"}, {"kind", "text"}, {"file", "../x.txt"}}})),
       "content/bundles/Common/Icon/icon.respak/index.json"},
      {"load list naming a missing table", "tables/LoadCSVControl.csv",
       "CSVModel,CSVReadMethodName,TableName\r\ncsvNextVersionModel,ReadFromCSV,Mod_Nope.csv\r\n",
       "content/tables/LoadCSVControl.csv: line 2: names the table \"Mod_Nope.csv\""},
      {"load list naming an unregistered class", "tables/LoadCSVControl.csv",
       "CSVModel,CSVReadMethodName,TableName\r\ncsvNoSuchModel,ReadFromCSV,Mod_NextVersion.csv\r\n",
       "content/tables/LoadCSVControl.csv: line 2: \"csvNoSuchModel\" is not a registered table class"},
      {"dependency outside the folder", "update/bundles/Common/Icon/icon.respak/index.json",
       Index("icon", Json::array(), Json::array({"map.respak"})), "content/update/bundles/Common/Icon/icon.respak/index.json: dependencies"},
      {"bundle file the index does not name", "bundles/Common/Icon/icon.respak/stray.png", "x",
       "content/bundles/Common/Icon/icon.respak/stray.png: not named"},
      {"pack description with a text format", "pack.json", R"({"format": "1", "shippedVersion": "1.0.0", "serverVersion": "1.0.1", "platforms": ["android"]})",
       "content/pack.json: format: must be 1"},
      {"server version older than the shipped one", "pack.json", R"({"format": 1, "shippedVersion": "1.0.2", "serverVersion": "1.0.1", "platforms": ["android"]})",
       "content/pack.json: serverVersion"},
      {"file outside a bundle folder", "bundles/Common/loose.json", "{}", "content/bundles/Common/loose.json: not inside a bundle folder"},
      {"pack file on a table's path", "packs/config/Mod_NextVersion.csv", "Id,PicName\r\n",
       "content/packs/config/Mod_NextVersion.csv: lands on config/Mod_NextVersion.csv"},
      {"pack bundle on a start-up bundle's path", "packs/Common/Icon/icon.respak/index.json", Index("icon", Json::array()),
       "content/packs/Common/Icon/icon.respak/index.json: lands on Common/Icon/icon.respak"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / "content" / c.file;
    // Remembers whether the case replaces a file or adds one, as the two are undone differently.
    const bool existed = fs::exists(path);
    const std::string original = existed ? ReadAll(path) : "";
    WriteText(path, c.bytes);
    ToolRun run = PackIt();
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << "\n" << run.output;
    // A failed build must not leave a half-written or updated output behind.
    EXPECT_EQ(ReadAll(dir_ / "out/files.txt"), before) << c.name;
    // The content is put back after each case, or the next one could fail with this one's error.
    if (existed) {
      WriteText(path, original);
    } else {
      // Only the file goes. Folders that WriteText created stay behind empty, and the later builds
      // have to cope with them.
      fs::remove(path);
    }
  }
  EXPECT_EQ(PackIt().status, 0) << "the fixture was not restored";
}

// --- The real content ------------------------------------------------------------------------------

class PackedContent : public ::testing::Test {
 protected:
  // Packs the project's own content once, with no settings file. Output and keys go to the
  // temporary folder, so the source tree is only read.
  static void SetUpTestSuite() {
    dir_ = new testsupport::TempDir("bingo-pack-content");
    pack::PackOptions options;
    options.content = fs::path(BINGO_SOURCE_DIR) / "content";
    options.out = dir_->Path() / "out";
    options.keys = dir_->Path() / "keys";
    options.platforms = {"android"};
    result_ = new pack::PackResult(pack::Pack(options));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete dir_;
  }
  static fs::path Out() { return dir_->Path() / "out"; }
  static fs::path B(const std::string& version) { return Out() / "web/bingo" / version / "android"; }
  static testsupport::TempDir* dir_;
  static pack::PackResult* result_;
};
testsupport::TempDir* PackedContent::dir_ = nullptr;
pack::PackResult* PackedContent::result_ = nullptr;

std::map<std::string, std::string> ResourceList(const fs::path& file) {
  std::map<std::string, std::string> rows;
  std::istringstream in(ReadAll(file));
  std::string line;
  // Drops the header row.
  std::getline(in, line);
  while (std::getline(in, line)) {
    // getline stops at \n, so the \r of the line ending would otherwise stick to the version.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto first = line.find(',');
    auto last = line.rfind(',');
    rows[line.substr(0, first)] = line.substr(first + 1, last - first - 1) + "@" + line.substr(last + 1);
  }
  return rows;
}

TEST_F(PackedContent, EveryFileFallsIntoOneKindOfTheLayout) {
  ASSERT_EQ(result_->status, pack::kBuilt) << ::testing::PrintToString(result_->errors);
  // Matches the root of either version, so each version file has to fit the same layout in both.
  const std::string b = R"(web/bingo/1\.0\.[01]/android/)";
  // The first match gives the kind. The general bundle pattern allows letters only in folder
  // names, so a file in a numbered pack folder that misses its own pattern, such as one in Pet_1,
  // is reported and not swallowed there.
  const std::vector<std::pair<std::string, std::regex>> kinds = {
      {"resources", std::regex(R"(resources/.+)")},
      {"shipped", std::regex(R"(streaming/(version\.txt|assets\.zip))")},
      {"server version", std::regex(R"(web/bingo/version\.txt)")},
      {"icons", std::regex(R"(web/bingo/icons/[A-Za-z0-9_]+\.jpg)")},
      {"version files", std::regex(b + R"((version|digests)\.txt)")},
      {"tables", std::regex(b + R"(config/[A-Za-z0-9_]+\.csv)")},
      {"scripts", std::regex(b + R"((LuaScript\.zip|LuaScript/.+\.lua\.txt))")},
      {"level packs", std::regex(b + R"(Game/Game[0-9]+/(HotfixMain\.lua\.txt|Game[0-9]+(Res|Scene)/(Game[0-9]+(Res|Scene)|[a-z0-9]+\.respak)))")},
      {"activity packs", std::regex(b + R"([A-Za-z/]+/Activity[0-9]+/(HotfixMain\.lua\.txt|Activity[0-9]+|activity[0-9]+\.respak))")},
      {"variant packs", std::regex(b + R"(BottomGame/GameSceneAsset/Game[0-9]+/(HotfixMain\.lua\.txt|Game[0-9]+|game[0-9]+scene\.respak))")},
      {"pet packs", std::regex(b + R"(Common/Pet_[0-9]+/(Pet_[0-9]+|pet_[0-9]+\.respak))")},
      {"per-game sets", std::regex(b + R"(Game/Minigame1/(HotfixMain\.lua\.txt|lua/[A-Za-z0-9_]+\.txt))")},
      {"bundles", std::regex(b + R"([A-Za-z]+(/[A-Za-z]+)*/([a-z]+\.respak|[A-Z][A-Za-z]*))")},
      {"table server", std::regex(R"(web/tables/config/ABTable\.csv)")},
      {"autoplay", std::regex(R"(autoplay/[a-z0-9-]+\.(autoplay|json))")},
      {"settings", std::regex(R"(client-settings\.json)")},
  };
  std::map<std::string, int> counts;
  for (const auto& [name, digest] : FilesTxt(Out())) {
    std::string kind;
    for (const auto& [label, pattern] : kinds) {
      // regex_match needs the whole path to fit, so extra text at either end counts as outside the
      // layout.
      if (std::regex_match(name, pattern)) {
        kind = label;
        break;
      }
    }
    EXPECT_FALSE(kind.empty()) << "outside the layout: " << name;
    ++counts[kind];
  }
  // The other direction: each kind needs at least one file, so the real content must keep a sample
  // of every one.
  for (const auto& [label, pattern] : kinds) EXPECT_GT(counts[label], 0) << "no file of kind " << label;
}

TEST_F(PackedContent, SamplesStandWhereThePacksLookForThem) {
  ASSERT_EQ(result_->status, pack::kBuilt);
  auto server = ResourceList(B("1.0.1") / "config/AllVersion.csv");
  auto shipped = ResourceList(B("1.0.0") / "config/AllVersion.csv");
  // The fixed bundles, each with its folder's manifest, all in the start-up list.
  for (const auto& entry : bingo::kABNames) {
    if (entry.path.empty()) continue;
    const std::string path(entry.path);
    const std::string folder = fs::path(path).parent_path().string();
    // The manifest is named after the folder: Common/Map/map.respak leads to Common/Map/Map.
    const std::string manifest = fs::path(folder).filename().string();
    EXPECT_TRUE(fs::is_regular_file(B("1.0.1") / path)) << path;
    EXPECT_TRUE(fs::is_regular_file(B("1.0.1") / folder / manifest)) << path;
    ASSERT_TRUE(server.count(path)) << path;
    // The part before the @ is the manifest column of the row.
    EXPECT_EQ(server[path].substr(0, server[path].find('@')), manifest) << path;
  }
  // The scene bundle of Game1 is a start-up row, although Game1Res beside it is a pack and must
  // have none.
  EXPECT_EQ(server["Game/Game1/Game1Scene/game1scene.respak"], "Game1Scene@1.0.0");
  // The overlay: one table, one bundle with a new dependency (and that bundle), one start-up script.
  EXPECT_EQ(server["config/Mod_NextVersion.csv"], "@1.0.1");
  EXPECT_EQ(server["Common/Map/map.respak"], "Map@1.0.1");
  EXPECT_EQ(server["Common/Map/mapshared.respak"], "Map@1.0.1");
  // mapshared.respak exists only in the update, so the shipped version must not know it.
  EXPECT_EQ(shipped.count("Common/Map/mapshared.respak"), 0u);
  for (const auto& [name, row] : shipped) EXPECT_EQ(row.substr(row.find('@') + 1), "1.0.0") << name;
  EXPECT_NE(ReadAll(B("1.0.0") / "LuaScript/ui/SceneCanvasControl/SceneCanvasControlOfLoad.lua.txt"),
            ReadAll(B("1.0.1") / "LuaScript/ui/SceneCanvasControl/SceneCanvasControlOfLoad.lua.txt"));
  // Packs are never rows.
  for (const auto& [name, row] : server) {
    EXPECT_FALSE(name.starts_with("Game/Game1/Game1Res") || name.starts_with("Activity/") ||
                 name.starts_with("BottomGame/GameSceneAsset") || name.starts_with("Common/Pet_") ||
                 name.starts_with("Game/Minigame1"))
        << name;
  }

  // Gives the asset names of a bundle. One that does not open yields a telling text in place of
  // the names, so the comparison fails without touching a null pointer.
  auto assets = [](const fs::path& file) {
    auto bundle = engine::Bundle::Open(file);
    std::vector<std::string> names = bundle ? bundle->AllAssetNames() : std::vector<std::string>{"(does not open)"};
    if (bundle) bundle->Close(true);
    return names;
  };
  EXPECT_EQ(assets(B("1.0.1") / "Game/Game1/Game1Res/game1res.respak"), (std::vector<std::string>{"Game1_bg", "Game1_bg_music"}));
  EXPECT_EQ(assets(B("1.0.1") / "Game/Game1/Game1Scene/game1scene.respak"),
            (std::vector<std::string>{"Game1", "Card", "ContinueButton"}));
  for (const std::string file :
       {"Game/Game1/HotfixMain.lua.txt", "Game/Game1/Game1Res/Game1Res", "Activity/Activity6/HotfixMain.lua.txt",
        "Activity/Activity6/Activity6", "Activity/Activity7/activity7.respak",
        "BottomGame/GameSceneAsset/Game201/HotfixMain.lua.txt", "BottomGame/GameSceneAsset/Game201/Game201",
        "BottomGame/GameSceneAsset/Game201/game201scene.respak", "Common/Pet_1/Pet_1", "Common/Pet_1/pet_1.respak",
        "Game/Minigame1/HotfixMain.lua.txt", "Game/Minigame1/lua/MinigameMain.txt", "Game/Minigame1/lua/MinigameCards.txt",
        "LuaScript/game1/GameMain.lua.txt", "LuaScript/game1/Cards.lua.txt", "Game/Game2/Game2Res/game2shared.respak",
        "Game/Game2/Game2Res/Game2Res", "Game/Game2/Game2Scene/game2scene.respak"})
    EXPECT_TRUE(fs::is_regular_file(B("1.0.1") / file)) << file;

  // The shipped archive holds no pack file.
  auto zip = engine::ZipReader::OpenFile(Out() / "streaming/assets.zip");
  ASSERT_TRUE(zip);
  for (const auto& entry : zip->Entries()) {
    // Packs are left out of the shipped archive, and so is LuaScript.zip, whose scripts are
    // shipped as single files.
    EXPECT_FALSE(entry.name.find("HotfixMain") != std::string::npos || entry.name.starts_with("Game/Game1/Game1Res") ||
                 entry.name.starts_with("Common/Pet_") || entry.name == "LuaScript.zip")
        << entry.name;
  }
  EXPECT_TRUE(zip->Find("Common/Map/Map"));
  // The archive is made from 1.0.0, before the update brought this bundle.
  EXPECT_FALSE(zip->Find("Common/Map/mapshared.respak"));

  std::string reason;
  for (const std::string version : {"1.0.0", "1.0.1"}) {
    auto list = bingo::DigestList::Parse(ReadAll(B(version) / "digests.txt"), result_->publicKeyHex, &reason);
    ASSERT_TRUE(list) << reason;
    EXPECT_NE(list->DigestOf("Common/Activity/activity.respak#ActivityHall"), nullptr);
    // Stops the test on a missing entry, since the next check dereferences the pointer.
    ASSERT_NE(list->DigestOf("Game/Minigame1/lua/MinigameMain.txt"), nullptr);
    EXPECT_EQ(*list->DigestOf("Game/Minigame1/lua/MinigameMain.txt"),
              engine::Sha256Hex(ReadAll(B(version) / "Game/Minigame1/lua/MinigameMain.txt")));
  }
}

}  // namespace
