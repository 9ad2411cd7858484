/*
 * Builds the hall with its download manager and a resource server for the pack tests, and reads
 * back what they leave on disk. A test adds table rows and files to packs.tree, calls Publish so
 * that the server and the installed list match them, starts a download or check and pumps frames
 * until it is done. It then looks at the files below persistent, the toast and the log. Changes to
 * the tree after a Publish need another one.
 */
#include "PackWorld.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/csvBigMapModel.h"
#include "config/csvSystemUIBtnModel.h"
#include "core/GameManager.h"
#include "engine/platform/Digest.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "resources/DownLoadManager.h"
#include "resources/StagedInstall.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace resourcestest {

namespace {

nlohmann::json ContentTemplate(const std::string& name) {
  std::ifstream in(fs::path(BINGO_SOURCE_DIR) / "content/resources/templates" / (name + ".json"));
  return nlohmann::json::parse(in);
}

}  // namespace

void PackWorld::SetUp() {
  HallUiWorld::SetUp();
  testsupport::BundleBuilder builtin("resources");
  // The built-in bundle is complete and set before the canvases and the manager are made, so the
  // click sound and the progress templates are there whenever they ask for them.
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  builtin.AddTemplate("ActiveProgressModel", ContentTemplate("ActiveProgressModel"));
  builtin.AddTemplate("ProgressModel", ContentTemplate("ProgressModel"));
  SetBuiltin(builtin);
  mid = MakeMidCanvas();
  top = MakeTopUI();
  lobby = MakeLobby();
  manager = engine::SceneObject::Create("DownLoadManager")->Add<bingo::DownLoadManager>();
  Listen(static_cast<int32_t>(bingo::PackCommand::CC_RefreshHallMapIsDownload));
  Listen(1037);
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
  // The new objects get two frames to start before the server does and before a test touches them.
  engine::Runtime::RunFrames(2);
  packs.Start(temp->Path() / "web");
}

void PackWorld::TearDown() {
  packs.Stop();
  // These tables are static, so their rows would otherwise show up in the next test.
  bingo::csvBigMapModel::dict.Clear();
  bingo::csvSystemUIBtnModel::dict.Clear();
  HallUiWorld::TearDown();
}

void PackWorld::MapRow(int id) {
  auto row = std::make_shared<bingo::BigMapModel>();
  row->Id = id;
  row->Number = id;
  row->Name = "Level " + std::to_string(id);
  bingo::csvBigMapModel::dict.Set(id, row);
}

void PackWorld::SystemRow(int id, int type, const std::string& showPath, int giftPack, const std::string& recommendName,
                          const std::string& recommendPath) {
  auto row = std::make_shared<bingo::SystemUIBtnModel>();
  row->Id = id;
  row->Type = type;
  row->ShowPrefab = "UIActivity" + std::to_string(id);
  row->ShowPrefabABLocalPath = showPath;
  row->GiftPackageForActiveSysId = giftPack;
  // An empty name leaves the field at its default, while the path below is assigned even when
  // empty.
  if (!recommendName.empty()) row->RecommendPrefabName = recommendName;
  row->RecommendPrefabABLocalPath = recommendPath;
  bingo::csvSystemUIBtnModel::dict.Set(id, row);
}

void PackWorld::Publish() {
  packs.Point();
  packs.tree->Install(persistent);
}

// Returns false when the time runs out before done holds, so callers have to assert the result.
bool PackWorld::Pump(const std::function<bool()>& done, int seconds) {
  return testsupport::PumpUntil(done, std::chrono::seconds(seconds));
}

void PackWorld::RunFor(double seconds) { engine::Runtime::RunFor(seconds); }

// Maps each file to the SHA-256 of its bytes, so two states compare by content. A missing folder
// gives the same empty map as an empty one. Keys start below the given folder: Tree("Game") names
// "Game2/x", and the prefix is put back only to read the file.
std::map<std::string, std::string> PackWorld::Tree(const std::string& relative) const {
  std::map<std::string, std::string> out;
  const fs::path root = relative.empty() ? persistent : persistent / relative;
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    out[e.path().lexically_relative(root).generic_string()] = engine::Sha256Hex(Persisted(
        (relative.empty() ? std::string() : relative + "/") + e.path().lexically_relative(root).generic_string()));
  }
  return out;
}

// A file that is missing reads as an empty string; PersistedExists tells the two apart.
std::string PackWorld::Persisted(const std::string& relative) const {
  std::ifstream in(persistent / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool PackWorld::PersistedExists(const std::string& relative) const { return fs::exists(persistent / relative); }

// A staging area that was never made, or was removed whole, counts as empty too.
bool PackWorld::StagingEmpty() const {
  const fs::path area = persistent / bingo::StagedInstall::kPackRoot;
  return !fs::exists(area) || fs::is_empty(area);
}

std::string PackWorld::Toast() const {
  if (!top || !top->error_text) return {};
  return top->error_text->GetText();
}

// Called before an action, it keeps an older message from being taken for a new one.
void PackWorld::ClearToast() {
  if (top && top->error_text) top->error_text->SetText("");
}

// Counts messages that begin with the text, so a caller may leave off a changing tail such as the
// file's path, but not the start.
int PackWorld::LogCount(const std::string& text) const {
  int n = 0;
  for (const auto& e : log.Entries())
    if (e.message.rfind(text, 0) == 0) ++n;
  return n;
}

}  // namespace resourcestest
