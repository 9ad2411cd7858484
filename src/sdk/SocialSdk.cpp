/*
 * Plays the social network SDK from the script: initialisation, login, token refresh, graph
 * requests, sharing and app links. Those methods record the call, pick a branch by the scripted
 * outcome, fill a result struct with a raw JSON text beside it, and queue the answer for the main
 * thread. The current token in state_ is the shared thread between them: it decides whether the
 * user is logged in and what a refresh starts from.
 */
#include "sdk/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "engine/platform/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"

namespace sdk {
namespace {

using Json = nlohmann::json;
constexpr std::string_view kSdk = "social";

// The fallback applies only when there is no array. An array is taken as it stands without its
// non-text items, so ["email", 5] gives just "email" and [] gives no permissions at all.
std::vector<std::string> TextList(const Json& result, const char* key, const std::vector<std::string>& fallback) {
  if (!result.is_object()) return fallback;
  auto it = result.find(key);
  if (it == result.end() || !it->is_array()) return fallback;
  std::vector<std::string> items;
  for (const auto& item : *it) {
    if (item.is_string()) items.push_back(item.get<std::string>());
  }
  return items;
}

// Tokens never reach a log or the call record in the clear.
AccessToken IssueToken(const Json& result, const std::vector<std::string>& requested, const AccessToken* current) {
  // Each field comes from the scripted result first. Failing that, user and permissions come from
  // the current token when one is passed, as in a refresh, or else from the fixed id and the
  // requested permissions.
  AccessToken token;
  token.userId = TextOf(result, "userId", current ? current->userId : "10000001");
  token.permissions = TextList(result, "permissions", current ? current->permissions : requested);
  // The default is derived from the user id, so userId must be set before this line. It does not
  // reuse the current token's string.
  token.tokenString = TextOf(result, "token", DevelopmentAccessToken(token.userId));
  engine::Log::AddSecret(token.tokenString);
  return token;
}

Json TokenJson(const AccessToken& token) {
  return {{"user_id", token.userId}, {"permissions", token.permissions}, {"access_token", token.tokenString}};
}

class ScriptedSocialNetwork final : public SocialNetwork {
 public:
  bool IsInitialized() override { return initialized_; }

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHide) override {
    CallRecord::Append(kSdk, "Init", {{"appId", engine::Settings::Current().socialAppId}});
    auto result = Script::Next("social.init").value_or("success");
    // Takes effect at once, before onInitComplete runs. The notice is sent after a failure too and
    // carries no outcome, so callers have to ask IsInitialized.
    initialized_ = OutcomeOf(result, "success") == "success";
    // A session kept from an earlier run becomes the current token when the initialisation completes,
    // before the completion notice, as the vendor's SDK restores its own.
    std::optional<AccessToken> session;
    if (initialized_ && result.is_object()) {
      auto it = result.find("session");
      if (it != result.end() && it->is_object()) session = IssueToken(*it, {"public_profile", "email"}, nullptr);
    }
    Deliver([state = std::weak_ptr<State>(state_), session = std::move(session),
             onInitComplete = std::move(onInitComplete)] {
      if (auto live = state.lock(); live && session) live->token = session;
      if (onInitComplete) onInitComplete();
    });
    // Leaves before Rest, so hide events stay unplayed in the script when nobody listens.
    if (!onHide) return;
    for (const Json& shown : Script::Rest("social.hide").value_or(std::vector<Json>{})) {
      // Each boolean becomes one onHide call, in script order; other values are skipped. The
      // handler was checked above, so the lambda calls it directly.
      if (shown.is_boolean()) Deliver([onHide, value = shown.get<bool>()] { onHide(value); });
    }
  }

  void ActivateApp() override { CallRecord::Append(kSdk, "ActivateApp"); }
  std::string AppId() override { return engine::Settings::Current().socialAppId; }
  std::string GraphApiVersion() override { return engine::Settings::Current().socialGraphApiVersion; }

