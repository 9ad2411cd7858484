// One 30 fps frame of the ready room during a round, against its floor.
//
// BM_RoomFrame_Ours: the shipped "Ready" scene with the four persistent canvases, the sample tables
// and level 1's bundles; the round drawing, cards bought, the round clock ticking. Per frame one local
// event goes through the hall connection's queue: the player bar's refresh 1004 every 30th frame,
// with a ticket change of 200 from what the bar shows (a whole 101-step roll, so a roll always runs),
// the pay-out redraw 1012 every 15th frame, a claim 1019 every 20th frame (ranks 1 to 10, then the
// next round's 1020 empties the list, so the rows past the third and their release pass keep
// running), the room list's 1018 otherwise. The "Go" animation restarts and the card panel's click
// guard is armed again every 60 frames. No taps.
//
// BM_RoomFrame_Reference: the same updates on plain data: one indirect call per component of the
// live tree, the tick, one ease evaluation and interpolation per tween that ours runs, the roll's
// integer-to-text writes into a reused string, the pay-out arithmetic and its three text writes every
// 15th frame, a claim's body read, its list entry and, past the third, its row's two texts every 20th,
// one queue pop and dispatch through a plain function table.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ClientSetup.h"
#include "config/CsvMgr.h"
#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "engine/base/Ease.h"
#include "engine/base/Log.h"
#include "engine/base/ValueRules.h"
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
#include "engine/tween/Tween.h"
#include "network/NetLobby.h"
#include "network/Package.h"
#include "network/Player.h"
#include "room/CardChooseClick.h"
#include "room/CountDownToBegain.h"
#include "room/ShowReadyUserInfo.h"
#include "support/ContentBundles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using bingo::PackCommand;
using bingo::Player;

constexpr int kRefreshEvery = 30;
constexpr int kPayOutEvery = 15;
constexpr int kGoEvery = 60;
constexpr int kTicketChange = 200;
// Claims fall on frames that no other event takes (20k + 1 is never a multiple of 15); a round holds
// ten of them and the next round's start empties the list in between.
constexpr int kClaimEvery = 20;
constexpr int kClaimPhase = 1;
constexpr int kClaimsPerRound = 10;
constexpr int kRoundEvery = kClaimEvery * kClaimsPerRound;
constexpr int kRoundPhase = 11;

enum class Event { Refresh, PayOut, Claim, NewRound, RoomList };
Event EventOf(int64_t f) {
  if (f % kRefreshEvery == 0) return Event::Refresh;
  if (f % kPayOutEvery == 0) return Event::PayOut;
  if (f % kClaimEvery == kClaimPhase) return Event::Claim;
  if (f % kRoundEvery == kRoundPhase) return Event::NewRound;
  return Event::RoomList;
}
int32_t RankOf(int64_t f) { return static_cast<int32_t>((f / kClaimEvery) % kClaimsPerRound) + 1; }

// A claim's local event as the game script posts it: user, second, rank, name, icon, icon id, count.
std::shared_ptr<bingo::Package> ClaimEvent(int32_t rank) {
  auto pack = std::make_shared<bingo::Package>(bingo::PackCommand::CC_LocalBingoRet);
  pack->Write(int32_t{100} + rank);
  pack->Write(rank);
  pack->Write(rank);
  pack->Write(std::string("Robot") + std::to_string(rank));
  pack->Write(std::string(""));
  pack->Write(int32_t{1});
  pack->Write(rank);
  return pack;
}

fs::path Content() { return fs::path(BINGO_SOURCE_DIR) / "content"; }


// A packet in the form the receive thread makes of a frame.
std::shared_ptr<bingo::Package> Received(const bingo::Package& built) {
  std::vector<uint8_t> frame = built.GetBuffer();
  return std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
}


