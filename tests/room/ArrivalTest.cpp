// The ready room's arrival after a round: the balance refreshes for the top bar, the level-up window
// with its reward rows, the card-pack notice, the point-unlock window, the rate-us prompt, and the
// windows one after the other through the pop-up queue. The shipped scene and sample tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/csvLevelModel.h"
#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/EvaluateModelControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CountDownToBegain.h"
#include "sdk/SdkScript.h"
#include "support/RoomWorld.h"

namespace {

using namespace bingo;

// The commands as plain integers, the form in which they are passed to Listen and compared with
// the mid of a pack.
constexpr int32_t k1004 = static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI);
constexpr int32_t k1011 = static_cast<int32_t>(PackCommand::CC_RefreshUserTicketAndItemWithoutRall);
constexpr int32_t k1031 = static_cast<int32_t>(PackCommand::CC_GetLevelUpReward);

// Puts the player in the state of somebody returning from a settled round. Tests change the Player
// fields before EnterReady, because the arrival reads them there; changing them afterwards does
// not alter what was already queued.
class Arrival : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    // Listening starts before any test enters the room, so the events of the arrival itself end up
    // in heard.
    Listen(k1004);
    Listen(k1011);
    Listen(k1031);
    // Back from a settled round that took the player to level 6.
    Player::level = 6;
    // The current balances already contain the level reward: 2000 tickets and 5 + 4 = 9 items. The
    // old values, 1500 and 6, are those from before the round.
    Player::ticket = 2000;
    Player::itemDict = {{2001, 5}, {2002, 4}};
    Player::oldTicketNum = 1500;
    Player::oldItenNum = 6;
    Player::vipPoint = 10;
    Player::hasGetSettlement = true;
    Player::showLevelUpModel = true;
    // With step 2 in this list the queue opens its windows on arrival; a list holding just step 1
    // keeps them waiting.
    Player::guideProgressArr = {"1", "2"};
  }

  // The local events the top bar was sent, in order: "1011 t i" or "1004".
  std::vector<std::string> BarEvents() const {
    std::vector<std::string> out;
    for (const auto& pack : heard) {
      if (pack->mid == k1004) out.push_back("1004");
      if (pack->mid == k1011) {
        // Tests call BarEvents several times over the same packs, so each pack is reset before its
        // integers are read again.
        pack->ResetLocalMessage();
        // Two separate statements keep the reads in body order, tickets before items; inside one
        // expression C++ would not fix which read runs first.
        const int32_t tickets = pack->ReadInt();
        const int32_t items = pack->ReadInt();
        out.push_back("1011 " + std::to_string(tickets) + " " + std::to_string(items));
      }
    }
    return out;
  }

  // Counts over the whole test, as nothing here empties heard. Expected values therefore include
  // the events of the arrival.
  int Count(int32_t command) const {
    int n = 0;
    for (const auto& pack : heard) n += pack->mid == command;
    return n;
  }

  // Gives an empty name when the object, its image or its sprite is missing, so a comparison fails
  // instead of crashing.
  static std::string SpriteOf(engine::SceneObject* o) {
    auto* image = o ? o->Get<engine::Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
  }

  // The reward rows: "<icon sprite> <amount text>" each, the VIP row last as "vip <text>".
  static std::vector<std::string> Rows(const CountDownToBegain& clock) {
    std::vector<std::string> rows;
    // The list exists only while the level-up window is open. After closing, ContentImage is empty
    // and this helper must not be called.
    engine::SceneObject* list = clock.ContentImage.Get();
    for (int i = 0; i < list->ChildCount(); ++i) {
      engine::SceneObject* row = list->Child(i);
      // A destroyed row remains a child until the engine removes it, and would otherwise be
      // counted next to its replacement.
      if (row->IsMarkedForDestroy()) continue;
      // The amount of the VIP row comes from the room's own text field, not from a NumText under
      // the row.
      if (row->Name() == CountDownToBegain::kVipRowName) {
        rows.push_back("vip " + clock.vipScoreText->GetText());
        continue;
      }
      auto* num = row->FindInChildren("NumText", true);
      rows.push_back(SpriteOf(row->FindInChildren("IconImage", true)) + " " +
                     (num ? num->Get<engine::Text>()->GetText() : std::string("?")));
    }
    return rows;
  }

  // An empty reference yields false, so the caller's assertion fails cleanly. The tap goes through
  // the UI driver by object path rather than calling the click handler directly.
  bool Tap(const engine::Ref<engine::Button>& button) {
    return button && engine::UiDriver::Tap(button->Object().Path());
  }

  // Searches everything recorded since the last CallRecord::Clear; a test that loops over cases
  // has to clear the record first or it finds the event of an earlier case.
  bool Sent(const std::string& event) const {
    for (const auto& call : SdkCalls("attribution"))
      if (call["call"] == "TrackEvent" && call["args"]["name"] == event) return true;
    return false;
  }

  bool Played(const std::string& clip) const {
    for (const auto& play : engine::Audio::PlayLog())
      if (play.clip == clip) return true;
    return false;
  }
};

