// The root object's social members: binding the account to a social account from inside the hall,
// the token refresh of a remembered login, and the avatar cache in the persistent folder.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "config/StoragePaths.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Web.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Image.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SocialSdk.h"
#include "sdk/TokenRedaction.h"

namespace bingo {

namespace {

// The whole picture, pivot at its corner; kept for the run and shown while the target lives.
void ShowIcon(const std::shared_ptr<engine::Texture>& texture, const engine::Ref<engine::SceneObject>& target) {
  auto sprite = engine::Sprite::Create(texture, engine::Rect{0, 0, static_cast<float>(texture->width),
                                                             static_cast<float>(texture->height)},
                                       engine::Vector2{0, 0});
  if (!sprite) return;
  engine::Log::Info("SetUserFBIcon sprite: " + std::to_string(texture->width) + "x" + std::to_string(texture->height));
  Player::UserFBIconSp = sprite;
  engine::SceneObject* object = target.Get();
  if (!object || object->IsMarkedForDestroy()) return;
  if (auto* image = object->Get<engine::Image>()) image->SetSprite(sprite);
}

std::string TargetName(const engine::Ref<engine::SceneObject>& target) {
  return target ? target->Path() : std::string("null");
}

engine::Routine LoadLocalIcon(std::string path, engine::Ref<engine::SceneObject> target) {
  auto request = engine::Web::Get("file://" + path);
  co_await request;
  std::string error;
  auto texture = engine::TextureFromRequest(*request, &error);
  if (!texture) {
    // The file stays as it is: it is never replaced by the cache.
    engine::Log::Error("SetUserFBIcon: the avatar file " + path + " cannot be read: " + error);
    co_return;
  }
  ShowIcon(texture, target);
}

engine::Routine DownloadIcon(engine::Ref<GameManager> self, std::string UserFBId,
                             engine::Ref<engine::SceneObject> target) {
  std::string url = sdk::SocialNetwork::Instance().ProfilePictureUrl(UserFBId, true);
  engine::Log::Info("SetUserFBIcon download: " + url + "  UserFBId:" + UserFBId + "  target:" + TargetName(target));
  auto request = engine::Web::Get(url);
  co_await request;
  std::string error;
  auto texture = engine::TextureFromRequest(*request, &error);
  if (!texture) {
    engine::Log::Warning("SetUserFBIcon: the avatar of " + UserFBId + " did not load: " + error);
    co_return;
  }
  if (self) self->ImageSaveLocal(*texture, UserFBId + ".png");
  ShowIcon(texture, target);
}

// The profile name of a graph answer: a string member "name" of its JSON text; nothing for an error,
// an empty text, text that is not JSON or a missing or non-string name.
std::optional<std::string> ProfileName(const sdk::GraphResult& result) {
  if (!result.error.empty() || result.rawResult.empty()) return std::nullopt;
  auto json = nlohmann::json::parse(result.rawResult, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto name = json.find("name");
  if (name == json.end() || !name->is_string()) return std::nullopt;
  return name->get<std::string>();
}

// A profile answer: the binding 152 for the given id with the profile name, then the refreshes.
void BindProfile(const sdk::GraphResult& result, const std::string& UserFBId) {
  engine::Log::Info("ProfileCallback: " + sdk::RedactTokens(result.rawResult) +
                    (result.error.empty() ? std::string() : "  error:" + result.error));
  auto name = ProfileName(result);
  if (!name) return;
  engine::Log::Info("name:" + *name);
  NetLobby* lobby = NetLobby::Instance.Get();
  if (!lobby) {
    engine::Log::Error("ProfileCallback: no hall connection, the binding is not sent");
    return;
  }
  lobby->TouristFBLogin(UserFBId, *name);
  lobby->RefreshClientUserInfoUI();
  lobby->RefreshHallLeftActiveBtns();
}

void LogToken(const sdk::AccessToken& token) {
  engine::Log::Info("UserId:" + token.userId);
  for (const std::string& permission : token.permissions) engine::Log::Info("perm:" + permission);
}

}  // namespace

void GameManager::TouristFaceBookLoginClick() {
  sdk::SocialNetwork::Instance().LogInWithReadPermissions(
      {"public_profile", "email"}, [self = engine::Ref<GameManager>(this)](const sdk::LoginResult& result) {
        if (self && !self->IsMarkedForDestroy()) self->AuthCallback(result);
      });
  engine::Log::Info("FaceBookClick");
}

void GameManager::AuthCallback(const sdk::LoginResult& result) {
  auto& social = sdk::SocialNetwork::Instance();
  // A real SDK announces no secrets: the token is masked from here on in every sink.
  if (result.accessToken) engine::Log::AddSecret(result.accessToken->tokenString);
  const bool loggedIn = social.IsLoggedIn();
  engine::Log::Info(std::string("FB.IsLoggedIn:") + (loggedIn ? "true" : "false") + "  result:" +
                    sdk::RedactTokens(result.rawResult));
  auto token = social.CurrentAccessToken();
  if (!loggedIn || !token) {
    engine::Log::Info("User cancelled login");
    return;
  }
  engine::Log::AddSecret(token->tokenString);
  LogToken(*token);
  social.GraphGet("/" + token->userId + "/", [self = engine::Ref<GameManager>(this)](const sdk::GraphResult& graph) {
    if (self && !self->IsMarkedForDestroy()) self->ProfileCallback(graph);
  });
  Player::iconFBId = token->userId;
  Player::isFBLogin = true;
  engine::Prefs::SetString(PrefsKeys::kUserFBId, token->userId);
  // A copy: the action may clear or replace the field while it runs.
  if (auto action = TouristFaceBookLoginSuccessCallBack) action();
}

void GameManager::ProfileCallback(const sdk::GraphResult& result) {
  BindProfile(result, engine::Prefs::GetString(PrefsKeys::kUserFBId));
}

void GameManager::RefreshFBAccessToken() {
  // The binding uses the id as it is now, whatever the preference holds when the answers come.
  const std::string UserFBId = engine::Prefs::GetString(PrefsKeys::kUserFBId);
  sdk::SocialNetwork::Instance().RefreshCurrentAccessToken(
      [self = engine::Ref<GameManager>(this), UserFBId](const sdk::AccessTokenRefreshResult& refresh) {
        if (!self || self->IsMarkedForDestroy()) return;
        if (refresh.accessToken) engine::Log::AddSecret(refresh.accessToken->tokenString);
        engine::Log::Info("RefreshFBAccessToken: " + sdk::RedactTokens(refresh.rawResult));
        auto& social = sdk::SocialNetwork::Instance();
        // A failed refresh still makes its (empty) token current and still asks for the profile.
        social.SetCurrentAccessToken(refresh.accessToken);
        social.GraphGet("/" + UserFBId + "/", [self, UserFBId](const sdk::GraphResult& graph) {
          if (self && !self->IsMarkedForDestroy()) BindProfile(graph, UserFBId);
        });
      });
}

void GameManager::SetUserFBIcon(const std::string& UserFBId, engine::SceneObject* userIconObj) {
  // The id becomes a file name and an address segment.
  if (!engine::IsSafeId(UserFBId)) {
    engine::Log::Warning("SetUserFBIcon: \"" + UserFBId + "\" is not a safe social id; no avatar");
    return;
  }
  std::string error;
  auto path = engine::SafeJoin(engine::Folders::Persistent(), UserFBId + ".png", &error);
  if (!path) {
    engine::Log::Warning("SetUserFBIcon: no avatar path for " + UserFBId + ": " + error);
    return;
  }
  engine::Log::Info("SetUserFBIcon path: " + path->string());
  engine::Ref<engine::SceneObject> target(userIconObj);
  if (engine::IsFile(*path)) {
    engine::Log::Info("SetUserFBIcon: the avatar file exists");
    StartRoutine(LoadLocalIcon(path->string(), target));
  } else {
    engine::Log::Info("SetUserFBIcon: no avatar file yet");
    StartRoutine(DownloadIcon(engine::Ref<GameManager>(this), UserFBId, target));
  }
}

void GameManager::ImageSaveLocal(const engine::Texture& tex, const std::string& pic_fileName) {
  std::string error;
  auto path = engine::SafeJoin(engine::Folders::Persistent(), pic_fileName, &error);
  if (!path) {
    engine::Log::Warning("ImageSaveLocal: refused file name \"" + pic_fileName + "\": " + error);
    return;
  }
  std::string jpeg = engine::EncodeTextureJpeg(tex, engine::kDefaultJpegQuality, &error);
  if (jpeg.empty()) {
    engine::Log::Warning("ImageSaveLocal: " + pic_fileName + " not encoded: " + error);
    return;
  }
  // Whole or not at all: a half-written avatar would never be replaced.
  if (!engine::WriteFileAtomic(*path, jpeg, &error)) {
    engine::Log::Warning("ImageSaveLocal: " + path->string() + " not written: " + error);
  }
}

std::string GameManager::GetLocalImagePath(const std::string& pic_fileName) {
  return StoragePaths::GetPersistentDataPathWithOutFile(pic_fileName);
}

}  // namespace bingo
