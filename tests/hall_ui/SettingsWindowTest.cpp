// The settings button and the shipped settings window: the gate for new players, the start-up
// fields, the template-bound buttons, the social login and its caption, and the support and store
// links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/ShowSetting.h"
#include "hall_ui/UISettings.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "sdk/SdkScript.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;
using S = PlayerCurrentScene;

// Reads the shipped content from the source tree, so the tests run against the real templates and
// not hand-made copies. A missing file leaves nothing to read, and parse then throws.
nlohmann::json ContentJson(const std::string& relative) {
  std::ifstream in(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// Windows shown from the queue hang under blackBg with the "(Clone)" suffix. The tests treat a
// null Find on this path as "the window is not open".
constexpr const char* kWindow = "MidCanvas/blackBg/UISetting(Clone)";

// Puts a live settings button on its own canvas beside the pop-up queue in mid, so each test can
// go through the real click, queue and template bindings.
class SettingsWindow : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    // Copied before a test writes through Current(). TearDown puts the copy back, so a changed
    // support address does not reach the next test.
    savedSettings = engine::Settings::Current();
    // Filled and installed before the button is loaded, because Load looks the template up by
    // name. The "1Main" scene has no roots: the lobby button only needs a scene of that name to
    // switch to.
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .AddTemplate("UISetting", ContentJson("resources/templates/UISetting.json"))
        .AddTemplate("SettingButton", ContentJson("resources/templates/SettingButton.json"))
        .AddScene("1Main", nlohmann::json{{"scene", "1Main"}, {"roots", nlohmann::json::array()}});
    SetBuiltin(builtin);
    mid = MakeMidCanvas();
    auto* canvas = MakeCanvas("Canvas");
    engine::Clone(engine::Resources::Load<engine::TemplateAsset>("SettingButton"), canvas);
    engine::Runtime::RunFrames(1);
    // Level 3 in the hall passes the gate, so only the tests about the gate have to set up a new
    // player.
    Player::level = 3;
    Player::currentScene = S::PlayerAtHallScene;
  }
  void TearDown() override {
    engine::Settings::Current() = savedSettings;
    HallUiWorld::TearDown();
  }

  // A tap on the settings button, and the frame in which the window starts.
  UISettings* Open() {
    // The tap must land even when the gate then refuses, so a null result means "refused" and not
    // "button missed". It is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(engine::UiDriver::Tap("Canvas/SettingButton(Clone)"));
    engine::Runtime::RunFrames(1);
    auto* window = engine::UiDriver::Find(kWindow);
    return window ? window->Get<UISettings>() : nullptr;
  }
  int Clicks() const {
    int n = 0;
    // Counts everything since the log was last cleared, so a test clears the log before the taps
    // it wants to count.
    for (const auto& record : engine::Audio::PlayLog()) n += record.clip == "Audio/Hall/Click_effect" ? 1 : 0;
    return n;
  }
  std::string Tapped(const std::string& child) { return std::string(kWindow) + "/" + child; }

  engine::Settings savedSettings;
  MidCanvasControl* mid = nullptr;
};

struct GateCase {
  const char* name;
  int32_t level;
  int32_t exp;
  S scene;
  bool opens;
};

class SettingsGate : public SettingsWindow, public ::testing::WithParamInterface<GateCase> {};

