// The hall's system-play loader: its bundle (kept on the component, never in the bundle cache) and
// the rows of its table for the scripts; a failed table read leaves it without rows rather than with
// another table's.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/ReadTableHandle.h"
#include "core/GameManager.h"
#include "engine/scene/Runtime.h"
#include "hall_ui/ShowSystemPlayUI.h"
#include "resources/ABManager.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using bingo::ShowSystemPlayUI;

class SystemPlayLoader : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    bingo::ReadTableHandle::Instance.Reset();
    bingo::CsvMgr::ResetForTests();
  }
  void TearDown() override {
    bingo::ReadTableHandle::Instance.Reset();
    bingo::CsvMgr::ResetForTests();
    HallUiWorld::TearDown();
  }
  void CopyTable(const std::string& name) {
    fs::create_directories(persistent / "config");
    fs::copy_file(fs::path(BINGO_SOURCE_DIR) / "content/tables" / name, persistent / "config" / name,
                  fs::copy_options::overwrite_existing);
  }
  void WriteBundle() {
    testsupport::BundleBuilder("systemplay")
        .PictureSprite("SystemPlay_Pet", 8, 8)
        .PictureSprite("SystemPlay_Scratch", 8, 8)
        .WriteTo(persistent / ShowSystemPlayUI::kBundlePath);
  }
  ShowSystemPlayUI* Loader(const std::string& name = "SystemPlay") {
    return engine::SceneObject::Create(name)->Add<ShowSystemPlayUI>();
  }
  static std::vector<std::string> Column(const bingo::CsvRows& rows, const char* column) {
    std::vector<std::string> out;
    for (bingo::CsvRow row : *rows) out.emplace_back(row.Get(column).value_or("?"));
    return out;
  }
};

TEST_F(SystemPlayLoader, LoadsItsBundleAndTheRowsOfItsTable) {
  WriteBundle();
  CopyTable("SystenPlay.csv");
  auto* loader = Loader();
  EXPECT_EQ(loader->Instance.Get(), loader) << "set when the component is created";
  EXPECT_TRUE(loader->systemplayTable->empty()) << "created empty";
  ASSERT_TRUE(testsupport::PumpUntil([&] { return log.Contains("ShowSystemPlayUI: 2 system-play rows"); }));
  ASSERT_TRUE(loader->assetBundle);
  EXPECT_TRUE(bingo::ABManager::dict.empty() && bingo::ABManager::addMoreDic.empty()) << "not in the bundle cache";
  EXPECT_EQ(Column(loader->systemplayTable, "SystemPlayName"), (std::vector<std::string>{"Pet", "ScratchTicket"}));
  EXPECT_TRUE(log.Contains("ShowSystemPlayUI row: Id=1, BtnImageName=SystemPlay_Pet, SystemPlayName=Pet, ShowPrefab=UIPetSystem"));

  // A second loader on another object is its own instance.
  auto* other = Loader("SystemPlay2");
  EXPECT_EQ(other->Instance.Get(), other);

  // Destroyed, it closes its bundle; what a script took from it stays.
  auto bundle = loader->assetBundle;
  auto sprite = bundle->Load<engine::Sprite>("SystemPlay_Pet");
  ASSERT_TRUE(sprite);
  engine::Destroy(&loader->Object());
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(bundle->IsClosed());
  EXPECT_EQ(sprite->name, "SystemPlay_Pet");
  EXPECT_EQ(sprite->NativeSize().x, 8);
}

TEST_F(SystemPlayLoader, AFailedReadLeavesNoRowsNotThoseOfTheTableReadBefore) {
  // The reader's last good read was another table.
  CopyTable("BottomGame.csv");
  auto read = bingo::ReadTableHandle::Instance.ReadLocalTable(bingo::GameManager::GetPersistentDataPath("config/BottomGame.csv"));
  auto* holder = engine::SceneObject::Create("Reader")->Add<testsupport::RecordingBehaviour>();
  holder->StartRoutine(std::move(read));
  ASSERT_TRUE(testsupport::PumpUntil([] { return bingo::ReadTableHandle::Instance.lastReadOk; }));
  ASSERT_EQ(bingo::ReadTableHandle::Instance.table->size(), 2u);

  auto* loader = Loader();  // neither the bundle nor the table on disk
  ASSERT_TRUE(testsupport::PumpUntil(
      [&] { return log.Contains("ShowSystemPlayUI: config/SystenPlay.csv not read; no system-play rows"); }));
  EXPECT_TRUE(loader->systemplayTable->empty());
  EXPECT_FALSE(loader->assetBundle);
  EXPECT_EQ(log.Count("ShowSystemPlayUI: SystemPlay/systemplay.respak not read"), 1);
  engine::Destroy(&loader->Object());
  engine::Runtime::RunFrames(1);  // nothing to close
}

}  // namespace
