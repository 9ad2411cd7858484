// The hall connection's upkeep: the opening step (a reconnect logs in again by itself), the login
// reply's first steps, the heartbeat with its watchdog, and the heartbeat reply. The timers run on
// unscaled time: the login panel sets the time scale to 0 while the social SDK covers the game.
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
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

const char* BoolText(bool value) { return value ? "True" : "False"; }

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

void NetLobby::HeardPackage(const std::shared_ptr<Package>&) {
  bInstability = false;
  bDisconnection = false;
  if (GameManagerStatics::GameNetStatu == GameNetStatu::HeartNetBad) {
    GameManagerStatics::GameNetStatu = GameNetStatu::NetOk;
    if (!bDisconnectionWithLogin) UiHooks::HiddenProgressUI();
  }
}

void NetLobby::Upkeep() {
  if (!hallNetHasOpen || GameManagerStatics::NetHasDisreconnecFromCorvane) return;
  const float delta = static_cast<float>(engine::Time::UnscaledDelta());
  total_ticks += delta;
  const float heart = Player::AddHeartTime(delta);

  if (total_ticks >= kHeartInterval) {
    SendPacket(heart_pack);
    total_ticks = 0;
  }

  const bool offline = GameManagerStatics::GameNetStatu == GameNetStatu::CorvaneNetDisconnection;
  if (heart >= kHeartBad && !bInstability) {
    if (!offline) GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetBad;
    bInstability = true;
    engine::Log::Info("网络不好啦！！！！！！,当前时间:" + engine::Clock::LocalNow().DateTimeText() +
                      "  total_ticks:" + std::to_string(total_ticks) + "  heart_time:" + std::to_string(heart) +
                      " bInstability:" + BoolText(bInstability) + " ");
    UiHooks::ShowProgressUI();
  }

  if (heart >= kHeartLost && !bDisconnection) {
    bDisconnection = true;
    bDisconnectionWithLogin = true;
    if (!offline) GameManagerStatics::GameNetStatu = GameNetStatu::HeartNetDisconnection;
    PushLocalThatNetDisconnection();
    heartHasNet = false;
    engine::Log::Info("断线啦！！！！！！,当前时间:" + engine::Clock::LocalNow().DateTimeText());
    UiHooks::HiddenProgressUI();
    UiHooks::ShowDisconnect();
    UiHooks::SetDisconnectType(Player::currentScene == PlayerCurrentScene::PlayerAtGameScene
                                   ? DisconnUIType::QuiteAndReconnectType
                                   : DisconnUIType::ReconnectType);
  }
}

}  // namespace bingo
