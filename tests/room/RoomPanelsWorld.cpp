/*
 * Builds the surroundings the panel tests run in and offers helpers to load panels, feed them
 * messages and read back what they show. SetUp works in a fixed order: resources and tables first,
 * then bundles on disk, then the canvases whose instances the helpers use, and last the player's
 * state. Panels are cloned under one root canvas and found there by name, so the panel getters
 * give null until the matching template is loaded. Messages enter through the hall connection's
 * queue and are handled as frames run, while recorded local events gather in a list that tests
 * filter by command.
 */
#include "room/RoomPanelsWorld.h"

#include <fstream>
#include <sstream>

#include "config/TableRegistry.h"
#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvLevelModel.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PlayerTableLink.h"
#include "room/CardChooseClick.h"
#include "room/RoomRegistry.h"
#include "room/ShowPayOut.h"
#include "room/ShowReadyUserInfo.h"
#include "support/TableFixture.h"

namespace roomtest {

namespace {

// The root of the source tree is a macro set by the build, so shipped content is found whatever
// the working directory is.
const std::filesystem::path kSource = BINGO_SOURCE_DIR;

// Reads in binary mode so that the bytes stay as they are on disk. A file that cannot be opened
// gives an empty string and no error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The local events the panels post and listen to.
constexpr bingo::PackCommand kRecorded[] = {
    bingo::PackCommand::CC_ChooseCardForLua, bingo::PackCommand::CC_RefreshCardPrice,
    bingo::PackCommand::CC_RefreshUserInfoShowUI, bingo::PackCommand::CC_PayOutChange,
    bingo::PackCommand::CC_HideGuideToDefult};

}  // namespace

std::string BundleBytesFromSource(const std::string& bundlePath) {
  const auto folder = kSource / "content" / "bundles" / bundlePath;
  std::string error;
  auto index = engine::AssetIndex::Parse(ReadFile(folder / "index.json"), &error);
  // An index that does not parse fails the test with the parser's message, and the caller gets
  // empty bytes. ASSERT cannot be used because the function returns a value.
  EXPECT_TRUE(index) << bundlePath << ": " << error;
  if (!index) return {};
  testsupport::BundleBuilder builder(index->bundle);
  for (const std::string& dependency : index->dependencies) builder.AddDependency(dependency);
  for (const auto& entry : index->assets) {
    builder.AddAsset(entry.name, entry.kind, entry.file, entry.fields);
    // Some index entries name no file and consist of fields alone, so they add an asset without
    // any file data.
    if (!entry.file.empty()) builder.AddFile(entry.file, ReadFile(folder / entry.file));
  }
  return builder.Bytes();
}

void RoomPanelsWorld::SetUp() {
  // The base comes first because the steps below write into the persistent folder it provides.
  HallUiWorld::SetUp();
  bingo::RegisterRoom();
  bingo::ResetRoomForTests();
  engine::Folders::SetBuiltinResources(kSource / "content" / "resources");
  // The reload follows the change of folder, so that the templates loaded further down come from
  // the shipped content.
  engine::Resources::Reload();

  // Tables are static and would otherwise keep rows from an earlier test.
  bingo::TableRegistry::ResetAll();
  std::filesystem::create_directories(persistent / "config");
  // copy_file without options throws when the target exists, so the config folder must not hold
  // these tables yet. The sample folder has to contain plain files only.
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::TableFixture::SampleTablesFolder()))
    std::filesystem::copy_file(entry.path(), persistent / "config" / entry.path().filename());
  bingo::InstallPlayerTableLink();
  bingo::csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
  bingo::csvLevelModel::ReadFromCSV("/config/Mod_Level.csv");
  bingo::csvBetChangeModel::ReadFromCSV("/config/Mod_BetChange.csv");

  for (const char* bundle : {"Common/Icon/icon.respak", "Common/HeadImage/headimage.respak", "Common/Item/item.respak"})
    PlaceBundle(bundle, BundleBytesFromSource(bundle));
  // Level 1's resource bundle is made up here, with one clip and one sprite, and is not taken from
  // the shipped content.
  testsupport::BundleBuilder level("game1res");
  level.Clip("Game1_bg_music", 2.0).AddSpriteSize("Game1_bg", 64, 64);
  PlaceBundle("Game/Game1/Game1Res/game1res.respak", level.Bytes());

  // These clones have to exist before the Instance references below are read. A failed ASSERT
  // leaves this SetUp early with the remaining pointers null, and gtest then skips the test body
  // but still runs TearDown.
  for (const char* layer : {"MidCanvas", "TopCanvas", "GuideCanvas"}) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(layer);
    ASSERT_TRUE(prefab) << layer;
    engine::Clone(prefab)->SetName(layer);
  }
  mid = bingo::MidCanvasControl::Instance.Get();
  top = bingo::TopUI::Instance.Get();
  guide = bingo::GuideCanvasControl::Instance.Get();
  ASSERT_TRUE(mid && top && guide);
  lobby = MakeLobby();
  // Only the listed commands are recorded. To look at another one, a test has to call Listen
  // itself.
  for (auto command : kRecorded) Listen(static_cast<int32_t>(command));
  canvas = MakeCanvas("Canvas");

  // The player's state is set before a panel is loaded, so a panel sees these values when it
  // starts. Game 1 matches the resource bundle placed above.
  bingo::Player::gameId = 1;
  bingo::Player::level = 10;
  bingo::Player::exp = 37;
  bingo::Player::ticket = 500;
  bingo::Player::hasOverGuide = true;
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtReadyScene;
  engine::Runtime::RunFrames(1);
}

