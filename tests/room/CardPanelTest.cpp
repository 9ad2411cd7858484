// The card panel of the shipped lower half: the multiple buttons and what they show, the level gate
// and the lock images, the click guard and the purchase event 1033, the card reply 131 with its panel
// swap, the replies 509 and 511, the tutorial's card step and the multiple guide, and the pair parser.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/csvBetChangeModel.h"
#include "engine/media/Audio.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTester.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/GuideCanvasControl.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CardChooseClick.h"
#include "room/RoomPanelsWorld.h"
#include "sdk/SdkScript.h"

namespace roomtest {
namespace {

using bingo::CardChooseClick;
using bingo::PackCommand;
using bingo::Player;

// UiDriver takes paths from the canvas root, while Active and Lower take theirs from below the
// lower half, so the same button is "Btn3" for Tap and "UICardChoose/Btn3" for Active.
constexpr const char* kPanel = "Canvas/ReadyLowerHalf/UICardChoose/";

// The card reply 131 as the hall server sends it.
std::shared_ptr<bingo::Package> CardReply(int32_t balance, int16_t cards, int16_t multiple = 0, int32_t mapId = 1) {
  // The fields go out by position, with no names or tags, so their order and integer widths must
  // match what the panel reads. The braced types below fix the width of each constant.
  bingo::Package p(PackCommand::SC_UserChooseCard_Ret);
  p.Write(balance);
  p.Write(int16_t{3});   // bingo number
  p.Write(mapId);
  p.Write(cards);
  p.Write(multiple);
  p.Write(int16_t{12});  // rounds
  p.Write(int16_t{4});   // wins
  p.Write(int16_t{33});  // win rate
  return RoomPanelsWorld::Received(p);
}

// Fixture for the panel's tests. Clicks go in through Tap or a direct handler call, replies
// through Deliver, and results are read from Player, the scene objects and the events in heard.
class CardPanel : public RoomPanelsWorld {
 protected:
  // The panel picks up the Player fields when it loads, so a test sets level, multiple and
  // tutorial state before calling this. The check is not fatal: a missing panel still comes back
  // as null.
  CardChooseClick* LoadPanel() {
    Load("ReadyLowerHalf");
    CardChooseClick* card = CardChoose();
    EXPECT_TRUE(card);
    return card;
  }
  // Reads the object's own flag, so a hidden parent does not make it false. A wrong path returns
  // false too, but it also records a failure, which keeps an EXPECT_FALSE on a mistyped path from
  // passing.
  bool Active(const std::string& path) const {
    auto* obj = Lower(path);
    EXPECT_TRUE(obj) << path;
    return obj && obj->ActiveSelf();
  }
  bool Interactable(const engine::Ref<engine::Button>& button) const { return button && button->interactable; }
  // Counts from the last heard.clear(), so tests clear before the click they measure and run a few
  // frames before they ask.
  size_t Purchases() const { return Heard(PackCommand::CC_ChooseCardForLua).size(); }
  // Goes through the driver's hit test, so a covered button fails here, whereas calling a handler
  // such as Btn3Click skips that test. The fatal assertion leaves only this helper; the calling
  // test goes on.
  void Tap(const std::string& below) {
    const std::string path = std::string(kPanel) + below;
    ASSERT_TRUE(engine::UiDriver::Tap(path)) << engine::UiDriver::WhyNotTappable(path);
  }
};

TEST_F(CardPanel, StartPlaysTheLevelMusicAndPostsThePricesOfTheStoredMultiple) {
  Player::userChooseHardLevelId = 2;
  CardChooseClick* card = LoadPanel();
  EXPECT_EQ(card->hardLevelId, 2);
  EXPECT_TRUE(Active("UICardChoose/TrerleLevelObj"));
  engine::Runtime::RunFrames(2);
  auto* music = Channel(0);
  ASSERT_TRUE(music && music->clip);
  EXPECT_EQ(music->clip->name, "Game1_bg_music");
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->loop);
  auto prices = Heard(PackCommand::CC_RefreshCardPrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(Ints(prices[0], 1), std::vector<int32_t>{3}) << "Bet_num of bet row 2";
}

// Sets the id directly and redraws, so neither the step buttons nor the unlock levels take part.
// At the ends of the range, 0 and 3, one button goes dead.
TEST_F(CardPanel, EachMultipleShowsItsObjectAndButtons) {
  CardChooseClick* card = LoadPanel();
  struct Case {
    int32_t id;
    bool decrease, increase;
    const char *decreasePicture, *increasePicture, *shown;
  };
  // The picture names run against intuition: the "_enable" pictures belong to the button that
  // cannot be pressed, and the "_default" ones to the button that can.
  const Case cases[] = {
      {0, false, true, "Ready/reduce_enable", "Ready/add_default", "NormalLevelObj"},
      {1, true, true, "Ready/reduce_default", "Ready/add_default", "DoubleLevelObj"},
      {2, true, true, "Ready/reduce_default", "Ready/add_default", "TrerleLevelObj"},
      {3, true, false, "Ready/reduce_default", "Ready/add_enable", "EpicLevelObj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    card->hardLevelId = c.id;
    card->UpdateHardLevelUI();
    EXPECT_EQ(Interactable(card->leftEasyBtn), c.decrease);
    EXPECT_EQ(Interactable(card->rightHardBtn), c.increase);
    EXPECT_EQ(SpriteName(&card->leftEasyBtn->Object()), c.decreasePicture);
    EXPECT_EQ(SpriteName(&card->rightHardBtn->Object()), c.increasePicture);
    // All four objects are checked in each pass, so one left showing from the previous multiple is
    // caught as well.
    for (const char* obj : {"NormalLevelObj", "DoubleLevelObj", "TrerleLevelObj", "EpicLevelObj"})
      EXPECT_EQ(Active(std::string("UICardChoose/") + obj), std::string(obj) == c.shown) << obj;
  }
  // Another value changes nothing shown.
  card->hardLevelId = 7;
  // The loop ended on id 3, so "unchanged" here means the fourth object is still shown and the
  // increase button still dead.
  card->UpdateHardLevelUI();
  EXPECT_TRUE(Active("UICardChoose/EpicLevelObj"));
  EXPECT_FALSE(Interactable(card->rightHardBtn));
}

TEST_F(CardPanel, MultipleButtonsStayInRangeAndStoreTheChoice) {
  Player::level = 30;
  CardChooseClick* card = LoadPanel();
  // Drops the events posted while loading, so that the count below covers the clicks alone.
  heard.clear();
  card->EasyClick();
  EXPECT_EQ(card->hardLevelId, 0) << "never below 0";
  // From 0, three clicks reach 3 and the last two have nowhere to go.
  for (int i = 0; i < 5; ++i) card->HardClick();
  EXPECT_EQ(card->hardLevelId, 3) << "never above 3";
  EXPECT_EQ(Player::userChooseHardLevelId, 3);
  // The fallback -1 is no valid multiple, so an unwritten key cannot pass for a stored choice.
  EXPECT_EQ(engine::Prefs::GetInt(bingo::PrefsKeys::kUserChooseHardLevelId, -1), 3);
  engine::Runtime::RunFrames(20);
  // One decrease and five increases make 6. Three of them changed nothing, so the redraw event and
  // the sound follow the click, not the change.
  EXPECT_EQ(Heard(PackCommand::CC_PayOutChange).size(), 6u) << "every click asks the pay-out panel to redraw";
  int betChanges = 0;
  for (const auto& play : engine::Audio::PlayLog()) betChanges += play.clip == "Audio/Game/BetChange_effect";
  EXPECT_EQ(betChanges, 6);
}

TEST_F(CardPanel, GateAndLocksFollowTheMultiple) {
  // Level 7 lies between the unlock levels of x2 (5) and x3 (10), so a single step down turns the
  // panel from locked to open.
  Player::level = 7;
  Player::userChooseHardLevelId = 2;  // unlocks at 10
  CardChooseClick* card = LoadPanel();
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const std::string numBg = "UICardChoose/Btn" + std::to_string(i) + "/NumBgImage/";
    EXPECT_TRUE(Active(numBg + "LockImage"));
    EXPECT_FALSE(Active(numBg + "PriceText"));
  }
  heard.clear();
  // A locked button still accepts the tap; the refusal comes from the click handler, which answers
  // with the toast.
  Tap("Btn4");
  EXPECT_EQ(Toast(), "x3 unlock at level 10");
  EXPECT_FALSE(card->IsLevelAllowClick(1));
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Purchases(), 0u);
  EXPECT_EQ(card->btnClickDistanceTime, 0) << "a refused click starts no guard";

