// The login roads end to end against the development hall server in-process: a loading scene with
// the shipped "LoginUI" and the persistent canvases, the SDK stand-ins driven by a script file named
// by the settings, taps by object path as the client runner's autoplay makes them, and a hall scene
// with the shipped friends button. The profile picture comes from a loopback HTTP fixture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "devserver/HallServer.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Image.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/HttpServer.h"
#include "support/LoginWire.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;
using testsupport::PumpUntil;
using testsupport::SentLogin;

json ReadJson(const std::filesystem::path& path) {
  auto text = engine::ReadFile(path);
  return text ? json::parse(*text) : json();
}

std::string Jpeg(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
  return engine::EncodeJpeg(width, height, rgba);
}

class LoginRoads : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    savedSettings_ = engine::Settings::Current();
    engine::Device::SetUniqueIdentifier(std::string("device-e2e"));
    WriteBuiltin();
    engine::Settings::Current().socialPictureUrl = http.Url("/social");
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

  // The shipped built-in resources, with the test's loading scene and a hall scene that holds the
  // shipped friends button and an avatar image.
  void WriteBuiltin() {
    const auto shipped = std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources";
    const auto folder = temp->Path() / "builtin";
    ASSERT_TRUE(engine::CopyFolder(shipped, folder));
    json index = ReadJson(folder / "index.json");
    json stretch = {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}};
    json friendsButton = ReadJson(folder / "templates" / "FriendsButton.json");
    friendsButton["transform"]["rect"]["anchoredPosition"] = {-700, 300};
    json hall = {{"scene", "1Main"},
                 {"roots",
                  {{{"name", "HallCanvas"},
                    {"transform", stretch},
                    {"components", {{{"type", "Canvas"}}, {{"type", "HitTester"}}}},
                    {"children",
                     {friendsButton,
                      {{"name", "Avatar"},
                       {"transform", {{"rect", {{"anchoredPosition", {700, 300}}, {"sizeDelta", {120, 120}}}}}},
                       {"components", {{{"type", "Image"}}}}}}}}}}};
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
  void Script(const json& script) {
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
    ASSERT_TRUE(PumpUntil([] { return NetLobby::hallNetHasOpen; }));
    engine::SceneObject* panel = engine::Clone(engine::Resources::Load<engine::TemplateAsset>("LoginUI"));
    ASSERT_TRUE(panel);
    panel->SetName("LoginUI");
    engine::Runtime::RunFrames(3);
  }

  void Tap(const std::string& path) {
    ASSERT_TRUE(engine::UiDriver::Tap(path)) << path << ": " << engine::UiDriver::WhyNotTappable(path);
  }
  static bool InHall() { return engine::Scenes::CurrentName() == "1Main"; }
  std::vector<SentLogin> Logins() const {
    std::vector<SentLogin> logins;
    for (const auto& frame : server->Received())
      if (frame.command == static_cast<int32_t>(PackCommand::CS_Login)) logins.push_back(SentLogin::Parse(frame.body));
    return logins;
  }
  bool PumpUntilReceived(PackCommand command, size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return PumpUntil([&] { return server->CountReceived(static_cast<int32_t>(command)) >= count; }, limit);
  }
  // The account the server keeps for what the player logged in with.
  bool ServerHasThePlayersAccount() {
    auto account = server->Accounts().Find(Player::pid);
    return account && account->name == Player::name;
  }

  testsupport::HttpServer http;
  std::unique_ptr<devserver::HallServer> server;
  NetLobby* lobby = nullptr;
  int hallActivations = 0;

 private:
  engine::Settings savedSettings_;
  int hallListener_ = 0;
};

