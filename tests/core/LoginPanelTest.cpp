// The login panel against the development hall server: guest, social and remembered logins, what the
// server receives, what the panel shows, the login funnel events, the hand-over to the hall scene,
// the development server list and the remembered login's way back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/Login.h"
#include "core/LoginWorld.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiDriver.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "support/RealTimeWait.h"

namespace bingo {
namespace {

using nlohmann::json;
using testsupport::PumpUntil;

// A login as the server received it: "guest", or "social <id> '<name>' <credential>" where the
// credential is "ok" (the development form for that id), "none" or "other".
std::string Describe(const testsupport::SentLogin& login) {
  // Kind 0 is reported without id, name or credential, so a row expecting "guest" does not check
  // those fields.
  if (login.kind == 0) return "guest";
  // The empty case is tested first so that a missing credential reads "none". A credential that
  // does not belong to this id, for instance one made for another user, reads "other".
  std::string credential = login.credential.empty()                                  ? "none"
                           : sdk::IsDevelopmentCredential(login.id, login.credential) ? "ok"
                                                                                      : "other";
  return "social " + login.id + " '" + login.name + "' " + credential;
}

// One run of the panel: what is stored and scripted before it opens, what the player taps, and
// what the server, the screen and the funnel must show afterwards.
struct PanelRow {
  const char* name;
  // The SDK is initialised before the panel exists. The remembered login hangs on the panel's own
  // initialisation, so the row with this set expects no login although id and session are there.
  bool sdkInitialisedBefore;
  std::string userFBId;  // the remembered id in the store
  bool session;          // the SDK kept a session for that id (or for 4242)
  // Set, this stands for an installation that has logged in before; the rows with it expect an
  // empty funnel.
  bool hasGetForTab;
  std::vector<std::string> taps;  // "guest", "guest twice", "social", "social cancelled"
  std::vector<std::string> logins;
  std::vector<std::string> bindings;  // "<id> <name> <credential>"
  bool remembered;                    // "Logining..." showed and both buttons went
  bool hall;                          // the hall scene replaced the loading scene
  std::vector<std::string> funnel;
};

class LoginPanelTable : public testsupport::LoginWorld, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(LoginPanelTable, ServerScreenAndFunnel) {
  const PanelRow& row = GetParam();
  // OpenHall may fail with a fatal assertion of its own, which would leave that function alone;
  // the wrapper stops this test as well.
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  // The stored values go in before the panel is made, because it decides about the remembered
  // login while it initialises.
  if (row.hasGetForTab) engine::Prefs::SetInt(PrefsKeys::kHasGetForTab, 1);
  if (!row.userFBId.empty()) engine::Prefs::SetString(PrefsKeys::kUserFBId, row.userFBId);
  // With no remembered id the session belongs to 4242. This lets a row show that a kept SDK
  // session alone does not trigger a login.
  const std::string sessionId = row.userFBId.empty() ? "4242" : row.userFBId;
  // Each list holds the answers to successive calls of that kind. For the graph calls the first is
  // the profile and the second the picture, so their order matters.
  json script = {{"social.init", {row.session ? json{{"session", {{"userId", sessionId}}}} : json("success")}},
                 {"social.graph", {R"({"id":"x","name":"Ann"})", R"({"url":"picture"})"}}};
  const bool cancelled = !row.taps.empty() && row.taps[0] == "social cancelled";
  script["social.login"] = {cancelled ? json("cancel") : json{{"outcome", "success"}, {"userId", "777"}}};
  // A tapped login is for user 777, so the profile is replaced to match. The different name, Bob
  // instead of Ann, shows in the login which profile was used.
  if (!row.taps.empty() && row.taps[0] == "social") script["social.graph"] = {R"({"id":"777","name":"Bob"})", R"({})"};
  ASSERT_TRUE(sdk::Script::SetJson(script.dump()));
  if (row.sdkInitialisedBefore) {
    // No callbacks are needed here; the frame after it lets the initialisation finish before the
    // panel comes up.
    sdk::SocialNetwork::Instance().Init(nullptr, nullptr);
    engine::Runtime::RunFrames(1);
  }