  card->EasyClick();  // x2 unlocks at 5
  for (int i = 1; i <= 4; ++i) {
    const std::string numBg = "UICardChoose/Btn" + std::to_string(i) + "/NumBgImage/";
    EXPECT_FALSE(Active(numBg + "LockImage")) << i;
    EXPECT_TRUE(Active(numBg + "PriceText")) << i;
  }
  Tap("Btn4");
  engine::Runtime::RunFrames(3);
  auto bought = Heard(PackCommand::CC_ChooseCardForLua);
  ASSERT_EQ(bought.size(), 1u);
  // The fourth button buys 8 cards, and the bet id is 1 because EasyClick stepped down from 2.
  EXPECT_EQ(Ints(bought[0], 3), (std::vector<int32_t>{1, 8, 1}));
}

TEST_F(CardPanel, TwoClicksWithinTheGuardPostOnePurchase) {
  Player::gameId = 1;
  Player::userChooseHardLevelId = 1;
  CardChooseClick* card = LoadPanel();
  heard.clear();
  Tap("Btn3");
  // The guard is a countdown in seconds. It starts just short of or at about two, is still running
  // after the first RunFor(1.0) below, and has reached 0 after the second.
  EXPECT_GT(card->btnClickDistanceTime, 1.9f);
  ASSERT_TRUE(bingo::NetToSever::Instance);
  EXPECT_TRUE(bingo::NetToSever::Instance->startNetToSever) << "the busy overlay waits for the reply";
  // No frames are run by the test between the two taps, so this one still reaches the button and
  // it is the guard that must refuse it.
  Tap("Btn3");
  // Once shown, the busy overlay takes the taps; the panel's own guard still stands behind it.
  engine::Runtime::RunFor(1.0);
  EXPECT_NE(engine::UiDriver::WhyNotTappable(std::string(kPanel) + "Btn3"), "");
  // Calls the handler directly, because a tap would stop at the overlay and prove nothing about
  // the guard.
  card->Btn3Click();
  engine::Runtime::RunFrames(3);
  auto bought = Heard(PackCommand::CC_ChooseCardForLua);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Ints(bought[0], 3), (std::vector<int32_t>{1, 4, 1})) << "game id, card count, bet id";
  // The guard lapses when no reply comes, and the player may click again.
  engine::Runtime::RunFor(1.0);
  EXPECT_EQ(card->btnClickDistanceTime, 0);
  card->Btn1Click();
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Purchases(), 2u);
  int sounds = 0;
  for (const auto& play : engine::Audio::PlayLog()) sounds += play.clip == "Audio/Game/SelectCard_effect";
  // Two taps and two direct calls make 4, although only two purchases went out.
  EXPECT_EQ(sounds, 4) << "every click sounds, refused or not";
}

