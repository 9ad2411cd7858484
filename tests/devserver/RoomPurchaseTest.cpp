// Card purchases in the rooms: the round a purchase joins (wait, join window, later), the replies 131
// and 509, the prices from the sample tables, the refusals, and a server without tables.
#include <functional>

#include "RoomFixture.h"

namespace devserver::roomtest {
namespace {

struct PurchaseRead {
  int32_t balance = 0;
  int16_t bingos = 0;
  int32_t game = 0;
  int16_t cards = 0, bet = 0, rounds = 0, wins = 0, rate = 0;
  bool whole = false;
  static PurchaseRead Read(Package& p) {
    PurchaseRead r;
    r.balance = p.ReadInt();
    r.bingos = p.ReadShort();
    r.game = p.ReadInt();
    r.cards = p.ReadShort();
    r.bet = p.ReadShort();
    r.rounds = p.ReadShort();
    r.wins = p.ReadShort();
    r.rate = p.ReadShort();
    r.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
    return r;
  }
};

struct SelectRead {
  uint8_t canJoin = 255;
  int32_t cards = 0, claims = 0, players = 0;
  static SelectRead Read(Package& p) {
    SelectRead r;
    r.canJoin = p.ReadByte();
    r.cards = p.ReadInt();
    r.claims = p.ReadInt();
    r.players = p.ReadInt();
    return r;
  }
};

class RoomPurchaseTest : public RoomTest {
 protected:
  // Sends the purchase and reads 131 and 509, which come in that order.
  std::pair<PurchaseRead, SelectRead> Buy(Player& p, const Package& request) {
    EXPECT_TRUE(p->Send(request));
    auto card = p->NextOf(PackCommand::SC_UserChooseCard_Ret);
    EXPECT_TRUE(card);
    auto select = p->Next();
    EXPECT_TRUE(select);
    if (!card || !select) return {};
    EXPECT_EQ(select->msgid, PackCommand::GC_SelectCardAndMult_Ret) << "509 right after 131";
    return {PurchaseRead::Read(*card), SelectRead::Read(*select)};
  }

  std::string Set(const Player& p, const std::string& key, const std::string& value) {
    return Control("account " + std::to_string(p.pid) + " " + key + " " + value);
  }
};

TEST_F(RoomPurchaseTest, PurchasesJoinTheComingTheRunningOrTheNextRound) {
  Player& a = Guest("buy-wait");
  auto [card, select] = Buy(a, ChooseCard(1, 1, 0));
  EXPECT_EQ(card.balance, 990);
  EXPECT_EQ(card.bingos, 0);
  EXPECT_EQ(card.game, 1);
  EXPECT_EQ(card.cards, 1);
  EXPECT_EQ(card.bet, 0);
  EXPECT_EQ(card.rounds, 0);
  EXPECT_EQ(card.wins, 0);
  EXPECT_EQ(card.rate, 0);
  EXPECT_TRUE(card.whole);
  EXPECT_EQ(select.canJoin, 1) << "bought in the wait: the coming round";
  EXPECT_EQ(select.cards, 1);
  EXPECT_EQ(select.players, 1);
  EXPECT_EQ(server->Accounts().Find(a.pid)->ticket, 990);
  EXPECT_EQ(Room(1).cards, 1);
  EXPECT_EQ(Room(1).members, std::vector<int64_t>{a.pid}) << "130 joins the room";

  ASSERT_EQ(Control("room draw 1"), "ok");
  Player& b = Guest("buy-window");
  Join(b, 1);
  auto [late, inWindow] = Buy(b, SelectCard(2, 0));
  EXPECT_EQ(late.balance, 980);
  EXPECT_EQ(inWindow.canJoin, 1) << "in the first 50 s of the draw: the running round";
  EXPECT_EQ(Room(1).cards, 3);

  Player& c = Guest("buy-after");
  Join(c, 1);
  ASSERT_TRUE(WaitForRoom(1, [](const RoomSnapshot& r) { return r.seconds > 51; }, 8000ms));
  auto [later, afterWindow] = Buy(c, SelectCard(4, 0));
  EXPECT_EQ(later.balance, 960);
  EXPECT_EQ(afterWindow.canJoin, 0) << "after the join window: the next round";
  EXPECT_EQ(afterWindow.players, 3);
  EXPECT_EQ(Room(1).cards, 3) << "not in the running round";
  int32_t round = Room(1).roundId;
  ASSERT_TRUE(c->Send(Reconnect(c.pid, 1, 1, round)));
  auto info = c->NextOf(PackCommand::GC_ReconnectToGetInfo_Ret);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ReadShort(), 0) << "holds cards for the coming round";

