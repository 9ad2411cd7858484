// The level scripts against the development hall server: the server in-process on a loopback port
// with the rooms' tables, a fixed seed and the time factor, the hall connection logged in as a guest,
// every sample script of the content planted in the persistent data folder as the content build ships
// it (scrambled and listed), and frames paced to the time factor so that the client's round clock
// never runs ahead of the room's.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "network/NetEventHandler.h"
#include "network/LuaCallVelkPlayer.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"
#include "script_api/ScriptApiWorld.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace scriptapitest {

class RoundScriptsWorld : public ScriptApiWorld {
 public:
  static constexpr double kTimeScale = 10;
  static constexpr uint32_t kSeed = 7;
  static constexpr int32_t kGame = 1;

 protected:
  void SetUp() override {
    ScriptApiWorld::SetUp();
    PlantContentScripts();
    devserver::HallOptions options;
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.timeScale = kTimeScale;
    options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
    options.seed = kSeed;
    options.log = [](const std::string& line) { engine::Log::Info("hall server: " + line); };
    server = std::make_unique<devserver::HallServer>(options);
    std::string why;
    ASSERT_TRUE(server->Start(&why)) << why;
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([] { return bingo::NetLobby::hallNetHasOpen; }));
    bool replied = false;
    bingo::PackageEventHandler mark{bingo::HandlerKey{this, "LoggedIn"}, [&replied](const auto&) { replied = true; }};
    bingo::NetEventHandler::AddNetEvent(bingo::PackCommand::SC_Login_Ret, mark);
    // The hall connection's own guest login, so that a re-login after a reconnect is the same account.
    lobby->SendLoginMessageToServer("", "");
    ASSERT_TRUE(StepUntil([&] { return replied; }, 10)) << "login reply";
    bingo::NetEventHandler::RomoveNetEvent(bingo::PackCommand::SC_Login_Ret, mark);
    ASSERT_GT(bingo::Player::pid, 0);
    // A player past the tutorial, whose card step offers two cards only; the case that plays the
    // step clears it again.
    bingo::Player::hasOverGuide = true;
  }
  void TearDown() override {
    engine::Runtime::SetSpeedLimit(0);
    engine::Runtime::Reset();  // the connection's thread stops before the server goes
    server.reset();
    ScriptApiWorld::TearDown();
  }

  // Every file of content/scripts at its module path, as the content build writes it.
  void PlantContentScripts() {
    const std::filesystem::path base = std::filesystem::path(BINGO_SOURCE_DIR) / "content/scripts";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      std::string relative = std::filesystem::relative(entry.path(), base).generic_string();
      relative = relative.substr(0, relative.size() - 4);
      Plant("LuaScript/" + relative + ".lua.txt", text, true);
    }
    Trust();
  }

  // One frame, the speed limit re-based each time: a stall of the test process slows virtual time
  // down instead of being made up in a burst the server's real-time rounds cannot follow.
  static void Step() {
    engine::Runtime::SetSpeedLimit(kTimeScale);
    engine::Runtime::RunFrames(1);
  }
  static double Now() { return engine::Time::UnscaledNow(); }
  // Frames until done() holds, or `seconds` of game time passed.
  static bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
      Step();
      if (done()) return true;
    }
    return done();
  }
  static bool InScene(const std::string& name) { return engine::Scenes::CurrentName() == name; }

  // From the hall into level 1's ready room, once the room's record has come back.
  void EnterRoom() {
    bingo::Player::currentScene = bingo::PlayerCurrentScene::PlayerAtHallScene;
    bingo::LuaCallVelk::AddEnterTheGame(kGame);
    ASSERT_TRUE(StepUntil([&] { return InScene("Ready") && server->CountReceived(500) > 0; }, 10))
        << "the room script asks for the room's record";
    ASSERT_TRUE(StepUntil([&] { return server->Room(kGame).has_value(); }, 10));
  }

  // The body the server received last for the command, read from its start.
  std::shared_ptr<bingo::Package> LastReceived(int32_t command) {
    std::shared_ptr<bingo::Package> last;
    for (const auto& frame : server->Received()) {
      if (frame.command != command) continue;
      bingo::Package built(command);
      built.m_Buffer.WriteBuffer(std::span<const uint8_t>(frame.body));
      std::vector<uint8_t> bytes = built.GetBuffer();
      last = std::make_shared<bingo::Package>(bytes, static_cast<int>(bytes.size()));
      last->Reset();
    }
    return last;
  }

  // Error lines of scripts, and what the sandbox refused.
  int ScriptErrors() const {
    int n = 0;
    for (const auto& e : log.Entries())
      n += e.message.starts_with("LuaException: ") || e.message.find("script refused") != std::string::npos;
    return n;
  }
  std::string ScriptErrorText() const {
    std::string out;
    for (const auto& e : log.Entries())
      if (e.message.starts_with("LuaException: ") || e.message.find("script refused") != std::string::npos)
        out += e.message + "\n";
    return out;
  }

  std::unique_ptr<devserver::HallServer> server;
};

}  // namespace scriptapitest