TEST_F(CardPanel, CardReplyOverCardCounts) {
  struct Case {
    int16_t cards;
    int32_t index;  // 0: no button chosen
    const char* pack;
  };
  // The counts double from button to button: 1, 2, 4 and 8 cards belong to buttons 1 to 4. A count
  // of 3 fits no button and covers a reply that selects nothing.
  const Case cases[] = {{1, 1, "Ready/card_pack_1"},
                        {2, 2, "Ready/card_pack_2"},
                        {4, 3, "Ready/card_pack_3"},
                        {8, 4, "Ready/card_pack_4"},
                        {3, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    // Player is static and outlives the panel that each pass unloads, so the fields the reply
    // changes are put back first. With 500 here and 470 in the reply, the old and new balances can
    // be told apart.
    Player::ticket = 500;
    Player::hasSelectCard = false;
    CardChooseClick* card = LoadPanel();
    // Taken before the reply, since the swap animates this scale and has to restore it.
    const float scale = card->UICardChoose->GetTransform().LocalScale().x;
    // Starts the guard by hand, so the reply's reset to 0 shows without a purchase being made
    // first.
    card->btnClickDistanceTime = 1.5f;
    heard.clear();
    Deliver(CardReply(470, c.cards, 2));
    EXPECT_EQ(card->btnClickDistanceTime, 0);
    EXPECT_EQ(Player::ticket, 470);
    EXPECT_EQ(Player::oldTicketNum, 500);
    EXPECT_EQ(Player::userChooseCardNum, c.cards);
    EXPECT_EQ(Player::bingo_num, 3);
    EXPECT_EQ(Player::roundNumForGame, 12);
    EXPECT_EQ(Player::win, 4);
    EXPECT_EQ(Player::winRate, 33);
    EXPECT_EQ(card->selectIndex, c.index);
    EXPECT_EQ(Heard(PackCommand::CC_RefreshUserInfoShowUI).size(), 1u);
    EXPECT_TRUE(Active("UICardChoose/SelectObj"));
    EXPECT_FALSE(Active("UIRoomInformation/RoomInformationDetailBtn")) << "no way back after a purchase";
    // The unmatched count still updates the balance and the statistics above, but it does not
    // count as a choice.
    EXPECT_EQ(Player::hasSelectCard, c.index != 0);
    for (int i = 1; i <= 4; ++i) {
      const std::string btn = "UICardChoose/Btn" + std::to_string(i);
      EXPECT_EQ(Active(btn + "/SeleceImg" + std::to_string(i)), i == c.index) << i;
      // After 4 cards only button 3 stays usable. With no match all four stay usable, so the
      // player is not locked out.
      EXPECT_EQ(Lower(btn)->Get<engine::Button>()->interactable, c.index == 0 || i == c.index) << i;
    }
    // The swap waits a second, then plays the sequencer's steps.
    engine::Runtime::RunFor(0.8);
    // At 0.8 s the swap has not begun. The next 0.6 s bring the time to 1.4 s, past the one-second
    // wait and the swap's animation.
    EXPECT_TRUE(Active("UICardChoose"));
    engine::Runtime::RunFor(0.6);
    EXPECT_EQ(Active("UICardChoose"), c.index == 0);
    EXPECT_EQ(Active("UIRoomInformation"), c.index != 0);
    if (c.index != 0) {
      EXPECT_FLOAT_EQ(card->UICardChoose->GetTransform().LocalScale().x, scale) << "the former scale is back";
      EXPECT_EQ(SpriteName(Lower("UIRoomInformation/ReadySelectImg")), c.pack);
    }
    // Removes the whole lower half, so the next pass loads a panel with no selection or swap left
    // over.
    Unload(Lower(""));
  }
}

TEST_F(CardPanel, CardReplySendsTheRoundEventsAndEndsTheBusyOverlay) {
  LoadPanel();
  // A real purchase raises the busy overlay, which the reply then has to take down.
  Tap("Btn2");
  ASSERT_TRUE(bingo::NetToSever::Instance->startNetToSever);
  // Cleared after the tap, so the list holds only what the reply itself reports.
  sdk::CallRecord::Clear();
  Deliver(CardReply(470, 2, 1));
  EXPECT_FALSE(bingo::NetToSever::Instance->startNetToSever);
  std::vector<std::string> events;
  for (const auto& call : SdkCalls("attribution"))
    if (call["call"] == "TrackEvent") events.push_back(call["args"]["name"]);
  // The comparison covers order as well as content. The 2 comes from the card count and the 1
  // before "multiple" from the reply's multiple.
  EXPECT_EQ(events, (std::vector<std::string>{"GameRound", "GameRound-2-Card", "GameRound-1-multiple", "MainGame-1"}));
}

TEST_F(CardPanel, PurchaseAfterAChoiceIsRefused) {
  LoadPanel();
  Deliver(CardReply(470, 4));
  // Long enough for the swap to finish, and the reply has already zeroed the guard, so the refusal
  // below can only come from the selection, not from the timer.
  engine::Runtime::RunFor(2.5);
  heard.clear();
  EXPECT_FALSE(CardChoose()->isTimeAndSelectIndexAllowClick());
  // Called directly, since the buttons are hidden once the room information has replaced them.
  CardChoose()->Btn1Click();
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Purchases(), 0u);
}

