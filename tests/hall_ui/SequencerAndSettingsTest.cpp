// The animation steps' records and their playing in order on unscaled time, and the settings
// window's switches, log-outs and way back to the hall.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Text.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "hall_ui/UISettings.h"
#include "network/GameManagerStatics.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;
using T = MyAnimationType;

TEST(AnimationStepRecord, EveryConstructorLeavesNoAlphaAndAnEmptyList) {
  auto* none = static_cast<engine::SceneObject*>(nullptr);
  std::vector<MyAnimationModel> steps = {
      MyAnimationModel{},
      MyAnimationModel(none, T::PunchScale, engine::Vector3{1, 1, 0}, 0.3f),
      MyAnimationModel(none, T::Scale, 1.2f, 0.3f),
      MyAnimationModel(none, T::HiddenObj, 0.5f),
      MyAnimationModel(none, T::TextChange, std::string("hi"), 0.5f),
      MyAnimationModel(none, T::TextRallChange, "x", 1, 9, "!", 0.5f),
      MyAnimationModel(none, T::ViewPushOutWithHelper),
      MyAnimationModel(none, T::CallBack, std::function<void()>([] {})),
      MyAnimationModel(T::Wait, 1.0f),
  };
  for (const auto& step : steps) {
    EXPECT_EQ(step.alpha, -1);
    // Fatal, because the next line dereferences the pointer and a constructor that left it null
    // would crash the loop.
    ASSERT_TRUE(step.animationArr);
    EXPECT_TRUE(step.animationArr->empty());
  }
  auto list = std::make_shared<std::vector<MyAnimationModel::Ptr>>();
  MyAnimationModel line(T::OneLineAnimationPlay, list, 2.0f);
  EXPECT_EQ(line.animationArr, list);  // the list itself, not a copy
  EXPECT_EQ(line.alpha, -1);
  // Pins the number behind the name: a renumbering of the enumeration fails here although code
  // that uses only the names still compiles.
  EXPECT_EQ(static_cast<int>(T::CallBack), 26);
}

class SequencerTest : public testsupport::HallUiWorld {};

// The queue plays one step after another: the Move fills 0 to 0.5 s, the Scale 0.5 to 1.0 s, then
// come the roll, the hiding, the callback and the destroy. The checks fall at 0.45, 0.55, 1.05,
// 2.05 and 2.35 s, so a change to a step's duration or place can require moving the RunFor calls
// as well.
TEST_F(SequencerTest, StepsPlayInOrderOnUnscaledTimeAndTakeTheirEndState) {
  auto* canvas = MakeCanvas("Canvas");
  auto* coin = MakeRect("Coin", canvas, {0, 0}, {50, 50});
  auto* label = MakeRect("Label", canvas, {0, 0}, {200, 50});
  auto* text = label->Add<engine::Text>();
  auto* spark = MakeRect("Spark", canvas, {0, 0}, {20, 20});
  std::vector<std::string> calls;

  auto& q = AnimationManager::AnimationModelArr;
  // A record pushed straight onto the queue stays one entry, while AddAnimation may split the
  // record it is given into several.
  q.push_back(std::make_shared<MyAnimationModel>(coin, T::Move, engine::Vector3{100, 50, 0}, 0.5f));
  q.push_back(std::make_shared<MyAnimationModel>(coin, T::Scale, 2.0f, 0.5f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(label, T::TextRallChange, "x", 7, 9, "!", 0.1f));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(coin, T::HiddenObj, 0.2f));
  AnimationManager::AddAnimation(
      std::make_shared<MyAnimationModel>(coin, T::CallBack, std::function<void()>([&] { calls.push_back("cb"); })));
  AnimationManager::AddAnimation(std::make_shared<MyAnimationModel>(spark, T::Destroy, 0.2f));
  // Two direct pushes, five entries from the roll and one each for the hiding, the callback and
  // the destroy: 2 + 5 + 3 = 10.
  ASSERT_EQ(q.size(), 10u);  // the roll became its sound, two numbers, a wait and the sound's end

  engine::Time::SetScale(0);  // steps play on unscaled time
  AnimationManager::StartAnimation();
  engine::Runtime::RunFor(0.45);
  EXPECT_NE(coin->GetTransform().Position(), (engine::Vector3{100, 50, 0}));
  engine::Runtime::RunFor(0.1);
  EXPECT_EQ(coin->GetTransform().Position(), (engine::Vector3{100, 50, 0}));
  // At 0.55 s the Scale has used about 0.05 s of its 0.5 s, so the value must lie strictly between
  // the start 1 and the end 2.
  float scaling = coin->GetTransform().LocalScale().x;
  EXPECT_GT(scaling, 1.0f) << "the scale step has begun";
  EXPECT_LT(scaling, 2.0f);
  engine::Runtime::RunFor(0.5);
  EXPECT_EQ(coin->GetTransform().LocalScale(), (engine::Vector3{2, 2, 2}));
  // At 1.05 s the roll has barely begun, so the hiding and the callback queued behind it must not
  // have happened yet.
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_TRUE(calls.empty());
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(text->GetText(), "x9!");
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_EQ(calls, std::vector<std::string>{"cb"});
  engine::Runtime::RunFor(0.3);
  EXPECT_EQ(engine::SceneObject::FindGlobal("Canvas/Spark"), nullptr);
  // The only fatal check stands before the scale is set to 0, so a failing expectation in between
  // cannot skip this reset.
  engine::Time::SetScale(1);
}