  Login* panel = MakePanel();
  ASSERT_TRUE(panel);
  // The hall scene destroys the panel, after which the plain pointer dangles. This reference turns
  // false then and is checked before the pointer is used at the end.
  engine::Ref<Login> alive(panel);
  // Frame by frame up to the remembered login, which goes out at the end of the initialisation frame.
  bool rememberedShown = false;
  // Five frames are the upper bound. The loop stops in the frame in which the initialisation is
  // logged, because the remembered state has to be seen then, before an answer can change the
  // screen.
  for (int i = 0; i < 5 && alive; ++i) {
    engine::Runtime::RunFrames(1);
    if (log.Contains("Success to Initialize the Facebook SDK") && !rememberedShown) {
      // The three signs are read together: the waiting text is up and neither button can be
      // tapped. In a row without a remembered login this stays false.
      rememberedShown = panel->displayText->Object().ActiveSelf() &&
                        panel->displayText->GetText() == "Logining..." &&
                        !panel->touristBtn->Object().ActiveSelf() && !panel->facebookBtn->Object().ActiveSelf();
      if (rememberedShown) {
        ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_Login), 1, std::chrono::seconds(3)))
            << "sent within the initialisation frame, without a tap";
      }
      break;
    }
  }
  EXPECT_EQ(rememberedShown, row.remembered);

  for (const std::string& tap : row.taps) {
    if (tap == "guest twice") {
      // Both presses fall into the same frame, with no chance for a reply in between. The row
      // expects two logins and two funnel events, as the panel does not hold back the second.
      panel->touristBtn->Press();
      panel->touristBtn->Press();
    } else {
      EXPECT_TRUE(engine::UiDriver::Tap(tap == "guest" ? "LoginUI/Btn_tourist" : "LoginUI/Btn_social")) << tap;
    }
  }
  // The result is not asserted, because the comparisons below say more about what is missing. For
  // rows that expect nothing the condition holds at once.
  PumpUntil([&] { return Logins().size() >= row.logins.size() && Bindings().size() >= row.bindings.size(); });
  if (row.hall) {
    EXPECT_TRUE(PumpUntil([] { return testsupport::LoginWorld::InHall(); }));
  }
  // Gives surplus messages time to arrive. Without it a row expecting no login, or just one, could
  // pass before the unwanted one came in.
  Settle();

  std::vector<std::string> logins;
  for (const auto& login : Logins()) logins.push_back(Describe(login));
  EXPECT_EQ(logins, row.logins);
  std::vector<std::string> bindings;
  for (const auto& binding : Bindings()) {
    // The same three words as for logins, judged against the binding's own id.
    std::string credential = binding.credential.empty()                                    ? "none"
                             : sdk::IsDevelopmentCredential(binding.id, binding.credential) ? "ok"
                                                                                            : "other";
    bindings.push_back(binding.id + " " + binding.name + " " + credential);
  }
  EXPECT_EQ(bindings, row.bindings);
  EXPECT_EQ(InHall(), row.hall);
  // Counts how often the hall came up, which a plain look at the current scene cannot tell.
  EXPECT_EQ(hallActivations, row.hall ? 1 : 0);
  // This also covers the refused remembered login: its buttons were hidden during the wait and
  // must be back, with the text gone.
  if (!row.hall) {
    ASSERT_TRUE(alive) << "the panel stays";
    EXPECT_TRUE(panel->touristBtn->Object().ActiveSelf());
    EXPECT_TRUE(panel->facebookBtn->Object().ActiveSelf());
    EXPECT_FALSE(panel->displayText->Object().ActiveSelf());
  } else {
    EXPECT_FALSE(alive) << "showing the hall destroys the panel";
    // 114 after the login reply, and again after the binding's reply.
    EXPECT_EQ(Received(PackCommand::CS_Puzzle), 1u + row.bindings.size());
  }
  EXPECT_EQ(LoginFunnel(), row.funnel);
}

