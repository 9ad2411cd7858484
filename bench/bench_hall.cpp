// The hall map against its floors, each pair in one run.
//
// BM_HallFrame_Ours: one frame of the hall's map part built from the content's templates, with the
// four persistent canvases (the pop-up layer showing one window). The map holds 60 level points (54
// regular, 6 event), every window grown before the measurement and both bundles cached; most points
// lie outside the view, yet every one runs its edge effect. Each frame a drag step moves the strip,
// reversing every 60 frames, so no batch is built; the globe's rotation tweens and 20 endless
// back-and-forth tweens on hall objects run.
// BM_HallFrame_Reference: the same work by hand over plain arrays: the strip moved by the same step,
// the 60 edge effects, the backdrop follow and the globe's angle sums, one ease evaluation per running
// tween, one pass over a record per object of the tree recomputing each world x from its parent's, and
// one hit test of the drag point over as many rectangles as the tree has hit-taking graphics.
//
// BM_HallWindowRebuild_Ours: 200 regular rows and 20 event rows, both bundles cached, the last open
// game at slot 100: the map comes up as the arrival builds it (the first window to the right at once,
// then the left window the edge loading asks for), one frame lets every point set itself up, then
// everything is destroyed and a frame runs for the destroys.
// BM_HallWindowRebuild_Reference: the same table walk picking the same rows, as many copies of the same
// trees (the point template without its level-point component, dots, lines, reels) parented and placed
// at the computed places, the same sprite lookups in the cached bundle, the same frames and destroys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "config/TableRegistry.h"
#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "engine/base/Ease.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/UiSystem.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/HallMapRegistry.h"
#include "hall_map/ShowMapPoints3.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "network/PlayerTableLink.h"
#include "resources/ABManager.h"
#include "support/BundleBuilder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(BINGO_SOURCE_DIR) / "content";

struct Rows {
  int regular;
  int events;
  int level;
  int eventBase;   // the first event row's Id
  int firstSlot;   // the slot of the first event row
  int slotStep;    // slots between two event rows
};

std::string MapTable(const Rows& rows) {
  std::ostringstream csv;
  csv << "Id,Name,Number,Map_Type,Ball_Type,Level_unlock,Ticket_cost,Extra_cost,Server_Type,Opening_item,Puzzlecard,"
         "Mark_exp,Mark_score,Scale,Progress_rewards,Complete_rewards,Picture_rewards,Ticket_rewards,Event_id,Card_pos,"
         "Switch,Play_type,IconAnimationABPath,AniPicCount,IconAndSuoLueABPath\r\n";
  auto hasEvent = [&](int n) {
    const int k = (n - rows.firstSlot) / rows.slotStep;
    return n >= rows.firstSlot && (n - rows.firstSlot) % rows.slotStep == 0 && k < rows.events;
  };
  for (int n = 1; n <= rows.regular; ++n) {
    csv << n << ",Level " << n << ',' << n << ",0,0,0#" << n << '#' << (hasEvent(n) ? 1 : 0)
        << ",10#20#40#80,0,1,2001,1,1#2#4#8,5#10#20#40,1*3#4,1|2#2001#1,1*4001#4001#100,1,1*5,0,1#2#3,1,1,,0,\r\n";
  }
  for (int k = 0; k < rows.events; ++k) {
    const int id = rows.eventBase + k;
    csv << id << ",Event " << k << ',' << id << ",1,0,1#" << (rows.firstSlot + k * rows.slotStep)
        << ",10#20#40#80,0,1,2001,1,1#2#4#8,5#10#20#40,1*3#4,1|2#2001#1,1*4001#4001#100,1,1*5,0,1#2#3,1,1,,0,\r\n";
  }
  return csv.str();
}

// The process state of a hall: folders, preferences, the content's resources, the map's types, the
// tables and the two bundles in the cache. Made once per benchmark.
struct HallWorld {
  fs::path root;
  std::vector<int> eventIds;

