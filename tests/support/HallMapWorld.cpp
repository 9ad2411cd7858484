/*
 * Builds a hall map for tests out of content files, generated tables and small made-up bundles.
 * SetUp replaces the built-in resources with a copy of the content's, with a stub in place of one
 * scene. A test then loads a map table, writes and caches the bundles it needs, and calls
 * MakeHall, which sets the map pointer. The helpers that look at points and children start from
 * that pointer through Content, so they describe the hall built last.
 */
#include "support/HallMapWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/TableRegistry.h"
#include "config/csvBigMapModel.h"
#include "config/csvIpModel.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScrollPanel.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/HallMapRegistry.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "network/PlayerTableLink.h"
#include "resources/ABManager.h"
#include "resources/DownLoadManager.h"
#include "support/ContentBundles.h"

namespace testsupport {

namespace {

const std::filesystem::path kContent = std::filesystem::path(BINGO_SOURCE_DIR) / "content";

const char* kHeader =
    "Id,Name,Number,Map_Type,Ball_Type,Level_unlock,Ticket_cost,Extra_cost,Server_Type,Opening_item,Puzzlecard,"
    "Mark_exp,Mark_score,Scale,Progress_rewards,Complete_rewards,Picture_rewards,Ticket_rewards,Event_id,Card_pos,"
    "Switch,Play_type,IconAnimationABPath,AniPicCount,IconAndSuoLueABPath";

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

// The unlock field joins its parts with '#': Regular(5, 3, 12, true) gives id 5, number 3 and
// unlock "0#12#1". The first part is 0 here and 1 in EventRow.
MapRow Regular(int id, int number, int unlockLevel, bool hasEvent) {
  MapRow r;
  r.id = id;
  r.number = number;
  r.unlock = "0#" + std::to_string(unlockLevel) + "#" + (hasEvent ? "1" : "0");
  return r;
}

// EventRow(101, 2) gives unlock "1#2", where the second part is a slot and not a level. The id
// doubles as the number.
MapRow EventRow(int id, int slotNumber) {
  MapRow r;
  r.id = id;
  r.number = id;
  r.unlock = "1#" + std::to_string(slotNumber);
  r.mapType = 1;
  return r;
}

void HallMapWorld::SetUp() {
  // The base set-up runs first, because the steps below replace what is in builtinFolder.
  HallUiWorld::SetUp();
  bingo::RegisterHallMap();
  bingo::ResetHallMapForTests();
  bingo::DownLoadManager::ResetForTests();
  bingo::TableRegistry::ResetAll();
  bingo::InstallPlayerTableLink();
  // The content's built-in resources, with a "Ready" of the test's own in place of the shipped one.
  std::filesystem::remove_all(builtinFolder);
  // The old folder has just been removed, so the copy creates it anew and nothing of the base
  // fixture's content stays mixed in.
  std::filesystem::copy(kContent / "resources", builtinFolder, std::filesystem::copy_options::recursive);
  auto index = nlohmann::json::parse(std::ifstream(builtinFolder / "index.json"));
  auto& assets = index["assets"];
  // The step forward sits in the else branch because erase already returns the element after the
  // removed one.
  for (auto it = assets.begin(); it != assets.end();) {
    if ((*it)["name"] == "Ready" && (*it)["kind"] == "scene")
      it = assets.erase(it);
    else
      ++it;
  }
  // The loop has dropped each scene entry called Ready, so this leaves one scene of that name,
  // with a single root object.
  assets.push_back({{"name", "Ready"}, {"kind", "scene"}, {"file", "scenes/ReadyStub.json"}});
  WriteText(builtinFolder / "scenes/ReadyStub.json", R"({"scene": "Ready", "roots": [{"name": "ReadyStub"}]})");
  WriteText(builtinFolder / "index.json", index.dump(1));
  // Reloaded only after the index and the stub scene are both on disk, as the index names the
  // stub's file.
  engine::Resources::Reload();
  // The level is shared by the whole process and would otherwise carry over from an earlier test.
  bingo::Player::level = 1;
}

void HallMapWorld::TearDown() {
  // The runtime is reset before the tables and managers, so that hooks run by the reset do not
  // find those already emptied.
  engine::Runtime::Reset();
  bingo::ResetHallMapForTests();
  bingo::DownLoadManager::ResetForTests();
  bingo::TableRegistry::ResetAll();
  bingo::TablePlayerLink::Install(nullptr);
  HallUiWorld::TearDown();
}

// Writes the rows as a CSV file and loads it through the game's own table reader, so a test's rows
// go through the same parsing as a real table. A row without a name gets one from its id, such as
// "Level 7".
bool HallMapWorld::LoadMap(const std::vector<MapRow>& rows) {
  std::ostringstream csv;
  csv << kHeader << "\r\n";
  for (const MapRow& r : rows) {
    const std::string name = r.name.empty() ? "Level " + std::to_string(r.id) : r.name;
    // The values follow the 25 columns of kHeader in order, so a column added there needs a value
    // here. Lists within a field use '#', '*' and '|', since a comma would start the next column;
    // a row's own strings must avoid commas too.
    csv << r.id << ',' << name << ',' << r.number << ',' << r.mapType << ",0," << r.unlock << ",10#20#40#80,0,"
        << r.serverType << ",2001,1,1#2#4#8,5#10#20#40," << r.scale << ",1|2#2001#1,1*4001#4001#100,"
        << r.pictureRewards << ",1*5,0,1#2#3," << r.switchOn << ",1," << r.iconAnimation << ",0," << r.iconBundle
        << "\r\n";
  }
  WriteText(persistent / "config/Mod_BigMap.csv", csv.str());
  bingo::csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
  // Comparing the counts catches rows lost in reading: 3 rows given and 2 in the table fail the
  // test and return false. An empty list passes whatever the table holds.
  const bool loaded = bingo::csvBigMapModel::dict.Size() == rows.size() || rows.empty();
  EXPECT_TRUE(loaded) << "map table loaded " << bingo::csvBigMapModel::dict.Size() << " of " << rows.size();
  return loaded;
}

bool HallMapWorld::LoadSampleMap() {
  std::filesystem::create_directories(persistent / "config");
  std::filesystem::copy_file(kContent / "tables/Mod_BigMap.csv", persistent / "config/Mod_BigMap.csv",
                             std::filesystem::copy_options::overwrite_existing);
  bingo::csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
  // The count is tied to the content's table, so adding or removing a row there means changing
  // both numbers here.
  EXPECT_EQ(bingo::csvBigMapModel::dict.Size(), 14u);
  return bingo::csvBigMapModel::dict.Size() == 14u;
}

void HallMapWorld::LoadIpTable() {
  std::filesystem::create_directories(persistent / "config");
  WriteText(persistent / "config/Mod_Ip.csv",
            "Id,GameManagerHostUrl,HallIp,HallPort,GameIp,GamePort,GameSlowIp,GameSlowPort,IconUrl\r\n"
            "1,http://127.0.0.1:1/bingo,127.0.0.1,1,10.0.0.1,7001,10.0.0.2,7002,http://127.0.0.1:1/icons/\r\n");
  bingo::csvIpModel::ReadFromCSV("/config/Mod_Ip.csv");
}

// With ids {1, 2} and leaveOut {2} the bundle holds mainIcon, 1_icon_0 and 1_icon_1, which lets a
// test show a level whose icons are absent.
void HallMapWorld::WriteLevelIconBundle(const std::vector<int>& ids, const std::vector<int>& leaveOut) {
  BundleBuilder icons("playmainline");
  icons.AddSpriteSize("mainIcon", 200, 200);
  for (int id : ids) {
    if (std::find(leaveOut.begin(), leaveOut.end(), id) != leaveOut.end()) continue;
    icons.AddSpriteSize(std::to_string(id) + "_icon_0", 230, 210);
    icons.AddSpriteSize(std::to_string(id) + "_icon_1", 180, 180);
  }
  icons.WriteTo(persistent / "PlayMainline/playmainline.respak");
}

void HallMapWorld::WriteMapBundle(int pages) {
  BundleBuilder mapBundle("map");
  // Pages count from 1: two pages give HallBg1 and HallBg2, and zero gives a bundle without
  // sprites.
  for (int page = 1; page <= pages; ++page) mapBundle.AddSpriteSize("HallBg" + std::to_string(page), 1280, 720);
  mapBundle.WriteTo(persistent / "Common/Map/map.respak");
}

// The chosen bundle files must already be at these paths, for example from WriteLevelIconBundle
// and WriteMapBundle. A failed ASSERT leaves only this function, so the calling test goes on
// unless it checks for the failure itself.
void HallMapWorld::CacheBundles(bool levelIcons, bool mapBundle) {
  if (levelIcons) {
    auto ab = engine::Bundle::Open(persistent / "PlayMainline/playmainline.respak");
    ASSERT_TRUE(ab);
    bingo::ABManager::SaveAB(bingo::ABName::Hall_PlayMainLine, ab);
  }
  if (mapBundle) {
    auto ab = engine::Bundle::Open(persistent / "Common/Map/map.respak");
    ASSERT_TRUE(ab);
    bingo::ABManager::SaveAB(bingo::ABName::Hall_Map, ab);
  }
}

void HallMapWorld::InstallContentBundle(const std::string& relative) {
  std::string why;
  // The same relative path names the source below content/bundles and the bundle file below the
  // persistent folder.
  ASSERT_TRUE(WriteContentBundle(kContent / "bundles" / relative, persistent / relative, &why)) << relative << ": " << why;
}

void HallMapWorld::MakeLayers() {
  for (const char* name : {"MidCanvas", "GuideCanvas", "AchievementCanvas"}) {
    auto tmpl = engine::Resources::Load<engine::TemplateAsset>(name);
    ASSERT_TRUE(tmpl) << name;
    engine::Clone(tmpl);
  }
  mid = bingo::MidCanvasControl::Instance.Get();
  guide = bingo::GuideCanvasControl::Instance.Get();
}

bingo::ShowMapPoints3* HallMapWorld::MakeHall() {
  hallCanvas = MakeCanvas("HallCanvas", 1.5f);
  auto tmpl = engine::Resources::Load<engine::TemplateAsset>("HallMap");
  EXPECT_TRUE(tmpl);
  // EXPECT_TRUE does not leave the function, and the ASSERT macros cannot be used in one that
  // returns a value, so the missing template is handled by hand.
  if (!tmpl) return nullptr;
  hall = engine::Clone(tmpl, hallCanvas);
  map = hall->GetInChildren<bingo::ShowMapPoints3>();
  return map;
}

// Null until MakeHall has found a map with a scroll panel. ContentX and SetContentX use the result
// unchecked, so they need a built hall.
engine::SceneObject* HallMapWorld::Content() const {
  return map && map->scrollRect ? map->scrollRect->content.Get() : nullptr;
}

float HallMapWorld::ContentX() const { return Content()->GetTransform().LocalPosition().x; }

void HallMapWorld::SetContentX(float x) {
  engine::Transform& t = Content()->GetTransform();
  engine::Vector3 p = t.LocalPosition();
  t.SetLocalPosition({x, p.y, p.z});
}

std::vector<bingo::CheckpointClick*> HallMapWorld::Points() const {
  std::vector<bingo::CheckpointClick*> out;
  engine::SceneObject* content = Content();
  if (!content) return out;
  // Looks at direct children only, in child order, so the ids returned by RegularIds and EventIds
  // keep that order as well.
  for (int i = 0; i < content->ChildCount(); ++i)
    if (auto* point = content->Child(i)->Get<bingo::CheckpointClick>()) out.push_back(point);
  return out;
}

std::vector<int> HallMapWorld::RegularIds() const {
  std::vector<int> out;
  // A point that has no table row attached yet counts as neither regular nor event.
  for (auto* p : Points())
    if (p->BigMapModel && p->BigMapModel->gameType == 0) out.push_back(p->gameId);
  return out;
}

std::vector<int> HallMapWorld::EventIds() const {
  std::vector<int> out;
  for (auto* p : Points())
    if (p->BigMapModel && p->BigMapModel->gameType == 1) out.push_back(p->gameId);
  return out;
}

// Matches by the start of the name, so the prefix "Item1" also takes a child called "Item10".
std::vector<engine::SceneObject*> HallMapWorld::ContentChildren(const std::string& prefix) const {
  std::vector<engine::SceneObject*> out;
  engine::SceneObject* content = Content();
  if (!content) return out;
  for (int i = 0; i < content->ChildCount(); ++i)
    if (content->Child(i)->Name().starts_with(prefix)) out.push_back(content->Child(i));
  return out;
}

// The first match in child order wins; null means that no point has the id or that no hall has
// been built.
bingo::CheckpointClick* HallMapWorld::Point(int gameId) const {
  for (auto* p : Points())
    if (p->gameId == gameId) return p;
  return nullptr;
}

}  // namespace testsupport