// The columns follow the members of PanelRow in order. The first one also becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
const PanelRow kPanelRows[] = {
    {"GuestTap", false, "", false, false, {"guest"}, {"guest"}, {}, false, true, {"1ClickGusetLoginCompleted"}},
    {"SecondGuestTapSendsASecondLogin", false, "", false, false, {"guest twice"}, {"guest", "guest"}, {}, false, true,
     {"1ClickGusetLoginCompleted", "1ClickGusetLoginCompleted"}},
    {"GuestTapAfterTheFirstLoginOfTheInstall", false, "", false, true, {"guest"}, {"guest"}, {}, false, true, {}},
    {"RememberedLoginWithAKeptSession", false, "4242", true, false, {}, {"social 4242 '' ok"}, {"4242 Ann ok"}, true,
     true, {}},
    {"RememberedIdButSdkInitialisedBefore", true, "4242", true, false, {}, {}, {}, false, false, {}},
    // The failed refresh still asks for the profile and binds without a credential; both are refused.
    {"RememberedLoginWithoutASessionIsRefused", false, "4242", false, false, {}, {"social 4242 '' none"},
     {"4242 Ann none"}, true, false, {}},
    {"NoRememberedIdWaitsForATap", false, "", true, false, {}, {}, {}, false, false, {}},
    {"SocialTap", false, "", false, false, {"social"}, {"social 777 'Bob' ok"}, {}, false, true,
     {"1ClickFBLoginCompleted", "1FBAuthoSuccess"}},
    {"SocialTapCancelled", false, "", false, false, {"social cancelled"}, {}, {}, false, false,
     {"1ClickFBLoginCompleted", "1FBAuthoCancel"}},
    {"SocialTapAfterTheFirstLoginOfTheInstall", false, "", false, true, {"social"}, {"social 777 'Bob' ok"}, {}, false,
     true, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, LoginPanelTable, ::testing::ValuesIn(kPanelRows),
                         [](const auto& info) { return std::string(info.param.name); });

class LoginPanel : public testsupport::LoginWorld {};

TEST_F(LoginPanel, AGuestTapBeforeTheHallConnectionOpenedSendsNothing) {
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(engine::UiDriver::Tap("LoginUI/Btn_tourist"));
  // The tap is answered with a log line, exactly one, and no login leaves the client.
  EXPECT_EQ(log.Count("NetLobby.hallNetHasOpen == false"), 1);
  // Opening the connection afterwards must not send the earlier tap: it was dropped, not queued.
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  Settle();
  EXPECT_TRUE(Logins().empty());
  ASSERT_TRUE(engine::UiDriver::Tap("LoginUI/Btn_tourist")) << "the player taps again later";
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_Login, 1));
  EXPECT_TRUE(panel == nullptr || Logins().size() == 1u);
}