TEST_F(CardPanel, CanJoinFollowsTheFirstFieldOf509) {
  LoadPanel();
  struct Case {
    bool before;
    uint8_t field;
    bool after;
  };
  // 1 allows joining and 0 forbids it. Any other value must leave the flag alone, so 2 is tried
  // from both starting states.
  const Case cases[] = {{false, 1, true}, {true, 0, false}, {true, 2, true}, {false, 2, false}};
  for (const Case& c : cases) {
    Player::canJoinGame = c.before;
    bingo::Package p(PackCommand::GC_SelectCardAndMult_Ret);
    p.Write(c.field);
    p.Write(int32_t{2});
    p.Write(int32_t{40});
    p.Write(int32_t{9});
    Deliver(Received(p), 2);
    EXPECT_EQ(Player::canJoinGame, c.after) << int(c.field) << " after " << c.before;
  }
}

// Only the first field varies between calls; the rest are fixed filler for the positional layout.
std::shared_ptr<bingo::Package> Reconnect(int16_t isNext) {
  bingo::Package p(PackCommand::GC_ReconnectToGetInfo_Ret);
  p.Write(isNext);
  p.Write(int16_t{1});
  p.Write(int32_t{61000});
  p.Write(int16_t{0});
  return RoomPanelsWorld::Received(p);
}

