// The rooms' settlement (105, 135 and 213 to the members holding cards), the latest settlement again
// on 104, the refund of 140 capped at the recorded unsettled cost, and the picture pieces of 111.
#include <algorithm>

#include "RoomFixture.h"

namespace devserver::roomtest {
namespace {

// Follows money, experience and picture pieces from a purchase to the end of a round, and checks
// the messages against the server's accounts. A test buys cards, starts the draw, lets claims in
// one at a time to fix their ranks, ends the round and decodes the settlement: two counted lists
// of id and amount, then five shorts. A card costs 10 tickets, which stay recorded as unsettled
// until a settlement or a refund clears them. The order of buying, leaving and ending therefore
// decides what a player can still get back.
struct SettlementRead {
  std::vector<std::pair<int32_t, int32_t>> attributes, items;
  std::vector<int16_t> tail;  // claims, best rank, cards, bet id, round id
  bool whole = false;
  static SettlementRead Read(Package& p) {
    SettlementRead s;
    for (int32_t i = 0, n = p.ReadInt(); i < n; ++i) {
      // The id is read in a statement of its own. Two ReadInt calls as arguments of one
      // emplace_back have no fixed order, so id and amount could change places.
      int32_t id = p.ReadInt();
      s.attributes.emplace_back(id, p.ReadInt());
    }
    for (int32_t i = 0, n = p.ReadInt(); i < n; ++i) {
      int32_t id = p.ReadInt();
      s.items.emplace_back(id, p.ReadInt());
    }
    for (int i = 0; i < 5; ++i) s.tail.push_back(p.ReadShort());
    // True when the reads ended exactly at the end of the data, so both a missing and an extra
    // field show up.
    s.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
    return s;
  }
};

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

class RoomSettlementTest : public RoomTest {
 protected:
  // Waits for the confirmation so that the purchase stands before the next step. A failed ASSERT
  // leaves this helper but not the test that called it.
  void Buy(Player& p, int32_t cards, int32_t game = 1) {
    ASSERT_TRUE(p->Send(ChooseCard(game, cards, 0)));
    ASSERT_TRUE(p->NextOf(PackCommand::GC_SelectCardAndMult_Ret));
  }
  // The reader must be a member of room 1 to get the start message. The balls come back in drawing
  // order, so balls[0] is the first one drawn.
  std::vector<uint8_t> Draw(Player& reader) {
    EXPECT_EQ(Control("room draw 1"), "ok");
    auto start = reader->NextOf(PackCommand::GC_NewGameStart);
    EXPECT_TRUE(start);
    return start ? DrawRead::Read(*start).balls : std::vector<uint8_t>{};
  }
  // Sends the claim and waits until the room has `claims` claims.
  void ClaimAndWait(Player& p, int32_t card, uint8_t ball, size_t claims) {
    // Takes the round id from the room at this moment, so the helper works in later rounds too.
    // The expected total includes the claims of others, robots among them.
    ASSERT_TRUE(p->Send(Claim(Room(1).roundId, card, {ball})));
    ASSERT_TRUE(WaitForRoom(1, [&](const RoomSnapshot& r) { return r.claims.size() == claims; }));
  }
  void RobotClaim(size_t claims) {
    ASSERT_EQ(Control("room claim 1"), "ok");
    // No polling as for a player's claim: the control line answers after the claim has been made.
    ASSERT_EQ(Room(1).claims.size(), claims);
  }
  int32_t Compensate(Player& p, int32_t amount) {
    // The namespace has to be named, because inside the class this method hides the function of
    // the same name.
    EXPECT_TRUE(p->Send(roomtest::Compensate(amount)));
    auto reply = p->NextOf(PackCommand::SC_UserCompensate_Ret);
    EXPECT_TRUE(reply);
    // The -1 stands for a missing reply and matches no balance the tests expect.
    return reply ? reply->ReadInt() : -1;
  }
  std::string Set(const Player& p, const std::string& key, const std::string& value) {
    return Control("account " + std::to_string(p.pid) + " " + key + " " + value);
  }
  // The commands received up to and including the first of `command`.
  static std::vector<PackCommand> Until(Player& p, PackCommand command) {
    std::vector<PackCommand> seen;
    while (auto pack = p->Next()) {
      seen.push_back(pack->msgid);
      if (pack->msgid == command) break;
    }
    // The loop also ends when no more messages come. Testing for empty first matters, as back() on
    // an empty vector is undefined.
    EXPECT_FALSE(seen.empty() || seen.back() != command) << "no " << static_cast<int>(command);
    return seen;
  }
};

TEST_F(RoomSettlementTest, SettlementPaysClaimsExperienceAndPiecesInOrder) {
  Player& a = Guest("settle-a");
  Player& watcher = Guest("settle-watcher");
  ASSERT_EQ(Set(a, "exp", "98"), "ok");
  Buy(a, 2);
  Join(watcher, 1);
  int32_t round = Room(1).roundId;
  std::vector<uint8_t> balls = Draw(a);
  // The next four steps fix the ranks: card 0 is first, two robots take second and third, and card
  // 1 is fourth. Each waits for its claim to be counted, since otherwise the payouts below could
  // vary.
  ClaimAndWait(a, 0, balls[0], 1);
  RobotClaim(2);
  RobotClaim(3);
  ClaimAndWait(a, 1, balls[0], 4);
  ASSERT_EQ(Control("room end 1"), "ok");

  auto settlement = a->NextOf(PackCommand::SC_SubmitDataForJieSuan_Ret);
  ASSERT_TRUE(settlement);
  // Leaves out the first eight bytes and stops at the data count rather than the vector's size, so
  // that just the body is kept for comparison with the answer to 104.
  std::vector<uint8_t> firstBody(settlement->m_Buffer.m_Buffer.begin() + 8,
                                 settlement->m_Buffer.m_Buffer.begin() + settlement->m_Buffer.GetDataCount());
  SettlementRead s = SettlementRead::Read(*settlement);
  // Cost 20: rank 1 pays 40, rank 4 pays 20; experience 2 per purchase of 2 cards at x1.
  EXPECT_EQ(s.attributes, (Pairs{{1, 60}, {2, 2}}));
  EXPECT_EQ(s.items, (Pairs{{1, 1}, {2, 1}})) << "a piece per claim";
  // The round id travels as a short here, hence the cast of the expected value.
  EXPECT_EQ(s.tail, (std::vector<int16_t>{2, 1, 2, 0, static_cast<int16_t>(round)}));
  EXPECT_TRUE(s.whole);
  auto base = a->Next();
  ASSERT_TRUE(base);
  ASSERT_EQ(base->msgid, PackCommand::SC_BaseUpdate_Ret);
  // 1000 at the start, less 20 for two cards, plus the 60 won.
  EXPECT_EQ(base->ReadInt(), 1040);
  EXPECT_EQ(base->ReadInt(), 2);
  EXPECT_EQ(base->ReadShort(), 1);
  EXPECT_EQ(base->ReadShort(), 3);
  EXPECT_EQ(base->ReadShort(), 2);
  EXPECT_EQ(base->ReadShort(), 5);
  auto level = a->Next();
  ASSERT_TRUE(level);
  ASSERT_EQ(level->msgid, PackCommand::SC_GetLevelUpMessage) << "98 + 2 reaches level 1's 100";
  // The new level, then the experience left over: 98 + 2 - 100 = 0.
  EXPECT_EQ(level->ReadShort(), 2);
  EXPECT_EQ(level->ReadInt(), 0);
  auto next = a->Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->msgid, PackCommand::GC_StartNewRoundOfGames) << "then the next wait";