// A new player is level 1 with 0 experience, and the gate holds only outside the hall. Either
// level 2 with 0 experience or level 1 with 5 is enough to open the window in the room.
TEST_P(SettingsGate, ANewPlayerOpensTheSettingsOnlyInTheHall) {
  const GateCase& c = GetParam();
  Player::level = c.level;
  Player::exp = c.exp;
  Player::currentScene = c.scene;
  // Open() has to come first, as the two checks below read what the tap left behind. A refused tap
  // must leave neither a queue entry nor a lit background.
  EXPECT_EQ(Open() != nullptr, c.opens);
  EXPECT_EQ(mid->pushPrefabArr.size(), c.opens ? 1u : 0u);
  EXPECT_EQ(mid->blackBg->ActiveSelf(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsGate,
                         ::testing::Values(GateCase{"NewPlayerInTheHall", 1, 0, S::PlayerAtHallScene, true},
                                           GateCase{"NewPlayerInTheRoom", 1, 0, S::PlayerAtReadyScene, false},
                                           GateCase{"NewPlayerInAGame", 1, 0, S::PlayerAtGameScene, false},
                                           GateCase{"LevelTwoInTheRoom", 2, 0, S::PlayerAtReadyScene, true},
                                           GateCase{"SomeExperienceInTheRoom", 1, 5, S::PlayerAtReadyScene, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gate is asked at the click and again when the window's turn comes. Here it passes in the
// hall and fails in the room, so the queue goes from first, settings, last to just last. If a
// refused window did not hand on, the queue would stall and "Last" would never show.
TEST_F(SettingsWindow, AQueuedWindowWhoseGateHoldsAtShowTimeHandsTheQueueOn) {
  Player::level = 1;
  Player::exp = 0;
  // The callback stands in for a bundle window: it puts a bare rect under blackBg and lights the
  // background itself.
  mid->AddPush(ABName::None, "", "first", 0, nullptr, [this] {
    MakeRect("First", mid->blackBg.Get(), {0, 0}, {10, 10});
    mid->blackBg->SetActive(true);
  }, false, true, 3, true);
  mid->ShowPush();
  // In the hall: queued behind the window on screen (which covers the button, so called directly).
  engine::UiDriver::Find("Canvas/SettingButton(Clone)")->Get<ShowSetting>()->BtnClick();
  // Proves that the click was accepted. Without this, a refusal at click time would give the same
  // end result.
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u);
  mid->AddPush(ABName::None, "", "last", 0, nullptr, [this] {
    MakeRect("Last", mid->blackBg.Get(), {0, 0}, {10, 10});
    mid->blackBg->SetActive(true);
  }, false, true, 3, true);
  // Changed after the queueing and before the close, so only the check at show time can see the
  // new scene.
  Player::currentScene = S::PlayerAtReadyScene;
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(WindowsOnScreen(*mid), "Last");
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
}

struct StartCase {
  const char* name;
  const char* versionFile;  // nullptr: none
  bool social;
  S scene;
  const char* version;
  const char* caption;
  bool lobbyButton;
};

class SettingsStart : public SettingsWindow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SettingsStart, ShowsTheVersionTheIdTheCaptionAndTheWayBack) {
  const StartCase& c = GetParam();
  // Written before Open(), since the window takes its version at start. Binary mode keeps "\r\n"
  // as given on every platform. An empty string still creates a file, while nullptr creates none;
  // both cases expect "0.0.0".
  if (c.versionFile) {
    std::ofstream(persistent / "version.txt", std::ios::binary) << c.versionFile;
  }
  Player::isFBLogin = c.social;
  Player::pid = 4711;
  Player::currentScene = c.scene;
  auto* settings = Open();
  ASSERT_TRUE(settings);
  // Only the first line counts, without its line ending: "1.2.4\r\n1.0.0\r\n" gives "1.2.4".
  EXPECT_EQ(settings->version, c.version);
  EXPECT_EQ(settings->text_Version->GetText(), c.version);
  EXPECT_EQ(settings->text_ID->GetText(), "4711");
  EXPECT_EQ(settings->text_Lg->GetText(), c.caption);
  // The way back shows in the room and in a game, and is hidden in the hall, where the player
  // already is.
  EXPECT_EQ(settings->showBut->ActiveSelf(), c.lobbyButton);
  EXPECT_EQ(settings->getBG, mid->blackBg);
  EXPECT_FALSE(settings->ForIosObj->ActiveSelf());
  EXPECT_TRUE(settings->text_Lg->Object().Parent()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStart,
    ::testing::Values(StartCase{"GuestInTheHall", "1.2.3\n", false, S::PlayerAtHallScene, "1.2.3", "facebook Login", false},
                      StartCase{"SocialInTheRoom", "1.2.3", true, S::PlayerAtReadyScene, "1.2.3", "facebook Logout", true},
                      StartCase{"CrLf", "1.2.4\r\n1.0.0\r\n", false, S::PlayerAtGameScene, "1.2.4", "facebook Login", true},
                      StartCase{"NoVersionFile", nullptr, false, S::PlayerAtHallScene, "0.0.0", "facebook Login", false},
                      StartCase{"EmptyVersionFile", "", false, S::PlayerAtHallScene, "0.0.0", "facebook Login", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, TheSwitchesComeFromTheStoreAndTheirFacesFollowTheClicks) {
  // The store keeps strings, and only "2" means off. The values must be there before Open(), which
  // copies them into the Player flags. Voice is not set here and is expected to be on.
  engine::Prefs::SetString("Music_Off_ON", "2");
  engine::Prefs::SetString("MSound_Off_ON", "0");  // any other value reads as on
  auto* settings = Open();
  ASSERT_TRUE(settings);
  EXPECT_FALSE(Player::Music_Off_ON);
  EXPECT_TRUE(Player::Sound_Off_ON);
  EXPECT_TRUE(Player::Voice_Off_ON);
  // The flags are right once the window has started, but the button faces are checked after a
  // further frame, as they are after the clicks below.
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(settings->MusicButton_ON->ActiveSelf());
  EXPECT_TRUE(settings->SoundButton_ON->ActiveSelf());
  EXPECT_TRUE(settings->VoiceButton_ON->ActiveSelf());

  // Through the buttons the template binds.
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Music/MusicButton_Off")));
  // Sound starts from "0", which reads as on, so the click stores "2". Music goes the other way,
  // from "2" to "1".
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Sound/SoundButton_ON")));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Prefs::GetString("Music_Off_ON"), "1");
  EXPECT_EQ(engine::Prefs::GetString("MSound_Off_ON"), "2");
  EXPECT_TRUE(settings->MusicButton_ON->ActiveSelf());
  EXPECT_FALSE(settings->SoundButton_ON->ActiveSelf());
  // Music drives channel 0, sound drives channels 1 and 3 together, and voice drives channel 2.
  EXPECT_FALSE(Channel(0)->mute);
  EXPECT_TRUE(Channel(1)->mute);
  EXPECT_TRUE(Channel(3)->mute);
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Voice/VoiceButton_ON")));
  // No frame has run since the tap: the stored value and the mute must change within the click
  // itself.
  EXPECT_EQ(engine::Prefs::GetString("Voice_Off_ON"), "2");
  EXPECT_TRUE(Channel(2)->mute);

  engine::Audio::ClearPlayLog();
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Language")));
  EXPECT_EQ(Clicks(), 1);
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Close")));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::UiDriver::Find(kWindow), nullptr);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
}

TEST_F(SettingsWindow, TheWayBackToTheHallIsBoundInTheTemplate) {
  // The lobby button is hidden in the hall, so the tap needs another scene to be current.
  Player::currentScene = S::PlayerAtReadyScene;
  ASSERT_TRUE(Open());
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Lobby")));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  // mid is read after the scene change, so the canvas and its queue must outlive the scene they
  // were used in.
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
}

struct CaptionCase {
  const char* name;
  const char* caption;
  bool logsIn;
  bool logsOut;
};

class SettingsCaption : public SettingsWindow, public ::testing::WithParamInterface<CaptionCase> {};

// The caption itself decides what the button does, by an exact match. "Facebook login" differs
// from the login caption only in its capitals and starts neither a login nor a log-out.
TEST_P(SettingsCaption, TheLoginButtonFollowsItsCaption) {
  const CaptionCase& c = GetParam();
  std::vector<int> logOuts;
  // Records the kind instead of logging out. The lambda holds logOuts by reference, so the hook
  // must not be called once the test body has ended.
  UiHooks::Current().AccountLogOut = [&](int32_t kind) { logOuts.push_back(kind); };
  auto* settings = Open();
  ASSERT_TRUE(settings);
  // Set after Open(), because the window writes its own caption at start from Player::isFBLogin.
  settings->text_Lg->SetText(c.caption);
  // Both logs are cleared after the window has opened, so what is found later comes from the login
  // tap.
  sdk::CallRecord::Clear();
  engine::Audio::ClearPlayLog();
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Login")));
  engine::Runtime::RunFrames(1);
  bool loginStarted = false;
  // One matching call anywhere in the record is enough, so other SDK calls may come before or
  // after it.
  for (const auto& call : SdkCalls("social")) loginStarted |= call["call"] == "LogInWithReadPermissions";
  EXPECT_EQ(loginStarted, c.logsIn);
  EXPECT_EQ(logOuts, c.logsOut ? std::vector<int>{0} : std::vector<int>{});
  EXPECT_EQ(engine::UiDriver::Find(kWindow) == nullptr, c.logsOut) << "the log-out closes the window";
  EXPECT_GE(Clicks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCaption,
                         ::testing::Values(CaptionCase{"Login", "facebook Login", true, false},
                                           CaptionCase{"Logout", "facebook Logout", false, true},
                                           CaptionCase{"Other", "Facebook login", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer is a piece of JSON, not plain text: an object for success and a quoted string for the
// rest, which is why the raw literals keep their inner quotes.
struct SocialCase {
  const char* name;
  const char* answer;
  const char* caption;
  bool callbackLeft;
};

class SettingsSocial : public SettingsWindow, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SettingsSocial, ASuccessfulLoginTurnsTheCaption) {
  const SocialCase& c = GetParam();
  ASSERT_TRUE(sdk::Script::SetJson(std::string(R"({"social.login": [)") + c.answer + "]}"));
  auto* settings = Open();
  ASSERT_TRUE(settings);
  settings->ForIos_FB_BtnClick();
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(settings->text_Lg->GetText(), c.caption);
  // A success uses the callback up and clears it. After a failure or a cancel it is expected to be
  // still set, and the caption stays at login.
  EXPECT_EQ(static_cast<bool>(GameManager::Instance->TouristFaceBookLoginSuccessCallBack), c.callbackLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSocial,
    ::testing::Values(SocialCase{"Success", R"({"outcome": "success", "userId": "1001", "token": "t-1"})",
                                 "facebook Logout", false},
                      SocialCase{"Failure", R"("failure")", "facebook Login", true},
                      SocialCase{"Cancel", R"("cancel")", "facebook Login", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The callback outlives the window that set it. It must notice that the window is gone, leave the
// caption alone and still clear itself.
TEST_F(SettingsWindow, AWindowClosedBeforeTheLoginSucceedsOnlyClearsTheCallback) {
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": [{"outcome": "success", "userId": "1001", "token": "t-1"}]})"));
  auto* settings = Open();
  ASSERT_TRUE(settings);
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Login")));
  settings->OnButton_X();  // closed in the same frame, before the SDK answers
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(engine::UiDriver::Find(kWindow), nullptr);
  EXPECT_TRUE(Player::isFBLogin) << "the login itself went through";
  EXPECT_FALSE(GameManager::Instance->TouristFaceBookLoginSuccessCallBack);
}

TEST_F(SettingsWindow, SupportMailAndStorePage) {
  // The store link is built from this identifier, so it is set before the rate button is tapped.
  engine::Device::SetApplicationIdentifier("com.example.bingo");
  ASSERT_TRUE(Open());
  engine::Audio::ClearPlayLog();
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Support")));
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(engine::Device::OpenedUrls().empty());
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "mailto:support@example.com?subject=&body=");
  EXPECT_EQ(Clicks(), 1);

  // Changed while the window is open, and the next tap already uses it: the address is read at
  // each click and not kept from the start.
  engine::Settings::Current().supportMailAddress = "help@bingo.test";
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Support")));
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "mailto:help@bingo.test?subject=&body=");

  // Cleared again because the support taps play clicks, which would spoil the expected count of 0.
  engine::Audio::ClearPlayLog();
  ASSERT_TRUE(engine::UiDriver::Tap(Tapped("Btn_Rate")));
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "market://details?id=com.example.bingo");
  EXPECT_EQ(Clicks(), 0) << "the store link plays no click";
}

// Static functions need no window, so this runs without the fixture.
TEST(SettingsStatics, EscapeVersionFileAndMailSetting) {
  // Escaping works on UTF-8 bytes: "ü" is the two bytes C3 BC and becomes "%C3%BC". A space
  // becomes "%20" and never "+", while "-", ".", "_" and "~" pass unchanged.
  const std::pair<const char*, const char*> escapes[] = {
      {"", ""}, {"a b", "a%20b"}, {"a+b", "a%2Bb"}, {"Grüße &?", "Gr%C3%BC%C3%9Fe%20%26%3F"}, {"ok-._~", "ok-._~"}};
  for (const auto& [text, escaped] : escapes) EXPECT_EQ(UISettings::MyEscapeURL(text), escaped) << text;

  // A name that climbs out with ".." and an absolute path both give an empty result, whether or
  // not such a file exists.
  EXPECT_TRUE(UISettings::GetVersionInfo("../outside.txt").empty());
  EXPECT_TRUE(UISettings::GetVersionInfo("/etc/hostname").empty());
  UISettings::GotoEmail("anyone@example.com");

  EXPECT_TRUE(engine::ParseSettings(R"({"supportMailAddress": "help@bingo.test"})").settings);
  // In turn: no "@", two of them, nothing before it, a space, and a query. The address is put
  // straight into a mailto link, where a "?" would begin extra mail fields.
  for (const char* bad : {"nobody", "a@b@c", "@host", "a b@host", "x@host?cc=y"})
    EXPECT_FALSE(engine::ParseSettings(std::string(R"({"supportMailAddress": ")") + bad + "\"}").settings) << bad;
}

}  // namespace