TEST_F(SequencerTest, EmptyQueueShowsTheToast) {
  auto* top = MakeTopUI();
  AnimationManager::StartAnimation();
  EXPECT_EQ(top->error_text->GetText(), "AnimationModelArr.Count = 0  AAAAAAAAAAAAAAAAA");
}

class SettingsTest : public testsupport::HallUiWorld {
 protected:
  // Queues two windows, the settings and then "next", and opens the first. The second is there so
  // that a test can see whether closing the settings window moves the queue on.
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
    auto* bg = mid->blackBg.Get();
    mid->AddPush(ABName::None, "", "UISetting", 0, nullptr, [this, bg] {
      settings = MakeRect("UISetting", bg, {0, 0}, {800, 600})->Add<UISettings>();
      bg->SetActive(true);
    }, false, true, 3, true);
    mid->AddPush(ABName::None, "", "next", 0, nullptr, [bg] { bg->SetActive(true); }, false, true, 3, true);
    mid->ShowPush();
    // The settings component needs a frame to start, and its background field is filled by then.
    engine::Runtime::RunFrames(1);
    // Sounds played while the window opened are dropped, so Clicks() counts from the start of the
    // test body.
    engine::Audio::ClearPlayLog();
  }
  int Clicks() const {
    int n = 0;
    for (const auto& record : engine::Audio::PlayLog()) n += record.clip == "Audio/Hall/Click_effect" ? 1 : 0;
    return n;
  }
  // Searches the scene instead of using the settings pointer, since a raw pointer cannot tell that
  // its window was destroyed.
  bool WindowGone() const { return engine::SceneObject::FindAll<UISettings>().empty(); }

  MidCanvasControl* mid = nullptr;
  UISettings* settings = nullptr;
};

TEST_F(SettingsTest, TakesTheBackgroundWhenItStarts) { EXPECT_EQ(settings->getBG, mid->blackBg); }

// The handlers are named after the state they leave: OnMusicButton_Off turns the music on and
// stores "1", OnMusicButton_ON turns it off and stores "2". The field on is the state expected
// after the call.
struct SwitchCase {
  std::string label;
  std::function<void(UISettings&)> op;
  // The key need not match the Player field: sound is stored under MSound_Off_ON but kept in
  // Player::Sound_Off_ON.
  const char* key;
  const char* value;
  bool* playerSwitch;
  bool on;
  std::vector<int> channels;
  bool click;
};

