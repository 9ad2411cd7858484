/*
 * Isolates a test from process-wide state by pointing the persistent folder into the test's
 * temporary directory and clearing the static caches and tables before and after it. The folder
 * that was set earlier is remembered in between and put back at the end. Both bundle helpers build
 * the same small content, one writing it to disk and the other opening it from memory.
 */
#include "ResourcesWorld.h"

#include "config/csvBigMapModel.h"
#include "engine/platform/Folders.h"
#include "network/Player.h"
#include "resources/ABManager.h"

namespace resourcestest {

void ResourcesWorld::SetUp() {
  EngineWorld::SetUp();
  // Read before SetPersistent overwrites it, because TearDown restores this value.
  savedPersistent_ = engine::Folders::Persistent();
  persistent = temp->Path() / "persistent";
  std::filesystem::create_directories(persistent);
  engine::Folders::SetPersistent(persistent);
  bingo::ABManager::ResetForTests();
  bingo::Player::ResetForTests();
  bingo::csvBigMapModel::dict.Clear();
}

void ResourcesWorld::TearDown() {
  bingo::ABManager::ResetForTests();
  bingo::Player::ResetForTests();
  bingo::csvBigMapModel::dict.Clear();
  engine::Folders::SetPersistent(savedPersistent_);
  EngineWorld::TearDown();
}

namespace {
testsupport::BundleBuilder TestContent(const std::string& name) {
  testsupport::BundleBuilder b(name);
  b.PictureSprite("pic", 4, 2).AddSpriteSize("other", 8, 8).AddTemplate(
      "Panel", nlohmann::json{{"name", "Panel"}, {"children", nlohmann::json::array()}});
  return b;
}
}  // namespace

std::filesystem::path ResourcesWorld::WritePersistentBundle(const std::string& relative) {
  std::filesystem::path file = persistent / relative;
  std::filesystem::create_directories(file.parent_path());
  // The bundle takes its name from the file without the extension: "Common/a.respak" becomes "a".
  return TestContent(file.stem().string()).WriteTo(file);
}

std::shared_ptr<engine::Bundle> ResourcesWorld::OpenTestBundle(const std::string& name) {
  return engine::Bundle::OpenBytes(TestContent(name).Bytes(), name);
}

}  // namespace resourcestest
