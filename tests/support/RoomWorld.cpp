/*
 * Assembles a ready-room world on top of the hall one and gives tests the means to drive it.
 * SetUp() works in layers: built-in resources, tables, content bundles, then the canvases, whose
 * controls are picked up through their static instances, and at last the lobby. A test then enters
 * the room, feeds packets through the lobby's queue and reads texts back from the scene.
 * TearDown() resets the runtime before the room and table state.
 */
#include "support/RoomWorld.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "room/CountDownToBegain.h"
#include "room/RoomRegistry.h"
#include "support/ContentBundles.h"
#include "support/TableFixture.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

fs::path ContentDir() { return fs::path(BINGO_SOURCE_DIR) / "content"; }

// A missing template is reported without stopping, since a fatal assertion cannot be used in a
// function that returns a value; SetUp() stops later, when the control's instance is null.
engine::SceneObject* BuildShipped(const std::string& name) {
  auto prefab = engine::Resources::Load<engine::TemplateAsset>(name);
  EXPECT_TRUE(prefab) << "no shipped template " << name;
  return prefab ? engine::Clone(prefab) : nullptr;
}

}  // namespace

std::shared_ptr<bingo::Package> RoomWorld::Incoming(const bingo::Package& built) {
  std::vector<uint8_t> frame = built.GetBuffer();
  return std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
}

// Skips the first four bytes and stops at the buffer's data count, not at the end of its storage:
// a count of 10 gives 6 bytes. The packet must hold at least four.
std::vector<uint8_t> RoomWorld::BodyOf(const bingo::Package& built) {
  const auto& data = built.m_Buffer.m_Buffer;
  return std::vector<uint8_t>(data.begin() + 4, data.begin() + built.m_Buffer.GetDataCount());
}

// A fatal assertion here skips the test body but not TearDown(), which therefore has to work on a
// half-built world.
void RoomWorld::SetUp() {
  HallUiWorld::SetUp();
  bingo::RegisterRoom();
  bingo::ResetRoomForTests();
  engine::Folders::SetBuiltinResources(ContentDir() / "resources");
  engine::Resources::Reload();

  // The sample tables, loaded through their load list.
  fs::create_directories(persistent / "config");
  for (const auto& entry : fs::directory_iterator(TableFixture::SampleTablesFolder()))
    fs::copy_file(entry.path(), persistent / "config" / entry.path().filename(), fs::copy_options::overwrite_existing);
  auto list = bingo::CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv");
  ASSERT_TRUE(list && !list->empty());
  // The rows are loaded in the order of the load list, and the first one that does not load ends
  // the set-up with its table's name.
  for (bingo::CsvRow row : *list) {
    auto result = bingo::TableRegistry::LoadRow(row);
    ASSERT_EQ(result.outcome, bingo::TableLoadOutcome::Loaded) << *row.Get("CSVModel");
  }

  InstallAllContentBundles();

  BuildShipped("MidCanvas");
  BuildShipped("TopCanvas");
  BuildShipped("GuideCanvas");
  BuildShipped("AchievementCanvas");
  mid = bingo::MidCanvasControl::Instance.Get();
  top = bingo::TopUI::Instance.Get();
  guide = bingo::GuideCanvasControl::Instance.Get();
  banners = bingo::AchievementCanvasControl::Instance.Get();
  ASSERT_TRUE(mid && top && guide && banners);
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  // Set last, so that a test begins as a player standing in the hall, the state from which
  // EnterReady() is meant to be called.
  bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
}

void RoomWorld::TearDown() {
  engine::Runtime::Reset();
  bingo::ResetRoomForTests();
  bingo::TableRegistry::ResetAll();
  HallUiWorld::TearDown();
}

// Null stands for two cases: the scene did not load, or no clock was found after the frames.
bingo::CountDownToBegain* RoomWorld::EnterReady() {
  if (!engine::Scenes::Load("Ready")) return nullptr;
  // The switch happens at the end of this frame, the round clock starts in the next.
  engine::Runtime::RunFrames(2);
  auto* clock = engine::SceneObject::FindFirst<bingo::CountDownToBegain>();
  return clock;
}

void RoomWorld::Dispatch(const std::shared_ptr<bingo::Package>& pack) {
  // A handler that throws ends the message's dispatch, so the queue, not a later handler, tells that
  // the message was taken.
  lobby->PushPackage(pack);
  // The limit of 100 frames turns a queue that never drains into a test failure instead of a hang.
  for (int i = 0; i < 100 && lobby->QueuedCount() > 0; ++i) engine::Runtime::RunFrames(1);
  EXPECT_EQ(lobby->QueuedCount(), 0u) << "packet " << pack->mid << " was not dispatched";
}

// The assertion leaves only this function, so a calling test goes on after a failure unless it
// checks for one.
void RoomWorld::InstallContentBundle(const std::string& contentFolder, const std::string& target) {
  std::string why;
  ASSERT_TRUE(WriteContentBundle(ContentDir() / contentFolder, persistent / target, &why)) << contentFolder << ": " << why;
}

void RoomWorld::InstallAllContentBundles() {
  std::string why;
  ASSERT_TRUE(WriteAllContentBundles(ContentDir(), persistent, &why)) << why;
}

// A file that does not exist is no error here; other file system failures throw.
void RoomWorld::RemovePersistentFile(const std::string& relative) { fs::remove(persistent / relative); }

// A missing object and an object without a text component both give "", so an expected "" does not
// prove that the object exists.
std::string RoomWorld::TextOf(const std::string& path) const {
  engine::SceneObject* o = engine::SceneObject::FindGlobal(path, true);
  if (!o) return "";
  auto* text = o->Get<engine::Text>();
  return text ? text->GetText() : "";
}

}  // namespace testsupport