TEST_F(Arrival, AfterASettledRoundAtANewLevelTheWindowsComeOneAfterTheOther) {
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  // Two entries as the queue's callers make them: the level-up window, then the point it unlocks.
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u);
  // The two entries agree in all these fields and differ in localPath, which is the way to tell
  // the level-up entry from the unlock entry.
  for (const auto& entry : mid->pushPrefabArr) {
    EXPECT_EQ(entry->abName, ABName::None);
    EXPECT_EQ(entry->prefabName, "");
    EXPECT_EQ(entry->msgId, 0);
    EXPECT_FALSE(entry->pack);
    EXPECT_TRUE(entry->doLocalPush);
    EXPECT_TRUE(entry->showBlackBgAlph);
    EXPECT_EQ(entry->type, 3);
    EXPECT_TRUE(entry->clearBgBeforeShow);
  }
  EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "ShowLevelUp");
  EXPECT_EQ(mid->pushPrefabArr[1]->localPath, "");

  // The level-up window is on screen with the rewards of the level just completed (level 5).
  ASSERT_TRUE(mid->blackBg->ActiveSelf());
  // A window is shown by moving it under the pop-up background, and closing it moves it back under
  // the clock object. The parent is therefore checked in both states.
  EXPECT_EQ(clock->LevelUp->Parent(), mid->blackBg.Get());
  EXPECT_TRUE(clock->LevelUp->ActiveInHierarchy());
  // The player is now level 6, and the reward belongs to the level just finished, 6 - 1 = 5.
  const int vip = csvLevelModel::GetLevelData(5)->Challenge_AwardsVIP;
  EXPECT_EQ(Rows(*clock), (std::vector<std::string>{"4001 x250", "2002_0 x3", "4100 x2",
                                                     "vip x" + std::to_string(vip)}));
  // The VIP points are added when the window opens, before the player closes it.
  EXPECT_EQ(Player::vipPoint, 10 + vip);
  EXPECT_TRUE(Played("Audio/Hall/LevelUp_effect"));
  EXPECT_TRUE(Sent("UserLevel-6"));

  // The bar: the balances from before the round, then from before the reward, then the current ones.
  engine::Runtime::RunFor(0.5);
  // The middle step is the current balance less the reward: 2000 - 250 = 1750 tickets and 9 - 2 =
  // 7 items. The closing 1004 carries no numbers in this list.
  EXPECT_EQ(BarEvents(), (std::vector<std::string>{"1011 1500 6", "1011 1750 7", "1004"}));
  EXPECT_EQ(Count(k1031), 1);

  // Closing it rolls the bar to the balances with the reward and hands on to the point-unlock window.
  ASSERT_TRUE(Tap(clock->LevelCloseButton));
  engine::Runtime::RunFor(0.2);
  EXPECT_FALSE(Player::showLevelUpModel);
  EXPECT_EQ(clock->LevelUp->Parent(), &clock->Object());
  EXPECT_FALSE(clock->LevelUp->ActiveSelf());
  EXPECT_FALSE(clock->ContentImage);
  EXPECT_EQ(BarEvents().back(), "1004");
  // One 1004 came from the arrival and the second from closing the window.
  EXPECT_EQ(Count(k1004), 2);
  // Level 6 wins no card pack.
  EXPECT_FALSE(clock->PetNumForLevelUpObj->ActiveSelf());

  // Closing removed the level-up entry. The unlock entry stays in the queue while its window is on
  // screen and leaves when that window closes.
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  EXPECT_EQ(clock->gamePointUnlockModel->Parent(), mid->blackBg.Get());
  EXPECT_TRUE(clock->gamePointUnlockModel->ActiveSelf());
  // The text is compared raw, with its colour tags, as GetText does not strip them.
  EXPECT_EQ(clock->unlockTitleText->GetText(), "<color=#fdc70aff>Level 6</color> game unlock!");
  EXPECT_EQ(SpriteOf(&clock->unlockPointImg->Object()), "6_icon_0");

  ASSERT_TRUE(Tap(clock->unlockSureBtn));
  engine::Runtime::RunFrames(2);
  EXPECT_FALSE(clock->gamePointUnlockModel->ActiveSelf());
  EXPECT_EQ(clock->gamePointUnlockModel->Parent(), &clock->Object());
  // With the last entry gone the background is hidden as well; left active, it would cover the
  // room with no window on it.
  EXPECT_TRUE(mid->pushPrefabArr.empty());
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
}