  ASSERT_EQ(Control("room end 1"), "ok");
  EXPECT_EQ(Room(1).cards, 4) << "the next round has c's cards";
  ASSERT_TRUE(c->Send(ChooseCard(1, 1, 0)));
  EXPECT_EQ(ErrorText(c->NextOf(PackCommand::SC_Error_Ret)), "Cards already bought for this round");
  ASSERT_TRUE(a->Send(ChooseCard(1, 1, 0)));
  EXPECT_TRUE(a->NextOf(PackCommand::SC_UserChooseCard_Ret)) << "a's round has been settled: a buys again";
}

TEST_F(RoomPurchaseTest, CostIsTheMapPriceAndFestivalExtraTimesTheBet) {
  struct Case {
    int32_t game, cards, bet, level;
    int32_t cost;
  };
  // Game 1: 10#20#40#80. Game 9 (a festival level): 90 per card, Extra_cost 50, Festival_cost 11 at
  // level 1 and 13 at level 3. Bets x1..x4 unlock at 1, 5, 10, 20.
  const std::vector<Case> cases = {
      {1, 1, 0, 1, 10}, {1, 4, 0, 1, 40}, {1, 2, 1, 5, 40}, {1, 8, 3, 20, 320},
      {9, 1, 0, 1, 151}, {9, 1, 0, 3, 153}, {9, 2, 2, 10, (180 + 50 + 20) * 3},
      {9, 1, 0, 99, 170},  // above the level table: its last row (Festival_cost 30)
  };
  int n = 0;
  for (const Case& c : cases) {
    Player& p = Guest("price-" + std::to_string(n++));
    ASSERT_EQ(Set(p, "level", std::to_string(c.level)), "ok");
    auto [card, select] = Buy(p, ChooseCard(c.game, c.cards, c.bet));
    EXPECT_EQ(1000 - card.balance, c.cost) << c.game << " " << c.cards << " " << c.bet << " " << c.level;
    EXPECT_EQ(card.game, c.game);
    EXPECT_EQ(card.cards, c.cards);
    EXPECT_EQ(card.bet, c.bet);
    EXPECT_EQ(server->GameRooms().Unsettled(p.pid), c.cost) << "recorded as unsettled";
  }
}

TEST_F(RoomPurchaseTest, RefusalsAnswer400AndTakeNothing) {
  struct Case {
    const char* label;
    std::function<void(Player&)> prepare;
    std::function<Package()> request;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"locked bet", [](Player&) {}, [] { return ChooseCard(1, 1, 1); }, "x2 unlock at level 5"},
      {"locked top bet", [](Player&) {}, [] { return ChooseCard(1, 8, 3); }, "x4 unlock at level 20"},
      {"too few tickets", [&](Player& p) { ASSERT_EQ(Set(p, "ticket", "39"), "ok"); }, [] { return ChooseCard(1, 4, 0); },
       "Not enough tickets"},
      {"second purchase", [&](Player& p) { Buy(p, ChooseCard(1, 1, 0)); }, [] { return SelectCard(2, 0); },
       "Cards already bought for this round"},
      {"not in a room", [](Player&) {}, [] { return SelectCard(1, 0); }, "Not in a room"},
      {"card count", [](Player&) {}, [] { return ChooseCard(1, 3, 0); }, "Cards come in 1, 2, 4 or 8"},
      {"unknown bet", [](Player&) {}, [] { return ChooseCard(1, 1, 7); }, "No bet 7"},
      {"unknown game", [](Player&) {}, [] { return ChooseCard(50, 1, 0); }, "No card prices for game 50"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Player& p = Guest("refused-" + std::to_string(n++));
    c.prepare(p);
    int32_t before = server->Accounts().Find(p.pid)->ticket;
    int64_t unsettled = server->GameRooms().Unsettled(p.pid);
    ASSERT_TRUE(p->Send(c.request()));
    ASSERT_TRUE(p->Send(Package(PackCommand::SC_Heart)));
    std::shared_ptr<Package> reply;
    while ((reply = p->Next()) && reply->msgid == PackCommand::GC_StartNewRoundOfGames) {
    }
    EXPECT_EQ(ErrorText(reply), c.reason) << "the 400 and no 131";
    EXPECT_TRUE(p->NextOf(PackCommand::SC_Heart)) << "nothing else before the heartbeat";
    EXPECT_EQ(server->Accounts().Find(p.pid)->ticket, before);
    EXPECT_EQ(server->GameRooms().Unsettled(p.pid), unsettled);
  }
}

TEST_F(RoomPurchaseTest, WithoutTablesRoundsRunAndEveryPurchaseIsRefused) {
  Start(false);
  EXPECT_EQ(LinesWith("rooms: no tables (--tables); every card purchase is refused"), 1);
  Player& a = Guest("no-tables");
  ASSERT_TRUE(a->Send(ChooseCard(1, 1, 0)));
  EXPECT_EQ(ErrorText(a->NextOf(PackCommand::SC_Error_Ret)), "No card prices on this server");
  EXPECT_EQ(server->Accounts().Find(a.pid)->ticket, 1000);
  ASSERT_EQ(Control("room draw 1"), "ok");
  auto start = a->NextOf(PackCommand::GC_NewGameStart);
  ASSERT_TRUE(start);
  EXPECT_EQ(DrawRead::Read(*start).balls.size(), 75u);
}

}  // namespace
}  // namespace devserver::roomtest