  // Depends on the token alone, not on initialized_. A restored session therefore counts only once
  // its queued answer has run.
  bool IsLoggedIn() override { return state_->token.has_value(); }

  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const LoginResult&)> answer) override {
    CallRecord::Append(kSdk, "LogInWithReadPermissions", {{"permissions", permissions}});
    // An unscripted login is a cancel, so a test that needs a user must script "success".
    auto result = Script::Next("social.login").value_or("cancel");
    LoginResult login;
    std::string outcome = OutcomeOf(result, "cancel");
    if (outcome == "success") {
      auto& token = state_->token;
      // The token becomes current before the answer is delivered, so IsLoggedIn is already true
      // when this method returns. A cancel or a failure leaves an earlier token in place.
      token = IssueToken(result, permissions, nullptr);
      login.accessToken = token;
      login.rawResult = Json{{"access_token", token->tokenString}, {"user_id", token->userId}}.dump();
    } else if (outcome == "cancel") {
      login.cancelled = true;
      login.rawResult = Json{{"cancelled", true}}.dump();
    } else {
      // Every outcome other than "success" and "cancel" ends here, with a default text so that the
      // error is not blank unless the script makes it so.
      login.error = TextOf(result, "error", "login failed");
      login.rawResult = Json{{"error", login.error}}.dump();
    }
    Deliver([answer = std::move(answer), login = std::move(login)] {
      if (answer) answer(login);
    });
  }

  std::optional<AccessToken> CurrentAccessToken() override { return state_->token; }

  void SetCurrentAccessToken(std::optional<AccessToken> token) override {
    // Clearing the token is recorded with null as its arguments. The string is masked here because
    // it may not be registered as a secret until the next step.
    CallRecord::Append(kSdk, "SetCurrentAccessToken",
                       token ? Json{{"userId", token->userId}, {"token", Masked(token->tokenString)}} : Json(nullptr));
    if (token) engine::Log::AddSecret(token->tokenString);
    // Moved last, since the lines above still read the token.
    state_->token = std::move(token);
  }

  void RefreshCurrentAccessToken(std::function<void(const AccessTokenRefreshResult&)> answer) override {
    CallRecord::Append(kSdk, "RefreshCurrentAccessToken");
    const auto& token = state_->token;
    // Unscripted, a refresh succeeds exactly when there is a token to refresh.
    auto result = Script::Next("social.refresh").value_or(token ? "success" : "failure");
    AccessTokenRefreshResult refresh;
    if (OutcomeOf(result, "failure") == "success") {
      AccessToken current = token.value_or(AccessToken{});
      // A script can force success without a current token; the null pointer then selects the
      // fixed user id and the empty permission list. The new token travels only in the answer, and
      // state_->token is not changed here.
      refresh.accessToken = IssueToken(result, {}, token ? &current : nullptr);
      refresh.rawResult = TokenJson(*refresh.accessToken).dump();
    } else {
      refresh.error = TextOf(result, "error", "no access token to refresh");
      refresh.rawResult = Json{{"error", refresh.error}}.dump();
    }
    Deliver([answer = std::move(answer), refresh = std::move(refresh)] {
      if (answer) answer(refresh);
    });
  }

  void GraphGet(std::string_view path, std::function<void(const GraphResult&)> answer) override {
    CallRecord::Append(kSdk, "GraphGet", {{"path", path}, {"method", "GET"}});
    GraphResult graph;
    auto result = Script::Next("social.graph");
    // No default result is used here: without a script the request answers with an error, as there
    // is no sensible graph text to make up.
    if (!result) {
      graph.error = "no scripted graph answer";
    } else if (result->is_string()) {
      // A plain string is the response body itself, not an outcome name as in the other calls.
      graph.rawResult = result->get<std::string>();
    } else {
      graph.error = TextOf(*result, "error");
      graph.rawResult = TextOf(*result, "text");
    }
    // Gives an error without a body a JSON one, for example {"error":"no scripted graph answer"}.
    // A scripted text beside an error is kept.
    if (!graph.error.empty() && graph.rawResult.empty()) graph.rawResult = Json{{"error", graph.error}}.dump();
    Deliver([answer = std::move(answer), graph = std::move(graph)] {
      if (answer) answer(graph);
    });
  }

  void ShareLink(std::string_view contentUrl, std::string_view title, std::string_view description,
                 std::string_view pictureUrl, std::function<void(const ShareResult&)> answer) override {
    CallRecord::Append(kSdk, "ShareLink",
                       {{"contentUrl", contentUrl}, {"title", title}, {"description", description},
                        {"pictureUrl", pictureUrl}});
    auto result = Script::Next("social.share").value_or("cancel");
    ShareResult share;
    std::string outcome = OutcomeOf(result, "cancel");
    if (outcome == "success") {
      share.postId = TextOf(result, "postId");
    } else if (outcome == "cancel") {
      share.cancelled = true;
    } else {
      share.error = TextOf(result, "error", "share failed");
    }
    // Built after the branches with all three members each time. A success with postId "7" gives
    // {"cancelled":false,"error":"","postId":"7"}.
    share.rawResult = Json{{"postId", share.postId}, {"cancelled", share.cancelled}, {"error", share.error}}.dump();
    Deliver([answer = std::move(answer), share = std::move(share)] {
      if (answer) answer(share);
    });
  }

  void GetAppLink(std::function<void(const AppLinkResult&)> answer) override {
    CallRecord::Append(kSdk, "GetAppLink");
    // The empty object makes the unscripted answer three empty strings, meaning no link, rather
    // than an error.
    auto result = Script::Next("social.appLink").value_or(Json::object());
    AppLinkResult link;
    link.url = TextOf(result, "url");
    link.ref = TextOf(result, "ref");
    link.targetUrl = TextOf(result, "targetUrl");
    // The raw text spells the member target_url, while the script is read with targetUrl.
    link.rawResult = Json{{"url", link.url}, {"ref", link.ref}, {"target_url", link.targetUrl}}.dump();
    Deliver([answer = std::move(answer), link = std::move(link)] {
      if (answer) answer(link);
    });
  }

  void LogOut() override {
    CallRecord::Append(kSdk, "LogOut");
    // Done at once, with no answer to wait for; initialized_ stays as it was.
    state_->token.reset();
  }

  std::string ProfilePictureUrl(std::string_view userId, bool large) override {
    std::string url = engine::Settings::Current().socialPictureUrl;
    // The slash is added whatever the setting ends with, so the setting should have none at its
    // end. User "42" with large set gives the base followed by "/42/picture?type=large".
    url += "/";
    url += engine::PercentEncode(userId);
    url += "/picture";
    if (large) url += "?type=large";
    return url;
  }

 private:
  // Shared with answers still queued, which must not reach a stand-in that a reset replaced.
  struct State {
    // Empty means logged out.
    std::optional<AccessToken> token;
  };
  bool initialized_ = false;
  // The only owning pointer; queued answers take weak ones, so the state ends with this object.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

std::unique_ptr<SocialNetwork>& Slot() {
  static std::unique_ptr<SocialNetwork> instance = std::make_unique<ScriptedSocialNetwork>();
  return instance;
}

}  // namespace

SocialNetwork& SocialNetwork::Instance() { return *Slot(); }
void SocialNetwork::ResetForTests() { Slot() = std::make_unique<ScriptedSocialNetwork>(); }

}  // namespace sdk