TEST_F(Arrival, TheCardPackNoticeFollowsTheLevelsCardCount) {
  struct Case {
    int level;
    bool shown;
    std::string cards;
  };
  // Level 4 gives the singular text, level 5 the plural form and level 6 no notice.
  for (const Case& c : {Case{4, true, "Win 1 card pack"}, Case{5, true, "Win 3 cards pack"}, Case{6, false, ""}}) {
    SCOPED_TRACE(c.level);
    Player::level = c.level;
    // Closing the window clears this flag, so it has to be set again for each case.
    Player::showLevelUpModel = true;
    // All cases share one fixture. Without stopping the queue and clearing the layer, the windows
    // of the previous case would still be there when the next visit starts.
    mid->Stop();
    mid->DestroyAllAndHidden();
    CountDownToBegain* clock = EnterReady();
    ASSERT_TRUE(clock);
    ASSERT_TRUE(clock->LevelUp->ActiveInHierarchy());
    // Closes the window by a direct call, which brings up the notice at once, so the timing below
    // starts here.
    clock->HiddenLevelUp();
    EXPECT_EQ(clock->PetNumForLevelUpObj->ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(clock->PetNumLevelText->GetText(), "REACH LEVEL " + std::to_string(c.level));
      EXPECT_EQ(clock->PetNumCardNumText->GetText(), c.cards);
      // The notice lasts two seconds: still visible after 1.9, gone after 2.1.
      engine::Runtime::RunFor(1.9);
      EXPECT_TRUE(clock->PetNumForLevelUpObj->ActiveSelf());
      engine::Runtime::RunFor(0.2);
      EXPECT_FALSE(clock->PetNumForLevelUpObj->ActiveSelf());
    }
  }
}

// Level 7 has no game point to unlock, so the second entry seen at level 6 is not made.
TEST_F(Arrival, ALevelThatUnlocksNoPointQueuesTheLevelUpWindowAlone) {
  Player::level = 7;
  ASSERT_TRUE(EnterReady());
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "ShowLevelUp");
}

TEST_F(Arrival, TheRateUsPromptAfterASettledRound) {
  struct Case {
    std::string name;
    int level;
    bool levelUp;
    bool canShow;
    int hasShown;
    int afterCount;
    bool settled;
    bool queued;
  };
  // The first row meets all the conditions and shows the prompt. Each later row changes exactly
  // one value of it, so a failure points at that one condition.
  const Case cases[] = {
      {"level 3", 3, false, true, 0, 0, true, true},
      {"level 2", 2, false, true, 0, 0, true, false},
      {"level-up due", 3, true, true, 0, 0, true, false},
      {"not allowed by the scripts", 3, false, false, 0, 0, true, false},
      {"rated already", 3, false, true, 1, 0, true, false},
      {"postponed", 3, false, true, 0, 2, true, false},
      {"no round settled", 3, false, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mid->Stop();
    mid->DestroyAllAndHidden();
    // Drops the score_show event of earlier cases, which Sent would otherwise still find.
    sdk::CallRecord::Clear();
    Player::level = c.level;
    Player::showLevelUpModel = c.levelUp;
    Player::CanShowEvaluate = c.canShow;
    Player::hasGetSettlement = c.settled;
    // These two conditions reach the room through the saved preferences, not through Player
    // fields, so they must be written before EnterReady.
    engine::Prefs::SetInt(PrefsKeys::kHasShowEvaluate, c.hasShown);
    engine::Prefs::SetInt(PrefsKeys::kShowEvaluateAfterCount, c.afterCount);
    ASSERT_TRUE(EnterReady());
    const bool shown = WindowsOnScreen(*mid) == "EvaluateModel";
    EXPECT_EQ(shown, c.queued);
    // The tracking event goes out together with the prompt and not when the prompt is held back.
    EXPECT_EQ(Sent("score_show"), c.queued);
    if (c.queued) {
      ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
      EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "");
      // Exactly one instance shows that no copy is left from another visit.
      EXPECT_EQ(engine::SceneObject::FindAll<EvaluateModelControl>().size(), 1u);
    }
  }
}