// After a reconnect the buttons reopen for the next round, and a purchase goes through again.
TEST_F(CardPanel, ReopenedChoiceBuysForTheNextRound) {
  CardChooseClick* card = LoadPanel();
  // Selects button 2 and, after the wait, swaps the panels, which gives the reopening something to
  // undo.
  Deliver(CardReply(470, 2));
  engine::Runtime::RunFor(1.5);
  ASSERT_TRUE(Active("UIRoomInformation"));

  // Sent first as the counter-check: the same reply with 0 must not reopen anything.
  Deliver(Reconnect(0), 2);
  EXPECT_TRUE(Active("UIRoomInformation")) << "isNext 0 changes nothing";
  EXPECT_EQ(card->selectIndex, 2);

  Deliver(Reconnect(1), 2);
  EXPECT_TRUE(Active("UICardChoose"));
  EXPECT_FALSE(Active("UIRoomInformation"));
  EXPECT_FALSE(Player::hasSelectCard);
  EXPECT_EQ(Player::userChooseCardNum, 0);
  EXPECT_EQ(card->selectIndex, 0);
  for (int i = 1; i <= 4; ++i) {
    const std::string btn = "UICardChoose/Btn" + std::to_string(i);
    EXPECT_TRUE(Lower(btn)->Get<engine::Button>()->interactable) << i;
    EXPECT_FALSE(Active(btn + "/SeleceImg" + std::to_string(i))) << i;
  }
  EXPECT_TRUE(Active("UICardChoose/SelectObj")) << "stays as it was";
  EXPECT_FALSE(Active("UIRoomInformation/RoomInformationDetailBtn")) << "stays as it was";

  heard.clear();
  // Works only because the selection was cleared above; with an index still set, the click would
  // be refused as after any finished purchase.
  Tap("Btn1");
  engine::Runtime::RunFrames(3);
  ASSERT_EQ(Purchases(), 1u);
  Deliver(CardReply(460, 1));
  EXPECT_EQ(card->selectIndex, 1);
  EXPECT_TRUE(Player::hasSelectCard);
}

