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
#include "e2e/LoginRoadWorld.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Image.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "sdk/DevelopmentCredential.h"
#include "support/HttpServer.h"
#include "support/LoginWire.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;
using testsupport::PumpUntil;
using testsupport::SentLogin;

std::string Jpeg(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
  return engine::EncodeJpeg(width, height, rgba);
}

// A hall scene that holds the shipped friends button and an avatar image; the profile picture comes
// from the loopback HTTP fixture.
class LoginRoads : public e2etest::LoginRoadWorld {
 protected:
  LoginRoads() : LoginRoadWorld("device-e2e") {}
  void SetUp() override {
    LoginRoadWorld::SetUp();
    engine::Settings::Current().socialPictureUrl = http.Url("/social");
  }

  json HallChildren(const std::filesystem::path& builtin) override {
    json friendsButton = e2etest::ReadJson(builtin / "templates" / "FriendsButton.json");
    friendsButton["transform"]["rect"]["anchoredPosition"] = {-700, 300};
    return {friendsButton,
            {{"name", "Avatar"},
             {"transform", {{"rect", {{"anchoredPosition", {700, 300}}, {"sizeDelta", {120, 120}}}}}},
             {"components", {{{"type", "Image"}}}}}};
  }

  std::vector<SentLogin> Logins() const {
    std::vector<SentLogin> logins;
    for (const auto& frame : server->Received())
      if (frame.command == static_cast<int32_t>(PackCommand::CS_Login)) logins.push_back(SentLogin::Parse(frame.body));
    return logins;
  }
  // The account the server keeps for what the player logged in with.
  bool ServerHasThePlayersAccount() {
    auto account = server->Accounts().Find(Player::pid);
    return account && account->name == Player::name;
  }

  testsupport::HttpServer http;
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