TEST_F(Arrival, TheQueueWaitsForTheTutorialStepAndForTheWindowOnScreen) {
  // Step 2 is missing here: both entries are queued, but neither is opened and the background
  // stays hidden.
  Player::guideProgressArr = {"1"};
  ASSERT_TRUE(EnterReady());
  EXPECT_EQ(mid->pushPrefabArr.size(), 2u);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());

  // Another window already on screen: the new entries wait behind it.
  mid->Stop();
  Player::guideProgressArr = {"2"};
  Player::showLevelUpModel = true;
  // Placed directly under the background without a queue entry, as a window opened by some other
  // route.
  auto* shop = engine::SceneObject::Create("Shop", mid->blackBg.Get(), true);
  mid->blackBg->SetActive(true);
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  // Still two and not four: the entries of the first visit do not pile up with those of the
  // second.
  EXPECT_EQ(mid->pushPrefabArr.size(), 2u);
  EXPECT_EQ(shop->Parent(), mid->blackBg.Get());
  EXPECT_FALSE(clock->LevelUp->ActiveInHierarchy());
}

TEST_F(Arrival, VipPointsAreAddedOnceWhenTheWindowShowsAgainOnTheNextVisit) {
  const int vip = csvLevelModel::GetLevelData(5)->Challenge_AwardsVIP;
  // With an award of 0 the check of the points would pass however often they were added.
  ASSERT_GT(vip, 0);
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  ASSERT_TRUE(clock->LevelUp->ActiveInHierarchy());
  EXPECT_EQ(Player::vipPoint, 10 + vip);

  // The round starts with cards before the window was closed: the pop-up layer is cleared and the
  // player leaves; the next visit finds the level-up still due and the old entries still queued.
  GameManager::HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild();
  clock = EnterReady();
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->LevelUp->ActiveInHierarchy()) << "the stale entries of the last visit hand the queue on";
  EXPECT_EQ(clock->vipScoreText->GetText(), "x" + std::to_string(vip));
  // The second showing repeats the amount in the text but leaves the balance as it was after the
  // first.
  EXPECT_EQ(Player::vipPoint, 10 + vip);
  ASSERT_EQ(mid->pushPrefabArr.size(), 2u);
  EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "ShowLevelUp");
}

TEST_F(Arrival, AMissingLevelRowShowsTheWindowWithoutRewards) {
  // Empties the table for both lookups of this test: level 5 for the reward rows and level 6 for
  // the card-pack notice.
  csvLevelModel::dict.Clear();
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  ASSERT_TRUE(clock->LevelUp->ActiveInHierarchy());
  EXPECT_EQ(Rows(*clock), (std::vector<std::string>{"vip x0"}));
  EXPECT_EQ(Player::vipPoint, 10);
  EXPECT_TRUE(log.Contains("ShowLevelUp: no level row for level 5"));
  engine::Runtime::RunFor(0.2);
  // With no reward to subtract, the second event already carries the full current balances, 2000
  // tickets and 5 + 4 = 9 items.
  EXPECT_EQ(BarEvents()[1], "1011 2000 9");
  // Closing still hands on; the card-pack notice is skipped with a line.
  clock->HiddenLevelUp();
  EXPECT_TRUE(log.Contains("ShowUserPetNum: no level row for level 6"));
  EXPECT_FALSE(clock->PetNumForLevelUpObj->ActiveSelf());
  EXPECT_TRUE(clock->gamePointUnlockModel->ActiveSelf());
}

TEST_F(Arrival, ARateUsPromptWithoutItsTemplateHandsTheQueueOn) {
  Player::showLevelUpModel = false;
  Player::guideProgressArr.clear();
  CountDownToBegain* clock = EnterReady();
  ASSERT_TRUE(clock);
  // Built-in resources without the window's template.
  testsupport::BundleBuilder bare("resources");
  bare.Clip("Audio/Hall/Click_effect", 0.2);
  // The swap comes after EnterReady, which still needs the full resources. Reload follows the
  // change of folder so that later lookups go to the bare bundle, where the template is absent.
  SetBuiltin(bare);
  engine::Folders::SetBuiltinResources(builtinFolder);
  engine::Resources::Reload();
  // This entry fails to open a window. The entry after it has to appear without another ShowPush,
  // otherwise one missing template would block the queue for good.
  mid->AddPush(ABName::None, "", "", 0, nullptr, [clock] { clock->ShowEvaluateModel(); }, false, true, 3, true);
  mid->AddPush(ABName::None, "", "", 0, nullptr,
               [this] {
                 engine::SceneObject::Create("Next", mid->blackBg.Get(), true);
                 mid->blackBg->SetActive(true);
               },
               false, true, 3, true);
  mid->ShowPush();
  EXPECT_TRUE(log.Contains("ShowEvaluateModel: no pop-up background or no template EvaluateModel"));
  EXPECT_EQ(WindowsOnScreen(*mid), "Next");
  // The failed entry has been removed; the one left belongs to the window now on screen.
  EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
}

}  // namespace