  Account account = *server->Accounts().Find(a.pid);
  EXPECT_EQ(account.ticket, 1040);
  EXPECT_EQ(account.level, 2);
  EXPECT_EQ(account.exp, 0);
  EXPECT_EQ(account.statistics[0], 2) << "the bingo count";
  // The settlement uses up the recorded cost, so this purchase can no longer be refunded.
  EXPECT_EQ(server->GameRooms().Unsettled(a.pid), 0);
  std::vector<PackCommand> seen = Until(watcher, PackCommand::GC_StartNewRoundOfGames);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PackCommand::SC_SubmitDataForJieSuan_Ret), 0) << "no cards, no settlement";
  // The watcher holds no cards but still hears of each of the four claims.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PackCommand::GC_BingoRet), 4);

  // 104: the same settlement again; a member without one gets one without gains.
  ASSERT_TRUE(a->Send(SubmitData(1)));
  auto again = a->NextOf(PackCommand::SC_SubmitDataForJieSuan_Ret);
  ASSERT_TRUE(again);
  // Compares raw bytes, so the repeated settlement must keep the old round id although the next
  // wait has begun.
  EXPECT_EQ(std::vector<uint8_t>(again->m_Buffer.m_Buffer.begin() + 8, again->m_Buffer.m_Buffer.begin() + again->m_Buffer.GetDataCount()),
            firstBody);
  ASSERT_TRUE(watcher->Send(SubmitData(1)));
  auto none = watcher->NextOf(PackCommand::SC_SubmitDataForJieSuan_Ret);
  ASSERT_TRUE(none);
  SettlementRead empty = SettlementRead::Read(*none);
  EXPECT_EQ(empty.attributes, (Pairs{{1, 0}, {2, 0}}));
  EXPECT_TRUE(empty.items.empty());
  EXPECT_EQ(empty.tail, (std::vector<int16_t>{0, 0, 0, 0, 0}));

  // The pieces and the record of the game come back in 111 and the next 131.
  ASSERT_TRUE(a->Send(JoinGame(1)));
  auto pieces = a->NextOf(PackCommand::SC_GetPlayInfomation_Ret);
  ASSERT_TRUE(pieces);
  EXPECT_EQ(pieces->ReadInt(), 1);
  ASSERT_EQ(pieces->ReadShort(), 2);
  EXPECT_EQ(pieces->ReadShort(), 1);
  EXPECT_EQ(pieces->ReadShort(), 2);
  ASSERT_TRUE(a->Send(ChooseCard(1, 1, 0)));
  auto card = a->NextOf(PackCommand::SC_UserChooseCard_Ret);
  ASSERT_TRUE(card);
  // The card is paid at once: 1040 - 10.
  EXPECT_EQ(card->ReadInt(), 1030);
  EXPECT_EQ(card->ReadShort(), 2) << "bingo count";
  // This value and the next two are not checked, but must be read to reach the round count behind
  // them.
  card->ReadInt();
  card->ReadShort();
  card->ReadShort();
  EXPECT_EQ(card->ReadShort(), 1) << "rounds";
  // One win for two bingos: wins count rounds, and the new purchase is not yet a played round. One
  // win in one round makes the rate 100.
  EXPECT_EQ(card->ReadShort(), 1) << "wins";
  EXPECT_EQ(card->ReadShort(), 100) << "win rate";
}