// The room in a round, built once per benchmark run.
class ReadyRoom {
 public:
  ReadyRoom() {
    engine::Log::SetStderr(false);
    engine::Device::SetScreenSize(1920, 1080);
    engine::Runtime::Reset();
    app::RegisterAll();
    const fs::path persistent = dir_.Path() / "persistent";
    fs::create_directories(persistent / "config");
    engine::Folders::SetPersistent(persistent);
    engine::Prefs::Open(persistent / "prefs.db");
    engine::Folders::SetBuiltinResources(Content() / "resources");
    engine::Resources::Reload();

    for (const auto& entry : fs::directory_iterator(Content() / "tables"))
      fs::copy_file(entry.path(), persistent / "config" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    if (auto list = bingo::CsvMgr::ReadLocalCsv("/config/LoadCSVControl.csv"))
      for (bingo::CsvRow row : *list) bingo::TableRegistry::LoadRow(row);
    std::string why;
    if (!testsupport::WriteAllContentBundles(Content(), persistent, &why)) engine::Log::Error(why);

    engine::SceneObject* root = engine::SceneObject::Create("GameManager");
    for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
    root->Add<bingo::GameManager>();
    for (const char* canvas : {"MidCanvas", "TopCanvas", "GuideCanvas", "AchievementCanvas"})
      if (auto prefab = engine::Resources::Load<engine::TemplateAsset>(canvas)) engine::Clone(prefab);
    lobby = engine::SceneObject::Create("NetLobby")->Add<bingo::NetLobby>();
    engine::Runtime::RunFrames(1);

    // A player past the tutorial, from the hall into level 1's room.
    Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
    Player::gameId = 1;
    Player::level = 5;
    Player::ticket = 5000;
    Player::hasOverGuide = true;
    Player::guideProgressArr = {"1", "2"};
    engine::Scenes::Load("Ready");
    engine::Runtime::RunFrames(3);
    clock = engine::SceneObject::FindFirst<bingo::CountDownToBegain>();
    card = engine::SceneObject::FindFirst<bingo::CardChooseClick>();
    bar = engine::SceneObject::FindFirst<bingo::ShowReadyUserInfo>();

    // Two cards bought, then the round's draw.
    bingo::Package reply(PackCommand::SC_UserChooseCard_Ret);
    reply.Write(int32_t{4980});
    reply.Write(int16_t{0});
    reply.Write(int32_t{1});
    reply.Write(int16_t{2});
    reply.Write(int16_t{0});
    for (int16_t v : {1, 0, 0}) reply.Write(v);
    lobby->PushPackage(Received(reply));
    bingo::Package draw(PackCommand::GC_NewGameStart);
    draw.Write(int32_t{75});
    for (int i = 1; i <= 75; ++i) draw.Write(static_cast<uint8_t>(i));
    draw.Write(int32_t{30});
    lobby->PushPackage(Received(draw));
    engine::Runtime::RunFrames(90);

    refresh = std::make_shared<bingo::Package>(PackCommand::CC_RefreshUserInfoShowUI);
    payOut = std::make_shared<bingo::Package>(PackCommand::CC_PayOutChange);
    roomList = std::make_shared<bingo::Package>(PackCommand::CC_RefreshUpdateRoomInformationShowUserRankList);
    newRound = std::make_shared<bingo::Package>(PackCommand::CC_LocalNewGameStart);
    for (int32_t rank = 1; rank <= kClaimsPerRound; ++rank) claims.push_back(ClaimEvent(rank));
  }

  ~ReadyRoom() {
    engine::Runtime::Reset();
    engine::Prefs::Close();
  }

  bool Ready() const {
    auto* gm = bingo::GameManager::Instance.Get();
    return clock && card && bar && bar->coinText1 && gm && gm->gameStatu == 1 && Player::hasSelectCard;
  }

  // The harness's part of one frame, then the frame.
  void Frame() {
    const int64_t f = frame_++;
    switch (EventOf(f)) {
      case Event::Refresh:
        Player::ticket = engine::ParseInt32(bar->coinText1->GetText()).value_or(Player::ticket) + kTicketChange;
        lobby->PushPackage(refresh);
        break;
      case Event::PayOut: lobby->PushPackage(payOut); break;
      case Event::Claim: lobby->PushPackage(claims[static_cast<size_t>(RankOf(f) - 1)]); break;
      case Event::NewRound:
        // The round's start empties the root object's list before its 1020 reaches the panel.
        if (auto* gm = bingo::GameManager::Instance.Get()) gm->userListArr.clear();
        lobby->PushPackage(newRound);
        break;
      case Event::RoomList: lobby->PushPackage(roomList); break;
    }
    if (f % kGoEvery == 0) {
      clock->ShowGoAnimation();
      card->btnClickDistanceTime = bingo::CardChooseClick::kClickGuard;
    }
    engine::Runtime::RunFrames(1);
    tweens_ += engine::Tweens::ActiveCount();
    const std::string& shown = bar->coinText1->GetText();
    if (shown != lastShown_) {
      ++rollFrames_;
      lastShown_ = shown;
    }
  }

  double TweensPerFrame() const { return frame_ ? static_cast<double>(tweens_) / static_cast<double>(frame_) : 0; }
  // The share of frames in which the bar's ticket counter moved.
  double RollingShare() const { return frame_ ? static_cast<double>(rollFrames_) / static_cast<double>(frame_) : 0; }

  // Components on the objects the frame walks.
  static int LiveComponents() {
    int n = 0;
    engine::SceneObject::ForEachInWorld([&](engine::SceneObject& o) { n += o.ComponentCount(); }, false);
    return n;
  }

  bingo::NetLobby* lobby = nullptr;
  bingo::CountDownToBegain* clock = nullptr;
  bingo::CardChooseClick* card = nullptr;
  bingo::ShowReadyUserInfo* bar = nullptr;
  std::shared_ptr<bingo::Package> refresh, payOut, roomList, newRound;
  std::vector<std::shared_ptr<bingo::Package>> claims;

 private:
  testsupport::TempDir dir_{"bench-room"};
  int64_t frame_ = 0;
  int64_t tweens_ = 0;
  int64_t rollFrames_ = 0;
  std::string lastShown_;
};

// Measured by the first run of ours, for the floor.
int g_components = 0;
double g_tweensPerFrame = 0;

void BM_RoomFrame_Ours(benchmark::State& state) {
  ReadyRoom room;
  if (!room.Ready()) {
    state.SkipWithError("the ready room did not come up in a round");
    return;
  }
  for (auto _ : state) room.Frame();
  g_components = ReadyRoom::LiveComponents();
  g_tweensPerFrame = room.TweensPerFrame();
  state.counters["components"] = g_components;
  state.counters["tweens"] = g_tweensPerFrame;
  state.counters["rolling"] = room.RollingShare();
}
BENCHMARK(BM_RoomFrame_Ours);

// The floor's stand-ins.
struct Part {
  virtual ~Part() = default;
  virtual void Frame(float dt) = 0;
};
struct Idle : Part {
  float t = 0;
  void Frame(float dt) override { benchmark::DoNotOptimize(t += dt); }
};

struct Floor {
  std::vector<std::unique_ptr<Part>> parts;
  float oneSecond = 0;
  int32_t countDown = 40;
  float guard = 0;
  // The roll: 101 steps of 0.01 s to the new balance.
  int32_t rollTo = 0, rollStep = 0, shown = 5000;
  double rollAt = -1;
  std::string counter;
  // The "Go" animation's scale and fade.
  double goAt = -1;
  float scale = 1, alpha = 1;
  // The pay-out panel.
  std::string coinText, expText, picText;
  int32_t ticketCost = 10, betNum = 1, markExp = 1, pictures = 0, pictureTotal = 12;
  // The bingo list: the root object's entries and the text rows past the third.
  std::vector<std::string> claimBodies;
  std::vector<std::map<std::string, std::string>> users;
  struct Row {
    std::string rank, name;
  };
  std::vector<Row> rows;
  std::deque<int64_t> queue;
  std::array<void (*)(Floor&, double, int64_t), 5> table{};

  static void Write(std::string& s, int64_t v) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    s.assign(buffer, end);
  }

  void Refresh(double now) {
    rollTo = shown + kTicketChange;
    rollStep = 0;
    rollAt = now;
  }
  // The body as the wire holds it: big-endian ints, strings as a 16-bit length and the bytes.
  static std::string Body(int32_t rank) {
    std::string b;
    auto i32 = [&](int32_t v) {
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> s) & 0xff));
    };
    auto str = [&](const std::string& v) {
      b.push_back(static_cast<char>(v.size() >> 8));
      b.push_back(static_cast<char>(v.size() & 0xff));
      b += v;
    };
    i32(100 + rank), i32(rank), i32(rank), str("Robot" + std::to_string(rank)), str(""), i32(1), i32(rank);
    return b;
  }
  void Claim(const std::string& body) {
    size_t at = 0;
    auto i32 = [&] {
      uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(body[at++]);
      return static_cast<int32_t>(v);
    };
    auto str = [&] {
      const size_t n = static_cast<size_t>(static_cast<uint8_t>(body[at]) << 8 | static_cast<uint8_t>(body[at + 1]));
      std::string v = body.substr(at + 2, n);
      at += 2 + n;
      return v;
    };
    i32();
    i32();
    const int32_t rank = i32();
    std::string name = str();
    std::string icon = str();
    const int32_t iconId = i32();
    benchmark::DoNotOptimize(i32());
    users.push_back({{"rankNum", std::to_string(rank)},
                     {"nickName", name},
                     {"icon", std::move(icon)},
                     {"iconId", std::to_string(iconId)}});
    if (users.size() > 3) rows.push_back({std::to_string(rank) + "th", std::move(name)});
  }
  void NewRound() {
    users.clear();
    rows.clear();
  }
  void PayOut() {
    const float cost = static_cast<float>(ticketCost) * static_cast<float>(betNum);
    coinText.assign("x");
    char buffer[32];
    coinText.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, cost).ptr);
    expText.assign("x");
    expText.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, int64_t{markExp} * betNum).ptr);
    Write(picText, pictures);
    picText.push_back('/');
    picText.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, pictureTotal).ptr);
  }
};

