// The shipped content of the map: its templates and the hall scene build with every reference and
// asset resolved, and the hall from the sample tables and bundles shows the points its windows select.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/AnimationPlayer.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/scene/TreeDump.h"
#include "hall_map/BgScrollControl.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/EarthMapControl.h"
#include "hall_map/ShowMapPoints3.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "scripting/ScriptEnv.h"
#include "support/HallMapWorld.h"

namespace {

using namespace bingo;

class MapContent : public testsupport::HallMapWorld {
 protected:
  // Warnings and errors logged since the mark.
  std::vector<std::string> Problems(size_t since) const {
    std::vector<std::string> out;
    auto entries = log.Entries();
    for (size_t i = since; i < entries.size(); ++i)
      if (entries[i].type == engine::LogType::Warning || entries[i].type == engine::LogType::Error)
        out.push_back(entries[i].message);
    return out;
  }
};

TEST_F(MapContent, TheTemplatesBuildCleanly) {
  MakeLayers();
  for (const char* name : {"GamePointModel", "CompensateModel", "BgImageModel", "HallMap"}) {
    SCOPED_TRACE(name);
    auto tmpl = engine::Resources::Load<engine::TemplateAsset>(name);
    ASSERT_TRUE(tmpl);
    const size_t mark = log.Entries().size();
    engine::Clone(tmpl);
    EXPECT_EQ(Problems(mark), std::vector<std::string>{});
  }
  // Every field of the level point that the template sets is wired.
  auto* point = engine::SceneObject::FindGlobal("GamePointModel(Clone)")->Get<CheckpointClick>();
  ASSERT_TRUE(point);
  EXPECT_TRUE(point->comingSoonImg && point->iconBtn && point->clickBtn && point->progressModel && point->progressImg &&
              point->progressText && point->downLoadBtn && point->RightTopProgressModel && point->RightTopProgressText &&
              point->RightBottomProgressModel && point->RightBottomProgressText && point->finishProgressObj &&
              point->bottomPicHolidayObj && point->bottomPicHolidayProgressText);
  EXPECT_EQ(point->Object().Child(0)->Name(), "IconButton") << "the guide target comes first";
  EXPECT_FALSE(point->downLoadBtn->Object().ActiveSelf()) << "the retry button starts hidden";
  EXPECT_NE(point->progressModel->Name(), "ProgressModel");
}

TEST_F(MapContent, TheHallSceneShowsTheSampleMap) {
  ASSERT_TRUE(LoadSampleMap());
  // The map's bundles, those of the hall's activity column and VIP icon, and those of its bottom list
  // and system-play loader.
  for (const char* bundle : {"PlayMainline/playmainline.respak", "Common/Map/map.respak",
                             "Common/Activity/activity.respak", "Common/VIP/vip.respak",
                             "BottomGame/Asset/asset.respak", "SystemPlay/systemplay.respak"})
    InstallContentBundle(bundle);
  // The system-play loader of the hall reads its table.
  std::filesystem::create_directories(engine::Folders::Persistent() / "config");
  std::filesystem::copy_file(std::filesystem::path(BINGO_SOURCE_DIR) / "content/tables/SystenPlay.csv",
                             engine::Folders::Persistent() / "config/SystenPlay.csv",
                             std::filesystem::copy_options::overwrite_existing);
  // Start-up leaves the common bundles in the cache.
  CacheBundles(true, true);
  Player::level = 3;
  Player::hasOverGuide = true;
  MakeLayers();
  engine::Runtime::RunFrames(1);
  const size_t mark = log.Entries().size();
  ASSERT_TRUE(engine::Scenes::Load("1Main"));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Problems(mark), std::vector<std::string>{});

  map = engine::SceneObject::FindFirst<ShowMapPoints3>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->Object().Path(), "HallCanvas/MapPlace/BgScrollView");
  EXPECT_TRUE(map->scrollRect && map->ReelImageObj && map->LeftReelBtn && map->RightReelBtn && map->grayPointObj &&
              map->redPointObj && map->pointLine);
  EXPECT_FLOAT_EQ(map->margin, 60);
  EXPECT_TRUE(map->showReelMap);
  auto* backdrop = map->Object().Get<BgScrollControl>();
  auto* globe = map->Object().Get<EarthMapControl>();
  ASSERT_TRUE(backdrop && globe);
  EXPECT_TRUE(backdrop->hallPointScroll && backdrop->bgScroll && globe->could1 && globe->could2 && globe->earth &&
              globe->scrollRect);

  // Level 3: slots 1 to 8 and the event point of slot 3; row 13 is switched off.
  EXPECT_EQ(RegularIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(EventIds(), (std::vector<int>{100}));
  const std::string dump = engine::TreeDump::Text();
  for (const char* line : {"point 1", "point 3", "point 4 locked", "point 8 locked", "point 100 closed"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  EXPECT_EQ(dump.find("point 9"), std::string::npos) << "beyond the first windows";
  EXPECT_EQ(ContentChildren("redPointObj").size(), 1u);
  EXPECT_EQ(Player::maxMapPage, 2) << "the backdrop's first page";
  // Row 1's icon animation comes from the map bundle.
  for (int i = 0; i < 60 && !Point(1)->Object().Find("IconButton")->Get<engine::AnimationPlayer>(); ++i)
    engine::Runtime::RunFrames(1);
  EXPECT_TRUE(Point(1)->Object().Find("IconButton")->Get<engine::AnimationPlayer>());

  // Scripts see the map by its class.
  auto r = ScriptEnv::Shared().DoString(
      "m = SceneObject.Find('HallCanvas/MapPlace/BgScrollView'):Get('ShowMapPoints3')\n"
      "margin = m.margin; over = m.isLoadPointOverForLeft",
      "test", "test: ");
  ASSERT_TRUE(r) << r.error;
}

}  // namespace
