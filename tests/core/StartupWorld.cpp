/*
 * Builds the surroundings in which the start-up tests run: temporary folders, a local file server,
 * a hall server, signed file trees for any version, and the loading scene. Install makes the full
 * tree of a version, which WriteInstalled puts on the device, WriteShipped packs into the app's
 * archive and Publish lays out on the file server. Such a tree contains the addresses of both
 * servers, so SetUp must have started them first. While frames run, the hooks from SetUp record
 * status lines, progress targets and the first sight of the login panel. Tree and Digests describe
 * the device folder and an expected tree in the same form, so that they can be compared.
 */
#include "StartupWorld.h"

#include <fstream>
#include <set>
#include <sstream>

#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "engine/base/Random.h"
#include "engine/platform/Digest.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/CryptologyHelper.h"
#include "network/NetLobby.h"
#include "resources/ResourceLinks.h"
#include "scripting/ScriptTrust.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace startuptest {

namespace {

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the missing folders first and replaces an existing file completely.
void WriteWhole(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The nine common bundles and the manifest each one's folder carries.
const std::vector<std::string>& Bundles() { return bingo::LoadManager::CommonBundles(); }

// Gives the name of the folder that directly holds the bundle, which is also its manifest's name.
// "a/b/c.respak" gives "b". For "b/c.respak" the second search finds no slash, and npos + 1 is 0,
// so the whole "b" is kept.
std::string FolderName(const std::string& bundle) {
  const std::string folder = bundle.substr(0, bundle.rfind('/'));
  return folder.substr(folder.rfind('/') + 1);
}

}  // namespace

void StartupWorld::SetUp() {
  CoreWorld::SetUp();
  // The row cache keeps a path for the run: each test reads its own server addresses.
  bingo::TableRegistry::ResetAll();
  // A cached tree has the server address and the hall port written into it, so it must not be used
  // with another test's servers.
  installs_.clear();
  published_.clear();
  statuses.clear();
  targets.clear();
  loginShows = 0;
  loginFrame = -1;
  loader = nullptr;
  lobby = nullptr;
  mid = nullptr;
  loginUI = nullptr;
  loaderParent = nullptr;
  // Settings and the streaming folder are global. They are saved before the first change so that
  // TearDown can put them back.
  savedSettings_ = engine::Settings::Current();
  savedStreaming_ = engine::Folders::Streaming();
  streaming = temp->Path() / "streaming";
  served = temp->Path() / "served";
  fs::create_directories(streaming);
  fs::create_directories(served);
  engine::Folders::SetStreaming(streaming);
  server = std::make_unique<testsupport::HttpServer>(served);
  hall = testsupport::StartHallServer();
  ASSERT_NE(hall, nullptr);
  auto& settings = engine::Settings::Current();
  // The program checks digest lists with this key, so it must belong to the signer that SignedList
  // uses.
  settings.digestListPublicKey = signer.PublicKeyHex();
  settings.platform = "android";
  settings.hallHost = "127.0.0.1";
  settings.hallPort = hall->Port();
  settings.HostUrl = ServerBase();
  bingo::GameManager::HostUrl = ServerBase();
  bingo::GameManager::RegisterStartupComponents();
  // A fixed seed makes the random choices of a start the same in every run.
  engine::Random::SetSeed(7);
  bingo::ResourceLinks::statusObserver = [this](const std::string& text) { statuses.push_back(text); };
  // The end of the frame is used so that the hook sees the state the frame has left behind. A
  // target is stored only when it differs from the last one: 0, 0, 50, 50, 100 is kept as 0, 50,
  // 100.
  hookId_ = engine::Runtime::AddPhaseHook(engine::FramePhase::EndOfFrame, "startup-test", [this] {
    bingo::LoadManager* l = loader.Get();
    if (l && !l->IsMarkedForDestroy() && (targets.empty() || targets.back() != l->targetPorgressPrecent))
      targets.push_back(l->targetPorgressPrecent);
    // Setting loginFrame ends the condition, so the number of the first frame is kept and
    // loginShows does not rise again unless loginFrame is made negative.
    if (loginUI && loginUI->ActiveSelf() && loginFrame < 0) {
      loginFrame = engine::Time::FrameCount();
      ++loginShows;
    }
  });
}

// The hook and the observer both use this fixture, so they are removed before anything is taken
// down. The scene is reset while the servers still run, and the saved globals come back after
// that.
void StartupWorld::TearDown() {
  engine::Runtime::RemovePhaseHook(hookId_);
  bingo::ResourceLinks::statusObserver = {};
  engine::Runtime::Reset();
  // hall is null when the hall server could not be started, because SetUp stops at that point.
  if (hall) hall->Stop();
  server.reset();
  engine::Settings::Current() = savedSettings_;
  engine::Folders::SetStreaming(savedStreaming_);
  bingo::TableRegistry::ResetAll();
  CoreWorld::TearDown();
}

// Works in place on its own copy, so the caller's text stays readable and the length does not
// change.
std::string StartupWorld::Scrambled(std::string text) {
  bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  return text;
}

std::string StartupWorld::ShippedScript(const std::string& relativeLuaTxt, const std::string& version) {
  // "LuaScript/ui/x.lua.txt" is the source content/scripts/ui/x.lua.
  std::string source = relativeLuaTxt.substr(std::string("LuaScript/").size());
  source = source.substr(0, source.size() - std::string(".txt").size());
  std::string text = ReadWhole(fs::path(BINGO_SOURCE_DIR) / "content/scripts" / source);
  EXPECT_FALSE(text.empty()) << source;
  // The added Lua comment gives each version of a script different bytes, and so a different
  // digest, without changing what it does. It has to be added before the scrambling.
  return Scrambled(text + "\n-- version " + version + "\n");
}

std::string StartupWorld::Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::string StartupWorld::SmallBundle(const std::string& name, const std::string& text) {
  return testsupport::BundleBuilder(name).AddText("t", text).Bytes();
}

// The signer is shared and keeps what was added to it, so it is cleared first. The list cannot
// contain its own digest, so digests.txt is left out.
std::string StartupWorld::SignedList(const Files& files, const std::string& version) {
  testsupport::DigestSigner& s = signer;
  s.Clear();
  for (const auto& [name, bytes] : files)
    if (name != "digests.txt") s.Add(name, bytes);
  return s.Build(version);
}

// Replaces the list inside the tree. A test that alters a file afterwards has to sign again if the
// list should still match.
Files& StartupWorld::Sign(Files& files, const std::string& version) {
  files["digests.txt"] = SignedList(files, version);
  return files;
}

// Builds the tree of a version once and then returns copies of it, so repeated calls give the same
// bytes and a test may alter its copy freely.
Files StartupWorld::Install(const std::string& version) {
  if (auto it = installs_.find(version); it != installs_.end()) return it->second;
  Files& f = installs_[version];
  f["version.txt"] = version;
  f["config/Mod_Ip.csv"] =
      Crlf({"Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl",
            "1," + ServerBase() + ",127.0.0.1," + std::to_string(hall->Port()) + ",127.0.0.1,1,127.0.0.1,1,http://x/"});
  f["config/LoadCSVControl.csv"] =
      Crlf({"CSVModel,CSVReadMethodName,TableName", "csvNextVersionModel,ReadFromCSV,Mod_NextVersion.csv"});
  f["config/Mod_NextVersion.csv"] = Crlf({"Id,PicName", "1,pic_" + version});
  // One line per file with its manifest and version. The tables have no manifest, so their middle
  // column stays empty, as in "config/Mod_Ip.csv,,1.0.1".
  std::vector<std::string> list = {"FileName,ABManifestName,Version"};
  for (const char* table : {"config/Mod_Ip.csv", "config/LoadCSVControl.csv", "config/Mod_NextVersion.csv"})
    list.push_back(std::string(table) + ",," + version);
  for (const std::string& bundle : Bundles()) {
    const std::string folder = bundle.substr(0, bundle.rfind('/'));
    const std::string name = bundle.substr(bundle.rfind('/') + 1);
    // The version is part of the text, so the same bundle has another digest in each version.
    f[bundle] = SmallBundle(fs::path(name).stem().string(), bundle + " " + version);
    engine::ManifestWriter manifest;
    // The manifest carries the digest of the bundle, so the bundle's bytes must be final before
    // this point.
    manifest.Add(name, {}, engine::Sha256Hex(f[bundle]));
    auto bytes = manifest.ToBytes(FolderName(bundle));
    EXPECT_TRUE(bytes);
    // The check above does not stop the function, so an absent result becomes an empty file here.
    f[folder + "/" + FolderName(bundle)] = bytes.value_or("");
    list.push_back(bundle + "," + FolderName(bundle) + "," + version);
  }
  // Written after both loops, once every table and bundle has added its line. The scripts and
  // manifests have no line of their own in it.
  f["config/AllVersion.csv"] = Crlf(list);
  for (const char* script : {kNotice, kPopUp, kTables}) f[script] = ShippedScript(script, version);
  // Signing comes last because the list covers every file put into the tree above.
  return Sign(f, version);
}

std::string StartupWorld::LastLog(size_t lines) const {
  auto entries = log.Entries();
  std::string out;
  // The sizes are unsigned, so the subtraction is made only when it cannot wrap. With 12 entries
  // and 10 lines it starts at 2, with 3 entries at 0.
  for (size_t i = entries.size() > lines ? entries.size() - lines : 0; i < entries.size(); ++i)
    out += entries[i].message + "\n";
  return out;
}

// Writes the files over whatever the persistent folder holds. Files that are not in the tree stay
// there.
void StartupWorld::WriteInstalled(const Files& files) {
  for (const auto& [name, bytes] : files) WriteWhole(persistent / name, bytes);
  engine::Prefs::SetString("init", "true");
  // As a start with this tree installed would have it.
  bingo::ScriptTrust::Reload();
}

// Packs the tree into one archive and puts the version next to it as a plain file. That version is
// a separate argument and is not checked against the one inside the tree.
void StartupWorld::WriteShipped(const Files& files, const std::string& version) {
  engine::ZipWriter zip;
  for (const auto& [name, bytes] : files) zip.Add(name, bytes);
  ASSERT_TRUE(zip.Save(streaming / "assets.zip"));
  WriteWhole(streaming / "version.txt", version);
}

// Serves one version, signed as files has it. An entry in servedInstead changes only the bytes
// handed out, so the list no longer matches that file. It takes effect when its name is in files
// or is LuaScript.zip. A replacement for digests.txt is ignored.
void StartupWorld::Publish(const Files& files, const std::string& version, const Files& servedInstead) {
  // Everything served before is removed, so only the version published last can be downloaded.
  fs::remove_all(served);
  // The last part must equal the platform set in SetUp. Version 1.0.1 is served under
  // "bingo/1.0.1/android".
  const fs::path base = served / "bingo" / version / "android";
  WriteWhole(served / "bingo" / "version.txt", version);
  Files listed = files;
  engine::ZipWriter scripts;
  engine::ZipWriter servedScripts;
  bool scriptTampered = false;
  for (const auto& [name, bytes] : files) {
    auto instead = servedInstead.find(name);
    const std::string& out = instead == servedInstead.end() ? bytes : instead->second;
    // Scripts are not served one by one but inside an archive, without their folder:
    // "LuaScript/ui/x.lua.txt" is stored as "ui/x.lua.txt".
    if (name.rfind("LuaScript/", 0) == 0) {
      scripts.Add(name.substr(std::string("LuaScript/").size()), bytes);
      servedScripts.Add(name.substr(std::string("LuaScript/").size()), out);
      scriptTampered = scriptTampered || instead != servedInstead.end();
      continue;
    }
    // The tree's own list is passed over because it does not know the script archive. The list
    // that does is written at the end.
    if (name != "digests.txt") WriteWhole(base / name, out);
  }
  auto archive = (scriptTampered ? servedScripts : scripts).ToBytes();
  ASSERT_TRUE(archive);
  // With a replaced script, the digest listed here is that of the archive holding the replacement.
  // The archive then matches the list and only the single script inside does not. Replacing
  // LuaScript.zip itself makes the archive as a whole differ.
  listed["LuaScript.zip"] = *archive;
  auto instead = servedInstead.find("LuaScript.zip");
  WriteWhole(base / "LuaScript.zip", instead == servedInstead.end() ? *archive : instead->second);
  published_[version] = SignedList(listed, version);
  WriteWhole(base / "digests.txt", published_[version]);
}

// Gives the tree expected on the device after an update to this version. The published list also
// names the script archive and so differs from the one Install makes. Without a publication,
// Install's list stays.
Files StartupWorld::Installed(const std::string& version) {
  Files files = Install(version);
  if (auto it = published_.find(version); it != published_.end()) files["digests.txt"] = it->second;
  return files;
}

// Maps every file in the persistent folder to its digest. The names are relative and use forward
// slashes, as in Files, so the result can be compared with Digests.
std::map<std::string, std::string> StartupWorld::Tree() const {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(persistent)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = e.path().lexically_relative(persistent).generic_string();
    // These are left out because they are not part of a file tree and would upset the comparison.
    // A search that may only match at position 0 tests for a prefix, so "config/tmp_a.csv" is
    // skipped.
    if (rel == "LogFile.txt" || rel.rfind("prefs", 0) == 0 || rel == "temp_version.txt" ||
        rel.rfind("config/tmp_", 0) == 0 || rel.rfind("device", 0) == 0)
      continue;
    out[rel] = engine::Sha256Hex(ReadWhole(e.path()));
  }
  return out;
}

