// The world of the roads that start at the login panel: the development hall server in-process, the
// shipped built-in resources with the test's own loading scene and a hall scene of the suite's
// choosing, the SDK stand-ins driven by a script file named by the settings, and taps by object path
// as the client runner's autoplay makes them. Header-only: it needs the development server, which
// only this suite links.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devserver/HallServer.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiDriver.h"
#include "network/NetLobby.h"
#include "network/Package.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace e2etest {

inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  auto text = engine::ReadFile(path);
  return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

class LoginRoadWorld : public testsupport::HallUiWorld {
 protected:
  // The device's unique identifier for the run.
  explicit LoginRoadWorld(std::string deviceId) : deviceId_(std::move(deviceId)) {}

  void SetUp() override {
    HallUiWorld::SetUp();
    savedSettings_ = engine::Settings::Current();
    engine::Device::SetUniqueIdentifier(deviceId_);
    WriteBuiltin();
    engine::Settings::Current().sdkScriptPath = (temp->Path() / "sdk-script.json").string();
    engine::Settings::Current().sdkCallRecordPath = (temp->Path() / "sdk-calls.jsonl").string();
    hallListener_ = engine::Scenes::AddActivatedListener([this](const std::string& name) {
      if (name == "1Main") ++hallActivations;
    });
  }
  void TearDown() override {
    engine::Scenes::RemoveActivatedListener(hallListener_);
    engine::Runtime::Reset();
    server.reset();
    engine::Settings::Current() = savedSettings_;
    engine::Device::ResetForTests();
    HallUiWorld::TearDown();
  }

  // The children of the hall scene's canvas; builtin is the copy of the shipped resources.
  virtual nlohmann::json HallChildren(const std::filesystem::path& builtin) = 0;

  // The shipped built-in resources, with the test's loading scene and a hall scene "1Main" whose
  // stretched "HallCanvas" holds the suite's children.
  void WriteBuiltin() {
    using nlohmann::json;
    const auto shipped = std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources";
    const auto folder = temp->Path() / "builtin";
    ASSERT_TRUE(engine::CopyFolder(shipped, folder));
    json index = ReadJson(folder / "index.json");
    json stretch = {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
    json hall = {{"scene", "1Main"},
                 {"roots",
                  {{{"name", "HallCanvas"},
                    {"transform", stretch},
                    {"components", {{{"type", "Canvas"}}, {{"type", "HitTester"}}}},
                    {"children", HallChildren(folder)}}}}};
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "scenes" / "1Main.json", hall.dump()));
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "scenes" / "0Loading.json",
                                        json{{"scene", "0Loading"}, {"roots", json::array()}}.dump()));
    // The test's own scenes stand in for shipped ones of the same name.
    json kept = json::array();
    for (const auto& asset : index["assets"])
      if (!(asset["kind"] == "scene" && (asset["name"] == "1Main" || asset["name"] == "0Loading"))) kept.push_back(asset);
    index["assets"] = kept;
    index["assets"].push_back({{"name", "1Main"}, {"kind", "scene"}, {"file", "scenes/1Main.json"}});
    index["assets"].push_back({{"name", "0Loading"}, {"kind", "scene"}, {"file", "scenes/0Loading.json"}});
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "index.json", index.dump()));
    engine::Folders::SetBuiltinResources(folder);
    engine::Resources::Reload();
  }

  // The SDK stand-ins read this script file, as the runner configures them from the settings.
  void Script(const nlohmann::json& script) {
    ASSERT_TRUE(engine::WriteFileAtomic(engine::Settings::Current().sdkScriptPath, script.dump()));
    sdk::Configure(engine::Settings::Current());
  }

  // The loading scene at its hand-over: the persistent canvases, the hall connection open, and the
  // login panel shown.
  void Boot() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    ASSERT_TRUE(engine::Scenes::Load("0Loading"));
    engine::Runtime::RunFrames(1);
    engine::Clone(engine::Resources::Load<engine::TemplateAsset>("MidCanvas"));
    engine::Clone(engine::Resources::Load<engine::TemplateAsset>("TopCanvas"));
    lobby = MakeLobby();
    engine::Runtime::RunFrames(1);
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([] { return bingo::NetLobby::hallNetHasOpen; }));
    engine::SceneObject* panel = engine::Clone(engine::Resources::Load<engine::TemplateAsset>("LoginUI"));
    ASSERT_TRUE(panel);
    panel->SetName("LoginUI");
    engine::Runtime::RunFrames(3);
  }

  void Tap(const std::string& path) {
    ASSERT_TRUE(engine::UiDriver::Tap(path)) << path << ": " << engine::UiDriver::WhyNotTappable(path);
  }
  static bool InHall() { return engine::Scenes::CurrentName() == "1Main"; }
  bool PumpUntilReceived(bingo::PackCommand command, size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return testsupport::PumpUntil([&] { return server->CountReceived(static_cast<int32_t>(command)) >= count; }, limit);
  }

  std::unique_ptr<devserver::HallServer> server;
  bingo::NetLobby* lobby = nullptr;
  int hallActivations = 0;

 private:
  std::string deviceId_;
  engine::Settings savedSettings_;
  int hallListener_ = 0;
};

}  // namespace e2etest
