// The developer test panel and the small test components (development builds only): the panel's
// place in the hall, its requests on the wire, its ad buttons, the odds simulation, the texture cut-out,
// the clone-and-move and the key-driven animator switch.
#if defined(BINGO_DEV_TOOLS)

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Image.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/devtools/ImageTest.h"
#include "hall_ui/devtools/NewBehaviourScript.h"
#include "hall_ui/devtools/TestEditBtnControl.h"
#include "hall_ui/devtools/TestTree.h"
#include "hall_ui/devtools/TestWeapon.h"
#include "network/NetLobby.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/HallUiWorld.h"
#include "support/RealTimeWait.h"

namespace {

using namespace bingo;
using namespace std::chrono_literals;

// Reads from the source tree, so the tests use the shipped template rather than a copy. A missing
// file leaves the stream failed, and parse() then throws, so the fixture stops in SetUp() instead
// of running without a panel.
nlohmann::json ContentJson(const std::string& relative) {
  std::ifstream in(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// The path runs from the Canvas that SetUp() puts into "1Main", so it resolves only after
// EnterHall().
constexpr const char* kPanel = "Canvas/TestEditPanel(Clone)";

class TestPanel : public testsupport::HallUiWorld {
 protected:
  // "1Main" is cut down to one Canvas, the parent the panel is looked up under, and "Ready" has no
  // roots at all. The bundle must be set before a test loads either scene.
  void SetUp() override {
    HallUiWorld::SetUp();
    testsupport::BundleBuilder builtin("resources");
    builtin.Clip("Audio/Hall/Click_effect", 0.2)
        .AddTemplate("TestEditPanel", ContentJson("resources/templates/TestEditPanel.json"))
        .AddScene("1Main", nlohmann::json{{"scene", "1Main"},
                                          {"roots", {{{"name", "Canvas"},
                                                      {"transform", {{"rect", nlohmann::json::object()}}},
                                                      {"components", {{{"type", "Canvas"}}, {{"type", "HitTester"}}}}}}}})
        .AddScene("Ready", nlohmann::json{{"scene", "Ready"}, {"roots", nlohmann::json::array()}});
    SetBuiltin(builtin);
  }
  // The runtime is reset while the server still exists, so the scene's objects, the lobby's
  // connection among them, go before the server they talk to.
  void TearDown() override {
    engine::Runtime::Reset();
    server.reset();
    HallUiWorld::TearDown();
  }
  // An ASSERT inside a helper returns from the helper only. The calling test runs on after a
  // failure here, so the first failure reported is the one to read.
  void EnterHall() {
    ASSERT_TRUE(engine::Scenes::Load("1Main"));
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(engine::UiDriver::Find(kPanel)) << "the hall gets the panel";
  }
  // Listen() comes before ConnectServer(), so the opening cannot be missed. It is the one command
  // listened for here, which is why a non-empty `heard` is enough to know that the connection is
  // open.
  void Connect() {
    server = testsupport::StartHallServer();
    ASSERT_TRUE(server);
    auto* lobby = MakeLobby();
    Listen(static_cast<int32_t>(PackCommand::CC_HallNet_Open));
    lobby->ConnectServer("127.0.0.1", server->Port());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !heard.empty(); })) << "the hall connection opens";
  }
  // Call it after EnterHall(): the found object is dereferenced at once.
  engine::InputField* Field(const char* name) {
    return engine::UiDriver::Find(std::string(kPanel) + "/TestEditBgImage/" + name)->Get<engine::InputField>();
  }
  bool Tap(const std::string& button) { return engine::UiDriver::Tap(std::string(kPanel) + "/TestEditBgImage/" + button); }
  // Keeps the order and drops the arguments. Comparing the whole list with the expected one
  // therefore also catches a call too many or two calls swapped.
  std::vector<std::string> AdCalls() {
    std::vector<std::string> out;
    for (const auto& call : SdkCalls("ads")) out.push_back(call["call"].get<std::string>());
    return out;
  }

  std::unique_ptr<devserver::HallServer> server;
};