TEST_F(LoginRoads, GuestTapReachesTheHallAndTheFriendsWindowBindsTheAccountAndShowsTheAvatar) {
  ASSERT_NO_FATAL_FAILURE(Script({{"social.login", {{{"outcome", "success"}, {"userId", "31000"}}}},
                                  {"social.graph", {R"({"id":"31000","name":"Zoe"})"}}}));
  ASSERT_NO_FATAL_FAILURE(Boot());
  Tap("LoginUI/Btn_tourist");
  ASSERT_TRUE(PumpUntil([] { return InHall(); }));
  ASSERT_EQ(Logins().size(), 1u);
  EXPECT_EQ(Logins()[0].kind, 0);
  EXPECT_TRUE(ServerHasThePlayersAccount());
  const int64_t guestPid = Player::pid;

  // The hall's own start marks the player as in the hall.
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
  engine::Runtime::RunFrames(2);
  Tap("HallCanvas/FriendsButton");
  engine::Runtime::RunFor(1.0);
  Tap("MidCanvas(Clone)/blackBg/Friends_UI(Clone)/Btn_social");
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_TouristFBLogin, 1));
  ASSERT_TRUE(PumpUntil([&] { return hallActivations == 2; })) << "the binding's reply loads the hall again";
  EXPECT_EQ(Player::pid, guestPid) << "the guest account is the one bound";
  EXPECT_EQ(Player::name, "Zoe");
  EXPECT_EQ(Player::iconFBId, "31000");

  http.Route("/social/31000/picture", testsupport::HttpRoute{.body = Jpeg(32, 32)});
  engine::SceneObject* avatar = engine::SceneObject::FindGlobal("HallCanvas/Avatar");
  ASSERT_TRUE(avatar);
  GameManager::Instance->SetUserFBIcon(Player::iconFBId, avatar);
  ASSERT_TRUE(PumpUntil([&] { return avatar->Get<engine::Image>()->GetSprite() != nullptr; }));
  EXPECT_EQ(avatar->Get<engine::Image>()->GetSprite(), Player::UserFBIconSp);
  EXPECT_EQ(http.Requests("/social/31000/picture"), 1);
}

TEST_F(LoginRoads, TheScriptedSocialRoadReachesTheHall) {
  ASSERT_NO_FATAL_FAILURE(Script({{"social.login", {{{"outcome", "success"}, {"userId", "7007"}}}},
                                  {"social.graph", {R"({"id":"7007","name":"Eve"})", "{}"}}}));
  ASSERT_NO_FATAL_FAILURE(Boot());
  Tap("LoginUI/Btn_social");
  ASSERT_TRUE(PumpUntil([] { return InHall(); }));
  ASSERT_EQ(Logins().size(), 1u);
  EXPECT_EQ(Logins()[0].kind, 1);
  EXPECT_EQ(Logins()[0].id, "7007");
  EXPECT_EQ(Logins()[0].name, "Eve");
  EXPECT_TRUE(ServerHasThePlayersAccount());
  EXPECT_EQ(Player::name, "Eve");
  auto record = engine::ReadFile(engine::Settings::Current().sdkCallRecordPath);
  ASSERT_TRUE(record);
  EXPECT_NE(record->find("LogInWithReadPermissions"), std::string::npos) << "the call record file";
}

TEST_F(LoginRoads, TheAppleRoadReachesTheHallAndAReconnectLogsInWithAppleAgain) {
  engine::Device::SetPlatform(std::string("ios"));
  ASSERT_NO_FATAL_FAILURE(
      Script({{"apple.login", {{{"outcome", "success"}, {"userId", "001.e2e"}, {"displayName", "Ann"}}}}}));
  ASSERT_NO_FATAL_FAILURE(Boot());
  Tap("LoginUI/ForIos/Btn_apple");
  ASSERT_TRUE(PumpUntil([] { return InHall(); }));
  ASSERT_EQ(Logins().size(), 1u);
  EXPECT_EQ(Logins()[0].id, "001.e2e");
  EXPECT_EQ(Logins()[0].credential, sdk::DevelopmentIdentityToken("001.e2e"));
  EXPECT_TRUE(ServerHasThePlayersAccount());
  const int64_t applePid = Player::pid;

  ASSERT_TRUE(server->CloseConnection(0));
  // No heartbeat reply for 10 s: the disconnect dialog.
  engine::SceneObject* dialog = engine::SceneObject::FindGlobal("TopCanvas(Clone)/Disconnect", true);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(PumpUntil(
      [&] {
        engine::Runtime::RunFrames(10);
        return dialog->ActiveSelf();
      },
      std::chrono::seconds(10)));
  Tap("TopCanvas(Clone)/Disconnect/Btn_reconn");
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_Login, 2, std::chrono::seconds(10)));
  auto relogin = Logins().back();
  EXPECT_EQ(relogin.kind, 1) << "the Apple sign-in, not a guest login";
  EXPECT_EQ(relogin.id, "001.e2e");
  EXPECT_EQ(relogin.credential, sdk::DevelopmentIdentityToken("001.e2e"));
  ASSERT_TRUE(PumpUntil([&] { return !dialog->ActiveSelf() && Player::pid == applePid; }));
}

}  // namespace
}  // namespace bingo
