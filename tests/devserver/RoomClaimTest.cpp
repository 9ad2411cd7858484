// Bingo claims in the rooms: accepted claims ranked for every member (players and robots together),
// the refusals that go to the claimer alone, and the round that ends at its tenth claim.
#include "RoomFixture.h"

namespace devserver::roomtest {
namespace {

class RoomClaimTest : public RoomTest {
 protected:
  // Buys with 130 (joining the room) and reads through the 509.
  void Buy(Player& p, int32_t cards) {
    ASSERT_TRUE(p->Send(ChooseCard(1, cards, 0)));
    ASSERT_TRUE(p->NextOf(PackCommand::GC_SelectCardAndMult_Ret));
  }

  // Starts the draw and returns its balls as the first member read them.
  std::vector<uint8_t> Draw(Player& reader) {
    EXPECT_EQ(Control("room draw 1"), "ok");
    auto start = reader->NextOf(PackCommand::GC_NewGameStart);
    EXPECT_TRUE(start);
    return start ? DrawRead::Read(*start).balls : std::vector<uint8_t>{};
  }

  ClaimRead NextClaim(Player& p) {
    auto claim = p->NextOf(PackCommand::GC_BingoRet);
    EXPECT_TRUE(claim);
    return claim ? ClaimRead::Read(*claim) : ClaimRead{};
  }
};

TEST_F(RoomClaimTest, AcceptedClaimsAreRankedForEveryMember) {
  Player& a = Guest("claim-a");
  Player& s = Social("fb-claims-77", "Sol");
  Player& watcher = Guest("claim-watcher");
  Buy(a, 2);
  Buy(s, 1);
  Join(watcher, 1);
  std::vector<uint8_t> balls = Draw(a);
  ASSERT_EQ(balls.size(), 75u);
  int32_t round = Room(1).roundId;

  // The first ball is due at once by the ball of grace; a free cell is 0.
  ASSERT_TRUE(a->Send(Claim(round, 0, {balls[0], 0, 0, 0, 0})));
  ASSERT_TRUE(WaitForRoom(1, [](const RoomSnapshot& r) { return r.claims.size() == 1; }));
  ASSERT_EQ(Control("room claim 1"), "ok");
  ASSERT_TRUE(WaitForRoom(1, [](const RoomSnapshot& r) { return r.ballsDue >= 2; }));
  ASSERT_TRUE(s->Send(Claim(round, 0, {balls[2], balls[1], balls[0]})));

  auto name = [&](const Player& p) { return server->Accounts().Find(p.pid)->name; };
  struct Expected {
    int32_t userId;
    std::string name, icon;
    int32_t frame;
  };
  const std::vector<Expected> expected = {
      {static_cast<int32_t>(a.pid), name(a), "", 1},
      {1, "Ruby", "robot01", 1},
      {static_cast<int32_t>(s.pid), "Sol", "fb-claims-77", 1},
  };
  for (Player* member : {&a, &s, &watcher}) {
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("member " + std::to_string(member->pid) + ", claim " + std::to_string(i + 1));
      ClaimRead c = NextClaim(*member);
      EXPECT_EQ(c.result, 1);
      EXPECT_EQ(c.userId, expected[i].userId);
      EXPECT_EQ(c.key, static_cast<int32_t>(i + 1)) << "the claim's key is its rank";
      EXPECT_EQ(c.rank, static_cast<int32_t>(i + 1));
      EXPECT_EQ(c.name, expected[i].name);
      EXPECT_EQ(c.icon, expected[i].icon);
      EXPECT_EQ(c.frame, expected[i].frame);
      EXPECT_EQ(c.claims, static_cast<int32_t>(i + 1));
      EXPECT_TRUE(c.whole);
    }
  }
  RoomSnapshot snapshot = Room(1);
  ASSERT_EQ(snapshot.claims.size(), 3u);
  EXPECT_EQ(snapshot.claims[0].card, 0);
  EXPECT_TRUE(snapshot.claims[1].robot);
  EXPECT_EQ(snapshot.claims[2].userId, s.pid);
}

TEST_F(RoomClaimTest, RefusedClaimsGoToTheClaimerAloneAndChangeNothing) {
  Player& a = Guest("refuse-a");
  Player& idle = Guest("refuse-idle");
  Buy(a, 2);
  Join(idle, 1);
  int32_t round = Room(1).roundId;
  ASSERT_TRUE(a->Send(Claim(round, 0, {1})));
  EXPECT_EQ(NextClaim(a).reason, "No round is running");

  std::vector<uint8_t> balls = Draw(a);
  ASSERT_EQ(balls.size(), 75u);
  ASSERT_TRUE(a->Send(Claim(round, 0, {balls[0]})));
  ASSERT_EQ(NextClaim(a).rank, 1);
  EXPECT_EQ(NextClaim(idle).rank, 1) << "the other member sees the accepted claim";
  struct Case {
    const char* label;
    Player* who;
    Package pack;
    std::string reason;
  };
  std::vector<uint8_t> full(26, 0);
  full[0] = balls[0];
  // The claims run within the first seconds of the draw: ball 11 is far from due.
  const std::vector<Case> cases = {
      {"wrong round", &a, Claim(round + 1, 1, {balls[0]}), "Wrong round"},
      {"no cards", &idle, Claim(round, 0, {balls[0]}), "No cards in this round"},
      {"card past the count", &a, Claim(round, 2, {balls[0]}), "No card 2"},
      {"negative card", &a, Claim(round, -1, {balls[0]}), "No card -1"},
      {"card claimed", &a, Claim(round, 0, {balls[0]}), "Card 0 already claimed"},
      {"no balls", &a, Claim(round, 1, {}), "A claim holds 1 to 25 balls"},
      {"26 balls", &a, Claim(round, 1, full), "A claim holds 1 to 25 balls"},
      {"ball not due", &a, Claim(round, 1, {balls[0], balls[10]}), "Ball " + std::to_string(balls[10]) + " is not drawn yet"},
      {"ball not in the game", &a, Claim(round, 1, {76}), "Ball 76 is not drawn yet"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE((*c.who)->Send(c.pack)) << c.label;
    ClaimRead read = NextClaim(*c.who);
    EXPECT_EQ(read.result, 0) << c.label;
    EXPECT_EQ(read.reason, c.reason) << c.label;
    EXPECT_TRUE(read.whole) << c.label;
  }
  EXPECT_LT(Room(1).seconds, 45) << "the cases ran before ball 10 was due";
  EXPECT_EQ(Room(1).claims.size(), 1u);
  EXPECT_FALSE(Quiet(*idle.client)) << "and none of the claimer's refusals";
}

TEST_F(RoomClaimTest, TheTenthClaimEndsTheRound) {
  Player& a = Guest("ten-a");
  Buy(a, 8);
  std::vector<uint8_t> balls = Draw(a);
  int32_t round = Room(1).roundId;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Control("room claim 1"), "ok");
  for (int32_t card = 0; card < 6; ++card) ASSERT_TRUE(a->Send(Claim(round, card, {balls[0]})));
  ASSERT_TRUE(a->Send(Claim(round, 6, {balls[0]}))) << "one past the tenth";
  for (int i = 1; i <= 10; ++i) {
    ClaimRead c = NextClaim(a);
    EXPECT_EQ(c.rank, i);
    EXPECT_EQ(c.claims, i);
  }
  auto settlement = a->Next();
  ASSERT_TRUE(settlement);
  EXPECT_EQ(settlement->msgid, PackCommand::SC_SubmitDataForJieSuan_Ret) << "the settlement follows the tenth claim";
  auto next = a->NextOf(PackCommand::GC_StartNewRoundOfGames);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->ReadInt(), round + 1);
  RoomSnapshot s = Room(1);
  EXPECT_EQ(s.phase, RoomPhase::Wait);
  EXPECT_EQ(s.roundId, round + 1);
  EXPECT_EQ(NextClaim(a).reason, "No round is running") << "the claim after the tenth";
}

}  // namespace
}  // namespace devserver::roomtest