void RoomPanelsWorld::TearDown() {
  // The scene goes first, while the tables and room state that its components may still read are
  // in place. The base is torn down last, in reverse of SetUp.
  engine::Runtime::Reset();
  bingo::TableRegistry::ResetAll();
  bingo::ResetRoomForTests();
  HallUiWorld::TearDown();
}

engine::SceneObject* RoomPanelsWorld::Load(const std::string& templateName) {
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(templateName);
  EXPECT_TRUE(prefab) << templateName;
  if (!prefab) return nullptr;
  engine::SceneObject* panel = engine::Clone(prefab, canvas);
  // The getters below look panels up by this name, so a clone that kept another name would not be
  // found.
  panel->SetName(templateName);
  engine::Runtime::RunFrames(1);
  return panel;
}

void RoomPanelsWorld::Unload(engine::SceneObject* panel) {
  // The object is gone once the frame has run, so the pointer passed in and pointers to its
  // components must not be used afterwards.
  engine::Destroy(panel);
  engine::Runtime::RunFrames(1);
}

bingo::CardChooseClick* RoomPanelsWorld::CardChoose() const {
  // Gives null both when the lower half is not loaded and when the object lacks the component, so
  // tests should check the result before using it.
  auto* obj = Lower("UICardChoose");
  return obj ? obj->Get<bingo::CardChooseClick>() : nullptr;
}

bingo::ShowPayOut* RoomPanelsWorld::PayOutPanel() const {
  auto* obj = Lower("UICardChoose/PayOut");
  return obj ? obj->Get<bingo::ShowPayOut>() : nullptr;
}

bingo::ShowReadyUserInfo* RoomPanelsWorld::PlayerBar() const {
  auto* obj = canvas->FindChild("ReadyTopBar");
  return obj ? obj->Get<bingo::ShowReadyUserInfo>() : nullptr;
}

engine::SceneObject* RoomPanelsWorld::Lower(const std::string& path) const {
  auto* half = canvas->FindChild("ReadyLowerHalf");
  return half ? half->Find(path) : nullptr;
}

std::shared_ptr<bingo::Package> RoomPanelsWorld::Received(const bingo::Package& written) {
  // Turns a written package into its frame bytes and reads them back, so that a reader under test
  // starts from the same form as a message off the wire.
  auto frame = written.GetBuffer();
  return std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
}

void RoomPanelsWorld::Deliver(const std::shared_ptr<bingo::Package>& pack, int frames) {
  lobby->PushPackage(pack);
  engine::Runtime::RunFrames(frames);
}

std::vector<std::shared_ptr<bingo::Package>> RoomPanelsWorld::Heard(bingo::PackCommand command) const {
  // An empty result has a meaning only for commands passed to Listen, since others never reach the
  // list.
  std::vector<std::shared_ptr<bingo::Package>> out;
  for (const auto& pack : heard)
    if (pack->msgid == command) out.push_back(pack);
  return out;
}

std::vector<int32_t> RoomPanelsWorld::Ints(const std::shared_ptr<bingo::Package>& pack, int count) {
  // The cursor goes back to the start of the body, so the same event can be read more than once.
  // The count must not exceed the integers the body holds.
  pack->ResetLocalMessage();
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(pack->ReadInt());
  return out;
}

std::string RoomPanelsWorld::Toast() const {
  // An empty string stands for a hidden toast as well as for a shown one without text.
  return top->UIError && top->UIError->ActiveSelf() ? top->error_text->GetText() : "";
}

std::string RoomPanelsWorld::SpriteName(const engine::SceneObject* obj) {
  auto* image = obj ? obj->Get<engine::Image>() : nullptr;
  return image && image->GetSprite() ? image->GetSprite()->name : "";
}

int RoomPanelsWorld::LogCount(engine::LogType type, const std::string& text) const {
  int n = 0;
  // The comparison adds 0 or 1 per entry. Matching is by substring, so an empty text counts all
  // entries of the type.
  for (const auto& entry : log.Entries()) n += entry.type == type && entry.message.find(text) != std::string::npos;
  return n;
}

void RoomPanelsWorld::PlaceBundle(const std::string& bundlePath, const std::string& bytes) {
  const auto path = persistent / bundlePath;
  std::filesystem::create_directories(path.parent_path());
  // Truncating lets a test replace a bundle that SetUp has already placed at the same path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace roomtest