// The empty scene is checked first, because once the hall has been entered a panel found later
// could be one left over from it.
TEST_F(TestPanel, TheHallGetsThePanelAndOtherScenesDoNot) {
  ASSERT_TRUE(engine::Scenes::Load("Ready"));
  engine::Runtime::RunFrames(2);
  EXPECT_TRUE(engine::SceneObject::FindAll<TestEditBtnControl>().empty());
  EnterHall();
  auto* bg = engine::UiDriver::Find(std::string(kPanel) + "/TestEditBgImage");
  EXPECT_FALSE(bg->ActiveSelf());
  ASSERT_TRUE(engine::UiDriver::Tap(kPanel));
  EXPECT_TRUE(bg->ActiveSelf());
  ASSERT_TRUE(Tap("closeBtn"));
  EXPECT_FALSE(bg->ActiveSelf());
}

// `values` is read only where `sent` is true; the refused rows leave it zeroed.
struct EditCase {
  const char* name;
  const char* exp;
  const char* ticket;
  const char* item;
  bool sent;
  int32_t values[3];
};

TEST_F(TestPanel, ConfirmSendsTheThreeNumbersOnlyWhenAllAreWhole) {
  Connect();
  EnterHall();
  ASSERT_TRUE(engine::UiDriver::Tap(kPanel));
  // An empty field counts as 0 and spaces around a number are accepted (" 7 " is sent as 7).
  // 2147483648 is one more than an int32_t holds. In the refused rows one bad field, first or
  // second, holds back the two good ones as well.
  const EditCase cases[] = {
      {"all empty", "", "", "", true, {0, 0, 0}},
      {"numbers", "120", "-5", " 7 ", true, {120, -5, 7}},
      {"the limits", "2147483647", "-2147483648", "0", true, {2147483647, -2147483648, 0}},
      {"not a number", "12", "ten", "3", false, {}},
      {"out of range", "2147483648", "1", "1", false, {}},
      {"a fraction", "1.5", "1", "1", false, {}},
  };
  const int32_t testEdit = static_cast<int32_t>(PackCommand::CS_TestEdit);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server's record runs on over the cases. Without this the frame of an earlier case would
    // satisfy the wait for one frame, or break the count of zero.
    server->ClearReceived();
    Field("expField")->SetText(c.exp);
    Field("ticketField")->SetText(c.ticket);
    Field("itemField")->SetText(c.item);
    ASSERT_TRUE(Tap("sureBtn"));
    if (!c.sent) {
      // That nothing arrives cannot be waited for, so a stray frame gets 100 ms to show up before
      // the count is taken.
      std::this_thread::sleep_for(100ms);
      EXPECT_EQ(server->CountReceived(testEdit), 0u);
      EXPECT_TRUE(log.Contains("is not a 32-bit whole number; nothing sent"));
      continue;
    }
    ASSERT_TRUE(server->WaitForReceived(testEdit, 1, 3s));
    for (const auto& frame : server->Received()) {
      if (frame.command != testEdit) continue;
      // The expected bytes come from the same writer the client uses, in the order exp, ticket,
      // item. The buffer opens with 8 bytes that the server's frame.body does not include, so they
      // are cut off before comparing.
      Package body(PackCommand::CS_TestEdit);
      body.Write(c.values[0]);
      body.Write(c.values[1]);
      body.Write(c.values[2]);
      auto expected = body.GetBuffer();
      EXPECT_EQ(frame.body, std::vector<uint8_t>(expected.begin() + 8, expected.end()));
    }
  }
  // "1.5" is the first field of the last case, which was refused: neither sending nor refusing
  // clears what was typed.
  EXPECT_EQ(Field("expField")->GetText(), "1.5") << "fields keep what the tester typed";

  server->ClearReceived();
  ASSERT_TRUE(Tap("openWSJ"));
  ASSERT_TRUE(server->WaitForReceived(static_cast<int32_t>(PackCommand::CS_TestOpenWSJ), 1, 3s));
  for (const auto& frame : server->Received()) {
    if (frame.command == static_cast<int32_t>(PackCommand::CS_TestOpenWSJ)) {
      EXPECT_TRUE(frame.body.empty());
    }
  }
}

