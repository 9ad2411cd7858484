/*
 * Forwards script requests to the social SDK's single instance and turns its result objects into
 * plain callback arguments. Text forms parse their addresses first and stop on a bad one.
 * Callbacks are moved into the lambda handed to the SDK, so they stay alive if the answer arrives
 * after the calling method has returned. The only state kept here is appLinkUrl: completion of
 * Init triggers FBGetAPPLinkUrl, whose answer fills it, and the text form of FBInvite falls back
 * to it.
 */
#include "network/MyFB.h"

#include "engine/base/Log.h"
#include "sdk/TokenRedaction.h"

namespace bingo {

namespace {

sdk::SocialNetwork& Social() { return sdk::SocialNetwork::Instance(); }

// Every text form checks both of its addresses before anything reaches the SDK.
bool BothAbsolute(const char* operation, const std::string& first, const std::string& second,
                  std::optional<engine::AbsoluteUrl>& firstUrl, std::optional<engine::AbsoluteUrl>& secondUrl) {
  // Both addresses are parsed before the test, so both of the caller's optionals are assigned even
  // on failure. The warning names one bad address: the first when both are bad, the second only
  // when the first parsed.
  firstUrl = engine::AbsoluteUrl::Parse(first);
  secondUrl = engine::AbsoluteUrl::Parse(second);
  if (firstUrl && secondUrl) return true;
  engine::Log::Warning(std::string("MyFB.") + operation + ": not an absolute address: \"" +
                       (firstUrl ? second : first) + "\"");
  return false;
}

// Cancelling and an error text are separate signals and either one means failure: a cancelled
// share with an empty error still takes the failure path.
bool ShareFailed(const sdk::ShareResult& result) { return result.cancelled || !result.error.empty(); }

}  // namespace

void MyFB::Init() {
  Social().Init(
      [] {
        engine::Log::Info("FB OnInitComplete!");
        engine::Log::Info("FB.AppId: " + Social().AppId());
        engine::Log::Info("FB.GraphApiVersion: " + Social().GraphApiVersion());
        // Asked for from the completion callback, so the link query starts only once the SDK has
        // reported that its initialisation is complete.
        FBGetAPPLinkUrl();
      },
      [](bool isGameShown) { engine::Log::Info(std::string("OnHide isGameShown: ") + (isGameShown ? "True" : "False")); });
}

void MyFB::FBLogin(OnFBLoginSucced onFBLoginSucced, OnFBLoginFaild onFBLoginFaild) {
  Social().LogInWithReadPermissions(
      {"public_profile", "email"},
      [onFBLoginSucced = std::move(onFBLoginSucced), onFBLoginFaild = std::move(onFBLoginFaild)](
          const sdk::LoginResult& result) {
        // Token strings are registered as secrets before this callback writes its first log line.
        // The result's token and the SDK's current token are read from two places, so both are
        // registered.
        if (result.accessToken) engine::Log::AddSecret(result.accessToken->tokenString);
        auto token = Social().CurrentAccessToken();
        // Success is judged by the SDK's current login state and token; result.cancelled and
        // result.error only feed the failure callback.
        if (Social().IsLoggedIn() && token) {
          engine::Log::AddSecret(token->tokenString);
          engine::Log::Info("FBLoginSucceed");
          if (onFBLoginSucced) onFBLoginSucced(*token);
          return;
        }
        engine::Log::Info("FBLoginFaild");
        engine::Log::Info(sdk::RedactTokens(result.rawResult));
        if (onFBLoginFaild) onFBLoginFaild(result.cancelled, result.error);
      });
}

void MyFB::FBShareLink(const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                       const std::string& picUri, OnFBShareLinkSucced onSucced, OnFBShareLinkFaild onFaild) {
  std::optional<engine::AbsoluteUrl> contentUrl;
  std::optional<engine::AbsoluteUrl> pictureUrl;
  if (!BothAbsolute("FBShareLink", uri, picUri, contentUrl, pictureUrl)) return;
  // Dereferencing the two optionals relies on the check above, which returns true only when both
  // hold a value.
  FBShareLink(*contentUrl, contentTitle, contentDesc, *pictureUrl, std::move(onSucced), std::move(onFaild));
}

void MyFB::FBShareLink(const engine::AbsoluteUrl& uri, const std::string& contentTitle,
                       const std::string& contentDesc, const engine::AbsoluteUrl& picUri,
                       OnFBShareLinkSucced onSucced, OnFBShareLinkFaild onFaild) {
  Social().ShareLink(uri.Text(), contentTitle, contentDesc, picUri.Text(),
                     [onSucced = std::move(onSucced), onFaild = std::move(onFaild)](const sdk::ShareResult& result) {
                       if (ShareFailed(result)) {
                         engine::Log::Info("ShareLink Faild");
                         if (onFaild) onFaild(result.cancelled, result.error);
                         return;
                       }
                       engine::Log::Info("ShareLink success!");
                       if (onSucced) onSucced(result.postId);
                     });
}

void MyFB::FBShareLink_Lua(const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                           const std::string& picUri, std::function<void()> shareSuccess,
                           std::function<void()> shareFail) {
  std::optional<engine::AbsoluteUrl> contentUrl;
  std::optional<engine::AbsoluteUrl> pictureUrl;
  if (!BothAbsolute("FBShareLink_Lua", uri, picUri, contentUrl, pictureUrl)) return;
  // The script callbacks take no arguments, so the post id, the cancel flag and the error text end
  // here.
  Social().ShareLink(contentUrl->Text(), contentTitle, contentDesc, pictureUrl->Text(),
                     [shareSuccess = std::move(shareSuccess), shareFail = std::move(shareFail)](
                         const sdk::ShareResult& result) {
                       if (ShareFailed(result)) {
                         engine::Log::Info("ShareLink Faild");
                         if (shareFail) shareFail();
                         return;
                       }
                       engine::Log::Info("ShareLink success!");
                       if (shareSuccess) shareSuccess();
                     });
}

void MyFB::GetMyInfo(OnGotFBMyInfo onGotFBMyInfo) {
  if (!Social().IsLoggedIn()) return;
  Social().GraphGet("me?fields=id,name,picture", [onGotFBMyInfo = std::move(onGotFBMyInfo)](const sdk::GraphResult& result) {
    // The log gets a masked copy while the callback gets the raw text, so a receiver that logs it
    // has to mask it itself.
    engine::Log::Info(sdk::RedactTokens(result.rawResult));
    if (onGotFBMyInfo) onGotFBMyInfo(result.rawResult);
  });
}

void MyFB::GetFBFriendInGame(OnGotFBFriendInGame onGotFBFriendInGame) {
  engine::Log::Info("GetFBFriendInGame");
  if (!Social().IsLoggedIn()) return;
  Social().GraphGet("me/friends?fields=id,name,picture",
                    [onGotFBFriendInGame = std::move(onGotFBFriendInGame)](const sdk::GraphResult& result) {
                      engine::Log::Info(sdk::RedactTokens(result.rawResult));
                      if (onGotFBFriendInGame) onGotFBFriendInGame(result.rawResult);
                    });
}

void MyFB::GetFBFriendInvitable() {
  if (!Social().IsLoggedIn()) return;
  // The answer goes to the log and nowhere else, which is why this query takes no callback.
  Social().GraphGet("/me/invitable_friends?fields=id,name,picture", [](const sdk::GraphResult& result) {
    engine::Log::Info("result: " + sdk::RedactTokens(result.rawResult));
  });
}

void MyFB::FBInvite(const std::string& assignedLink, const std::string& previewImageUrl,
                    OnFBInvitedSucceed onFBInvitedSucceed) {
  // An empty assignedLink selects the stored application link. Both choices are existing strings,
  // so the reference binds without a copy.
  const std::string& link = assignedLink.empty() ? appLinkUrl : assignedLink;
  engine::Log::Info("appLinkUrl: " + appLinkUrl);
  engine::Log::Info("assignedLink: " + link);
  std::optional<engine::AbsoluteUrl> linkUrl;
  std::optional<engine::AbsoluteUrl> previewUrl;
  if (!BothAbsolute("FBInvite", link, previewImageUrl, linkUrl, previewUrl)) return;
  FBInvite(*linkUrl, *previewUrl, std::move(onFBInvitedSucceed));
}

// The text form still logs and checks its addresses before it ends in this empty body.
void MyFB::FBInvite(const engine::AbsoluteUrl&, const engine::AbsoluteUrl&, OnFBInvitedSucceed) {}

void MyFB::FBGetAPPLinkUrl() {
  Social().GetAppLink([](const sdk::AppLinkResult& result) {
    engine::Log::Info(sdk::RedactTokens(result.rawResult));
    engine::Log::Info("Ref: " + result.ref);
    engine::Log::Info("TargetUrl: " + result.targetUrl);
    engine::Log::Info("Url: " + result.url);
    // Each answer replaces the stored link, whatever url it carries.
    appLinkUrl = result.url;
  });
}

void MyFB::ResetForTests() { appLinkUrl.clear(); }

}  // namespace bingo