// The hall shows once whether the login reply comes before or after the held load is ready.
class LoginHallSwitch : public testsupport::LoginWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LoginHallSwitch, TheHallShowsOnceAnd114IsSent) {
  const int preparationFrames = GetParam();
  // Set before the panel is made, since the panel starts loading the hall scene by itself. 200
  // frames let the login reply come first, 1 frame lets the load be ready first.
  engine::Scenes::SetPreparationFrames(preparationFrames);
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(3);
  // The copy shares ownership, so the load can still be examined when the panel that started it is
  // gone.
  std::shared_ptr<engine::SceneLoad> load = panel->async;
  ASSERT_TRUE(load);
  if (preparationFrames == 1) {
    // Progress of 0.9 without IsDone marks a load that is prepared but not yet allowed to
    // activate; the login reply gives that permission.
    ASSERT_TRUE(PumpUntil([&] { return load->Progress() >= 0.9f; }));
    EXPECT_FALSE(load->IsDone()) << "prepared and held";
  }
  panel->touristBtn->Press();
  // A positive pid is taken as the sign that the login reply has been processed, whether or not
  // the scene can switch yet.
  ASSERT_TRUE(PumpUntil([] { return Player::pid > 0; })) << "the login reply is read";
  if (preparationFrames > 1) {
    EXPECT_FALSE(load->IsDone()) << "allowed, waiting for the load";
    EXPECT_FALSE(InHall());
  }
  // The wait is set to eight seconds so that the slow variant can get through its 200 preparation
  // frames.
  ASSERT_TRUE(PumpUntil([] { return testsupport::LoginWorld::InHall(); }, std::chrono::milliseconds(8000)));
  // The extra frames, and the settling further down, are there to expose a second activation or a
  // second 114 message.
  engine::Runtime::RunFrames(5);
  EXPECT_EQ(hallActivations, 1);
  EXPECT_TRUE(PumpUntilReceived(PackCommand::CS_Puzzle, 1));
  Settle();
  EXPECT_EQ(Received(PackCommand::CS_Puzzle), 1u);
}

INSTANTIATE_TEST_SUITE_P(ReplyBeforeOrAfterTheLoad, LoginHallSwitch, ::testing::Values(200, 1),
                         [](const auto& info) { return info.param == 1 ? std::string("LoadReadyFirst") : std::string("ReplyFirst"); });

TEST_F(LoginPanel, WithoutTheHallSceneTheLoadFailsOnceAndThePanelStaysUsable) {
  testsupport::BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  // The panel's template is copied out of the present resources before the new bundle takes their
  // place. The new bundle has the click sound and the panel but no scene, so the hall scene is the
  // one thing this test takes away.
  builtin.AddTemplate("LoginUI", engine::Resources::Load<engine::TemplateAsset>("LoginUI")->Tree());
  Builtin(builtin);
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(2);
  ASSERT_TRUE(panel->async);
  EXPECT_TRUE(panel->async->Failed());
  // Only entries that begin with the error text are counted, because the error report repeats that
  // text further inside its own entry.
  int lines = 0;
  for (const auto& entry : log.Entries())
    lines += entry.message.starts_with("Scenes::LoadInBackground: no scene \"1Main\"");
  EXPECT_EQ(lines, 1) << "one error (which the error report also quotes)";
  panel->touristBtn->Press();
  // The login itself does not depend on the scene: the reply is read and 114 is sent, but there is
  // no hall to show.
  ASSERT_TRUE(PumpUntil([] { return Player::pid > 0; }));
  Settle();
  EXPECT_FALSE(InHall());
  EXPECT_EQ(Received(PackCommand::CS_Puzzle), 1u);
}

TEST_F(LoginPanel, ARememberedLoginWithoutAnAnswerGivesTheButtonsBackAfterTenSecondsOfUnscaledTime) {
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  // One reply is swallowed, namely that of the remembered login. The guest login at the end is
  // answered normally.
  server->DropReplies(static_cast<int32_t>(PackCommand::CS_Login), 1);
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "4242");
  // The hide answer makes the SDK stop scaled time. A wait measured in scaled time would then
  // never end, and the buttons would stay away.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.init": [{"session": {"userId": "4242"}}], "social.hide": [false]})"));
  Login* panel = MakePanel();
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_Login, 1));
  EXPECT_EQ(engine::Time::Scale(), 0.0) << "the SDK hid the game: scaled time stands still";
  // The two runs enclose the limit: after 9.5 seconds the panel still waits, and after 0.6 more,
  // 10.1 in total, it has given up.
  engine::Runtime::RunFor(9.5);
  EXPECT_TRUE(panel->displayText->Object().ActiveSelf());
  EXPECT_FALSE(panel->touristBtn->Object().ActiveSelf());
  engine::Runtime::RunFor(0.6);
  EXPECT_FALSE(panel->displayText->Object().ActiveSelf());
  EXPECT_TRUE(panel->touristBtn->Object().ActiveSelf());
  EXPECT_TRUE(panel->facebookBtn->Object().ActiveSelf());
  EXPECT_EQ(log.Count("the login buttons are back"), 1);
  // Scaled time runs again for the rest of the test, which needs a normal login and scene switch.
  engine::Time::SetScale(1);

  ASSERT_TRUE(engine::UiDriver::Tap("LoginUI/Btn_tourist"));
  ASSERT_TRUE(PumpUntil([] { return testsupport::LoginWorld::InHall(); }));
  // Still one: the wait that ran out does not report again during the guest login that follows.
  EXPECT_EQ(log.Count("the login buttons are back"), 1);
}

