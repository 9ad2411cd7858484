// One 30 fps frame of the hall with its own buttons and widgets, against the same tree without them.
//
// BM_HallWidgets_Ours: the shipped "1Main" with the four persistent canvases, the sample tables and
// the content's bundles; the activity column built from nine rows (eight buttons and the free bonus's
// count-down twin, the count-down running so its text changes every second), twenty variant buttons
// in the bottom list, the picture counter, rank, pet, analytics, tint, progress keeper, how-to-play,
// message banner, shop, VIP and sales-push components, all with their per-frame work running.
// BM_HallWidgets_Reference: the same world built the same way, then every component of those kinds
// destroyed, so the same objects, images and texts are stepped without them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ClientSetup.h"
#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "hall_ui/ActiveBtnPrefab.h"
#include "hall_ui/BottomGameItemClick.h"
#include "hall_ui/ShowBottomGameList.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "support/ContentBundles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using bingo::Player;

constexpr int kVariantButtons = 20;

// The kinds this benchmark weighs: the hall's activity column, variant list, widgets, shop, VIP and
// sales push.
const std::set<std::string> kWidgetKinds = {
    "ShowActiveBtn",      "ActiveBtnPrefab",      "HallAwardTimeRefreshControl",
    "ShowActiveAwardTime", "HallActiveModelForTimeDown", "HallActiveTimeLimit",
    "ShowBottomGameList", "BottomGameItemClick",  "ShowSystemPlayUI",
    "HallShowTopPic",     "HallShowRank",         "HallPetControl",
    "HallComingClickControl", "HallGamePointClickColorControl", "SetMidRightProgress",
    "ShowGuidePlayInfo",  "ShowHalloweenMsg",     "ShowShop",
    "ShowVip",            "ShowBuyPushView"};

fs::path Content() { return fs::path(BINGO_SOURCE_DIR) / "content"; }



class Hall {
 public:
  explicit Hall(bool withWidgets) {
    engine::Log::SetStderr(false);
    engine::Device::SetScreenSize(1920, 1080);
    engine::Runtime::Reset();
    app::RegisterAll();
    const fs::path persistent = dir_.Path() / "persistent";
    fs::create_directories(persistent / "config");
    engine::Folders::SetPersistent(persistent);
    engine::Prefs::Open(persistent / "prefs.db");
    engine::Prefs::SetString("guide", "true");
    engine::Folders::SetBuiltinResources(Content() / "resources");
    engine::Resources::Reload();

    for (const auto& entry : fs::directory_iterator(Content() / "tables"))
      fs::copy_file(entry.path(), persistent / "config" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    // Nine rows: rows 1 and 2 (the free bonus and its count-down twin) share a place, so the column
    // holds eight buttons and the twin.
    {
      // The tables' own line ends.
      std::ofstream rows(persistent / "config" / "Mod_ActiveBtn.csv", std::ios::binary | std::ios::trunc);
      rows << "Id,ModelPrefabName,ActiveName,ShowPrefab\r\n"
              "1,HallLeftModel1,Halloween,UIHalloween\r\n"
              "2,HallLeftModelTime,Piggy Bank,UIPiggyBank\r\n"
              "3,HallLeftModel2,Piggy Gift,UIPiggyGift\r\n";
      for (int id = 4; id <= 9; ++id) rows << id << ",HallLeftModel1,Halloween,UIHalloween\r\n";
    }
    if (auto list = bingo::CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv"))
      for (bingo::CsvRow row : *list) bingo::TableRegistry::LoadRow(row);
    std::string why;
    if (!testsupport::WriteAllContentBundles(Content(), persistent, &why)) engine::Log::Error(why);

    engine::SceneObject* root = engine::SceneObject::Create("GameManager");
    for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
    root->Add<bingo::GameManager>();
    for (const char* canvas : {"MidCanvas", "TopCanvas", "GuideCanvas", "AchievementCanvas"})
      if (auto prefab = engine::Resources::Load<engine::TemplateAsset>(canvas)) engine::Clone(prefab);
    engine::SceneObject::Create("NetLobby")->Add<bingo::NetLobby>();
    engine::Runtime::RunFrames(1);

    // A player past the tutorial in the hall, an hour before the free bonus.
    Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
    Player::level = 5;
    Player::hasOverGuide = true;
    Player::guideProgressArr = {"1", "2", "3", "4"};
    Player::TargetAwardTime = engine::Clock::Now() + std::chrono::hours(1);
    engine::Scenes::Load("1Main");
    engine::Runtime::RunFrames(30);

    if (auto* list = engine::SceneObject::FindFirst<bingo::ShowBottomGameList>()) {
      std::vector<bingo::ShowBottomGameList::Row> rows;
      for (int i = 0; i < kVariantButtons; ++i) {
        const std::string id = i % 2 == 0 ? "201" : "202";
        rows.push_back({{"Id", id},
                        {"BtnImageName", "BottomGame" + id},
                        {"RootAssetName", "Game" + id},
                        {"SceneAssetName", "game" + id + "scene.respak"},
                        {"SceneName", "Game" + id + "Scene"}});
      }
      list->CreateActiveBtns(rows);
    }
    engine::Runtime::RunFrames(2);
    activityButtons = static_cast<int>(engine::SceneObject::FindAll<bingo::ActiveBtnPrefab>(true).size());
    variantButtons = static_cast<int>(engine::SceneObject::FindAll<bingo::BottomGameItemClick>(true).size());

    if (!withWidgets) {
      std::vector<engine::Component*> doomed;
      engine::SceneObject::ForEachInWorld(
          [&](engine::SceneObject& o) {
            for (int i = 0; i < o.ComponentCount(); ++i)
              if (kWidgetKinds.count(o.ComponentAt(i)->TypeName())) doomed.push_back(o.ComponentAt(i));
          },
          true);
      for (engine::Component* c : doomed) engine::Destroy(c);
      engine::Runtime::RunFrames(1);
    }
    engine::SceneObject::ForEachInWorld([&](engine::SceneObject& o) { components += o.ComponentCount(); }, false);
  }

  ~Hall() {
    engine::Runtime::Reset();
    engine::Prefs::Close();
  }

  int activityButtons = 0;
  int variantButtons = 0;
  int components = 0;

 private:
  testsupport::TempDir dir_{"bench-hall-widgets"};
};

void Run(benchmark::State& state, bool withWidgets) {
  Hall hall(withWidgets);
  if (hall.activityButtons < 9 || hall.variantButtons < kVariantButtons) {
    const std::string why = "the hall did not come up with its column and variant list: " +
                            std::to_string(hall.activityButtons) + " activity buttons, " +
                            std::to_string(hall.variantButtons) + " variant buttons";
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) engine::Runtime::RunFrames(1);
  state.counters["activity_buttons"] = hall.activityButtons;
  state.counters["variant_buttons"] = hall.variantButtons;
  state.counters["components"] = hall.components;
}

void BM_HallWidgets_Ours(benchmark::State& state) { Run(state, true); }
void BM_HallWidgets_Reference(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_HallWidgets_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallWidgets_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace
