// The scripts' part of one ball frame of a round with 8 cards: a new ball is due, and the frame
// daubs it on every card, tests the lines and updates the cell images and the count texts.
// Ours: the shipped level scripts (GameMain and Cards) in the game scene of level 1, on the real
// bindings and engine objects; each iteration calls the script's "update" once. Reference: the same
// logic in C++ over the same objects (the cards the script built, their cell images, the ball view's
// texts). Between rounds (75 balls) the scene is loaded again, outside the measured time.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ClientSetup.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/media/Audio.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "network/CryptologyHelper.h"
#include "network/Player.h"
#include "scripting/LuaBehaviour.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCards = 8;
constexpr int kBalls = 75;
constexpr const char* kSceneBundle = "Game/Game1/Game1Scene/game1scene.respak";

fs::path Content() { return fs::path(BINGO_SOURCE_DIR) / "content"; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process state of a client in the game scene: the level's scripts and scene bundle in a
// persistent folder of its own, signed; the built-in resources; a root object with the round's balls.
class RoundWorld {
 public:
  RoundWorld() {
    engine::Log::SetStderr(false);
    engine::Runtime::Reset();
    app::RegisterAll();
    engine::Settings::Current().digestListPublicKey = signer_.PublicKeyHex();
    engine::Folders::SetPersistent(dir_.Path());
    engine::Folders::SetBuiltinResources(Content() / "resources");
    engine::Resources::Reload();
    for (const char* module : {"game1/GameMain", "game1/Cards", "room/RoundState"}) {
      std::string bytes = ReadAll(Content() / "scripts" / (std::string(module) + ".lua"));
      bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
      const std::string relative = std::string("LuaScript/") + module + ".lua.txt";
      fs::create_directories((dir_.Path() / relative).parent_path());
      std::ofstream(dir_.Path() / relative, std::ios::binary) << bytes;
      signer_.Add(relative, bytes);
    }
    signer_.WriteTo(dir_.Path());
    bingo::ScriptTrust::Reload();
    WriteSceneBundle();
    auto* root = engine::SceneObject::Create("GameManager");
    for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
    root->Add<bingo::GameManager>();
    engine::Runtime::RunFrames(1);
    auto& balls = bingo::GameManager::Instance->ballArr;
    balls.clear();
    // A fixed order that reaches every number: 1, 38, 75, 37, ...
    for (int32_t k = 0; k < kBalls; ++k) balls.push_back(1 + (k * 37) % kBalls);
    bingo::Player::gameId = 1;
    bingo::Player::gameSceneABLocalPath = kSceneBundle;
    bingo::Player::userChooseCardNum = kCards;
    bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtGameScene;
  }

  // A fresh game scene: a new script, cards dealt, no ball shown; the round's draw has just begun.
  void NewRound() {
    Lua("local s = require('LuaScript/room/RoundState') s.roundId = 9 s.Started(Time.Now)");
    auto bundle = engine::Bundle::Open(dir_.Path() / kSceneBundle);
    engine::Scenes::Load("Game1");
    engine::Runtime::RunFrames(3);
    if (bundle) bundle->Close(false);
    script = engine::SceneObject::FindFirst<bingo::LuaBehaviour>();
    shown = 0;
  }
  // One more ball falls due.
  void NextBallDue() {
    Lua("local s = require('LuaScript/room/RoundState') s.startTime = s.startTime - s.SECONDS_PER_BALL");
    ++shown;
  }
  static void Lua(const std::string& chunk) { bingo::ScriptEnv::Shared().DoString(chunk, "bench", "bench: "); }

  bingo::LuaBehaviour* script = nullptr;
  int shown = 0;

 private:
  void WriteSceneBundle() {
    const fs::path folder = Content() / "bundles" / kSceneBundle;
    std::string why;
    auto index = engine::AssetIndex::Parse(ReadAll(folder / engine::kBundleIndexFile), &why);
    engine::BundleWriter writer(index->bundle);
    std::set<std::string> files;
    for (const auto& asset : index->assets) {
      writer.AddAsset(asset.name, asset.kind, asset.file, asset.fields);
      if (!asset.file.empty() && files.insert(asset.file).second) writer.AddFile(asset.file, ReadAll(folder / asset.file));
    }
    fs::create_directories((dir_.Path() / kSceneBundle).parent_path());
    writer.Write(dir_.Path() / kSceneBundle, &why);
  }

  testsupport::TempDir dir_{"bench-script-api"};
  testsupport::DigestSigner signer_;
};

RoundWorld& World() {
  static RoundWorld world;
  return world;
}

void BM_RoundFrame_Ours(benchmark::State& state) {
  RoundWorld& w = World();
  w.NewRound();
  if (!w.script || w.script->luaUpdate.Empty()) {
    state.SkipWithError("no game script in the scene");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (w.shown == kBalls) w.NewRound();
    w.NextBallDue();
    state.ResumeTiming();
    auto r = w.script->luaUpdate.Call<void>();
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// The same frame in C++ over the objects the script made.
struct ReferenceCard {
  std::array<int32_t, 26> numbers{};
  std::array<int32_t, 76> cellOf{};  // 0: the card lacks the number
  std::array<bool, 26> daubed{};
  std::array<bool, 13> complete{};
  std::array<engine::Image*, 26> cells{};
  int lines = 0;
};

const std::array<std::array<int, 5>, 12>& Lines() {
  static const auto lines = [] {
    std::array<std::array<int, 5>, 12> out{};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        out[r][c] = r * 5 + c + 1;
        out[5 + c][r] = r * 5 + c + 1;
      }
    out[10] = {1, 7, 13, 19, 25};
    out[11] = {5, 9, 13, 17, 21};
    return out;
  }();
  return lines;
}

const std::array<std::vector<int>, 26>& LinesOfCell() {
  static const auto of = [] {
    std::array<std::vector<int>, 26> out;
    for (int line = 0; line < 12; ++line)
      for (int cell : Lines()[line]) out[cell].push_back(line);
    return out;
  }();
  return of;
}

void BM_RoundFrame_Reference(benchmark::State& state) {
  RoundWorld& w = World();
  const engine::Color daubedColor{1, 0.78f, 0.2f, 1};
  std::vector<ReferenceCard> cards;
  engine::Text* ballText = nullptr;
  engine::Text* countText = nullptr;
  engine::SceneObject* ballView = nullptr;
  engine::Button* bingo = nullptr;
  auto setUp = [&] {
    w.NewRound();
    // The script stays out of the way: its cards are the reference's objects.
    if (w.script) w.script->SetEnabled(false);
    cards.assign(kCards, ReferenceCard{});
    auto* area = engine::SceneObject::FindGlobal("Canvas/CardArea");
    for (int k = 0; k < kCards && area; ++k) {
      engine::SceneObject* view = area->FindChild("Card" + std::to_string(k + 1));
      for (int cell = 1; cell <= 25 && view; ++cell) {
        engine::SceneObject* c = view->Find("Grid/Cell" + std::to_string(cell));
        cards[k].cells[cell] = c->Get<engine::Image>();
        const std::string text = c->Find("Num")->Get<engine::Text>()->GetText();
        const int32_t n = text == "FREE" ? 0 : std::stoi(text);
        cards[k].numbers[cell] = n;
        if (n > 0) cards[k].cellOf[n] = cell;
      }
      cards[k].daubed[13] = true;
    }
    ballView = engine::SceneObject::FindGlobal("Canvas/BallView");
    ballText = ballView->Find("BallText")->Get<engine::Text>();
    countText = ballView->Find("CountText")->Get<engine::Text>();
    bingo = engine::SceneObject::FindGlobal("Canvas/BingoButton")->Get<engine::Button>();
  };
  setUp();
  const auto& balls = bingo::GameManager::Instance->ballArr;
  for (auto _ : state) {
    state.PauseTiming();
    if (w.shown == kBalls) setUp();
    w.NextBallDue();
    state.ResumeTiming();
    const int32_t ball = balls[static_cast<size_t>(w.shown - 1)];
    ballText->SetText(std::to_string(ball));
    countText->SetText(std::to_string(w.shown) + "/" + std::to_string(balls.size()));
    engine::Tweens::PunchScale(ballView->GetTransform(), {0.3f, 0.3f, 0}, 0.3f);
    bool newLine = false;
    for (ReferenceCard& card : cards) {
      const int cell = card.cellOf[static_cast<size_t>(ball)];
      if (cell == 0 || card.daubed[cell]) continue;
      card.daubed[cell] = true;
      if (card.cells[cell]) card.cells[cell]->SetColor(daubedColor);
      for (int line : LinesOfCell()[cell]) {
        if (card.complete[line]) continue;
        bool done = true;
        for (int c : Lines()[line]) done = done && card.daubed[c];
        if (done) {
          card.complete[line] = true;
          ++card.lines;
          newLine = true;
        }
      }
    }
    if (newLine) bingo->interactable = true;
    benchmark::DoNotOptimize(newLine);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RoundFrame_Ours);
BENCHMARK(BM_RoundFrame_Reference);

}  // namespace

BENCHMARK_MAIN();