TEST_F(CardPanel, TutorialHighlightsTheTwoCardButtonUntil1010) {
  Player::hasOverGuide = false;
  // False stands for a guide that is still speaking; the card button buys nothing until its
  // sequence sets this to true.
  guide->isReadyToClickNext = false;
  CardChooseClick* card = LoadPanel();
  EXPECT_TRUE(Active("UICardChoose/guideBlackImage"));
  auto* btn2 = &card->Btn2->Object();
  // The highlight gives the button a canvas of its own, sorted above the dark layer, plus a hit
  // tester. Together they leave it the one card button that can be tapped here.
  auto* lifted = btn2->Get<engine::Canvas>();
  ASSERT_TRUE(lifted);
  EXPECT_TRUE(lifted->overrideSorting);
  EXPECT_EQ(lifted->sortingOrder, 1);
  EXPECT_TRUE(btn2->Get<engine::HitTester>());
  EXPECT_TRUE(card->RedKuangImage->ActiveSelf());
  ASSERT_TRUE(card->RedKuangImage->Get<engine::Canvas>());
  EXPECT_EQ(card->RedKuangImage->Get<engine::Canvas>()->sortingOrder, 1);
  // The step is recorded as soon as the highlight appears, before the guide has spoken or anything
  // is bought.
  EXPECT_EQ(Player::guideProgressArr, std::vector<std::string>{"2"});
  EXPECT_EQ(engine::UiDriver::WhyNotTappable(std::string(kPanel) + "Btn2"), "");
  EXPECT_NE(engine::UiDriver::WhyNotTappable(std::string(kPanel) + "Btn1"), "") << "under the dark layer";

  // While the guide still speaks the button only sounds.
  heard.clear();
  Tap("Btn2");
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Purchases(), 0u);

  // Lets the guide's sequence run out: the figure has moved to its place, the speech is shown and
  // the flag is set.
  engine::Runtime::RunFor(3.1);
  auto* npc = guide->NPCModel.Get();
  const auto pos2 = guide->NPCPos2->GetTransform().Position();
  EXPECT_NEAR(npc->GetTransform().Position().x, pos2.x, 0.01);
  EXPECT_NEAR(npc->GetTransform().Position().y, pos2.y, 0.01);
  EXPECT_TRUE(guide->NPCSayKuangImage->ActiveSelf());
  EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "Buy cards to start!");
  EXPECT_TRUE(guide->isReadyToClickNext);

  Tap("Btn2");
  engine::Runtime::RunFrames(4);
  auto bought = Heard(PackCommand::CC_ChooseCardForLua);
  ASSERT_EQ(bought.size(), 1u);
  // Two cards at bet id 0, the lowest multiple.
  EXPECT_EQ(Ints(bought[0], 3), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(card->btnClickDistanceTime, 0) << "no guard in the tutorial";
  EXPECT_FALSE(bingo::NetToSever::Instance->startNetToSever) << "no busy overlay in the tutorial";
  ASSERT_EQ(Heard(PackCommand::CC_HideGuideToDefult).size(), 1u);
  // The added components are removed, not merely switched off, so the button sorts and takes hits
  // with the rest of the panel again.
  EXPECT_FALSE(btn2->Get<engine::Canvas>());
  EXPECT_FALSE(btn2->Get<engine::HitTester>());
  EXPECT_FALSE(card->RedKuangImage->ActiveSelf());
  EXPECT_FALSE(card->RedKuangImage->Get<engine::Canvas>());
  EXPECT_FALSE(Active("UICardChoose/guideBlackImage"));
  EXPECT_FALSE(guide->blackBg->ActiveSelf());
  const auto pos0 = guide->NPCPos0->GetTransform().Position();
  EXPECT_NEAR(npc->GetTransform().Position().x, pos0.x, 0.01);
  EXPECT_EQ(engine::UiDriver::WhyNotTappable(std::string(kPanel) + "Btn1"), "");
}