TEST_F(LoginPanel, TheServerRefusalShowsItsToastTextAndGivesTheButtonsBack) {
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  // An id is remembered but no session is scripted, so the login goes out without a credential and
  // the server turns it down.
  engine::Prefs::SetString(PrefsKeys::kUserFBId, "4242");
  // The test listens to the refusal itself, to know when it has arrived. This listener is the one
  // handler that remains in the count at the end.
  Listen(static_cast<int32_t>(PackCommand::SC_Error_Ret));
  Login* panel = MakePanel();
  ASSERT_TRUE(PumpUntil([&] { return !heard.empty(); })) << "the server refuses a login without a credential";
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(panel->touristBtn->Object().ActiveSelf());
  EXPECT_FALSE(panel->displayText->Object().ActiveSelf());
  EXPECT_EQ(log.Count("was refused by the server"), 1);
  // The panel's own handler for this message must be gone once the refusal is dealt with, or a
  // later error would be taken for a refused login.
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_Error_Ret)), 1u)
      << "only the test's listener is left";
}

TEST_F(LoginPanel, TheDevelopmentListShowsTheSettingsEntries) {
  const std::vector<std::string> entries = {"10.0.0.1-Alpha", "10.0.0.2-Beta"};
  // The flag decides, not the entries: the same list comes back whole with true and empty with
  // false.
  EXPECT_EQ(Login::DevServerList(entries, true), entries);
  EXPECT_TRUE(Login::DevServerList(entries, false).empty()) << "a release build lists no internal host";

  // The whole settings object is copied, because the next line changes the shared one in place.
  engine::Settings saved = engine::Settings::Current();
  engine::Settings::Current().devServerEntries = entries;
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(2);
  // Restored as soon as the panel has read them and before the first assertion, so a failing one
  // cannot leave the changed list to later tests.
  engine::Settings::Current() = saved;
#if !defined(BINGO_DEV_TOOLS)
  // Without the development tools both controls stay hidden even though entries are set. The skip
  // comes after these checks and ends the test here.
  EXPECT_FALSE(panel->dropDown->Object().ActiveSelf());
  EXPECT_FALSE(panel->ipInputText->Object().ActiveSelf());
  GTEST_SKIP() << "built without the development tools: nothing is listed";
#endif
  ASSERT_TRUE(panel->dropDown->Object().ActiveSelf()) << "the test build has the development tools";
  EXPECT_EQ(panel->dropDown->options, entries);
  EXPECT_EQ(panel->ipInputText->GetText(), "10.0.0.1-Alpha");
  // Positions count from zero, so 1 picks the second entry. The selection is copied into the
  // address field, which started with the first entry.
  panel->dropDown->SetValue(1);
  EXPECT_EQ(panel->ipInputText->GetText(), "10.0.0.2-Beta");
  EXPECT_TRUE(log.Contains("dropDown:10.0.0.2-Beta  ipInputText:10.0.0.2-Beta"));
}