std::map<std::string, std::string> StartupWorld::Digests(const Files& files) {
  std::map<std::string, std::string> out;
  for (const auto& [name, bytes] : files) out[name] = engine::Sha256Hex(bytes);
  return out;
}

// Builds a small loading scene in code. The names matter: scripts find the loader as
// "LoadCanvas/Loader".
void StartupWorld::BuildLoadingScene() {
  lobby = MakeLobby();
  mid = MakeMidCanvas();
  loaderParent = MakeCanvas("LoadCanvas");
  auto* loaderObj = MakeRect("Loader", loaderParent, {0, 0}, {1280, 720});
  auto* bar = MakeImage("Bar", loaderObj, {0, -300}, {1000, 20});
  bar->type = engine::ImageType::Filled;
  auto text = [&](const char* name) { return MakeRect(name, loaderObj, {0, 0}, {600, 40})->Add<engine::Text>(); };
  auto* percent = text("Percent");
  auto* status = text("Status");
  auto* tip = text("Tip");
  auto* star = MakeRect("Star", loaderObj, {0, -300}, {36, 36});
  auto* group = MakeRect("LoadUI", loaderObj, {0, 0}, {1280, 200});
  loginUI = MakeRect("LoginUI", loaderParent, {0, 0}, {600, 400});
  // Hidden from the start, so that the hook and LoginShown report the panel only once something
  // has activated it.
  loginUI->SetActive(false);
  // No frame runs inside this function, so all fields below are set before the loader lives
  // through its first frame.
  loader = loaderObj->Add<bingo::LoadManager>();
  loader->loadImg = bar;
  loader->percentText = percent;
  loader->statuText = status;
  loader->filePrecentText = tip;
  loader->starImageObj = star;
  loader->LoadUI = group;
  loader->LoginUI = loginUI;
}

// Returns false when the time runs out before the condition holds.
bool StartupWorld::Run(const std::function<bool()>& done, int seconds) {
  return testsupport::PumpUntil(done, std::chrono::seconds(seconds));
}

bool StartupWorld::LoginShown() const { return loginUI && loginUI.Get() && loginUI->ActiveSelf(); }

// Keeps the order in which the events were tracked and keeps repeats, so a test can see an event
// sent twice.
std::vector<std::string> StartupWorld::AttributionEvents() const {
  std::vector<std::string> events;
  for (const auto& call : SdkCalls("attribution"))
    if (call["call"] == "TrackEvent") events.push_back(call["args"]["name"]);
  return events;
}

}  // namespace startuptest