TEST_F(CardPanel, HighlightEndedEarlyStopsTheGuideWithoutCompleting) {
  Player::hasOverGuide = false;
  guide->isReadyToClickNext = false;
  LoadPanel();
  // Stops midway, before the speech text has appeared.
  engine::Runtime::RunFor(0.5);
  lobby->HideGuideToDefult();
  // Longer than the whole sequence takes in the tutorial test, so a sequence that had survived the
  // call would have set the text and the flag by now.
  engine::Runtime::RunFor(4.0);
  EXPECT_FALSE(guide->isReadyToClickNext) << "the sequence never reached its end";
  EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "");
  EXPECT_FALSE(guide->NPCSayKuangImage->ActiveSelf());
}

TEST_F(CardPanel, RecordedTutorialStepOnlyStoresTheProgress) {
  Player::hasOverGuide = false;
  // With "2" already among the recorded steps the highlight is skipped, and the list is written to
  // the preferences joined by commas.
  Player::guideProgressArr = {"1", "2"};
  CardChooseClick* card = LoadPanel();
  EXPECT_EQ(engine::Prefs::GetString(bingo::PrefsKeys::kGuideProgress), "1,2");
  EXPECT_FALSE(Active("UICardChoose/guideBlackImage"));
  EXPECT_FALSE(card->Btn2->Object().Get<engine::Canvas>());
}

TEST_F(CardPanel, MultipleGuideRunsOncePerInstallForLevel20FromTheHall) {
  struct Case {
    int32_t level;
    bool fromHall;
    bool runs;
  };
  // The order matters, because no pass clears the stored flag. The first two cases must run while
  // it is unset, the third sets it, and the fourth finds it set.
  const Case cases[] = {{19, true, false}, {20, false, false}, {20, true, true}, {25, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " from hall " << c.fromHall);
    Player::level = c.level;
    Player::isFromHallToReady = c.fromHall;
    CardChooseClick* card = LoadPanel();
    EXPECT_EQ(card->IsShowDoubleHardLevelGuide, c.runs);
    EXPECT_EQ(guide->blackBg->ActiveSelf(), c.runs);
    if (c.runs) {
      EXPECT_EQ(engine::Prefs::GetInt(bingo::PrefsKeys::kHasShowDoubleHardLevel, 0), 1);
      EXPECT_EQ(guide->GetTarget(), &card->rightHardBtn->Object());
      engine::Runtime::RunFor(2.1);
      const auto pos5 = guide->NPCPos5->GetTransform().Position();
      EXPECT_NEAR(guide->NPCModel->GetTransform().Position().x, pos5.x, 0.01);
      EXPECT_NEAR(guide->NPCModel->GetTransform().Position().y, pos5.y, 0.01);
      EXPECT_EQ(guide->SayText->Get<engine::Text>()->GetText(), "Try Double Mode，get more rewards!");
      heard.clear();
      card->HardClick();
      EXPECT_EQ(card->hardLevelId, 1);
      // At multiple 1 both buttons are normally usable, as the table of multiples above shows.
      // Here the guided click leaves both dead and greyed instead.
      EXPECT_FALSE(card->leftEasyBtn->interactable);
      EXPECT_FALSE(card->rightHardBtn->interactable);
      EXPECT_TRUE(card->rightHardBtn->Object().Get<engine::Image>()->GetMaterial()) << "greyed";
      engine::Runtime::RunFrames(4);
      EXPECT_EQ(Heard(PackCommand::CC_HideGuideToDefult).size(), 1u);
      EXPECT_FALSE(guide->blackBg->ActiveSelf());
    }
    Unload(Lower(""));
  }
}

