// The pay-out panel over the map types and its redraw on 1012, the panel switch of the ready detail,
// and the player bar: drawing, the percentage rule, the rolling counter frame by frame, 1011, the
// avatar rule and the user-center window through the pop-up queue. Missing table rows keep a text as
// it was and name what is missing; a user-info bundle that does not load hands the queue on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/csvBetChangeModel.h"
#include "config/csvBigMapModel.h"
#include "config/csvLevelModel.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "resources/ABManager.h"
#include "room/CardChooseClick.h"
#include "room/ReadyDetailControl.h"
#include "room/RoomPanelsWorld.h"
#include "room/ShowPayOut.h"
#include "room/ShowReadyUserInfo.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"

namespace roomtest {
namespace {

using bingo::Player;
using bingo::ShowReadyUserInfo;

std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : "<none>"; }

class PayOut : public RoomPanelsWorld {
 protected:
  void SetUp() override {
    RoomPanelsWorld::SetUp();
    Player::level = 3;
    // The rows are shared with the tables, so a test that edits map or level before loading the
    // panel changes what the panel draws.
    map = bingo::csvBigMapModel::GetBigMapData(1);
    level = bingo::csvLevelModel::GetLevelData(3);
    ASSERT_TRUE(map && level);
    total = bingo::csvBigMapModel::scaleID.Get(1);
    ASSERT_GT(total, 0);
  }
  std::shared_ptr<bingo::BigMapModel> map;
  std::shared_ptr<bingo::LevelModel> level;
  int32_t total = 0;
};

TEST_F(PayOut, TextsFollowTheMapType) {
  struct Case {
    int32_t mapType;
    int32_t betId;  // Bet_num: 1 -> 2, 2 -> 3
    std::vector<int32_t> levelMarkExp;
    const char *coin, *exp, *symbol;
  };
  // With a ticket cost of 10, type 2 also adds the extra cost 3 and the festival cost 5: (10 + 3 +
  // 5) * 2 = 36. Its experience is 4 * 2 = 8, plus the level's first mark value 5, which is not
  // multiplied, giving 13; with no mark values it stays 8. Type 1 shows score instead, 7 * 3 = 21,
  // beside a cost of 10 * 3 = 30. Type 0 gives 10 * 2 and 4 * 2 and ignores the level's mark
  // values.
  const Case cases[] = {
      {2, 1, {5, 9}, "x36", "x13", "Ready/exp_icon"},
      {2, 1, {}, "x36", "x8", "Ready/exp_icon"},
      {1, 2, {5}, "x30", "x21", "jifen"},
      {0, 1, {5}, "x20", "x8", "Ready/exp_icon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "map type " << c.mapType << ", bet id " << c.betId);
    map->Map_Type = c.mapType;
    map->Ticket_costDic.Set(1, 10);
    map->Extra_cost = 3;
    map->Mark_scoreDic.Set(1, 7);
    map->Mark_expDic.Set(1, 4);
    level->Festival_cost = 5;
    level->Mark_exp = c.levelMarkExp;
    // The bet id and the picture counts must be set before Load, because the panel draws its texts
    // as it starts.
    Player::userChooseHardLevelId = c.betId;
    Player::pictureCountDict = {{1, 3}};
    Load("ReadyLowerHalf");
    bingo::ShowPayOut* pay = PayOutPanel();
    ASSERT_TRUE(pay);
    EXPECT_EQ(TextOf(pay->coinText), c.coin);
    EXPECT_EQ(TextOf(pay->expText), c.exp);
    EXPECT_EQ(TextOf(pay->picText), "3/" + std::to_string(total));
    EXPECT_EQ(SpriteName(&pay->expOrScoreImage->Object()), c.symbol);
    if (std::string(c.symbol) == "jifen") {
      EXPECT_FLOAT_EQ(pay->expOrScoreImage->GetTransform().SizeDelta().x, 64) << "at native size";
    }
    // Each case needs a newly started panel, so the old one is removed before the next Load.
    Unload(Lower(""));
  }
}

TEST_F(PayOut, ChangingTheMultipleRedrawsEveryText) {
  map->Map_Type = 0;
  Player::level = 30;
  Player::userChooseHardLevelId = 0;
  Load("ReadyLowerHalf");
  bingo::ShowPayOut* pay = PayOutPanel();
  EXPECT_EQ(TextOf(pay->coinText), "x10");
  EXPECT_EQ(TextOf(pay->expText), "x1");
  EXPECT_EQ(TextOf(pay->picText), "0/" + std::to_string(total)) << "no count for the level reads 0";
  // The count changes without any event, so the picture text can only follow if the click redraws
  // all three texts, not just the multiplied ones.
  Player::pictureCountDict[1] = 5;
  CardChoose()->HardClick();
  // The click reaches the panel as event 1012, so the redraw needs some frames to arrive.
  engine::Runtime::RunFrames(4);
  EXPECT_EQ(TextOf(pay->coinText), "x20");
  EXPECT_EQ(TextOf(pay->expText), "x2");
  EXPECT_EQ(TextOf(pay->picText), "5/" + std::to_string(total));
}

// Tables without the rows the panel reads: each text that needs a missing row keeps its value, and
// an error line names the game id, the bet id or the level.
TEST_F(PayOut, MissingRowsKeepTheirTextsAndNameWhatIsMissing) {
  Player::pictureCountDict = {{1, 3}};
  struct Case {
    const char* what;
    int32_t gameId, betId, mapType;
    bool emptyLevels;
    std::vector<std::string> errors;
    bool coinAndExpKept, picKept;
  };
  // The picture total depends on the map row alone, so it is kept only in the first case. Cost and
  // experience also need the bet row, and on map type 2 the level row as well; one missing row
  // holds both of them back.
  const Case cases[] = {
      {"no map row", 99, 0, 0, false, {"game id 99", "picture total for game id 99"}, true, true},
      {"no bet row", 1, 7, 0, false, {"bet id 7"}, true, false},
      {"no level row", 1, 0, 2, true, {"level 3"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player::gameId = c.gameId;
    Player::userChooseHardLevelId = c.betId;
    map->Map_Type = c.mapType;
    // This empties the level table for good, so the case must stay last in the list.
    if (c.emptyLevels) bingo::csvLevelModel::Reset();
    Load("ReadyLowerHalf");
    bingo::ShowPayOut* pay = PayOutPanel();
    ASSERT_TRUE(pay);
    for (const std::string& error : c.errors) EXPECT_GE(LogCount(engine::LogType::Error, error), 1) << error;
    // "x0" and "0/0" are the texts the layout starts with. Comparing with the flag also proves the
    // opposite: where the rows exist, the text must have changed.
    EXPECT_EQ(TextOf(pay->coinText) == "x0" && TextOf(pay->expText) == "x0", c.coinAndExpKept);
    EXPECT_EQ(TextOf(pay->picText) == "0/0", c.picKept);
    Unload(Lower(""));
  }
}

TEST_F(PayOut, DetailButtonsSwitchThePanels) {
  Load("ReadyLowerHalf");
  auto* detail = Lower("")->Get<bingo::ReadyDetailControl>();
  ASSERT_TRUE(detail);
  // The scale is noted before the first switch, because hiding must leave the panel at its own
  // size for the next time it is shown.
  const float scale = detail->UICardChoose->GetTransform().LocalScale().x;
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyLowerHalf/UICardChoose/CardChooseDetailBtn"));
  // Half a second lets the switch finish before the active states are read.
  engine::Runtime::RunFor(0.5);
  EXPECT_FALSE(detail->UICardChoose->ActiveSelf());
  EXPECT_TRUE(detail->UIRoomInformation->ActiveSelf());
  EXPECT_FLOAT_EQ(detail->UICardChoose->GetTransform().LocalScale().x, scale);
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyLowerHalf/UIRoomInformation/RoomInformationDetailBtn"));
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(detail->UICardChoose->ActiveSelf());
  EXPECT_FALSE(detail->UIRoomInformation->ActiveSelf());
  int clicks = 0;
  // Comparing the clip name counts only click sounds, so other sounds in the log do not disturb
  // the result; two taps must give two.
  for (const auto& play : engine::Audio::PlayLog()) clicks += play.clip == "Audio/Hall/Click_effect";
  EXPECT_EQ(clicks, 2);
}

// The bar draws from the static Player fields, so SetUp fills them before any test calls LoadBar.
// One test changes the process-wide engine settings, which is why they are saved first and put
// back at the end.
class TopBar : public RoomPanelsWorld {
 protected:
  void SetUp() override {
    RoomPanelsWorld::SetUp();
    savedSettings_ = engine::Settings::Current();
    Player::level = 1;  // Upgrade_exp 100
    Player::exp = 37;
    Player::iconId = 2;
    Player::ticket = 500;
    // The second counter shows the sum over all items, here 3 + 5 = 8.
    Player::itemDict = {{2001, 3}, {2002, 5}};
  }
  void TearDown() override {
    RoomPanelsWorld::TearDown();
    engine::Settings::Current() = savedSettings_;
  }
  ShowReadyUserInfo* LoadBar() {
    Load("ReadyTopBar");
    auto* bar = PlayerBar();
    EXPECT_TRUE(bar);
    return bar;
  }
  // The text after each frame that changed it, until it stays for three frames.
  static std::vector<std::string> Frames(engine::Text& text, int limit = 200) {
    std::vector<std::string> seen;
    std::string last = text.GetText();
    // Three unchanged frames in a row end the recording, and each change starts that count again.
    // The limit stops a text that never settles.
    for (int i = 0, still = 0; i < limit && still < 3; ++i) {
      engine::Runtime::RunFrames(1);
      if (text.GetText() == last) {
        ++still;
        continue;
      }
      still = 0;
      last = text.GetText();
      seen.push_back(last);
    }
    return seen;
  }
  static std::vector<std::string> Count(int from, int to) {
    std::vector<std::string> out;
    // Both ends are included in either direction: Count(6, 4) gives "6", "5", "4".
    for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1) out.push_back(std::to_string(v));
    return out;
  }

 private:
  engine::Settings savedSettings_;
};

TEST_F(TopBar, StartDrawsEveryPartAtOnce) {
  ShowReadyUserInfo* bar = LoadBar();
  EXPECT_EQ(SpriteName(&bar->userKuangImg->Object()), "kuang_2");
  // The bar fills by the share of the level's need: 37 of 100 is 0.37.
  EXPECT_NEAR(bar->jingYanImage->FillAmount(), 0.37f, 1e-6);
  EXPECT_EQ(TextOf(bar->LevelText), "1");
  EXPECT_EQ(TextOf(bar->coinText1), "500");
  EXPECT_EQ(TextOf(bar->coinText2), "8");
  EXPECT_EQ(TextOf(bar->expPercentText), "37%");
  EXPECT_EQ(SpriteName(&bar->userIcon->Object()), "Ready/default_avatar") << "a guest keeps the layout's avatar";
  EXPECT_EQ(TextOf(bar->nameText), "Player") << "not written here";
}

TEST_F(TopBar, SocialAvatarShowsOnlyForASocialLogin) {
  auto picture = engine::Sprite::CreateSized("fb_avatar", 50, 50);
  Player::UserFBIconSp = picture;
  ShowReadyUserInfo* bar = LoadBar();
  // A picture alone is not enough; the login flag decides, and the bar picks the change up on its
  // next ShowInfo.
  EXPECT_EQ(SpriteName(&bar->userIcon->Object()), "Ready/default_avatar");
  Player::isFBLogin = true;
  bar->ShowInfo();
  EXPECT_EQ(bar->userIcon->GetSprite(), picture);
}

TEST_F(TopBar, PercentageRule) {
  struct Case {
    int32_t exp, upgrade;
    const char* text;
  };
  // The value is cut after one decimal, not rounded: 2 of 3 is 66.66 and reads 66.6%. A zero
  // decimal is left out, so 5 of 1000000 reads 0%. A need of 0 reads 100% instead of dividing by
  // zero.
  const Case cases[] = {{37, 120, "30.8%"}, {1, 3, "33.3%"},   {2, 3, "66.6%"},    {120, 120, "100%"},
                        {0, 100, "0%"},     {1, 1000, "0.1%"}, {5, 1000000, "0%"}, {50, 0, "100%"}};
  for (const Case& c : cases)
    EXPECT_EQ(ShowReadyUserInfo::ExpPercentText(c.exp, c.upgrade), c.text) << c.exp << "/" << c.upgrade;
}

TEST_F(TopBar, ALevelThatNeedsNoExperienceShowsAFullBar) {
  // The row is changed before the bar loads, so the first drawing already meets a need of zero.
  bingo::csvLevelModel::GetLevelData(1)->Upgrade_exp = 0;
  ShowReadyUserInfo* bar = LoadBar();
  EXPECT_FLOAT_EQ(bar->jingYanImage->FillAmount(), 1.0f);
  EXPECT_EQ(TextOf(bar->expPercentText), "100%");
}

// At 100 frames a second each frame completes one 0.01 s step of the roll.
TEST_F(TopBar, RollWritesOneNumberPerStep) {
  struct Case {
    int from, to;
    std::vector<std::string> written;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The first step jumps over whole hundreds so that 1 to 100 numbers remain, and the rest go one
  // by one. From 100 to 350 the gap is 250: it jumps 200 to 300, then writes 301 to 350. A gap of
  // 200 jumps only 100, and one of 100 or less does not jump at all. Downward works the same way.
  const Case cases[] = {
      {100, 350, join({"300"}, Count(301, 350))},
      {100, 300, join({"200"}, Count(201, 300))},
      {100, 200, Count(101, 200)},
      {350, 100, join({"150"}, Count(149, 100))},
      {300, 100, join({"200"}, Count(199, 100))},
      {7, 4, Count(6, 4)},
  };
  ShowReadyUserInfo* bar = LoadBar();
  engine::Time::SetTargetFrameRate(100);
  engine::Text& text = *bar->coinText3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    text.SetText(std::to_string(c.from));
    auto roll = ShowReadyUserInfo::ShowTextWithRall(c.from, c.to, &text);
    EXPECT_EQ(Frames(text), c.written);
    // One jump and at most 100 single steps make 101 writes the upper bound, whatever the gap.
    EXPECT_LE(c.written.size(), 101u);
  }
  text.SetText("42");
  // Equal values must not start a coroutine, and the text must stay untouched in the frames after.
  EXPECT_FALSE(ShowReadyUserInfo::ShowTextWithRall(42, 42, &text).IsActive()) << "no change, no roll";
  EXPECT_TRUE(Frames(text).empty());
}

TEST_F(TopBar, RefreshRollsBothCountersToTheCurrentBalance) {
  ShowReadyUserInfo* bar = LoadBar();
  engine::Time::SetTargetFrameRate(100);
  Player::ticket = 750;
  // The new item raises the sum from 8 to 12, so the second counter has to roll as well.
  Player::itemDict[2003] = 4;
  lobby->RefreshClientUserInfoUI();
  engine::Runtime::RunFrames(2);  // dispatched, first step written
  // The gap from 500 to 750 is 250, so the first step lands on 700. The items differ by only 4, so
  // their counter moves from 8 to 9.
  EXPECT_EQ(TextOf(bar->coinText1), "700");
  EXPECT_EQ(TextOf(bar->coinText2), "9");
  // From 700 on, 50 single steps of 0.01 s remain, which fit into 0.6 seconds.
  engine::Runtime::RunFor(0.6);
  EXPECT_EQ(TextOf(bar->coinText1), "750");
  EXPECT_EQ(TextOf(bar->coinText2), "12");
  // A counter that does not read as an integer is written at once.
  bar->coinText1->SetText("tickets");
  Player::ticket = 760;
  bar->ShowInfoWithRallText();
  EXPECT_EQ(TextOf(bar->coinText1), "760");
}

TEST_F(TopBar, SetWithoutRollChangesOnlyTheGivenCounters) {
  ShowReadyUserInfo* bar = LoadBar();
  // A negative number means that this counter is to be left alone, so -1 keeps the tickets at 500.
  lobby->RefreshClientUserTicketAndItemUIWithOutRall(-1, 12);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(TextOf(bar->coinText1), "500");
  EXPECT_EQ(TextOf(bar->coinText2), "12");
  lobby->RefreshClientUserTicketAndItemUIWithOutRall(40, -5);
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(TextOf(bar->coinText1), "40");
  EXPECT_EQ(TextOf(bar->coinText2), "12");
  // A set stops the counter's roll, so the roll never writes over it.
  Player::ticket = 900;
  bar->ShowInfoWithRallText();
  lobby->RefreshClientUserTicketAndItemUIWithOutRall(100, -1);
  // The stopped roll from 40 to 900 would have needed 61 steps: a jump to 840 and 60 single ones.
  // Two seconds give it time to show up if it were still running.
  engine::Runtime::RunFor(2.0);
  EXPECT_EQ(TextOf(bar->coinText1), "100");
  // Without a counter only a line is written.
  engine::Destroy(&bar->coinText2->Object());
  // The frame lets the destruction take effect before the next message is handled.
  engine::Runtime::RunFrames(1);
  lobby->RefreshClientUserTicketAndItemUIWithOutRall(7, 7);
  engine::Runtime::RunFrames(2);
  // One missing counter is enough to drop the whole update, so the first counter keeps 100
  // although it still exists.
  EXPECT_EQ(TextOf(bar->coinText1), "100");
  EXPECT_TRUE(log.Contains("RefreshUserUserTicketAndItemWithoutRall: the counters are missing"));
}

constexpr const char* kUserInfo = ShowReadyUserInfo::kUserInfoBundle;

// The user-center window: loaded with its bundle the first time, made from the cached bundle after
// its close, and the live window shown again when it exists.
TEST_F(TopBar, UserCenterWindowThroughThePopUpQueue) {
  // The same bytes are installed and opened below, so the digest is taken from exactly the script
  // that the window will load.
  const std::string bundle = BundleBytesFromSource(kUserInfo);
  PlaceBundle(kUserInfo, bundle);
  // The close button's script runs only when the published digest list carries it.
  testsupport::DigestSigner signer;
  auto index = engine::Bundle::OpenBytes(bundle, "uiuserinfo");
  ASSERT_TRUE(index);
  auto script = index->Load<engine::TextAsset>("UIUserInfoClose");
  ASSERT_TRUE(script);
  // The entry's name joins bundle path and asset name with '#'.
  signer.Add(std::string(kUserInfo) + "#UIUserInfoClose", script->bytes);
  engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
  signer.WriteTo(persistent);
  // Reload comes after the key and the list file are both in place, since it has to pick up the
  // new list.
  bingo::ScriptTrust::Reload();
  index->Close(false);

  LoadBar();
  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyTopBar/userCenterBtn"));
  // The first opening loads the bundle from disk and gets three frames; the later one from the
  // cache needs just one.
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(WindowsOnScreen(*mid), "userCenter");
  EXPECT_TRUE(bingo::ABManager::DicContainsAB(bingo::ABName::UserInfo)) << "cached for the next time";
  EXPECT_FALSE(log.Contains("script refused"));

  // The tap runs the window's own script, so an empty screen and an empty queue show that the
  // script was accepted and did close the window.
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/userCenter/closeBtn"));
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(WindowsOnScreen(*mid), "");
  EXPECT_TRUE(mid->pushPrefabArr.empty());

  ASSERT_TRUE(engine::UiDriver::Tap("Canvas/ReadyTopBar/userCenterBtn2"));
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(WindowsOnScreen(*mid), "userCenter") << "from the cached bundle";
  engine::SceneObject* window = mid->blackBg->Child(0);
  // The window is hidden without being closed, so it still exists under the background when the
  // user center is asked for again.
  window->SetActive(false);
  PlayerBar()->ShowUserCenter();
  EXPECT_TRUE(window->ActiveSelf()) << "the live window is shown again";
  // A second child would mean that a new window was made beside the live one.
  EXPECT_EQ(mid->blackBg->ChildCount(), 1);
}

// A user-info bundle that does not load names its path and hands the queue on: the next window
// shows, and with none left the dimmed background goes.
TEST_F(TopBar, FailedUserInfoBundleHandsTheQueueOn) {
  ShowReadyUserInfo* bar = LoadBar();
  // No user-info bundle is placed in this test, so the load started here must fail.
  bar->BtnClick();
  bool nextShown = false;
  // This entry waits behind the failing one. Its callback stands in for a window: it notes that it
  // ran and turns the background on, as a shown window would have it.
  mid->AddPush(bingo::ABName::None, "", "", 0, nullptr,
               [&] {
                 nextShown = true;
                 mid->blackBg->SetActive(true);
               },
               false, true, 3, true);
  engine::Runtime::RunFrames(3);
  EXPECT_GE(LogCount(engine::LogType::Error, kUserInfo), 1);
  EXPECT_TRUE(nextShown);
  mid->CloseAndShowNext();

  bar->BtnClick();
  engine::Runtime::RunFrames(3);
  EXPECT_FALSE(mid->blackBg->ActiveSelf()) << "no dimmed screen is left behind";
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

// The queue outlives the room's scene: an entry whose bar has gone hands the queue on, and a window
// whose bundle is still loading when the bar goes still opens.
TEST_F(TopBar, UserCenterOutlivesTheBar) {
  PlaceBundle(kUserInfo, BundleBytesFromSource(kUserInfo));
  ShowReadyUserInfo* bar = LoadBar();
  bar->BtnClick();
  // The bar goes before any frame has run, so the bundle is still loading when its owner
  // disappears.
  Unload(canvas->FindChild("ReadyTopBar"));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(WindowsOnScreen(*mid), "userCenter");
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(1);

  bar = LoadBar();
  mid->blackBg->SetActive(true);  // another window is on screen; the user center waits behind it
  // The empty entry plays the window already on screen. The click therefore only queues the user
  // center, and the size of 2 confirms that it waits.
  mid->pushPrefabArr.push_back(std::make_shared<bingo::PushModel>());
  bar->BtnClick();
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u);
  Unload(canvas->FindChild("ReadyTopBar"));
  mid->CloseAndShowNext();
  engine::Runtime::RunFrames(2);
  EXPECT_GE(LogCount(engine::LogType::Error, "the player bar is gone"), 1);
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "the entry does not hold the queue";
  // With nothing left to show, the background has to go too, or the screen would stay dimmed.
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
}

}  // namespace
}  // namespace roomtest