TEST_F(RoomSettlementTest, PiecesStopAtThePictureSize) {
  Player& a = Guest("pieces-a");
  std::vector<int> newPieces;
  for (int round = 0; round < 2; ++round) {
    Buy(a, 8);
    std::vector<uint8_t> balls = Draw(a);
    // The expected count goes up with the card, from 1 for card 0 to 8 for card 7. That holds
    // because the claims come well before the first robot ball.
    for (int32_t card = 0; card < 8; ++card) ClaimAndWait(a, card, balls[0], static_cast<size_t>(card) + 1);
    ASSERT_EQ(Control("room end 1"), "ok");
    auto settlement = a->NextOf(PackCommand::SC_SubmitDataForJieSuan_Ret);
    ASSERT_TRUE(settlement);
    SettlementRead s = SettlementRead::Read(*settlement);
    newPieces.push_back(static_cast<int>(s.items.size()));
    // Eight claims earn pieces 1 to 8 in the first round, which leaves 12 - 8 = 4 for the second.
    // The guard keeps back() off an empty list.
    if (round == 1 && !s.items.empty()) {
      EXPECT_EQ(s.items.back().first, 12) << "the last piece";
    }
  }
  EXPECT_EQ(newPieces, (std::vector<int>{8, 4})) << "game 1's picture has 3 x 4 pieces";
}

