// MyFB for scripts: every operation by its text form, appLinkUrl, and callbacks as Lua functions (nil
// for none). The login's success callback gets the access token as a read-only value.
#include <mutex>

#include "network/MyFB.h"
#include "scripting/bind/SocialBinders.h"

namespace bingo::bind {

// Connects scripts to the social login, sharing, friend and invite operations. Arguments go
// straight to MyFB, and outcomes come back through the callbacks a script passes in.
// AddSocialBinders puts this binder on the list under its name, so it has to run before the
// bindings are applied.
void BindMyFB(Bindings& b) {
  // The getters return copies, so a script that edits the permissions it received does not alter
  // the token.
  b.Class<sdk::AccessToken>("AccessToken")
      .ReadOnly("userId", [](const sdk::AccessToken& t) { return t.userId; })
      .ReadOnly("permissions", [](const sdk::AccessToken& t) { return t.permissions; })
      .ReadOnly("tokenString", [](const sdk::AccessToken& t) { return t.tokenString; });

  b.Table("MyFB")
      .Field("appLinkUrl", &MyFB::appLinkUrl)
      .Function("Init", &MyFB::Init)
      .Function("FBLogin", [](MyFB::OnFBLoginSucced onSucced, MyFB::OnFBLoginFaild onFaild) {
        // The callbacks arrive by value and are moved on, which hands them to MyFB without another
        // copy of the function objects.
        MyFB::FBLogin(std::move(onSucced), std::move(onFaild));
      })
      .Function("FBShareLink", [](const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                                  const std::string& picUri, MyFB::OnFBShareLinkSucced onSucced,
                                  MyFB::OnFBShareLinkFaild onFaild) {
        MyFB::FBShareLink(uri, contentTitle, contentDesc, picUri, std::move(onSucced), std::move(onFaild));
      })
      .Function("FBShareLink_Lua",
                [](const std::string& uri, const std::string& contentTitle, const std::string& contentDesc,
                   const std::string& picUri, std::function<void()> shareSuccess, std::function<void()> shareFail) {
                  // Both callbacks here take no arguments, so a script learns only which of the
                  // two outcomes happened.
                  MyFB::FBShareLink_Lua(uri, contentTitle, contentDesc, picUri, std::move(shareSuccess),
                                        std::move(shareFail));
                })
      .Function("GetMyInfo", [](MyFB::OnGotFBMyInfo callback) { MyFB::GetMyInfo(std::move(callback)); })
      .Function("GetFBFriendInGame",
                [](MyFB::OnGotFBFriendInGame callback) { MyFB::GetFBFriendInGame(std::move(callback)); })
      .Function("GetFBFriendInvitable", &MyFB::GetFBFriendInvitable)
      .Function("FBInvite", [](const std::string& assignedLink, const std::string& previewImageUrl,
                               MyFB::OnFBInvitedSucceed callback) {
        MyFB::FBInvite(assignedLink, previewImageUrl, std::move(callback));
      })
      .Function("FBGetAPPLinkUrl", &MyFB::FBGetAPPLinkUrl);
}

void AddSocialBinders() {
  // Repeated calls, even from several threads, add the binder once. A concurrent caller waits
  // until the first has finished, and if adding throws, a later call tries again.
  static std::once_flag once;
  std::call_once(once, [] { Bindings::Add("MyFB", &BindMyFB); });
}

}  // namespace bingo::bind
