// The hall connection's login: the target address, the login request with its credential, the guest
// account id and the Apple sign-in kept for the run.
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SocialSdk.h"

namespace bingo {

namespace {

// The login request names its platform with this text whatever the device is.
constexpr const char* kLoginPlatform = "android";

struct KeptAppleSignIn {
  std::string userId;
  std::string displayName;
  std::string identityToken;
};

// Memory only: the identity token is a credential and never goes to the preference store.
std::optional<KeptAppleSignIn>& Kept() {
  static std::optional<KeptAppleSignIn> kept;
  return kept;
}

void AddSecret(const std::string& secret) {
  if (!secret.empty()) engine::Log::AddSecret(secret);
}

}  // namespace

void NetLobby::ConnectHall() {
  ConnectServer(host, port);
  engine::Log::Info("ConnectHall   host:" + host + "  port:" + std::to_string(port));
}

std::string NetLobby::getGUID() {
  std::string id = Player::GetDeviceID();
  // The guest id is the whole credential of a guest account: masked in every log sink.
  AddSecret(id);
  engine::Prefs::SetString(PrefsKeys::kAccount, id);
  return id;
}

void NetLobby::SetAppleSignIn(const std::string& userId, const std::string& displayName,
                              const std::string& identityToken) {
  AddSecret(identityToken);
  Kept() = KeptAppleSignIn{userId, displayName, identityToken};
}

void NetLobby::ClearAppleSignIn() { Kept().reset(); }

bool NetLobby::HasAppleSignIn() { return Kept().has_value(); }

const std::string& NetLobby::AppleSignInUserId() {
  static const std::string none;
  return Kept() ? Kept()->userId : none;
}

const std::string& NetLobby::AppleSignInDisplayName() {
  static const std::string none;
  return Kept() ? Kept()->displayName : none;
}

std::string NetLobby::CredentialFor(const std::string& userId) {
  std::string credential;
  if (Kept() && !userId.empty() && userId == Kept()->userId) {
    credential = Kept()->identityToken;
  } else if (auto token = sdk::SocialNetwork::Instance().CurrentAccessToken()) {
    credential = token->tokenString;
  }
  AddSecret(credential);
  return credential;
}

void NetLobby::SendLoginMessageToServer(const std::string& facebookId, const std::string& name) {
  Package pack(PackCommand::CS_Login);
  const bool social = !facebookId.empty();
  if (social) {
    pack.Write(int32_t{1});
    pack.Write(facebookId);
    pack.Write(name);
  } else {
    pack.Write(int32_t{0});
    std::string account = engine::Prefs::GetString(PrefsKeys::kAccount);
    if (!account.empty()) {
      AddSecret(account);
      engine::Log::Info("account:" + account);
    } else {
      account = getGUID();
      engine::Log::Info("guid:" + account);
    }
    pack.Write(account);
  }
  pack.Write(std::string(kLoginPlatform));
  // Proof of the claimed id, after the fields an older server reads; a guest login has none.
  if (social) pack.Write(CredentialFor(facebookId));
  SendPacket(pack);
}

void NetLobby::TouristFBLogin(const std::string& UserFBId, const std::string& name) {
  Package pack(PackCommand::CS_TouristFBLogin);
  pack.Write(UserFBId);
  pack.Write(name);
  pack.Write(CredentialFor(UserFBId));
  SendPacket(pack);
}

}  // namespace bingo
