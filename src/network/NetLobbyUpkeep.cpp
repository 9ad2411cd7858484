// The hall connection's opening step (a reconnect logs in again by itself) and the login reply's
// first steps.
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "network/GameManagerStatics.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "network/RecordPush.h"
#include "network/TA.h"
#include "network/UiHooks.h"
#include "sdk/UsageAnalyticsSdk.h"

namespace bingo {

namespace {

// The name the usage analytics SDK gets for every registered user: the client knows no real one
// it may hand over.
constexpr const char* kUsageUserName = "player";

bool FunnelOpen() { return engine::Prefs::GetInt(PrefsKeys::kHasGetForTab) != 1; }

}  // namespace

void NetLobby::HallNetHasOpen(const std::shared_ptr<Package>&) {
  engine::Log::Info("HallNetHasOpen  " + std::string(58, 'B'));
  if (FunnelOpen()) RecordPush::SF_Custom("1HallNetHasOpen");
  if (!hallNetHasOpen) {
    // The first open sends no login: the login panel does.
    hallNetHasOpen = true;
    if (FunnelOpen()) RecordPush::SF_Custom("1ConnectServersCompleted");
    engine::Log::Info("hallNetHasOpen = true");
    return;
  }

  // A reconnect: the busy overlay stays until the login reply ends it.
  if (NetToSever::Instance) NetToSever::Instance->startNetToSever = false;
  Player::ResetHeartTime();
  GameManagerStatics::NetHasDisreconnecFromCorvane = false;
  if (GameManagerStatics::GameNetStatu != GameNetStatu::CorvaneNetDisconnection) {
    GameManagerStatics::GameNetStatu = GameNetStatu::NetOk;
    heartHasNet = true;
  }
  engine::Log::Info("HallNetHasOpen " + std::string(49, 'D'));

  if (Player::isFBLogin) {
    std::string userFBId = engine::Prefs::GetString(PrefsKeys::kUserFBId);
    if (!userFBId.empty()) SendLoginMessageToServer(userFBId, Player::name);
  } else if (HasAppleSignIn() && Player::isAppleIdLogin) {
    // The Apple sign-in again: a guest login here would load another account over the player's.
    SendLoginMessageToServer(AppleSignInUserId(), AppleSignInDisplayName());
  } else {
    SendLoginMessageToServer({}, {});
  }
}

void NetLobby::Command_Login2(const std::shared_ptr<Package>& pack) {
  bDisconnectionWithLogin = false;
  if (NetToSever::Instance) NetToSever::Instance->EndNetToSever();
  UiHooks::HiddenProgressUI();
  UiHooks::HideDisconnect();
  engine::Log::Info("收到游客登陆返回");
  if (!pack) return;
  pack->Reset();
  ReadUserInfo(pack);

  RecordPush::SF_Login();
  RecordPush::SF_ShowVersion();
  const std::string pid = std::to_string(Player::pid);
  TA::Login(pid);
  if (engine::Device::IsMobile()) {
    auto& usage = sdk::UsageAnalytics::Instance();
    usage.RegisterUser(usage.Channel() + pid, sdk::UsageUserType::Registered, sdk::UsageUserSex::Unknown, 0,
                       kUsageUserName);
  }
}

}  // namespace bingo
