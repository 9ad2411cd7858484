// The scripts' view of the ready room's panels and of the compensation subtraction, on the shared
// script environment: each panel found in the loaded templates, its fields read and written, its
// operations called.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "network/Player.h"
#include "network/PrefsKeys.h"
#include "room/CardChooseClick.h"
#include "room/RoomPanelsWorld.h"
#include "room/ShowPayOut.h"
#include "room/ShowReadyUserInfo.h"
#include "scripting/ScriptEnv.h"

namespace roomtest {
namespace {

using bingo::Player;

// Both templates are loaded before each test because the chunks look panels up by scene path, and
// a panel that is not loaded could not be found. Tests act through Lua and then check the same
// panels from C++.
class RoomPanelsBindings : public RoomPanelsWorld {
 protected:
  void SetUp() override {
    RoomPanelsWorld::SetUp();
    Load("ReadyLowerHalf");
    Load("ReadyTopBar");
  }
  // Runs the chunk; a raised error fails the test with the script's message.
  void Exec(std::string_view lua) {
    // A failure is recorded without stopping the test, so the C++ checks after a failed chunk
    // still run and may fail as a consequence.
    auto r = bingo::ScriptEnv::Shared().DoString(lua, "test", "test: ");
    EXPECT_TRUE(r) << r.error;
  }
};

TEST_F(RoomPanelsBindings, CardPanelFieldsAndOperations) {
  // The level is set before the chunk because HardClick is expected to move the hard level from 0
  // to 1, and the level check must allow that.
  Player::level = 30;
  // The click guard is tested for one cause at a time: the first call passes and starts it, the
  // second is refused, and zeroing btnClickDistanceTime clears it so that the third refusal comes
  // from selectIndex alone. HandleDic is called with a colon and with a dot, as both forms must
  // work. "1#5|2#7|3" yields 1=5 and 2=7, the entry without a # being dropped; "1#9" then
  // overwrites key 1, leaving two entries.
  Exec(R"(
    local card = SceneObject.Find("Canvas/ReadyLowerHalf/UICardChoose"):Get("CardChooseClick")
    assert(card.hardLevelId == 0)
    card:HardClick()
    assert(card.hardLevelId == 1 and Player.userChooseHardLevelId == 1)
    assert(card:IsLevelAllowClick(1))
    assert(card:isTimeAndSelectIndexAllowClick())
    assert(not card:isTimeAndSelectIndexAllowClick(), "the guard runs")
    card.btnClickDistanceTime = 0
    card.selectIndex = 3
    assert(not card:isTimeAndSelectIndexAllowClick(), "a card count is chosen")
    card.selectIndex = 0
    card:HandleDic("1#5|2#7|3", card.levelDic)
    CardChooseClick.HandleDic("1#9", card.levelDic)
    assert(card.levelDic.Count == 2 and card.levelDic[1] == 9 and card.levelDic[2] == 7)
    assert(card.Btn4.interactable and card.UIRoomInformation ~= nil and card.cardImg4 ~= nil)
    assert(card.SelectObj.name == "SelectObj" and card.text2.text == "2 Cards")
    assert(card.NpcModelSq ~= nil and not card.IsShowDoubleHardLevelGuide)
    card:ShowReadWithIndex(2)
    assert(Player.hasSelectCard and not card.Btn1.interactable)
  )");
  // Seen from C++, this shows that the script filled the panel's own dictionary and not a copy.
  EXPECT_EQ(CardChoose()->levelDic.size(), 2u);
  // Long enough to outlast the one-second delay started by ShowReadWithIndex.
  engine::Runtime::RunFor(1.5);
  EXPECT_TRUE(Lower("UIRoomInformation")->ActiveSelf()) << "ShowReady ran by name after a second";
}

TEST_F(RoomPanelsBindings, PayOutDetailAndPlayerBar) {
  // Set before ShowUI runs, since the expected "4/" comes from this count of 4.
  Player::pictureCountDict = {{1, 4}};
  // picText, tickets and roll are assigned without local, so they are globals rather than locals
  // of the chunk. The roll starts from a text of "1" and needs frames to finish, which the chunk
  // itself does not run.
  Exec(R"(
    local pay = SceneObject.Find("Canvas/ReadyLowerHalf/UICardChoose/PayOut"):Get("ShowPayOut")
    pay:ShowUI()
    picText = pay.picText.text
    local detail = SceneObject.Find("Canvas/ReadyLowerHalf"):Get("ReadyDetailControl")
    assert(detail.CardChooseDetailBtn ~= nil and detail.selectCardModel ~= nil)
    detail:CardChooseDetailBtnClick()
    local bar = SceneObject.Find("Canvas/ReadyTopBar"):Get("ShowReadyUserInfo")
    Player.ticket = 640
    bar:ShowInfo()
    tickets = bar.coinText1.text
    bar.coinText3.text = "1"
    roll = ShowReadyUserInfo.ShowTextWithRall(1, 3, bar.coinText3)
  )");
  // Only the part up to the slash is compared, so the total after it can change without breaking
  // the test.
  EXPECT_EQ(PayOutPanel()->picText->GetText().substr(0, 2), "4/");
  EXPECT_EQ(PlayerBar()->coinText1->GetText(), "640");
  // Gives the roll from 1 to 3 time to reach its final value before coinText3 is read.
  engine::Runtime::RunFor(0.5);
  EXPECT_TRUE(Lower("UIRoomInformation")->ActiveSelf());
  EXPECT_EQ(PlayerBar()->coinText3->GetText(), "3");
}

TEST_F(RoomPanelsBindings, CompensationSubtractionAndTheReturnFromARound) {
  // The balance goes 50 - 20 = 30, then 30 - 20 = 10. The second call subtracts 20 again, so the
  // first must leave currentCompensateNum as it was. The two calls also cover the instance and the
  // static form.
  engine::Prefs::SetInt(bingo::PrefsKeys::kCompensate, 50);
  Player::currentCompensateNum = 20;
  Exec("GameManager.Instance:ResetUserCompensateNum()");
  EXPECT_EQ(engine::Prefs::GetInt(bingo::PrefsKeys::kCompensate, -1), 30);
  Exec("GameManager.ResetUserCompensateNum()");
  EXPECT_EQ(engine::Prefs::GetInt(bingo::PrefsKeys::kCompensate, -1), 10);
  // The balance is 10 here and must end at exactly 0; another plain subtraction of 20 would give
  // -10. The -1 default in the check tells a stored 0 from a missing key.
  Exec("LuaCallVelk.JumpSceneWhenGameOver()");
  EXPECT_EQ(engine::Prefs::GetInt(bingo::PrefsKeys::kCompensate, -1), 0);
  EXPECT_TRUE(log.Contains("LoadScene  Ready   JumpScene"));
}

}  // namespace
}  // namespace roomtest