class SettingsSwitchTest : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitchTest, StoresTheSwitchAndMutesItsChannels) {
  const SwitchCase& c = GetParam();
  // For MusicOn all four channels start muted and the switch starts false. Afterwards channel 0
  // must be unmuted and 1 to 3 still muted, which shows that the handler touches its own channels
  // and no others.
  for (int i = 0; i < 4; ++i) Channel(i)->mute = c.on;  // start from the other state
  *c.playerSwitch = !c.on;
  c.op(*settings);
  EXPECT_EQ(engine::Prefs::GetString(c.key), c.value);
  EXPECT_EQ(*c.playerSwitch, c.on);
  for (int i = 0; i < 4; ++i) {
    bool touched = std::find(c.channels.begin(), c.channels.end(), i) != c.channels.end();
    EXPECT_EQ(Channel(i)->mute, touched ? !c.on : c.on) << "channel " << i;
  }
  EXPECT_EQ(Clicks(), c.click ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitchTest,
    ::testing::Values(
        SwitchCase{"MusicOn", [](UISettings& u) { u.OnMusicButton_Off(); }, "Music_Off_ON", "1", &Player::Music_Off_ON, true, {0}, true},
        SwitchCase{"MusicOff", [](UISettings& u) { u.OnMusicButton_ON(); }, "Music_Off_ON", "2", &Player::Music_Off_ON, false, {0}, true},
        SwitchCase{"SoundOnWithoutClick", [](UISettings& u) { u.OnSoundButton_Off(); }, "MSound_Off_ON", "1", &Player::Sound_Off_ON, true,
                   {1, 3}, false},
        SwitchCase{"SoundOff", [](UISettings& u) { u.OnSoundButton_ON(); }, "MSound_Off_ON", "2", &Player::Sound_Off_ON, false, {1, 3},
                   true},
        SwitchCase{"VoiceOn", [](UISettings& u) { u.OnVoiceButton_Off(); }, "Voice_Off_ON", "1", &Player::Voice_Off_ON, true, {2}, true},
        SwitchCase{"VoiceOff", [](UISettings& u) { u.OnVoiceButton_ON(); }, "Voice_Off_ON", "2", &Player::Voice_Off_ON, false, {2},
                   true}),
    [](const auto& info) { return info.param.label; });

TEST_F(SettingsTest, LogOutsCallTheAccountLogOutAndOnlyTheAppleOneClosesTheWindow) {
  std::vector<int> kinds;
  // Records the kind passed by each button: 0 from FaceBookExitClick, 1 from
  // ForIos_LogOut_BtnClick. The vector is captured by reference, so it has to outlive both clicks.
  UiHooks::Current().AccountLogOut = [&](int32_t kind) { kinds.push_back(kind); };
  settings->FaceBookExitClick();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(kinds, std::vector<int>{0});
  EXPECT_FALSE(WindowGone());
  EXPECT_EQ(Clicks(), 1);

  settings->ForIos_LogOut_BtnClick();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(kinds, (std::vector<int>{0, 1}));
  EXPECT_TRUE(WindowGone());
  // The play log is not cleared between the two log-outs, so the total is 1 from the first and 3
  // from the second.
  EXPECT_EQ(Clicks(), 4);  // its own, the close button's, and the next window's
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->prefabName, "next");
}

// With the network up, the expected value is stored minus spent but at least 0: 50 - 20 gives 30,
// and 10 - 20 gives 0. Under HeartNetBad the stored 50 stays as it is.
struct LobbyCase {
  std::string label;
  GameNetStatu net;
  int stored;
  int spent;
  int expected;
};

class SettingsLobbyTest : public SettingsTest, public ::testing::WithParamInterface<LobbyCase> {};

TEST_P(SettingsLobbyTest, SettlesTheCompensationAndGoesBackToTheHall) {
  const LobbyCase& c = GetParam();
  testsupport::BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  // The lobby button loads this scene by name. It needs no roots, because the test looks only at
  // the name and at the window queue.
  builtin.AddScene("1Main", nlohmann::json{{"scene", "1Main"}, {"roots", nlohmann::json::array()}});
  SetBuiltin(builtin);
  engine::Prefs::SetInt("compensate", c.stored);
  Player::currentCompensateNum = c.spent;
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
  // Starts as true so that the false expected below can only come from the button.
  Player::hasGetSettlement = true;
  GameManagerStatics::GameNetStatu = c.net;

  settings->OnLobbyButton();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(engine::Prefs::GetInt("compensate"), c.expected);
  EXPECT_EQ(engine::Scenes::CurrentName(), "1Main");
  EXPECT_FALSE(Player::hasGetSettlement);
  EXPECT_TRUE(WindowGone());
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->prefabName, "next");
  // The message says that the compensation fell below 0 and was reset to 0. Only FloorAtZero may
  // log it, since 10 < 20 with the network up. The other two cases check that it stays absent.
  EXPECT_EQ(log.Contains("用户补偿数量出错，小于0了，重置为0"), c.stored < c.spent && c.net == GameNetStatu::NetOk);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLobbyTest,
                         ::testing::Values(LobbyCase{"Settled", GameNetStatu::NetOk, 50, 20, 30},
                                           LobbyCase{"FloorAtZero", GameNetStatu::NetOk, 10, 20, 0},
                                           LobbyCase{"NotSettledWithoutNetwork", GameNetStatu::HeartNetBad, 50, 20, 50}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
