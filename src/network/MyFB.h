// The social network for scripts: a static wrapper around the social SDK with plain callbacks. Inside
// the client only the share test screen calls it; the login panel and the root object talk to the
// SDK directly. An empty callback is never called. Raw SDK results are logged with their tokens
// masked.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Web.h"
#include "sdk/SocialSdk.h"

namespace bingo {

class MyFB {
 public:
  using OnFBLoginSucced = std::function<void(const sdk::AccessToken& accessToken)>;
  using OnFBLoginFaild = std::function<void(bool isCancel, std::string errorInfo)>;
  using OnFBShareLinkSucced = std::function<void(std::string postId)>;
  using OnFBShareLinkFaild = std::function<void(bool isCancel, std::string errorInfo)>;
  using OnGotFBMyInfo = std::function<void(std::string resultJsonStr)>;
  using OnGotFBFriendInGame = std::function<void(std::string resultJsonStr)>;
  using OnFBInvitedSucceed = std::function<void(std::string resultJsonStr)>;

  // The application's deep link as the SDK last reported it; empty until then.
  static inline std::string appLinkUrl;

  // Initialises the SDK; on completion logs its application id and graph version and asks for the
  // application link.
  static void Init();
  // Login with the read permissions "public_profile" and "email".
  static void FBLogin(OnFBLoginSucced onFBLoginSucced, OnFBLoginFaild onFBLoginFaild);
  // The text forms stop before the SDK, with no callback, when an address is not absolute.
  static void FBShareLink(const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                          const std::string& picUri, OnFBShareLinkSucced onSucced, OnFBShareLinkFaild onFaild);
  static void FBShareLink(const engine::AbsoluteUrl& uri, const std::string& contentTitle,
                          const std::string& contentDesc, const engine::AbsoluteUrl& picUri,
                          OnFBShareLinkSucced onSucced, OnFBShareLinkFaild onFaild);
  static void FBShareLink_Lua(const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                              const std::string& picUri, std::function<void()> shareSuccess,
                              std::function<void()> shareFail);
  // Graph queries: sent only while the SDK has a logged-in user, otherwise nothing calls back. The
  // callbacks get the raw answer text.
  static void GetMyInfo(OnGotFBMyInfo onGotFBMyInfo);
  static void GetFBFriendInGame(OnGotFBFriendInGame onGotFBFriendInGame);
  static void GetFBFriendInvitable();
  // Invitations send nothing and never call back: the entry points are kept for the scripts.
  static void FBInvite(const std::string& assignedLink, const std::string& previewImageUrl,
                       OnFBInvitedSucceed onFBInvitedSucceed);
  static void FBInvite(const engine::AbsoluteUrl& appLinkUrl, const engine::AbsoluteUrl& previewImageUrl,
                       OnFBInvitedSucceed onFBInvitedSucceed);
  // Asks the SDK for the application link; the answer is stored in appLinkUrl.
  static void FBGetAPPLinkUrl();

  static void ResetForTests();
};

}  // namespace bingo
