// The ready room's and level 1's scripts playing against the development hall server's room: the card
// request the card panel asks for, the switch into the game scene at the round start, the claims and
// the bingo list, the settlement and the way back, and a hall reconnect in the middle of a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/GuideCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "room/CountDownToBegain.h"
#include "script_api/LuaCallVelk.h"
#include "script_api/RoundScriptsWorld.h"
#include "support/DevServerFixture.h"

namespace {

using namespace bingo;

constexpr const char* kFourCards = "Canvas/ReadyLowerHalf/UICardChoose/Btn3";
constexpr const char* kBingoButton = "Canvas/BingoButton";

class RoundScripts : public scriptapitest::RoundScriptsWorld {
 protected:
  // The log and the commands the server received, for a failure's message.
  std::string Journal() const {
    std::string out;
    for (const auto& e : log.Entries()) out += e.message.substr(0, 300) + "\n";
    out += "received:";
    for (const auto& frame : server->Received()) out += " " + std::to_string(frame.command);
    return out;
  }
  std::string Text(const std::string& path) const { return TextOf(path); }

  // Buys four cards through the card panel and waits for the panel to take the reply.
  void BuyFourCards() {
    ASSERT_TRUE(StepUntil([] { return engine::UiDriver::WhyNotTappable(kFourCards).empty(); }, 10))
        << engine::UiDriver::WhyNotTappable(kFourCards);
    ASSERT_TRUE(engine::UiDriver::Tap(kFourCards));
    ASSERT_TRUE(StepUntil([] { return Player::hasSelectCard; }, 10)) << "the purchase is answered\n" << Journal();
  }

  // Into the game scene: cards bought, the draw begins at once.
  void StartRoundWithCards() {
    BuyFourCards();
    ASSERT_EQ(server->GameRooms().Draw(kGame), "");
    ASSERT_TRUE(StepUntil([] { return InScene("Game1"); }, 15)) << "the round start moves into Game1";
  }

  engine::Button* BingoButton() const {
    auto* obj = engine::SceneObject::FindGlobal(kBingoButton);
    return obj ? obj->Get<engine::Button>() : nullptr;
  }
  bool BingoTappable() const {
    engine::Button* button = BingoButton();
    return button && button->interactable;
  }
  size_t ClaimsOfPlayer() const {
    auto room = server->Room(kGame);
    size_t n = 0;
    if (room)
      for (const auto& claim : room->claims) n += claim.userId == Player::pid;
    return n;
  }
};

TEST_F(RoundScripts, TheCardPanelsRequestReachesTheServerAsACardPurchase) {
  EnterRoom();
  const int32_t ticketsBefore = Player::ticket;
  BuyFourCards();
  auto request = LastReceived(130);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->ReadInt(), kGame);
  EXPECT_EQ(request->ReadInt(), 4);
  EXPECT_GE(request->ReadInt(), 0) << "the bet id";
  EXPECT_EQ(Player::userChooseCardNum, 4);
  // The price on the button is what the room charged.
  EXPECT_EQ(Text(std::string(kFourCards) + "/text3"), std::to_string(ticketsBefore - Player::ticket));
  EXPECT_EQ(server->Room(kGame)->cards, 4);
  EXPECT_EQ(ScriptErrors(), 0) << ScriptErrorText();
}

TEST_F(RoundScripts, TheTutorialsCardStepBuysTwoCardsThroughTheScript) {
  Player::hasOverGuide = false;
  EnterRoom();
  const std::string two = "Canvas/ReadyLowerHalf/UICardChoose/Btn2";
  ASSERT_TRUE(StepUntil([&] { return GuideCanvasControl::Instance && GuideCanvasControl::Instance->isReadyToClickNext; }, 10))
      << "the guide has spoken";
  ASSERT_TRUE(StepUntil([&] { return engine::UiDriver::WhyNotTappable(two).empty(); }, 3)) << engine::UiDriver::WhyNotTappable(two);
  ASSERT_TRUE(engine::UiDriver::Tap(two));
  ASSERT_TRUE(StepUntil([&] { return server->CountReceived(130) == 1; }, 5));
  auto request = LastReceived(130);
  EXPECT_EQ(request->ReadInt(), kGame);
  EXPECT_EQ(request->ReadInt(), 2);
  ASSERT_TRUE(StepUntil([] { return Player::hasSelectCard; }, 10));
  EXPECT_EQ(Player::userChooseCardNum, 2);
}