TEST_F(RoomSettlementTest, RefundIsCappedAtTheRecordedUnsettledCost) {
  Player& settled = Guest("refund-settled");
  Player& left = Guest("refund-left");
  Player& partial = Guest("refund-partial");
  // The three purchases cost 10, 10 and 40, leaving 990, 990 and 960 tickets.
  Buy(settled, 1);
  Buy(left, 1);
  Buy(partial, 4);
  Draw(settled);
  ASSERT_TRUE(left->Send(Request(PackCommand::CG_ExitRoom)));
  ASSERT_TRUE(partial->Send(Request(PackCommand::CG_ExitRoom)));
  // The exits have no reply. If the round ended before both were handled, those players would be
  // settled and have nothing to refund.
  ASSERT_TRUE(WaitForRoom(1, [&](const RoomSnapshot& r) { return r.members.size() == 1; }));
  ASSERT_EQ(Control("room end 1"), "ok");
  ASSERT_TRUE(settled->NextOf(PackCommand::SC_SubmitDataForJieSuan_Ret));
  EXPECT_EQ(server->GameRooms().Unsettled(left.pid), 10) << "who left before the end stays unsettled";

  struct Case {
    const char* label;
    Player* who;
    int32_t asked;
    int32_t balance;
    int64_t unsettledAfter;
  };
  // The rows run in order and build on each other. partial has 40 unsettled: asking 15 gives 960 +
  // 15 = 975 and leaves 25, then asking 100 pays just those 25. left gets 10 of the 500 asked, and
  // nothing the second time.
  const std::vector<Case> cases = {
      {"settled purchase", &settled, 20, 990, 0},
      {"more than recorded", &left, 500, 1000, 0},
      {"second refund", &left, 500, 1000, 0},
      {"less than recorded", &partial, 15, 975, 25},
      {"the rest", &partial, 100, 1000, 0},
      {"nothing asked", &partial, 0, 1000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compensate(*c.who, c.asked), c.balance) << c.label;
    EXPECT_EQ(server->Accounts().Find(c.who->pid)->ticket, c.balance) << c.label;
    EXPECT_EQ(server->GameRooms().Unsettled(c.who->pid), c.unsettledAfter) << c.label;
  }
}

TEST_F(RoomSettlementTest, RefundedCardsLeaveTheirRound) {
  Player& a = Guest("withdrawn-a");
  Buy(a, 2);
  // Exactly the price of two cards, so the whole purchase is undone and the balance is back at
  // 1000.
  EXPECT_EQ(Compensate(a, 20), 1000);
  EXPECT_EQ(Room(1).cards, 0);
  int32_t round = Room(1).roundId;
  ASSERT_TRUE(a->Send(Reconnect(a.pid, 1, 1, round)));
  auto info = a->NextOf(PackCommand::GC_ReconnectToGetInfo_Ret);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ReadShort(), 1) << "no cards: the choice reopens";
  std::vector<uint8_t> balls = Draw(a);
  // Card and ball would be good for a claim had the cards stayed. The reason expected below also
  // shows that a is still in the room, since an outsider is told "Not in a room".
  ASSERT_TRUE(a->Send(Claim(round, 0, {balls[0]})));
  auto claim = a->NextOf(PackCommand::GC_BingoRet);
  ASSERT_TRUE(claim);
  EXPECT_EQ(ClaimRead::Read(*claim).reason, "No cards in this round");
  ASSERT_EQ(Control("room end 1"), "ok");
  std::vector<PackCommand> seen = Until(a, PackCommand::GC_StartNewRoundOfGames);
  // Collecting up to the next round's announcement covers the whole span in which a settlement
  // would arrive.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), PackCommand::SC_SubmitDataForJieSuan_Ret), 0);
  EXPECT_EQ(server->Accounts().Find(a.pid)->ticket, 1000);
}

}  // namespace
}  // namespace devserver::roomtest
