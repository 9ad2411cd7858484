// The friends screens with the shipped templates: the hall button queues the window in the pop-up
// queue, the tabs, the social login from the window and its success action, the close path, the gift
// pages' registrations, and the share test screen's call.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/media/Audio.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/FBInvitation.h"
#include "hall_ui/Friend_CollectGift.h"
#include "hall_ui/Friend_SendGift.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/ShowFriened.h"
#include "hall_ui/UIFriends.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/SdkScript.h"
#include "support/HallUiWorld.h"

namespace bingo {
namespace {

// Where an opened window sits in the scene. Window and Tap both depend on it, so a renamed
// template or another parent makes the tests see no window at all.
constexpr const char* kWindowPath = "MidCanvas(Clone)/blackBg/Friends_UI(Clone)";

// Sets up the pop-up canvas and a hall canvas holding the friends button, both from the shipped
// templates. Most tests open the window through that button, act on it by tapping children under
// kWindowPath, and read the result from the visible pages, the log, the sound log or the queue.
class FriendsScreens : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
    engine::Resources::Reload();
    auto mid = engine::Resources::Load<engine::TemplateAsset>("MidCanvas");
    ASSERT_TRUE(mid);
    // The pop-up canvas comes first because the queue and the dimmed background are reached
    // through its Instance.
    engine::Clone(mid);
    ASSERT_TRUE(MidCanvasControl::Instance);
    hall = MakeCanvas("Hall");
    auto button = engine::Resources::Load<engine::TemplateAsset>("FriendsButton");
    ASSERT_TRUE(button);
    // The button is a child of the hall canvas, so destroying hall takes the button with it; two
    // tests rely on that.
    friendsButton = engine::Clone(button, hall)->Get<ShowFriened>();
    engine::Runtime::RunFrames(1);
  }

  engine::SceneObject* BlackBg() const { return MidCanvasControl::Instance->GetBlackBg().Get(); }
  // A window marked for destruction counts as closed even while the scene can still find it, so
  // tests may check right after a close without running a frame.
  UIFriends* Window() const {
    engine::SceneObject* window = engine::SceneObject::FindGlobal(kWindowPath);
    return window && !window->IsMarkedForDestroy() ? window->Get<UIFriends>() : nullptr;
  }
  // Opens the window through the hall button and lets its pop-in finish.
  UIFriends* Open() {
    // This presses the button component directly, without a simulated pointer, so it works
    // whatever covers the button on screen.
    friendsButton->Object().Get<engine::Button>()->Press();
    engine::Runtime::RunFor(1.0);
    return Window();
  }
  // Taps by full path: "Btn_X" becomes "MidCanvas(Clone)/blackBg/Friends_UI(Clone)/Btn_X".
  bool Tap(const std::string& child) { return engine::UiDriver::Tap(std::string(kWindowPath) + "/" + child); }
  // "FSC" for the pages shown (friends, send, collect) and "abc" for the highlights, "-" for hidden.
  static std::string Shown(const UIFriends& w) {
    // An unset reference shows as "-" just like a hidden object. With only the send page and the
    // second highlight on, the result is "-S- -b-".
    auto on = [](const engine::Ref<engine::SceneObject>& o, char c) { return o && o->ActiveSelf() ? c : '-'; };
    return {on(w.friends, 'F'), on(w.send, 'S'), on(w.collect, 'C'), ' ', on(w.button_a, 'a'), on(w.button_b, 'b'),
            on(w.button_c, 'c')};
  }
  // Counts over the whole play log, so a test takes the number before an action and compares the
  // difference. The clip is matched by part of its name because the log may hold its full path.
  int ClickSounds() const {
    int n = 0;
    for (const auto& play : engine::Audio::PlayLog()) n += play.clip.find("Click_effect") != std::string::npos;
    return n;
  }
  // The text must be the one the event dispatcher logs for a message nobody listens to.
  int Unhandled() const { return log.Count("收到没有监听的消息"); }

  engine::SceneObject* hall = nullptr;
  ShowFriened* friendsButton = nullptr;
};

