// One round through the ready room end to end, in-process: the development hall server with its
// rooms at a time factor, the client's real hall connection logged in as a guest, the shipped
// persistent canvases and "Ready" scene, level 1's bundles, and a level script (test data beside
// this file, scrambled and signed with a key made for the test, as downloaded scripts are) that plays
// the level's part of the round on a surviving object. The UI driver taps the card button; the frame
// loop and the wall clock run at the server's factor. Back in the room the tree dump shows what the
// player sees: the wait texts, the level-up window and then the bar's new balance.
//
// The client executable is not used: it runs only the scripts of the packed content, and a test
// script has no way into it without changing the shipped content.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "devserver/HallServer.h"
#include "engine/base/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/CryptologyHelper.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CountDownToBegain.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "scripting/ScriptedComponents.h"
#include "support/DigestSigner.h"
#include "support/RoomWorld.h"

namespace {

namespace fs = std::filesystem;
using namespace bingo;

constexpr double kScale = 10;
constexpr int32_t kGame = 1;
constexpr const char* kGuest = "room-road-guest";
constexpr const char* kScriptPath = "LuaScript/e2e/LevelRound";
constexpr int32_t kStartTickets = 1000;
constexpr int32_t kCost = 10;  // one card of level 1 at the multiple x1

int32_t Cmd(PackCommand c) { return static_cast<int32_t>(c); }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The dump line of the first object of that name, without its indent: the name, then what its
// components show.
std::string DumpLine(const std::string& dump, const std::string& name) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, name.size(), name) != 0) continue;
    const auto end = start + name.size();
    if (end == line.size() || line[end] == ' ') return line.substr(start);
  }
  return "";
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class RoomRoad : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    savedKey_ = engine::Settings::Current().digestListPublicKey;
    engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();

    devserver::HallOptions options;
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.timeScale = kScale;
    options.seed = 5;
    options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
    server = std::make_unique<devserver::HallServer>(options);
    ASSERT_TRUE(server->Start());
    // One experience point short of level 2, so that the round's card raises the level.
    bool created = false;
    auto account = server->Accounts().FindOrCreate(0, kGuest, "", &created);
    ASSERT_TRUE(account);
    account->ticket = kStartTickets;
    account->exp = 99;
    ASSERT_TRUE(server->Accounts().Save(*account));
    engine::Prefs::SetString(PrefsKeys::kAccount, kGuest);

    engine::Runtime::SetSpeedLimit(kScale);
    engine::Clock::SetWallClockRate(kScale);

    // The guest login of the hall.
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return NetLobby::hallNetHasOpen; }, 20));
    lobby->SendLoginMessageToServer("", "");
    ASSERT_TRUE(engine::Runtime::RunUntil([] { return Player::pid > 0; }, 20)) << "the guest logged in";
    // A player past the tutorial, in the hall.
    Player::hasOverGuide = true;
    Player::guideProgressArr = {"1", "2"};
    Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
    for (PackCommand c : {PackCommand::CC_LocalBingoRet, PackCommand::GC_BingoRet, PackCommand::SC_UserChooseCard_Ret})
      Listen(Cmd(c));
  }

  void TearDown() override {
    engine::Runtime::Reset();
    // The script's handlers hold functions of the environment the world resets.
    NetEventHandler::ResetForTests();
    engine::Clock::SetWallClockRate(1);
    engine::Settings::Current().digestListPublicKey = savedKey_;
    server.reset();
    RoomWorld::TearDown();
  }

  // The level script as a download leaves it: scrambled in the persistent folder, in the signed list.
  void InstallScript() {
    std::string stored = ReadAll(fs::path(BINGO_SOURCE_DIR) / "tests/e2e/data/LevelRound.lua");
    ASSERT_FALSE(stored.empty());
    CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(stored.data()), stored.size()));
    const std::string relative = std::string(kScriptPath) + ".lua.txt";
    fs::create_directories((persistent / relative).parent_path());
    std::ofstream(persistent / relative, std::ios::binary) << stored;
    signer.Add(relative, stored);
    signer.WriteTo(persistent);
    ScriptTrust::Reload();
    ASSERT_TRUE(ScriptTrust::HasList());
  }

  std::vector<std::string> Trace() {
    lua_State* L = ScriptEnv::Shared().L();
    std::vector<std::string> out;
    lua_getglobal(L, "trace");
    if (lua_istable(L, -1)) {
      for (lua_Integer i = 1; i <= static_cast<lua_Integer>(lua_rawlen(L, -1)); ++i) {
        lua_rawgeti(L, -1, i);
        const char* s = lua_tostring(L, -1);
        out.emplace_back(s ? s : "?");
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
    return out;
  }
  int Traced(const std::string& line) {
    int n = 0;
    for (const std::string& t : Trace()) n += t == line;
    return n;
  }

  // Runs frames until the predicate holds, noting each scene that becomes current.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds) {
    return engine::Runtime::RunUntil(
        [&] {
          const std::string scene = engine::Scenes::CurrentName();
          if (!scene.empty() && (scenes.empty() || scenes.back() != scene)) scenes.push_back(scene);
          return done();
        },
        gameSeconds);
  }

  std::vector<std::shared_ptr<Package>> Heard(PackCommand command) const {
    std::vector<std::shared_ptr<Package>> out;
    for (const auto& p : heard)
      if (p->mid == Cmd(command)) out.push_back(p);
    return out;
  }

  // Warnings and errors of the log, one a line.
  std::string Problems() const {
    std::string out;
    for (const auto& e : log.Entries())
      if (e.type != engine::LogType::Log) out += "\n" + e.message;
    return out;
  }

  testsupport::DigestSigner signer;
  std::unique_ptr<devserver::HallServer> server;
  std::vector<std::string> scenes;

 private:
  std::string savedKey_;
};