TEST_F(TestPanel, TheAdAndSocialButtonsReachTheManagerAndTheSdks) {
  // Stored before anything runs, so that the check after the LogOut call can tell a kept identity
  // from one that was never there.
  engine::Prefs::SetString("UserFBId", "1001");
  EnterHall();
  engine::SceneObject::Create("IronManager")->Add<IronManager>();
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(engine::UiDriver::Tap(kPanel));
  // Only the rewarded video is scripted as available. That tap therefore goes on from the question
  // to the showing, while the interstitial tap further down ends at its readiness check.
  ASSERT_TRUE(sdk::Script::SetJson(R"({"ads.rewardedAvailable": [true]})"));
  // Whatever the manager called while starting would otherwise stand in front of the tap's own
  // calls. The record is emptied again before each later tap for the same reason.
  sdk::CallRecord::Clear();
  ASSERT_TRUE(Tap("RewardDebugViewBtn"));
  EXPECT_EQ(AdCalls(), (std::vector<std::string>{"IsRewardedVideoAvailable", "ShowRewardedVideo"}));
  EXPECT_EQ(IronManager::RewardVideoPlaceId, "Reward_main");
  EXPECT_TRUE(IronManager::countDownTimeDic.empty()) << "no cool-down from the panel";
  EXPECT_TRUE(log.Contains("ShowRewardVideo  展示激励视频广告"));

  sdk::CallRecord::Clear();
  ASSERT_TRUE(Tap("InterstitialDebugViewBtn"));
  EXPECT_EQ(AdCalls(), std::vector<std::string>{"IsInterstitialReady"});
  EXPECT_TRUE(log.Contains("ShowInterstitialDebugView  展示插屏广告"));
  sdk::CallRecord::Clear();
  ASSERT_TRUE(Tap("LoadInterstitialBtn"));
  EXPECT_EQ(AdCalls(), std::vector<std::string>{"LoadInterstitial"});
  EXPECT_TRUE(log.Contains("LoadInterstitialBtnClick  加载插屏广告"));

  sdk::CallRecord::Clear();
  ASSERT_TRUE(Tap("clearFaceBook"));
  bool loggedOut = false;
  // Other social calls may stand around the log-out, so one match anywhere in the record is
  // enough.
  for (const auto& call : SdkCalls("social")) loggedOut |= call["call"] == "LogOut";
  EXPECT_TRUE(loggedOut);
  EXPECT_EQ(engine::Prefs::GetString("UserFBId"), "1001") << "the stored identity stays";
  sdk::CallRecord::Clear();
  ASSERT_TRUE(Tap("SendFirebaseMsgBtn"));
  // Looks at the whole record, not just at "ads" or "social": this button reaches no recorded SDK
  // call.
  EXPECT_TRUE(sdk::CallRecord::Lines().empty());
}

TEST_F(TestPanel, TheOddsSimulationCountsEveryTrialAndNeverGainsTwoOrThreeAtTheStart) {
  // A fixed seed gives the same draws on each run, so the counts below do not vary from one run to
  // the next.
  engine::Random::SetSeed(12345);
  auto* o = engine::SceneObject::Create("Weapon");
  // The object stays inactive until the number of trials is set, since the component runs its
  // trials when it starts. The frame after activation is the one that does all 2000.
  o->SetActive(false);
  auto* weapon = o->Add<TestWeapon>();
  weapon->TotalCount333 = 2000;
  o->SetActive(true);
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(TestWeapon::jewelryValue, 2);
  EXPECT_EQ(TestWeapon::successCount + TestWeapon::failCount, 2000);
  EXPECT_EQ(TestWeapon::twoPointCount, 0);
  EXPECT_EQ(TestWeapon::threePointCount, 0);
  // Luck 20 of 100: about one trial in five.
  EXPECT_GT(TestWeapon::successCount, 300);
  // 2000 trials at one in five give about 400 successes with a standard deviation near 18, so 300
  // and 500 each lie more than five deviations away. A changed seed should still pass; a changed
  // probability should not.
  EXPECT_LT(TestWeapon::successCount, 500);
  // failArr keeps the lengths of the losing runs that have ended, and the run still open at the
  // end is in currentFailCount alone. Closed runs of 3 and 1 with 2 open, for example, must make a
  // failCount of 6.
  int32_t runs = 0;
  for (int32_t length : TestWeapon::failArr) runs += length;
  EXPECT_EQ(runs + TestWeapon::currentFailCount, TestWeapon::failCount);
  EXPECT_TRUE(log.Contains("jewelryValue:2  successCount:" + std::to_string(TestWeapon::successCount)));
  EXPECT_TRUE(log.Contains("连续失败数为 "));

  // With luck past 80 the three-point outcome shows, and the counters go on growing.
  TestWeapon::m_nBodyLuckLevel = 70;
  // The counters are static and are not reset between batches, so the second batch is measured
  // against this sum.
  const int32_t before = TestWeapon::successCount + TestWeapon::failCount;
  for (int i = 0; i < 2000; ++i) weapon->TestOneTime();
  EXPECT_EQ(TestWeapon::successCount + TestWeapon::failCount, before + 2000);
  EXPECT_GT(TestWeapon::threePointCount, 0);
}