TEST_F(FriendsScreens, TheWindowWaitsBehindAnotherPopUpAndOpensAtItsTurn) {
  auto* queue = MidCanvasControl::Instance.Get();
  // The first entry stands in for another pop-up: its action adds an object and shows the
  // background. It occupies the queue so that the friends window has to wait.
  queue->AddPush(ABName::None, "", "Other", 0, nullptr,
                 [this] {
                   MakeRect("Other", BlackBg(), {0, 0}, {400, 300});
                   BlackBg()->SetActive(true);
                 },
                 false, true, 3, true);
  queue->ShowPush();
  ASSERT_TRUE(BlackBg()->ActiveSelf());
  friendsButton->Object().Get<engine::Button>()->Press();
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(Window()) << "it waits in the queue";
  // The entry on screen stays in the queue until it is closed, so the shown one and the waiting
  // one make two.
  EXPECT_EQ(queue->pushPrefabArr.size(), 2u);

  // The hall scene may be gone by the entry's turn: the queued action holds nothing of the button.
  engine::DestroyNow(hall);
  // Taken after the press on the hall button, so that only sounds from the window's own turn are
  // counted.
  const int sounds = ClickSounds();
  queue->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  UIFriends* window = Window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Object().Parent(), BlackBg()) << "under the dimmed background";
  EXPECT_TRUE(BlackBg()->ActiveSelf());
  EXPECT_EQ(window->getBG.Get(), BlackBg());
  EXPECT_GE(ClickSounds() - sounds, 1);
}

TEST_F(FriendsScreens, TheTabsShowOnePageEachForAPlayerNotLoggedIn) {
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  EXPECT_EQ(Shown(*window), "F-- a--");
  EXPECT_FALSE(window->isConnect);
  struct Step {
    const char* tab;
    const char* shown;
  };
  // The window opens on the first tab, so the steps begin with the second and come back to the
  // first last; each tap then has a visible effect.
  for (const Step step : {Step{"Btn_B", "-S- -b-"}, Step{"Btn_C", "--C --c"}, Step{"Btn_A", "F-- a--"}}) {
    SCOPED_TRACE(step.tab);
    const int sounds = ClickSounds();
    ASSERT_TRUE(Tap(step.tab));
    EXPECT_EQ(Shown(*window), step.shown);
    EXPECT_EQ(ClickSounds() - sounds, 1);
  }
}

TEST_F(FriendsScreens, ALoggedInPlayerSeesThePagesAsTheTemplateStacksThem) {
  // The flag must be set before the window opens, because the pages it starts with depend on the
  // login.
  Player::isFBLogin = true;
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  // All three pages are on at once here, while only the first tab is highlighted.
  EXPECT_EQ(Shown(*window), "FSC a--");
  EXPECT_TRUE(window->isConnect);
  // The friends page is the last page, drawn on top.
  engine::SceneObject* root = &window->Object();
  // Siblings draw in child order, so the higher index lies on top. The -1 marks a page that is not
  // a direct child of the window.
  int friends = -1, send = -1, collect = -1;
  for (int i = 0; i < root->ChildCount(); ++i) {
    if (root->Child(i) == window->friends.Get()) friends = i;
    if (root->Child(i) == window->send.Get()) send = i;
    if (root->Child(i) == window->collect.Get()) collect = i;
  }
  EXPECT_GT(friends, send);
  EXPECT_GT(friends, collect);
}

TEST_F(FriendsScreens, TheSocialButtonsOutcomes) {
  // The answers are used in order, one for each login: the first is cancelled, the second succeeds
  // with user id 31.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": ["cancel", {"outcome": "success", "userId": "31"}]})"));
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  // Leaving the first tab beforehand makes the cancelled case telling: the send page must still be
  // there afterwards.
  ASSERT_TRUE(Tap("Btn_B"));
  ASSERT_TRUE(Tap("Btn_social"));
  // The answer does not arrive within the tap, so a few frames have to pass before its effect is
  // checked.
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Shown(*window), "-S- -b-") << "a cancelled login changes no page";
  EXPECT_TRUE(Window()) << "and the window stays open";
  EXPECT_TRUE(GameManager::Instance->TouristFaceBookLoginSuccessCallBack) << "the window's action waits";

  // Back on the first tab the state is "F-- a--", so the success turns F into C and leaves the
  // highlight alone.
  ASSERT_TRUE(Tap("Btn_A"));
  ASSERT_TRUE(Tap("Btn_social"));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Shown(*window), "--C a--") << "the collect page replaces the friends page; the highlights stay";
  EXPECT_TRUE(window->isConnect);
  EXPECT_FALSE(GameManager::Instance->TouristFaceBookLoginSuccessCallBack) << "the action clears itself";
  EXPECT_TRUE(Player::isFBLogin);
  EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kUserFBId), "31");
  // One entry for two logins: only the successful one writes it.
  EXPECT_EQ(log.Count("Facebook"), 1);
}