TEST_F(LoginPanel, TheIosGroupShowsOnlyOnTheIosIdentity) {
  for (const char* platform : {"ios", "android", "win"}) {
    SCOPED_TRACE(platform);
    // The platform has to be set before the panel is made. No frame runs before the check, so the
    // group is already settled by the time MakePanel returns.
    engine::Device::SetPlatform(std::string(platform));
    Login* panel = MakePanel();
    EXPECT_EQ(panel->ForIosObj->ActiveSelf(), std::string(platform) == "ios");
    // Removed at once and not at the end of a frame, so the next platform starts without the
    // previous panel.
    engine::DestroyNow(&panel->Object());
  }
}

TEST_F(LoginPanel, AnAnswerAfterThePanelWentDoesNothingAndItsHandlersGo) {
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": [{"outcome": "success", "userId": "777"}],
                                       "social.graph": ["{\"name\": \"Bob\"}"]})"));
  // Taken before the panel exists, so the test does not depend on how many handlers others have
  // registered.
  const size_t before = NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_Login_Ret));
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_Login_Ret)), before + 1);
  // The login is started and the panel destroyed with no frame in between, so the scripted answer
  // arrives when its receiver is gone.
  panel->facebookBtn->Press();
  engine::Destroy(&panel->Object());
  Settle();
  EXPECT_TRUE(Logins().empty());
  EXPECT_FALSE(Player::isFBLogin) << "the login answer reached nobody";
  // The panel registered one handler and must take it away again; a handler left behind would be
  // called for a panel that no longer exists.
  EXPECT_EQ(NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_Login_Ret)), before);
}

TEST_F(LoginPanel, ProfileAnswersWithoutANameSendNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenHall());
  // Five unusable answers and one good one, in the order they are used. The first carries a name
  // next to the error, so the error has to win over the text.
  const json answers = {{{"error", "OAuthException"}, {"text", R"({"name":"Err"})"}},
                        {{"text", ""}},
                        "not json at all",
                        R"({"id":"777"})",
                        R"({"name":42})",
                        R"({"id":"777","name":"Bob"})"};
  json script = {{"social.login", json::array()}, {"social.graph", json::array()}};
  // A tap uses up one login answer and two graph answers, profile and picture. Leaving out the
  // picture would shift the list, and the next tap would get the wrong profile.
  for (const auto& answer : answers) {
    script["social.login"].push_back({{"outcome", "success"}, {"userId", "777"}});
    script["social.graph"].push_back(answer);
    script["social.graph"].push_back(R"({})");  // "/me/picture"
  }
  ASSERT_TRUE(sdk::Script::SetJson(script.dump()));
  Login* panel = MakePanel();
  engine::Runtime::RunFrames(2);
  // Stops before the last answer, which is the good one and is used after the loop.
  for (size_t i = 0; i + 1 < answers.size(); ++i) {
    SCOPED_TRACE(answers[i].dump());
    panel->facebookBtn->Press();
    // These frames let the login answer and the profile answer both come through before the next
    // tap.
    engine::Runtime::RunFrames(3);
    EXPECT_TRUE(Player::isFBLogin) << "set before the profile answer";
    EXPECT_EQ(engine::Prefs::GetString(PrefsKeys::kUserFBId), "777");
  }
  Settle();
  // Checked after settling, so a login that one of the five bad answers set off late would still
  // be seen.
  EXPECT_TRUE(Logins().empty());
  // "not json at all" has 15 characters, one byte each.
  EXPECT_TRUE(log.Contains("<15 bytes, not JSON>")) << "a raw text that is not JSON is logged by its length";
  panel->facebookBtn->Press();
  ASSERT_TRUE(PumpUntilReceived(PackCommand::CS_Login, 1));
  // The server has seen a single login over the whole test, so it must belong to the sixth tap;
  // the name Bob appears in no other answer.
  ASSERT_EQ(Logins().size(), 1u);
  EXPECT_EQ(Describe(Logins()[0]), "social 777 'Bob' ok");
}

}  // namespace
}  // namespace bingo