// Red is x/4 and green is y/4, so each expected colour below can be worked out from the pixel's
// coordinates.
TEST(TextureCutOut, BlendsNeighboursAndClampsAtTheEdge) {
  auto source = engine::Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source->SetPixel(x, y, engine::Color(x / 4.0f, y / 4.0f, 0, 1));

  // The arguments are x, y, width and height in source pixels. A whole-number offset falls exactly
  // on pixels, so nothing is blended and the colours must be equal, not just near.
  auto exact = ImageTest::ScaleTextureCutOut(*source, 1, 1, 2, 2);
  ASSERT_EQ(exact->width, 2);
  ASSERT_EQ(exact->height, 2);
  EXPECT_EQ(exact->GetPixel(0, 0), source->GetPixel(1, 1));
  EXPECT_EQ(exact->GetPixel(1, 1), source->GetPixel(2, 2));
  EXPECT_EQ(exact->anisoLevel, 2);
  EXPECT_EQ(exact->applyCount, 1);

  // Each output pixel lies half-way between two columns: (0 + 0.25) / 2 = 0.125 and (0.25 + 0.5) /
  // 2 = 0.375. The tolerance is one step of an 8-bit channel.
  auto half = ImageTest::ScaleTextureCutOut(*source, 0.5f, 0, 2, 1);
  ASSERT_EQ(half->width, 2);
  EXPECT_NEAR(half->GetPixel(0, 0).r, 0.125f, 1.0f / 255);  // between columns 0 and 1
  EXPECT_NEAR(half->GetPixel(1, 0).r, 0.375f, 1.0f / 255);

  // The requested width of 5 is cut to what is left of the texture, and the height of 0.5 is
  // rounded up to 1. Pixel 0 mixes columns 2 and 3, (0.5 + 0.75) / 2 = 0.625. Pixel 1 would need
  // column 4, which does not exist, so column 3 is used twice and 0.75 remains.
  auto edge = ImageTest::ScaleTextureCutOut(*source, 2.5f, 3, 5, 0.5f);
  ASSERT_EQ(edge->width, 2);  // 4 - 2.5 = 1.5, rounded up
  ASSERT_EQ(edge->height, 1);
  EXPECT_NEAR(edge->GetPixel(0, 0).r, 0.625f, 1.0f / 255);
  EXPECT_NEAR(edge->GetPixel(1, 0).r, 0.75f, 1.0f / 255) << "the last column blends with itself";
  EXPECT_NEAR(edge->GetPixel(1, 0).g, 0.75f, 1.0f / 255);

  // A start beyond the right edge (6 of 4) gives a texture of width 0, not a null result, so
  // callers can still read its size.
  auto outside = ImageTest::ScaleTextureCutOut(*source, 6, 0, 3, 3);
  EXPECT_EQ(outside->width, 0);
}