TEST_F(FriendsScreens, ClosingBeforeTheSdkAnswersMakesTheAnswerDoNothing) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": [{"outcome": "success", "userId": "32"}]})"));
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  engine::SceneObject* root = &window->Object();
  // Both presses happen with no frame between them, so the window is closed before the login is
  // answered.
  root->Find("Btn_social")->Get<engine::Button>()->Press();
  root->Find("Btn_X")->Get<engine::Button>()->Press();
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(Window());
  EXPECT_TRUE(Player::isFBLogin) << "the root object still took the login";
  EXPECT_EQ(log.Count("Facebook"), 0) << "the closed window's action did nothing";
  EXPECT_FALSE(BlackBg()->ActiveSelf()) << "the queue closed its entry and had no other";
  EXPECT_TRUE(MidCanvasControl::Instance->pushPrefabArr.empty());
}

TEST_F(FriendsScreens, CloseLetsTheQueueShowTheNextWindow) {
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  auto* queue = MidCanvasControl::Instance.Get();
  int shown = 0;
  // The entry is added while the friends window is open, and without ShowPush, so only the close
  // can bring it up.
  queue->AddPush(ABName::None, "", "Next", 0, nullptr,
                 [&] {
                   ++shown;
                   BlackBg()->SetActive(true);
                 },
                 false, true, 3, true);
  EXPECT_EQ(shown, 0);
  const int sounds = ClickSounds();
  ASSERT_TRUE(Tap("Btn_X"));
  // No frame has run since the tap, so the next entry must be shown within the click itself.
  EXPECT_EQ(shown, 1) << "CloseAndShowNext showed the next entry";
  EXPECT_FALSE(Window());
  EXPECT_GE(ClickSounds() - sounds, 1);
}

TEST_F(FriendsScreens, TheGiftPagesHandlersLiveAsLongAsThePages) {
  UIFriends* window = Open();
  ASSERT_TRUE(window);
  auto& dict = NetEventHandler::handlerDict();
  // The player is not logged in, so the send and collect pages are hidden, yet both have
  // registered their handlers. The assert also guards the two reads by index below.
  ASSERT_EQ(NetEventHandler::HandlerCount(367), 2u);
  EXPECT_EQ(NetEventHandler::HandlerCount(369), 1u);
  EXPECT_EQ(NetEventHandler::HandlerCount(371), 1u);
  EXPECT_EQ(dict[367][0].key.owner, window->send->Get<Friend_SendGift>()) << "registration order";
  EXPECT_EQ(dict[367][1].key.owner, window->collect->Get<Friend_CollectGift>());
  NetEventHandler::DispatchEvent(std::make_shared<Package>(PackCommand::SC_GetGift_FriendsSend));
  EXPECT_EQ(Unhandled(), 0);

  ASSERT_TRUE(Tap("Btn_X"));
  // The frame lets the closed window be really destroyed, and its handlers go with it.
  engine::Runtime::RunFrames(1);
  for (auto command : {PackCommand::SC_GetGift_FriendsSend, PackCommand::SC_GetHasSendGiftFriends, PackCommand::SC_GetGiftList})
    NetEventHandler::DispatchEvent(std::make_shared<Package>(command));
  EXPECT_EQ(Unhandled(), 3) << "each is only logged as unhandled";
}

TEST_F(FriendsScreens, TheHallButtonReadsTheRememberedIdOnRefresh) {
  // The id is stored after SetUp has built the button, so it can only be logged if the handler
  // reads the preference when the event arrives.
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "4711");
  log.Clear();
  NetEventHandler::DispatchEvent(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  EXPECT_EQ(log.Count("UserFBId:4711"), 1);
  engine::DestroyNow(hall);
  NetEventHandler::DispatchEvent(std::make_shared<Package>(PackCommand::CC_RefreshUserInfoShowUI));
  EXPECT_EQ(log.Count("UserFBId:4711"), 1) << "the handler went with the button";
}