TEST_F(RoomRoad, ARoundFromTheHallThroughTheGameSceneBackToTheRoom) {
  InstallScript();
  const int64_t pid = Player::pid;
  ASSERT_TRUE(ScriptEnv::Shared().DoString("trace = {}", "trace", "trace: "));
  engine::SceneObject* host = engine::SceneObject::Create("LevelScripts");
  engine::MarkSurvivor(host);
  LuaCallVelk::AddLuaBehaviourCustomStart(host, kScriptPath, {501, 504, 505, 507, 511, 105, 1033});

  // Into level 1's room: the record through the game connection and the reconnect information.
  ASSERT_TRUE(RunUntil([&] { return Traced("511 to the clock") == 1; }, 20)) << ::testing::PrintToString(Trace()) << Problems();
  ASSERT_EQ(engine::Scenes::CurrentName(), "Ready");
  auto* clock = engine::SceneObject::FindFirst<CountDownToBegain>();
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->leftText1->GetText(), "Round Starts in");
  EXPECT_NEAR(clock->totalTimeToBegain, server->Room(kGame)->seconds, 1.5);

  // The player buys one card; the script answers the purchase event with the card request.
  const std::string button = "Canvas/ReadyLowerHalf/UICardChoose/Btn1";
  ASSERT_TRUE(engine::UiDriver::Tap(button)) << engine::UiDriver::WhyNotTappable(button);
  ASSERT_TRUE(RunUntil([&] { return !Heard(PackCommand::SC_UserChooseCard_Ret).empty(); }, 10));
  EXPECT_TRUE(Traced("130 1 1 0"));
  EXPECT_EQ(Player::ticket, kStartTickets - kCost);
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, 0), kCost);

  // The wait runs out, the round starts and the script takes the player into the game scene.
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::CurrentName() == "Game1"; }, 60))
      << ::testing::PrintToString(Trace()) << Problems();
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtGameScene);

  // The script's claim of due balls, ranked first and re-posted for the room's bingo list.
  ASSERT_TRUE(RunUntil([&] { return !Heard(PackCommand::CC_LocalBingoRet).empty(); }, 30))
      << ::testing::PrintToString(Trace());
  auto room = server->Room(kGame);
  ASSERT_TRUE(room);
  ASSERT_EQ(room->claims.size(), 1u);
  EXPECT_EQ(room->claims[0].userId, pid);
  Package& bingo = *Heard(PackCommand::CC_LocalBingoRet)[0];
  bingo.ResetLocalMessage();
  EXPECT_EQ(bingo.ReadInt(), pid);
  EXPECT_EQ(bingo.ReadInt(), 1) << "claim key";
  EXPECT_EQ(bingo.ReadInt(), 1) << "rank";
  EXPECT_EQ(bingo.ReadString(), Player::name);

  // The rest of the round is not waited for: it ends now, as `room end 1` ends it.
  ASSERT_EQ(server->GameRooms().End(kGame), "");
  ASSERT_TRUE(RunUntil([&] { return Traced("back to the room") && engine::Scenes::CurrentName() == "Ready"; }, 20))
      << ::testing::PrintToString(Trace());
  EXPECT_TRUE(Traced("settlement " + std::to_string(2 * kCost) + " exp 1"));
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0) << "the round ended normally";
  EXPECT_EQ(Player::level, 2);
  EXPECT_EQ(Player::ticket, kStartTickets - kCost + 2 * kCost);

  // Back in the room: the next wait's record, and the level-up window on the pop-up layer.
  ASSERT_TRUE(RunUntil([&] { return Traced("511 to the clock") == 2 && mid->blackBg->ActiveSelf(); }, 20))
      << ::testing::PrintToString(Trace());
  engine::Runtime::RunFor(1);
  std::string dump = engine::TreeDump::Text();
  EXPECT_TRUE(StartsWith(DumpLine(dump, "LeftText1"), "LeftText1 \"Round Starts in\"")) << dump;
  EXPECT_TRUE(StartsWith(DumpLine(dump, "RightText2"), "RightText2 \"seconds\"")) << dump;
  EXPECT_TRUE(StartsWith(DumpLine(dump, "LevelText"), "LevelText \"2\"")) << dump;
  // The level-up window with its reward rows, on the pop-up layer.
  EXPECT_EQ(DumpLine(dump, "LevelUp"), "LevelUp") << dump;
  EXPECT_NE(DumpLine(dump, "LevelUpRewardModel(Clone)"), "") << dump;
  ASSERT_TRUE(mid->blackBg->Find("LevelUp"));

  // Closed, the window hands the queue on, and the bar rolls to the balance after the round.
  const std::string close = mid->blackBg->Path() + "/LevelUp/LevelCloseButton";
  ASSERT_TRUE(engine::UiDriver::Tap(close)) << engine::UiDriver::WhyNotTappable(close) << "\n" << dump;
  engine::Runtime::RunFor(3);
  dump = engine::TreeDump::Text();
  EXPECT_TRUE(StartsWith(DumpLine(dump, "coinText1"), "coinText1 \"" + std::to_string(Player::ticket) + "\""))
      << dump;
  EXPECT_EQ(DumpLine(dump, "LevelUp"), "") << dump;
  // Next in the queue: the level that the new level unlocks.
  EXPECT_EQ(DumpLine(dump, "UnlockTitleText"), "UnlockTitleText \"<color=#fdc70aff>Level 2</color> game unlock!\"")
      << dump;
  const std::string sure = mid->blackBg->Path() + "/GamePointUnlockModel/UnlockSureBtn";
  ASSERT_TRUE(engine::UiDriver::Tap(sure)) << engine::UiDriver::WhyNotTappable(sure) << "\n" << dump;
  engine::Runtime::RunFor(1);
  EXPECT_FALSE(mid->blackBg->ActiveSelf()) << "the queue is empty";
  EXPECT_EQ(engine::Prefs::GetInt(PrefsKeys::kCompensate, -1), 0);
  auto account = server->Accounts().Find(pid);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->ticket, Player::ticket);

  EXPECT_EQ(scenes, (std::vector<std::string>{"Ready", "Game1", "Ready"}));
  EXPECT_EQ(Trace().front(), "enter 1");
  EXPECT_EQ(log.Count("LuaException"), 0) << Problems();
}

}  // namespace