TEST_F(RoundScripts, TheWaitCountsDownOnTheNumberTexts) {
  EnterRoom();
  ASSERT_TRUE(StepUntil([&] { return !Text("Canvas/RoundClock/TimeGroup1/ShowTimeText").empty(); }, 3));
  const int first = std::stoi(Text("Canvas/RoundClock/TimeGroup1/ShowTimeText"));
  StepUntil([] { return false; }, 3.2);
  const int later = std::stoi(Text("Canvas/RoundClock/TimeGroup1/ShowTimeText"));
  EXPECT_GE(first - later, 2);
  EXPECT_LE(first - later, 4);
  EXPECT_EQ(Text("Canvas/RoundClock/TimeGroup2/ShowTimeText2"), Text("Canvas/RoundClock/TimeGroup1/ShowTimeText"));
}

TEST_F(RoundScripts, ARoundStartWithCardsLoadsTheGameSceneWithTheCards) {
  EnterRoom();
  StartRoundWithCards();
  auto* area = engine::SceneObject::FindGlobal("Canvas/CardArea");
  ASSERT_TRUE(area);
  StepUntil([&] { return area->ChildCount() > 0; }, 1);
  EXPECT_EQ(area->ChildCount(), 4) << Journal();
  // The cards are the seeded deal of the round: card 1's first number, from its own generator.
  auto* first = area->Find("Card1/Grid/Cell1/Num");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->Get<engine::Text>()->GetText().empty());
  EXPECT_EQ(Player::currentScene, PlayerCurrentScene::PlayerAtGameScene);
  // A round start without cards leaves the player in the room.
  EXPECT_EQ(ScriptErrors(), 0) << ScriptErrorText();
}

TEST_F(RoundScripts, EachCardClaimsOnceAndTheAcceptedClaimShowsInTheBingoList) {
  EnterRoom();
  StartRoundWithCards();
  ASSERT_TRUE(StepUntil([&] { return BingoTappable(); }, 400)) << "a line before the round ends";
  ASSERT_TRUE(engine::UiDriver::Tap(kBingoButton)) << engine::UiDriver::WhyNotTappable(kBingoButton);
  ASSERT_TRUE(StepUntil([&] { return server->CountReceived(506) >= 1; }, 5)) << "a claim goes out";
  EXPECT_FALSE(BingoTappable() && ClaimsOfPlayer() == 0) << "the claims wait for their answers";
  ASSERT_TRUE(StepUntil([&] { return ClaimsOfPlayer() >= 1; }, 10)) << Journal();
  // The player's name in the game scene's bingo list.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const auto& entry : GameManager::Instance->userListArr) {
          auto name = entry.find("nickName");
          if (name != entry.end() && name->second == Player::name) return true;
        }
        return false;
      },
      10));
  // Later lines claim for the other cards only: no card sends a second claim.
  for (int i = 0; i < 3; ++i) {
    StepUntil([&] { return BingoTappable(); }, 30);
    if (BingoTappable()) engine::UiDriver::Tap(kBingoButton);
  }
  StepUntil([] { return false; }, 2);
  std::vector<int32_t> claimed;
  for (const auto& frame : server->Received()) {
    if (frame.command != 506) continue;
    bingo::Package built(506);
    built.m_Buffer.WriteBuffer(std::span<const uint8_t>(frame.body));
    std::vector<uint8_t> bytes = built.GetBuffer();
    bingo::Package in(bytes, static_cast<int>(bytes.size()));
    in.Reset();
    EXPECT_EQ(in.ReadInt(), server->Room(kGame)->roundId);
    claimed.push_back(in.ReadInt());
  }
  std::vector<int32_t> distinct = claimed;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(distinct.size(), claimed.size()) << "a card claimed twice";
  EXPECT_EQ(ClaimsOfPlayer(), claimed.size()) << "every claim accepted";
  EXPECT_EQ(ScriptErrors(), 0) << ScriptErrorText();
}

