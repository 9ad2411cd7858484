// What scripts reach of the social network: MyFB with Lua callbacks, and the root object's social
// login, its success action, the avatar loader and the local image path.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "core/bind/CoreBindings.h"
#include "network/MyFB.h"
#include "network/Player.h"
#include "scripting/ScriptEnv.h"
#include "sdk/SdkScript.h"

namespace {

// MyFB keeps static state that would carry over from test to test, so it is reset on both sides of
// each one.
class SocialScriptApi : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    bingo::RegisterCoreBindings();
    bingo::MyFB::ResetForTests();
  }
  void TearDown() override {
    bingo::MyFB::ResetForTests();
    CoreWorld::TearDown();
  }
  // A failed Lua assert makes DoString return an error, which fails the test with the script's own
  // message. The environment is shared, so globals set by a callback can be read in a later Exec.
  void Exec(const std::string& lua) {
    auto result = bingo::ScriptEnv::Shared().DoString(lua, "test", "test");
    ASSERT_TRUE(result.ok) << result.error;
  }
};

TEST_F(SocialScriptApi, MyFBCallsBackIntoLuaFunctions) {
  // The outcomes are taken in order: the first login fails with "offline" and the second gives
  // user 52. Likewise the first share succeeds and the second is cancelled.
  ASSERT_TRUE(sdk::Script::SetJson(R"({
      "social.login": [{"outcome": "failure", "error": "offline"}, {"outcome": "success", "userId": "52"}],
      "social.share": [{"outcome": "success", "postId": "p-3"}, "cancel"],
      "social.graph": ["{\"id\":\"52\",\"name\":\"Ann\"}"],
      "social.appLink": {"url": "https://app.link/s"}})"));
  Exec(R"(
    infoCalls = 0
    MyFB.GetMyInfo(function(raw) infoCalls = infoCalls + 1 end)
    MyFB.FBLogin(nil, function(isCancel, errorInfo) failed = tostring(isCancel) .. " " .. errorInfo end)
  )");
  // The callbacks do not have to run inside the call, so frames pass before the next chunk checks
  // what they stored.
  engine::Runtime::RunFrames(2);
  // The failure callback gets a cancel flag and a text. "false offline" shows that an error is not
  // reported as a cancel.
  Exec(R"(
    assert(infoCalls == 0, "no graph answer while logged out")
    assert(failed == "false offline", failed)
    MyFB.FBLogin(function(token) uid = token.userId; perms = #token.permissions end, nil)
  )");
  engine::Runtime::RunFrames(2);
  // The two valid shares use up both scripted outcomes, "p-3" and the cancel, and a cancel also
  // runs the failure callback. The share with a relative address and the invite with an empty link
  // must not reach their success callbacks, so the global never stays nil.
  Exec(R"(
    assert(uid == "52", tostring(uid))
    assert(perms == 2, tostring(perms))
    MyFB.GetMyInfo(function(raw) info = raw end)
    MyFB.FBShareLink("https://store.test/app", "ShareLink", "d", "https://pic.test/a.jpg",
                     function(postId) post = postId end, nil)
    MyFB.FBShareLink_Lua("https://store.test/app", "ShareLink", "d", "https://pic.test/a.jpg",
                         nil, function() shareFailed = true end)
    MyFB.FBShareLink("not absolute", "t", "d", "https://pic.test/a.jpg", function() never = true end, nil)
    MyFB.FBInvite("", "https://pic.test/a.jpg", function() never = true end)
    MyFB.FBGetAPPLinkUrl()
  )");
  engine::Runtime::RunFrames(2);
  Exec(R"(
    assert(info == '{"id":"52","name":"Ann"}', tostring(info))
    assert(post == "p-3", tostring(post))
    assert(shareFailed == true)
    assert(never == nil)
    assert(MyFB.appLinkUrl == "https://app.link/s", MyFB.appLinkUrl)
  )");
}

TEST_F(SocialScriptApi, TheRootObjectsSocialMembers) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": [{"outcome": "success", "userId": "61"}, "cancel"]})"));
  Exec(R"(
    local gm = GameManager.Instance
    assert(gm.TouristFaceBookLoginSuccessCallBack == nil, "empty at start")
    gm.TouristFaceBookLoginSuccessCallBack = function() ran = (ran or 0) + 1 end
    gm:TouristFaceBookLoginClick()
  )");
  engine::Runtime::RunFrames(2);
  // The action is set to nil before the second login, whose scripted outcome is a cancel. The id
  // "../x" would lead out of the image folder if used as a file name, so it must be refused, with
  // one log line.
  Exec(R"(
    assert(ran == 1, tostring(ran))
    local gm = GameManager.Instance
    gm.TouristFaceBookLoginSuccessCallBack = nil
    gm:TouristFaceBookLoginClick()
    gm:RefreshFBAccessToken()
    gm:SetUserFBIcon("../x", nil)
    path = GameManager.GetLocalImagePath("61.png")
  )");
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(gm->TouristFaceBookLoginSuccessCallBack) << "nil clears the action";
  // The first login set this flag, and the cancelled second one leaves it as it was.
  EXPECT_TRUE(bingo::Player::isFBLogin);
  EXPECT_EQ(log.Count("is not a safe social id"), 1);
  Exec("assert(path == '" + (persistent / "61.png").string() + "', path)");
  bool refreshed = false;
  // The refresh call may stand anywhere among the recorded calls, so all of them are searched.
  for (const auto& call : SdkCalls("social")) refreshed |= call["call"] == "RefreshCurrentAccessToken";
  EXPECT_TRUE(refreshed);
}

}  // namespace