TEST_F(TestPanel, TheCutOutTestShowsAndWritesItsPicture) {
  auto texture = engine::Texture::Create(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) texture->SetPixel(x, y, engine::Color(x / 200.0f, y / 150.0f, 0.5f, 1));
  auto* canvas = MakeCanvas("Canvas");
  auto* left = MakeImage("Left", canvas, {-200, 0}, {200, 150});
  left->SetSprite(engine::Sprite::Create(texture, engine::Rect(0, 0, 200, 150)));
  auto* right = MakeImage("Right", canvas, {200, 0}, {10, 10});
  auto* holder = MakeRect("ImageTest", canvas, {0, 0}, {10, 10});
  // Inactive while the two images are assigned: the component does its work on starting and needs
  // both by then.
  holder->SetActive(false);
  auto* test = holder->Add<ImageTest>();
  test->leftImage = left;
  test->rightImage = right;
  holder->SetActive(true);
  engine::Runtime::RunFrames(1);
  ASSERT_TRUE(right->GetSprite());
  // The right image was made 10 by 10, so this size can only come from the cut-out. The sprite and
  // the rectangle it is drawn in must agree, or the picture would be stretched.
  EXPECT_EQ(right->GetSprite()->NativeSize(), (engine::Vector2{174, 122}));
  EXPECT_EQ(right->GetSprite()->pivot, (engine::Vector2{0, 0}));
  EXPECT_EQ(right->Object().GetTransform().SizeDelta(), (engine::Vector2{174, 122}));
  auto bytes = engine::ReadFile(persistent / "001.png");
  ASSERT_TRUE(bytes);
  // Decoding the file shows that a complete picture was written, which its mere existence would
  // not.
  auto decoded = engine::DecodeImage(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 174);
  EXPECT_EQ(decoded->height, 122);
}

TEST_F(TestPanel, TheCloneMovesToItsMarkInOneSecond) {
  auto* canvas = MakeCanvas("Canvas");
  auto* root = MakeRect("Mover", canvas, {0, 0}, {600, 400});
  // The script is handed no references, so the children must be in place under these names before
  // the root is activated and the script starts.
  root->SetActive(false);
  MakeImage("Image", root, {-200, 0}, {50, 50});
  MakeRect("Image (1)", root, {200, 100}, {50, 50});
  auto* container = MakeRect("Container", root, {0, -50}, {300, 200});
  root->Add<NewBehaviourScript>();
  root->SetActive(true);
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(container->ChildCount(), 1);
  auto* copy = container->Child(0);
  EXPECT_TRUE(copy->ActiveSelf());
  // One second for the move plus a small margin for the last frame.
  engine::Runtime::RunFor(1.05);
  // The copy lives in "Container" and the mark directly under the root, so their positions are
  // compared, not their offsets from their parents.
  const auto target = root->FindChild("Image (1)")->GetTransform().Position();
  EXPECT_NEAR(copy->GetTransform().Position().x, target.x, 0.01);
  EXPECT_NEAR(copy->GetTransform().Position().y, target.y, 0.01);
}

TEST_F(TestPanel, TheTreeFollowsTheSpaceKey) {
  testsupport::BundleBuilder builtin("resources");
  // IsIdle starts as true, so the false seen after the key press must have been written by the
  // component. The true after the release is then a second write and not the default.
  builtin.AddAnimation("Tree", nlohmann::json{{"format", 1},
                                              {"parameters", {{{"name", "IsIdle"}, {"type", "bool"}, {"default", true}}}},
                                              {"states", {{{"name", "Idle"}}}}});
  SetBuiltin(builtin);
  auto* tree = engine::SceneObject::Create("Tree");
  auto* player = tree->Add<engine::AnimationPlayer>();
  player->SetController(engine::Resources::Load<engine::AnimationControllerAsset>("Tree"));
  tree->Add<TestTree>();
  // The component gets a frame to start before the key goes down.
  engine::Runtime::RunFrames(1);
  engine::Input::Inject::KeyDown(engine::KeyCode::Space);
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(player->GetBool("IsIdle"));
  engine::Input::Inject::KeyUp(engine::KeyCode::Space);
  engine::Runtime::RunFrames(1);
  EXPECT_TRUE(player->GetBool("IsIdle"));
}

}  // namespace

#endif
