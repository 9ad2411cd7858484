// The social-network SDK: initialisation with its hide notice, login with read permissions, the
// current access token, token refresh, graph GET queries, link sharing, the application link and
// log-out. Answers arrive on the main thread in a later frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct AccessToken {
  std::string userId;
  std::vector<std::string> permissions;
  std::string tokenString;  // a secret: registered with the log when issued
};

struct LoginResult {
  bool cancelled = false;
  std::string error;      // empty unless the login failed
  std::string rawResult;  // the SDK's result as JSON text
  std::optional<AccessToken> accessToken;  // set when the login succeeded
};

struct AccessTokenRefreshResult {
  std::string error;
  std::string rawResult;
  std::optional<AccessToken> accessToken;  // empty when the refresh failed
};

struct GraphResult {
  std::string error;      // empty unless the query failed
  std::string rawResult;  // the answer as JSON text
};

struct ShareResult {
  bool cancelled = false;
  std::string error;
  std::string postId;
  std::string rawResult;
};

struct AppLinkResult {
  std::string rawResult;
  std::string ref;
  std::string targetUrl;
  std::string url;
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  virtual bool IsInitialized() = 0;
  // onHide gets false when the game is hidden behind the SDK's screens and true when it shows again.
  // A session the SDK kept from an earlier run (the stand-in: "session" of a scripted "social.init")
  // is the current access token from the moment the initialisation completes.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) = 0;
  virtual void ActivateApp() = 0;
  virtual std::string AppId() = 0;
  virtual std::string GraphApiVersion() = 0;

  virtual bool IsLoggedIn() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const LoginResult&)> answer) = 0;
  virtual std::optional<AccessToken> CurrentAccessToken() = 0;
  virtual void SetCurrentAccessToken(std::optional<AccessToken> token) = 0;
  virtual void RefreshCurrentAccessToken(std::function<void(const AccessTokenRefreshResult&)> answer) = 0;
  virtual void GraphGet(std::string_view path, std::function<void(const GraphResult&)> answer) = 0;
  virtual void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                         std::string_view pictureUrl, std::function<void(const ShareResult&)> answer) = 0;
  virtual void GetAppLink(std::function<void(const AppLinkResult&)> answer) = 0;
  virtual void LogOut() = 0;

  // The public profile picture of a user: the settings' socialPictureUrl, "/", the id
  // percent-encoded, "/picture", and "?type=large" for the large form.
  virtual std::string ProfilePictureUrl(std::string_view userId, bool large) = 0;

  // The process's SDK: the scripted stand-in.
  static SocialNetwork& Instance();
  static void ResetForTests();
};

}  // namespace sdk