TEST_F(CardPanel, HandleDicReadsKeyValuePairs) {
  std::map<int32_t, int32_t> dic;
  // Entries are split at "|" and each into key and value at "#". The last entry, "3", has no value
  // and is dropped.
  CardChooseClick::HandleDic("1#5|2#7|3", dic);
  EXPECT_EQ(dic, (std::map<int32_t, int32_t>{{1, 5}, {2, 7}}));
  // The map is merged into, not cleared: key 1 is overwritten and key 2 from the previous call
  // stays.
  CardChooseClick::HandleDic("1#9", dic);
  EXPECT_EQ(dic, (std::map<int32_t, int32_t>{{1, 9}, {2, 7}}));
  // A value that is no number, an entry with three parts and an empty entry are each skipped
  // without ending the parse, so 6 still arrives, negative value included.
  CardChooseClick::HandleDic("4#x|5#1#2||6#-6", dic);
  EXPECT_EQ(dic, (std::map<int32_t, int32_t>{{1, 9}, {2, 7}, {6, -6}}));
}

// A bet table without the current multiple's row: the gate refuses with an error naming the bet id,
// nothing is posted, and prices and locks stay.
TEST_F(CardPanel, MissingBetRowRefusesAndKeepsLocksAndPrices) {
  {
    // Binary mode keeps the line ends exactly as written, and the enclosing block closes the
    // stream so the rows are on disk before they are read.
    std::ofstream table(persistent / "config" / "Mod_BetChange_short.csv", std::ios::binary | std::ios::trunc);
    table << "Id,Name,Unlock_level,Bet_num\r\n0,x1,1,1\r\n1,x2,5,2\r\n3,x4,20,4\r\n";
  }
  // Reset comes before the read so that no earlier row with id 2 can stand in for the missing one.
  bingo::csvBetChangeModel::Reset();
  bingo::csvBetChangeModel::ReadFromCSV("/config/Mod_BetChange_short.csv");
  // Level 3 is below x2's unlock level 5, so there is a visible lock whose survival can be
  // checked.
  Player::level = 3;
  Player::userChooseHardLevelId = 1;
  CardChooseClick* card = LoadPanel();
  ASSERT_TRUE(Active("UICardChoose/Btn1/NumBgImage/LockImage")) << "x2 is locked at level 3";
  heard.clear();
  card->HardClick();  // to bet id 2, which the table lacks
  engine::Runtime::RunFrames(3);
  EXPECT_GE(LogCount(engine::LogType::Error, "bet id 2"), 1);
  EXPECT_TRUE(Heard(PackCommand::CC_RefreshCardPrice).empty());
  EXPECT_TRUE(Active("UICardChoose/Btn1/NumBgImage/LockImage")) << "locks stay as they were";
  // The step to bet id 2 has already logged the error at least once, so the tap is measured
  // against this count and must add exactly one.
  const int before = LogCount(engine::LogType::Error, "bet id 2");
  Tap("Btn1");
  engine::Runtime::RunFrames(3);
  EXPECT_EQ(Purchases(), 0u);
  // Without the row there is no unlock level to name, so the player gets no toast and the refusal
  // shows only in the log.
  EXPECT_EQ(Toast(), "");
  EXPECT_EQ(LogCount(engine::LogType::Error, "bet id 2"), before + 1);
}

}  // namespace
}  // namespace roomtest