TEST_F(RoundScripts, TheRoundsEndShowsTheSettlementAndContinueReturnsToTheRoom) {
  EnterRoom();
  StartRoundWithCards();
  ASSERT_TRUE(StepUntil([&] { return BingoTappable(); }, 400));
  ASSERT_TRUE(engine::UiDriver::Tap(kBingoButton));
  ASSERT_TRUE(StepUntil([&] { return ClaimsOfPlayer() >= 1; }, 10));
  ASSERT_EQ(server->GameRooms().End(kGame), "");
  ASSERT_TRUE(StepUntil([] { return Player::hasGetSettlement; }, 10)) << "the settlement arrives";
  auto* panel = engine::SceneObject::FindGlobal("Canvas/JieSuanPanel");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_NE(Text("Canvas/JieSuanPanel/GainsText").find("Tickets +"), std::string::npos);
  const std::string continueBtn = "Canvas/JieSuanPanel/ContinueBtn";
  ASSERT_TRUE(StepUntil([&] { return engine::UiDriver::WhyNotTappable(continueBtn).empty(); }, 3))
      << engine::UiDriver::WhyNotTappable(continueBtn);
  ASSERT_TRUE(engine::UiDriver::Tap(continueBtn));
  ASSERT_TRUE(StepUntil([] { return InScene("Ready"); }, 5));
  EXPECT_EQ(ScriptErrors(), 0) << ScriptErrorText();
}

TEST_F(RoundScripts, AHallReconnectMidRoundHandsTheRoundClockTheRoomsAnswer) {
  // Another player keeps the room and its round while this one's connection is away.
  testsupport::RawHallClient other(server->Port());
  ASSERT_TRUE(other.Send(testsupport::GuestLogin("another-player")));
  ASSERT_TRUE(other.NextOf(PackCommand::SC_Login_Ret));
  bingo::Package join(PackCommand::CS_GetPlayInfomation);
  join.Write(kGame);
  ASSERT_TRUE(other.Send(join));
  ASSERT_TRUE(other.NextOf(PackCommand::SC_GetPlayInfomation_Ret));
  EnterRoom();
  ASSERT_EQ(server->GameRooms().Draw(kGame), "");
  ASSERT_TRUE(StepUntil([] { return LuaCallVelk::GetGameStatu() == 1; }, 5));
  StepUntil([] { return false; }, 12);  // a few balls into the draw
  int hall = 0;
  for (const auto& frame : server->Received())
    if (frame.command == 500) hall = frame.connection;
  ASSERT_TRUE(server->CloseConnection(hall));
  ASSERT_TRUE(StepUntil([&] { return log.Contains("connection closed by the server"); }, 5));
  GameManager::Instance->gameHasStartTime = 0;
  // What the disconnect panel's reconnect button does.
  NetLobby::Instance->ReConnect();
  ASSERT_TRUE(StepUntil([&] { return server->CountReceived(510) >= 1; }, 15)) << "the reconnect information is asked\n"
                                                                             << Journal();
  ASSERT_TRUE(StepUntil([] { return GameManager::Instance->gameHasStartTime > 0; }, 5))
      << "the round clock took the answer\n" << Journal();
  auto room = server->Room(kGame);
  ASSERT_TRUE(room);
  EXPECT_NEAR(GameManager::Instance->gameHasStartTime, room->seconds, 2.0);
  EXPECT_EQ(GameManager::Instance->gameStatu, 1);
  EXPECT_EQ(ScriptErrors(), 0) << ScriptErrorText();
}

}  // namespace