void BM_RoomFrame_Reference(benchmark::State& state) {
  if (g_components == 0) {
    // Ours measures the live tree; run on its own, the floor takes it from a room of its own.
    ReadyRoom room;
    for (int i = 0; i < 2 * kGoEvery; ++i) room.Frame();
    g_components = ReadyRoom::LiveComponents();
    g_tweensPerFrame = room.TweensPerFrame();
  }
  Floor floor;
  for (int i = 0; i < g_components; ++i) floor.parts.push_back(std::make_unique<Idle>());
  for (int32_t rank = 1; rank <= kClaimsPerRound; ++rank) floor.claimBodies.push_back(Floor::Body(rank));
  floor.table[static_cast<size_t>(Event::Refresh)] = [](Floor& f, double now, int64_t) { f.Refresh(now); };
  floor.table[static_cast<size_t>(Event::PayOut)] = [](Floor& f, double, int64_t) { f.PayOut(); };
  floor.table[static_cast<size_t>(Event::Claim)] = [](Floor& f, double, int64_t at) {
    f.Claim(f.claimBodies[static_cast<size_t>(RankOf(at) - 1)]);
  };
  floor.table[static_cast<size_t>(Event::NewRound)] = [](Floor& f, double, int64_t) { f.NewRound(); };
  floor.table[static_cast<size_t>(Event::RoomList)] = [](Floor&, double, int64_t) {};
  const int tweens = static_cast<int>(g_tweensPerFrame + 0.5);
  const float dt = 1.0f / 30;
  double now = 0;
  int64_t f = 0;
  for (auto _ : state) {
    // The harness's event.
    floor.queue.push_back(f);
    if (f % kGoEvery == 0) {
      floor.goAt = now;
      floor.guard = bingo::CardChooseClick::kClickGuard;
    }
    ++f;
    now += dt;
    // Every component's step.
    for (auto& part : floor.parts) part->Frame(dt);
    // The queue: one message a frame.
    const int64_t at = floor.queue.front();
    floor.queue.pop_front();
    floor.table[static_cast<size_t>(EventOf(at))](floor, now, at);
    // The tick and the click guard.
    floor.oneSecond += dt;
    if (floor.oneSecond >= 1) {
      floor.oneSecond = 0;
      floor.countDown = std::max(0, floor.countDown - 1);
    }
    if (floor.guard > 0) floor.guard = std::max(0.0f, floor.guard - dt);
    // The tweens: ease and interpolate each; the roll writes the steps it passed.
    for (int i = 0; i < tweens; ++i) {
      const double u = std::min(1.0, (now - floor.goAt) / 1.0);
      floor.scale = static_cast<float>(1 + 2 * engine::EaseValue(engine::Ease::OutQuad, u));
      floor.alpha = static_cast<float>(1 - engine::EaseValue(engine::Ease::OutQuad, u));
    }
    if (floor.rollAt >= 0) {
      const int steps = std::min(101, static_cast<int>((now - floor.rollAt) / 0.01));
      for (; floor.rollStep < steps; ++floor.rollStep) {
        floor.shown = floor.rollTo - 100 + floor.rollStep;
        Floor::Write(floor.counter, floor.shown);
      }
    }
    benchmark::DoNotOptimize(floor.counter.data());
    benchmark::DoNotOptimize(floor.coinText.data());
    benchmark::DoNotOptimize(floor.scale);
    benchmark::DoNotOptimize(floor.alpha);
    benchmark::DoNotOptimize(floor.countDown);
  }
  state.counters["components"] = g_components;
  state.counters["tweens"] = tweens;
}
BENCHMARK(BM_RoomFrame_Reference);

}  // namespace

BENCHMARK_MAIN();