TEST_F(FriendsScreens, TheShareTestScreenSharesTheStorePage) {
  // The settings are shared by the whole process, so a copy is kept and put back.
  engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().storeWebHost = "https://store.test";
  engine::Settings::Current().shareServerHost = "https://share.test";
  // Two answers for the two taps on Btn3: the first share succeeds, the second is cancelled.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.share": [{"outcome": "success", "postId": "p-9"}, "cancel"]})"));
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("FBInvitation");
  ASSERT_TRUE(prefab);
  engine::SceneObject* screen = engine::Clone(prefab, MakeCanvas("Test"));
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Tap("Test/FBInvitation(Clone)/Btn3"));
  ASSERT_TRUE(engine::UiDriver::Tap("Test/FBInvitation(Clone)/Btn3"));
  ASSERT_TRUE(engine::UiDriver::Tap("Test/FBInvitation(Clone)/Btn1"));
  ASSERT_TRUE(engine::UiDriver::Tap("Test/FBInvitation(Clone)/Btn2"));
  engine::Runtime::RunFrames(2);
  // Restored before the checks below, since a failed ASSERT there would leave the test early.
  engine::Settings::Current() = saved;

  std::vector<nlohmann::json> shares;
  for (const auto& call : SdkCalls("social"))
    if (call["call"] == "ShareLink") shares.push_back(call["args"]);
  // Four taps but two shares: both come from Btn3, in line with the two scripted answers.
  ASSERT_EQ(shares.size(), 2u);
  const std::string page = "https://store.test/store/apps/details?id=com.plomar.starloom";
  EXPECT_EQ(shares[0]["contentUrl"], page);
  EXPECT_EQ(shares[0]["title"], "ShareLink");
  EXPECT_EQ(shares[0]["description"], "android:<a href=\"" + page + "\">\niOS:敬请期待");
  EXPECT_EQ(shares[0]["pictureUrl"], "https://share.test/bingo/headimage/tx_1.jpg");
  EXPECT_TRUE(log.Contains("postId:p-9"));
  EXPECT_TRUE(log.Contains("isCancel:true  errorInfo:"));
  EXPECT_TRUE(screen->Get<FBInvitation>());
}

TEST_F(FriendsScreens, TheShippedTemplatesBuildWithoutAProblem) {
  Player::isFBLogin = false;
  for (const char* name : {"Friends_UI", "FriendsButton", "FBInvitation", "LoginUI"}) {
    SCOPED_TRACE(name);
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(name);
    ASSERT_TRUE(prefab);
    // Cleared after the load, so that only what cloning logs is judged, separately for each
    // template.
    log.Clear();
    engine::SceneObject* copy = engine::Clone(prefab, MakeCanvas(std::string("Holder") + name));
    ASSERT_TRUE(copy);
    for (const auto& entry : log.Entries()) {
      EXPECT_NE(entry.type, engine::LogType::Warning) << entry.message;
      EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
  }
  // The five clicks of the window are bound in its template.
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("Friends_UI");
  // The bindings are read from the template itself, without a clone, so each call's target must be
  // the component on the template's own root.
  engine::SceneObject* root = prefab->Root();
  struct Bound {
    const char* button;
    const char* operation;
  };
  for (const Bound b : {Bound{"Btn_A", "OnButton_A"}, Bound{"Btn_B", "OnButton_B"}, Bound{"Btn_C", "OnButton_C"},
                        Bound{"Btn_social", "OnButtonFacebook"}, Bound{"Btn_X", "OnButton_X"}}) {
    auto* button = root->Find(b.button)->Get<engine::Button>();
    ASSERT_EQ(button->onClickCalls.size(), 1u) << b.button;
    EXPECT_EQ(button->onClickCalls[0].operation, b.operation);
    EXPECT_EQ(button->onClickCalls[0].target.Get(), root->Get<UIFriends>());
  }
}

}  // namespace
}  // namespace bingo