  explicit HallWorld(const Rows& rows) {
    engine::Log::SetStderr(false);
    root = fs::temp_directory_path() / ("bingo-bench-hall-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path persistent = root / "persistent";
    fs::create_directories(persistent / "config");
    engine::Folders::SetPersistent(persistent);
    engine::Folders::SetBuiltinResources(kContent / "resources");
    engine::Resources::Reload();
    engine::Device::SetScreenSize(1920, 1080);
    engine::Runtime::Reset();
    engine::UiSystem::Install();
    engine::Prefs::Open(persistent / "prefs.db");
    bingo::RegisterHallMap();
    bingo::TableRegistry::ResetAll();
    bingo::Player::ResetForTests();
    bingo::ABManager::ResetForTests();
    bingo::InstallPlayerTableLink();
    std::ofstream(persistent / "config/Mod_BigMap.csv", std::ios::binary) << MapTable(rows);
    bingo::csvBigMapModel::ReadFromCSV("/config/Mod_BigMap.csv");
    bingo::Player::level = rows.level;
    bingo::Player::hasOverGuide = true;

    testsupport::BundleBuilder icons("playmainline");
    for (const auto& [id, row] : bingo::csvBigMapModel::dict) {
      icons.AddSpriteSize(std::to_string(id) + "_icon_0", 200, 200);
      icons.AddSpriteSize(std::to_string(id) + "_icon_1", 200, 200);
    }
    testsupport::BundleBuilder pages("map");
    pages.AddSpriteSize("HallBg1", 1280, 720);
    bingo::ABManager::SaveAB(bingo::ABName::Hall_PlayMainLine, engine::Bundle::OpenBytes(icons.Bytes(), "icons"));
    bingo::ABManager::SaveAB(bingo::ABName::Hall_Map, engine::Bundle::OpenBytes(pages.Bytes(), "map"));
  }
  ~HallWorld() {
    engine::Runtime::Reset();
    engine::Prefs::Close();
    bingo::TableRegistry::ResetAll();
    bingo::ABManager::ResetForTests();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

engine::SceneObject* HallCanvas() {
  auto* o = engine::SceneObject::Create("HallCanvas", nullptr, true);
  auto* canvas = o->Add<engine::Canvas>();
  canvas->scaleFactor = 1.5f;
  o->Add<engine::HitTester>();
  return o;
}

engine::SceneObject* Clone(const char* name, engine::SceneObject* parent = nullptr) {
  return engine::Clone(engine::Resources::Load<engine::TemplateAsset>(name), parent);
}

int CountObjects(const engine::SceneObject& root) {
  int n = 1;
  for (int i = 0; i < root.ChildCount(); ++i) n += CountObjects(*root.Child(i));
  return n;
}

// The hall of the frame pair: layers, the map with every window grown, the strip moved into the
// middle, 20 endless tweens, and a finger down on the strip.
struct FrameHall {
  bingo::ShowMapPoints3* map = nullptr;
  engine::Vector2 finger{960, 900};
  int points = 0;
  int objects = 0;
  int hitGraphics = 0;
};

FrameHall MakeFrameHall() {
  FrameHall h;
  for (const char* layer : {"MidCanvas", "TopCanvas", "GuideCanvas", "AchievementCanvas"}) Clone(layer);
  auto* mid = bingo::MidCanvasControl::Instance.Get();
  engine::Runtime::RunFrames(1);
  mid->AddPush(bingo::ABName::None, "", "", 0, nullptr,
               [mid] {
                 mid->GetBlackBg()->SetActive(true);
                 Clone("CompensateModel", mid->GetBlackBg().Get());
               },
               false, true, 3, true);
  mid->ShowPush();
  // The window stays on screen, but its background lets the finger through to the strip.
  if (auto* bg = mid->GetBlackBg()->Get<engine::Graphic>()) bg->SetHitTarget(false);
  for (auto* g : mid->GetBlackBg()->GetAllInChildren<engine::Graphic>()) g->SetHitTarget(false);
  engine::SceneObject* hall = Clone("HallMap", HallCanvas());
  h.map = hall->GetInChildren<bingo::ShowMapPoints3>();
  engine::Runtime::RunFrames(2);
  engine::SceneObject* content = h.map->scrollRect->content.Get();
  // Grow every window: to the left end, then to the right end until both directions are over.
  for (int i = 0; i < 40 && !(h.map->isLoadPointOver && h.map->isLoadPointOverForLeft); ++i) {
    engine::Transform& t = content->GetTransform();
    const float x = i % 2 == 0 ? -h.map->MinLeftX : 1310 - t.Size().x;
    t.SetLocalPosition({x, 0, 0});
    engine::Runtime::RunFrames(2);
  }
  for (int i = 0; i < content->ChildCount(); ++i) h.points += content->Child(i)->Get<bingo::CheckpointClick>() ? 1 : 0;
  content->GetTransform().SetLocalPosition({-4000, 0, 0});
  // 20 endless back-and-forth tweens on hall objects: the dots.
  int looping = 0;
  for (int i = 0; i < content->ChildCount() && looping < 20; ++i) {
    engine::SceneObject* o = content->Child(i);
    if (!o->Name().starts_with("grayPointObj")) continue;
    engine::Tweens::Scale(o->GetTransform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    ++looping;
  }
  engine::Runtime::RunFrames(1);
  engine::Input::Inject::PointerDown(0, h.finger);
  engine::Runtime::RunFrames(1);
  engine::SceneObject::ForEachInWorld(
      [&h](engine::SceneObject& o) {
        ++h.objects;
        for (auto* g : o.GetAll<engine::Graphic>()) h.hitGraphics += engine::HitTester::Eligible(*g) ? 1 : 0;
      },
      true);
  return h;
}

// One frame: a drag step of 6 pixels, reversing every 60 frames.
float DragStep(int frame) { return (frame / 60) % 2 == 0 ? -6.0f : 6.0f; }

void BM_HallFrame_Ours(benchmark::State& state) {
  // Slot 23 carries event row 102: the event window covers all six.
  HallWorld world({54, 6, 23, 100, 5, 9});
  FrameHall h = MakeFrameHall();
  int frame = 0;
  int tweens = 0;
  for (auto _ : state) {
    h.finger.x += DragStep(frame);
    engine::Input::Inject::PointerMove(h.finger);
    engine::Runtime::RunFrames(1);
    tweens = std::max(tweens, engine::Tweens::ActiveCount());
    ++frame;
  }
  engine::Input::Inject::PointerUp(0, h.finger);
  engine::Runtime::RunFrames(1);
  state.counters["objects"] = h.objects;
  state.counters["points"] = h.points;
  state.counters["tweens"] = tweens;
}

// ---- The hand-written frame ----

struct PointRecord {
  float x, defY, y, scale, sink;
};
struct NodeRecord {
  int parent;
  float localX, worldX;
};
struct Box {
  float x0, y0, x1, y1;
};

void BM_HallFrame_Reference(benchmark::State& state) {
  // Sizes as Ours has them: its points, the objects of its tree, its hit-taking graphics, and the
  // globe's three tweens beside the 20 endless ones.
  int points = 0, objects = 0, boxes = 0;
  {
    HallWorld world({54, 6, 23, 100, 5, 9});
    FrameHall h = MakeFrameHall();
    points = h.points;
    objects = h.objects;
    boxes = h.hitGraphics;
  }
  const int tweens = 23;
  std::vector<PointRecord> pts(points);
  for (int i = 0; i < points; ++i)
    pts[static_cast<size_t>(i)] = {305.0f + 370.0f * static_cast<float>(i % 54), 85.5f, 85.5f, 1, i < 54 ? 1.2f : 0.5f};
  std::vector<NodeRecord> nodes(static_cast<size_t>(objects));
  for (int i = 0; i < objects; ++i) nodes[static_cast<size_t>(i)] = {i == 0 ? -1 : (i - 1) / 8, static_cast<float>(i % 97), 0};
  std::vector<Box> hits(static_cast<size_t>(boxes));
  for (int i = 0; i < boxes; ++i) hits[static_cast<size_t>(i)] = {static_cast<float>(i * 13), 0, static_cast<float>(i * 13 + 210), 370};
  float contentX = -4000, backdropX = 0, angles[3] = {0, 0, 0}, fingerX = 960;
  double clock = 0;
  int frame = 0;
  for (auto _ : state) {
    const float d = DragStep(frame);
    fingerX += d;
    contentX += d / 1.5f;
    for (auto& p : pts) {
      const float c = contentX + p.x;
      const float a = 900 - c;
      if (c > 0 && c < 120) {
        p.scale = c / 120;
        p.y = p.defY - (120 - c) * p.sink;
      } else if (c >= 120 && a >= 120) {
        if (p.scale <= 1) {
          p.scale = 1;
          p.y = p.defY;
        }
      } else if (a > 0 && a < 120) {
        p.scale = a / 120;
        p.y = p.defY - (120 - a) * p.sink;
      } else {
        p.scale = 0;
      }
    }
    backdropX = contentX;
    angles[0] += d / -840;
    angles[1] += d / -400;
    angles[2] += d / -120;
    clock += 1.0 / 30;
    double eased = 0;
    for (int t = 0; t < tweens; ++t) eased += engine::EaseValue(engine::Ease::OutQuad, std::fmod(clock + t * 0.01, 0.5) / 0.5);
    for (auto& n : nodes) n.worldX = (n.parent < 0 ? backdropX : nodes[static_cast<size_t>(n.parent)].worldX) + n.localX;
    int hit = -1;
    for (int i = boxes - 1; i >= 0 && hit < 0; --i) {
      const Box& b = hits[static_cast<size_t>(i)];
      if (fingerX >= b.x0 && fingerX < b.x1 && 900 >= b.y0 && 900 < b.y1) hit = i;
    }
    benchmark::DoNotOptimize(pts.data());
    benchmark::DoNotOptimize(nodes.data());
    benchmark::DoNotOptimize(angles);
    benchmark::DoNotOptimize(eased);
    benchmark::DoNotOptimize(hit);
    ++frame;
  }
  state.counters["objects"] = objects;
  state.counters["points"] = points;
  state.counters["tweens"] = tweens;
}

// ---- The window rebuild ----

// Every tenth slot carries an event row; slot 100's is 309, so the windows reach 300 to 314.
const Rows kRebuild{200, 20, 100, 300, 10, 10};

void BM_HallWindowRebuild_Ours(benchmark::State& state) {
  HallWorld world(kRebuild);
  Clone("MidCanvas");
  Clone("GuideCanvas");
  auto hallTemplate = engine::Resources::Load<engine::TemplateAsset>("HallMap");
  engine::Runtime::RunFrames(1);
  int placed = 0;
  for (auto _ : state) {
    engine::SceneObject* canvas = HallCanvas();
    engine::SceneObject* hall = engine::Clone(hallTemplate, canvas);
    auto* map = hall->GetInChildren<bingo::ShowMapPoints3>();
    engine::Runtime::RunFrames(1);  // arrival: the first window to the right
    engine::Transform& t = map->scrollRect->content->GetTransform();
    t.SetLocalPosition({-map->MinLeftX, 0, 0});
    engine::Runtime::RunFrames(1);  // the left window, and the first points set themselves up
    engine::Runtime::RunFrames(1);
    placed = map->scrollRect->content->ChildCount();
    engine::Destroy(canvas);
    engine::Runtime::RunFrames(1);
  }
  state.counters["children"] = placed;
}

void BM_HallWindowRebuild_Reference(benchmark::State& state) {
  HallWorld world(kRebuild);
  // The point template as the map copies it, without the level-point component.
  nlohmann::json tree = nlohmann::json::parse(std::ifstream(kContent / "resources/templates/GamePointModel.json"));
  auto& components = tree["components"];
  for (auto it = components.begin(); it != components.end();)
    it = (*it)["type"] == "CheckpointClick" ? components.erase(it) : it + 1;
  auto bare = std::make_shared<engine::TemplateAsset>("BarePoint", tree);
  auto hallTemplate = engine::Resources::Load<engine::TemplateAsset>("HallMap");
  engine::SceneObject* parts = engine::Clone(hallTemplate);
  engine::SceneObject* reel = parts->FindChild("ReelImageObj");
  engine::SceneObject* dot = parts->FindChild("grayPointObj");
  engine::SceneObject* line = parts->FindChild("pointLine");
  auto icons = bingo::ABManager::GetABWithABName(bingo::ABName::Hall_PlayMainLine);
  engine::Runtime::RunFrames(1);
  for (auto _ : state) {
    engine::SceneObject* content = engine::SceneObject::Create("Content", nullptr, true);
    // The same walk: to the right slots 96..105 and event rows 305..314, to the left 86..95 and 300..304.
    int made = 0;
    for (int pass = 0; pass < 2; ++pass) {
      const int low = pass == 0 ? 95 : 85;
      const int eventLow = pass == 0 ? 304 : 294;
      for (const auto& [id, row] : bingo::csvBigMapModel::dict) {
        if (row->Switch != 1) continue;
        const bool regular = row->gameType == 0 && row->Number > low && row->Number <= low + 10;
        const bool event = row->gameType == 1 && row->Id > eventLow && row->Id <= eventLow + 10;
        if (!regular && !event) continue;
        engine::SceneObject* point = engine::Clone(bare, content);
        const float x = 305.0f + 370.0f * static_cast<float>((regular ? row->Number : row->halloweenId) - 1);
        point->GetTransform().SetAnchoredPosition({x, 85.5f});
        if (auto sprite = icons->Load<engine::Sprite>(std::to_string(row->Id) + "_icon_0"))
          benchmark::DoNotOptimize(sprite.get());
        if (regular) {
          engine::Clone(*dot, content)->GetTransform().SetAnchoredPosition({x, 50});
          engine::Clone(*line, content)->GetTransform().SetAnchoredPosition({x - 185, 30});
          if (made % 2 == 0) engine::Clone(*reel, content)->GetTransform().SetAnchoredPosition({x, 360});
        }
        ++made;
      }
    }
    engine::Runtime::RunFrames(3);
    engine::Destroy(content);
    engine::Runtime::RunFrames(1);
  }
}

BENCHMARK(BM_HallFrame_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallFrame_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallWindowRebuild_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HallWindowRebuild_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
