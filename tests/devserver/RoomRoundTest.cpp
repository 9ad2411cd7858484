// The rooms' round cycle and membership as a client on the wire sees them: the room record in the
// wait and in the draw, the round start, the reconnect information, the clock under the time factor,
// joining and leaving, where the room messages go, the game connection's peer rule and the control lines.
#include <algorithm>
#include <numeric>
#include <set>

#include "RoomFixture.h"

namespace devserver::roomtest {
namespace {

// Plays rounds against a running server through guest clients and checks what arrives on the wire.
// Messages cover what a client can see, Room(n) gives the server's own snapshot to compare them
// with, and Control lines force a wait, draw, claim or end so that a test need not sit through a
// round. The usual path is to join, force a phase, wait for its message or poll the snapshot, then
// decode and compare. Fields are consumed in wire order, so the order of the Read calls is itself
// part of what is checked. Tolerances on times exist because the room's clock keeps running
// between a message and the snapshot.
std::vector<uint8_t> AllBalls() {
  std::vector<uint8_t> all(75);
  std::iota(all.begin(), all.end(), uint8_t{1});
  return all;
}

TEST_F(RoomTest, FirstMemberMakesTheRoomWithAFreshWait) {
  Player& a = Guest("round-a");
  ASSERT_TRUE(a->Send(JoinGame(1)));
  // Next takes messages as they arrive, so the two calls also fix the order: the reply with the
  // pieces first, the round announcement after it.
  auto pieces = a->Next();
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->msgid, PackCommand::SC_GetPlayInfomation_Ret);
  EXPECT_EQ(pieces->ReadInt(), 1);
  EXPECT_EQ(pieces->ReadShort(), 0) << "a new account holds no pieces";
  auto announced = a->Next();
  ASSERT_TRUE(announced);
  ASSERT_EQ(announced->msgid, PackCommand::GC_StartNewRoundOfGames);
  // Must be read before the wait length that follows it in the body. It is kept because the
  // snapshot has to show the same id.
  int32_t round = announced->ReadInt();
  EXPECT_EQ(announced->ReadShort(), 45);

  RoomSnapshot s = Room(1);
  EXPECT_EQ(s.phase, RoomPhase::Wait);
  EXPECT_EQ(s.roundId, round);
  // The room's clock has gone on since the announcement, so the snapshot may already be a little
  // below 45.
  EXPECT_NEAR(s.seconds, 45, 2);
  EXPECT_EQ(s.members, std::vector<int64_t>{a.pid});
  EXPECT_TRUE(s.balls.empty());
}

TEST_F(RoomTest, RoomRecordInTheWaitAndInTheDraw) {
  Player& a = Guest("record-a");
  Join(a, 1);
  // Thirty differs from the default wait of 45, so a record that merely repeated the default would
  // fail below.
  ASSERT_EQ(Control("room wait 1 30"), "ok");
  ASSERT_TRUE(a->Send(RoomInfo(a.pid)));
  auto waiting = a->NextOf(PackCommand::GC_RequestRoomInfo_Ret);
  ASSERT_TRUE(waiting);
  RoomRecordRead w = RoomRecordRead::Read(*waiting);
  RoomSnapshot s = Room(1);
  EXPECT_EQ(w.pid, a.pid);
  EXPECT_EQ(w.work, 1);
  EXPECT_EQ(w.room, 1);
  EXPECT_EQ(w.round, s.roundId);
  EXPECT_EQ(std::vector<int32_t>(w.zeros, w.zeros + 3), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(w.status, 0);
  EXPECT_NEAR(w.countDown, 30, 1);
  // The list is empty although a is a member: it holds those who have claimed, not those present.
  EXPECT_TRUE(w.players.empty());
  EXPECT_EQ(w.host, "127.0.0.1");
  EXPECT_EQ(w.port, server->Port());
  EXPECT_TRUE(w.whole);

  ASSERT_EQ(Control("room draw 1"), "ok");
  // The claim line is refused while a room waits, so the draw has to be seen to start before the
  // next step.
  ASSERT_TRUE(a->NextOf(PackCommand::GC_NewGameStart));
  ASSERT_EQ(Control("room claim 1"), "ok");
  // Balls fall due every 5 game seconds, so at 6 just the first few are due. The record must carry
  // the full list even this early.
  ASSERT_TRUE(WaitForRoom(1, [](const RoomSnapshot& r) { return r.seconds >= 6; }));
  ASSERT_TRUE(a->Send(RoomInfo(a.pid)));
  auto drawing = a->NextOf(PackCommand::GC_RequestRoomInfo_Ret);
  ASSERT_TRUE(drawing);
  RoomRecordRead d = RoomRecordRead::Read(*drawing);
  // A second snapshot is needed because the one above dates from the wait, when the room had
  // neither balls nor claims.
  s = Room(1);
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.round, s.roundId);
  EXPECT_EQ(d.balls, s.balls) << "the whole list";
  // Sorts a copy, since d.balls has the drawing order. Comparing with 1 to 75 catches a repeated
  // ball as well as one left out.
  std::vector<uint8_t> sorted = d.balls;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, AllBalls()) << "each of the 75 balls once";
  EXPECT_NEAR(d.drawMs / 1000.0, s.seconds, 1.0) << "game milliseconds since the draw began";
  ASSERT_EQ(d.players.size(), 1u) << "the round's accepted claims";
  EXPECT_EQ(d.players[0].rank, 1);
  EXPECT_EQ(d.players[0].name, s.claims[0].nickname);
  // rfind with position 0 matches at the start of the string alone, so this is a prefix test:
  // "robot01" gives 0 and passes.
  EXPECT_EQ(d.players[0].icon.rfind("robot0", 0), 0u);
  EXPECT_GE(d.players[0].frame, 1);
  EXPECT_TRUE(d.whole);
}

TEST_F(RoomTest, DrawStartCarriesTheSeededBallsAndTheFirstRobotBall) {
  // Starts the server with the seed before making the guest, so each result is the first draw
  // after such a start. The checks inside are EXPECT because ASSERT returns without a value, which
  // a lambda returning DrawRead cannot compile.
  auto draw = [&](uint32_t seed) {
    Start(true, seed);
    Player& a = Guest("seed-a");
    Join(a, 1);
    EXPECT_EQ(Control("room draw 1"), "ok");
    auto start = a->NextOf(PackCommand::GC_NewGameStart);
    EXPECT_TRUE(start);
    // Without a start message an empty DrawRead goes back, which then fails the size check below
    // instead of reading through an empty result.
    DrawRead d = start ? DrawRead::Read(*start) : DrawRead{};
    RoomSnapshot s = Room(1);
    EXPECT_EQ(d.balls, s.balls);
    EXPECT_EQ(d.firstRobotBall, s.firstRobotBall);
    EXPECT_TRUE(d.whole);
    return d;
  };
  DrawRead first = draw(7), again = draw(7), other = draw(8);
  EXPECT_EQ(first.balls.size(), 75u);
  // At 5 game seconds a ball, 25 to 35 puts the first robot claim between 125 and 175 seconds into
  // the draw. Tests that act early in a draw can count on no robot claiming by itself.
  EXPECT_GE(first.firstRobotBall, 25);
  EXPECT_LE(first.firstRobotBall, 35);
  EXPECT_EQ(first.balls, again.balls) << "the same seed, the same order";
  EXPECT_EQ(first.firstRobotBall, again.firstRobotBall);
  EXPECT_NE(first.balls, other.balls);
}

TEST_F(RoomTest, ClockRunsAtTheTimeFactorInGameSeconds) {
  Player& a = Guest("clock-a");
  Join(a, 1);
  // Taken before the first snapshot, while real is measured after the second. It therefore spans
  // at least the time between the snapshots, and the upper bound holds even on a machine that
  // oversleeps. The lower bound counts on nothing but the 0.3 s the sleep guarantees.
  auto before = std::chrono::steady_clock::now();
  double left = Room(1).seconds;
  std::this_thread::sleep_for(300ms);
  double later = Room(1).seconds;
  double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_GT(left - later, 0.3 * kScale - 1) << "game seconds pass at " << kScale << " times real time";
  EXPECT_LT(left - later, real * kScale + 1);

  // The wait runs out by itself: a wait of 2 game seconds ends within a fraction of a real second.
  ASSERT_EQ(Control("room wait 1 2"), "ok");
  // The timeout is real time, unlike the 2 in the control line, which is game time.
  auto start = a->NextOf(PackCommand::GC_NewGameStart, 3000ms);
  ASSERT_TRUE(start);
  RoomSnapshot s = Room(1);
  EXPECT_EQ(s.phase, RoomPhase::Draw);
  // The snapshot's seconds run down in the wait but up in the draw, so a small value here means an
  // early moment, not a late one.
  EXPECT_LT(s.seconds, 10) << "the draw has only just begun";
}

// A whole round left to the clock: robots claim at their balls, the round ends 5 s after the 75th ball
// and the next wait is announced.
TEST_F(RoomTest, RoundEndsFiveSecondsAfterTheLastBallAndTheNextWaitFollows) {
  Player& a = Guest("cycle-a");
  Join(a, 1);
  int32_t round = Room(1).roundId;
  // A wait of zero lets the clock start the draw by itself, which "room draw" would bypass.
  ASSERT_EQ(Control("room wait 1 0"), "ok");
  auto start = a->NextOf(PackCommand::GC_NewGameStart);
  ASSERT_TRUE(start);
  DrawRead d = DrawRead::Read(*start);
  // No control line asks for this claim; it has to come from the clock reaching a robot's ball.
  auto claim = a->NextOf(PackCommand::GC_BingoRet, 10000ms);
  ASSERT_TRUE(claim);
  ClaimRead c = ClaimRead::Read(*claim);
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.rank, 1);
  EXPECT_EQ(c.icon, "robot01");
  // If the first robot ball is number 30, it is due at 30 * 5 = 150 game seconds, and the snapshot
  // must show at least 149.5.
  EXPECT_GE(Room(1).seconds, d.firstRobotBall * 5.0 - 0.5) << "not before its ball is due";
  // Ball 75 falls at 75 * 5 = 375 game seconds and the round closes at 380. The real timeout has
  // to cover what is left of that at the time factor, so a slower factor needs a longer one.
  auto next = a->NextOf(PackCommand::GC_StartNewRoundOfGames, 30000ms);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->ReadInt(), round + 1);
  EXPECT_EQ(next->ReadShort(), 45);
  RoomSnapshot s = Room(1);
  EXPECT_EQ(s.phase, RoomPhase::Wait);
  EXPECT_TRUE(s.claims.empty());
  EXPECT_LT(45 - s.seconds, 3.0) << "the wait starts at once";
  // The new wait has already emptied the claims, so the final count is looked up in the log.
  // Exactly one matching line also shows that the round ended once.
  EXPECT_EQ(LinesWith("room 1: round " + std::to_string(round) + " ends with 4 claims"), 1) << "four robots claimed";
}

TEST_F(RoomTest, ReconnectInformationTellsTheTimesInTheClientsArithmetic) {
  Player& a = Guest("reconnect-a");
  Join(a, 1);
  ASSERT_EQ(Control("room wait 1 30"), "ok");
  int32_t round = Room(1).roundId;
  ASSERT_TRUE(a->Send(Reconnect(a.pid, 1, 1, round)));
  auto waiting = a->NextOf(PackCommand::GC_ReconnectToGetInfo_Ret);
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->ReadShort(), 1) << "no cards: the choice reopens";
  EXPECT_EQ(waiting->ReadShort(), 0);
  int32_t ms = waiting->ReadInt();
  // In the wait the server sends the milliseconds used up out of 45 s, not those left. With 30 s
  // to go it sends about 15000, and 45 - 15 gives 30 again.
  EXPECT_NEAR(45 - ms / 1000, 30, 1) << "the client's count-down";
  // The number of balls that follow, zero before the draw.
  EXPECT_EQ(waiting->ReadShort(), 0);

  ASSERT_EQ(Control("room draw 1"), "ok");
  ASSERT_TRUE(WaitForRoom(1, [](const RoomSnapshot& r) { return r.seconds >= 12; }));
  ASSERT_TRUE(a->Send(Reconnect(a.pid, 1, 1, round)));
  auto drawing = a->NextOf(PackCommand::GC_ReconnectToGetInfo_Ret);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->ReadShort(), 1);
  EXPECT_EQ(drawing->ReadShort(), 1);
  ms = drawing->ReadInt();
  RoomSnapshot s = Room(1);
  // In the draw the value counts a full 45 s wait plus the time since the draw began, even though
  // the control lines cut this wait short. At 12 s it is about 57000, and 57 - 45 = 12.
  EXPECT_NEAR(ms / 1000 - 45, s.seconds, 1.5) << "the client's seconds since the balls began";
  // A count comes first, then one short per ball, so the loop must take exactly n values for the
  // position check below to hold.
  int16_t n = drawing->ReadShort();
  std::vector<uint8_t> balls;
  for (int i = 0; i < n; ++i) balls.push_back(static_cast<uint8_t>(drawing->ReadShort()));
  EXPECT_EQ(balls, s.balls);
  EXPECT_EQ(drawing->m_iPosition, drawing->m_Buffer.GetDataCount());

  struct Bad {
    int64_t work, room;
  };
  // Each case changes one number from the valid pair 1, 1, so neither the work nor the room may go
  // unchecked.
  for (Bad bad : {Bad{2, 1}, Bad{1, 2}}) {
    ASSERT_TRUE(a->Send(Reconnect(a.pid, bad.work, bad.room, round)));
    EXPECT_EQ(ErrorText(a->Next()), "Not in a room") << bad.work << " " << bad.room;
  }
}

TEST_F(RoomTest, MembersLeaveByExitByAnotherGameAndByClosing) {
  Player& a = Guest("member-a");
  Player& b = Guest("member-b");
  Join(a, 1);
  Join(b, 1);
  EXPECT_EQ(Room(1).members, (std::vector<int64_t>{a.pid, b.pid}));
  int32_t firstRound = Room(1).roundId;

  ASSERT_TRUE(b->Send(Request(PackCommand::CG_ExitRoom)));
  // An exit sends nothing back, so the room is polled to learn when the server has handled it.
  ASSERT_TRUE(WaitForRoom(1, [&](const RoomSnapshot& r) { return r.members == std::vector<int64_t>{a.pid}; }));
  // False is the passing result: no message came within the time Quiet listens.
  EXPECT_FALSE(Quiet(*b.client)) << "600 has no reply";

  // Joins game 2 without leaving game 1 first. The server has to take a out of room 1 itself, and
  // b left earlier, so that room is now empty.
  Join(a, 2);
  ASSERT_TRUE(testsupport::WaitReal([&] { return !server->Room(1); })) << "the last member gone, the room goes";
  EXPECT_EQ(Room(2).members, std::vector<int64_t>{a.pid});

  Join(b, 2);
  // Destroying the client closes its connection. For a logged-in player that ends the membership
  // too.
  a.client.reset();
  ASSERT_TRUE(WaitForRoom(2, [&](const RoomSnapshot& r) { return r.members == std::vector<int64_t>{b.pid}; }));

  Join(b, 1);
  // Claims and reconnects name a round by its id. If ids began again with a new room, a late
  // request from the old room could match the wrong round.
  EXPECT_GT(Room(1).roundId, firstRound) << "a room made again does not repeat round ids";
}

TEST_F(RoomTest, RoomMessagesGoOnlyToTheLastRoomConnection) {
  Player& a = Guest("route-a");
  JoinNew(a, 1);
  auto game = Anonymous();
  // This request makes the game connection the last one to speak for a on room matters, so the
  // draw start below must go there.
  ASSERT_TRUE(game->Send(RoomInfo(a.pid)));
  auto record = game->NextOf(PackCommand::GC_RequestRoomInfo_Ret);
  ASSERT_TRUE(record) << "the game connection's 500 for a player logged in elsewhere";
  EXPECT_EQ(RoomRecordRead::Read(*record).pid, a.pid);

  ASSERT_EQ(Control("room draw 1"), "ok");
  EXPECT_TRUE(game->NextOf(PackCommand::GC_NewGameStart));
  EXPECT_FALSE(Quiet(*a.client)) << "never to two connections";

  // Joining from the hall connection is a newer room request, which turns the messages back to it.
  Join(a, 1);
  ASSERT_EQ(Control("room end 1"), "ok");
  EXPECT_TRUE(a->NextOf(PackCommand::GC_StartNewRoundOfGames));
  EXPECT_FALSE(Quiet(*game)) << "the hall connection made the last room request";

  // The room connection closing while the player stays logged in: the messages come back.
  ASSERT_TRUE(game->Send(Reconnect(a.pid, 1, 1, 0)));
  ASSERT_TRUE(game->NextOf(PackCommand::GC_ReconnectToGetInfo_Ret));
  game.reset();
  // The server notices the close a little later. Drawing before it is down to one connection could
  // still send the start to the closed one.
  ASSERT_TRUE(testsupport::WaitReal([&] { return server->Connections().size() == 1; }));
  ASSERT_EQ(Control("room draw 1"), "ok");
  EXPECT_TRUE(a->NextOf(PackCommand::GC_NewGameStart));
  // The closed connection had no login of its own, so a stays a member, unlike a player whose
  // logged-in connection closes.
  EXPECT_EQ(Room(1).members, std::vector<int64_t>{a.pid});
}

TEST_F(RoomTest, ConnectionWithoutLoginMayOnlyAskForAPlayerLoggedInElsewhere) {
  Player& a = Guest("peer-a");
  JoinNew(a, 1);
  int32_t round = Room(1).roundId;
  auto game = Anonymous();
  struct Case {
    const char* label;
    Package pack;
    PackCommand answer;  // SC_Error_Ret: "not logged in"
  };
  // The two accepted requests come first on purpose-relevant ground: the refusals after them also
  // show that speaking for a player once gives the connection no login. The id a.pid + 50 belongs
  // to no guest of this test.
  const std::vector<Case> cases = {
      {"500 for the player", RoomInfo(a.pid), PackCommand::GC_RequestRoomInfo_Ret},
      {"510 for the player", Reconnect(a.pid, 1, 1, round), PackCommand::GC_ReconnectToGetInfo_Ret},
      {"500 for nobody", RoomInfo(a.pid + 50), PackCommand::SC_Error_Ret},
      {"510 for nobody", Reconnect(a.pid + 50, 1, 1, round), PackCommand::SC_Error_Ret},
      {"502", Request(PackCommand::CG_UpdatePeopleAndCard), PackCommand::SC_Error_Ret},
      {"506", Claim(round, 0, {1}), PackCommand::SC_Error_Ret},
      {"508", SelectCard(1, 0), PackCommand::SC_Error_Ret},
      {"600", Request(PackCommand::CG_ExitRoom), PackCommand::SC_Error_Ret},
      {"110", JoinGame(1), PackCommand::SC_Error_Ret},
      {"130", ChooseCard(1, 1, 0), PackCommand::SC_Error_Ret},
      {"104", SubmitData(1), PackCommand::SC_Error_Ret},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(game->Send(c.pack)) << c.label;
    // Next rather than NextOf, so an extra message before the expected answer fails the case.
    auto reply = game->Next();
    ASSERT_TRUE(reply) << c.label;
    EXPECT_EQ(reply->msgid, c.answer) << c.label;
    if (c.answer == PackCommand::SC_Error_Ret) {
      EXPECT_EQ(reply->ReadString(), "not logged in") << c.label;
    }
  }
  EXPECT_EQ(Room(1).members, std::vector<int64_t>{a.pid}) << "nothing changed";
  EXPECT_EQ(Room(1).cards, 0);

  ASSERT_TRUE(a->Send(RoomInfo(a.pid + 1)));
  EXPECT_EQ(ErrorText(a->Next()), "wrong player") << "a logged-in connection speaks for itself";

  // Once the player's own connection has gone, the game connection speaks for nobody.
  a.client.reset();
  // Room 1 goes with its last member, so its absence shows that the server has handled the close.
  // Asking sooner could still find the player logged in.
  ASSERT_TRUE(testsupport::WaitReal([&] { return !server->Room(1); }));
  ASSERT_TRUE(game->Send(RoomInfo(a.pid)));
  EXPECT_EQ(ErrorText(game->Next()), "not logged in");
}

TEST_F(RoomTest, RoomRequestsOutsideARoom) {
  Player& a = Guest("outside-a");
  for (const Package& p : {RoomInfo(a.pid), Request(PackCommand::CG_UpdatePeopleAndCard), SelectCard(1, 0)}) {
    ASSERT_TRUE(a->Send(p));
    EXPECT_EQ(ErrorText(a->Next()), "Not in a room") << p.mid;
  }
  // A claim is refused in its own reply, with a reason, and not by an error message, so it cannot
  // share the loop above.
  ASSERT_TRUE(a->Send(Claim(1, 0, {1})));
  auto refused = a->NextOf(PackCommand::GC_BingoRet);
  ASSERT_TRUE(refused);
  EXPECT_EQ(ClaimRead::Read(*refused).reason, "Not in a room");
  // Zero, a negative number and one beyond the signed 16-bit limit of 32767. The error must repeat
  // the number as sent.
  for (int32_t game : {0, -3, 40000}) {
    ASSERT_TRUE(a->Send(JoinGame(game)));
    EXPECT_EQ(ErrorText(a->Next()), "No game " + std::to_string(game));
  }
  // A refused join must not leave an empty room behind.
  EXPECT_TRUE(server->GameRooms().List().empty());
}

TEST_F(RoomTest, MalformedRoomRequestsAreLoggedAndChangeNothing) {
  Player& a = Guest("malformed-a");
  JoinNew(a, 1);
  RoomSnapshot before = Room(1);
  Package shortClaim(PackCommand::CG_Bingo);
  shortClaim.Write(before.roundId);
  shortClaim.Write(int32_t{0});
  // Announces five balls while a single one follows, so the server must check the count against
  // the bytes that are there.
  shortClaim.Write(uint8_t{5});
  shortClaim.Write(uint8_t{1});
  Package shortSelect(PackCommand::CG_SelectCardAndMult);
  shortSelect.Write(uint16_t{1});
  shortSelect.Write(uint16_t{0});
  shortSelect.Write(int16_t{0});
  shortSelect.Write(uint16_t{9});
  Package shortReconnect(PackCommand::CG_ReconnectToGetInfo);
  // The player id alone, without the work, room and round that a full request goes on with.
  shortReconnect.Write(a.pid);
  Package shortInfo(PackCommand::CG_RequestRoomInfo);
  shortInfo.Write(int32_t{1});
  Package shortChoose(PackCommand::CS_UserChooseCard);
  shortChoose.Write(int32_t{1});
  // The third value is missing. The game and card count could be read by themselves, so the
  // balance check at the end makes sure that nothing was bought.
  shortChoose.Write(int32_t{1});
  struct Case {
    Package pack;
    const char* line;
  };
  const std::vector<Case> cases = {
      {shortClaim, "bad CG_Bingo: body too short"},
      {shortSelect, "bad CG_SelectCardAndMult: body too short"},
      {shortReconnect, "bad CG_ReconnectToGetInfo: body too short"},
      {shortInfo, "bad CG_RequestRoomInfo: body too short"},
      {shortChoose, "bad CS_UserChooseCard: body too short"},
  };
  for (const Case& c : cases) ASSERT_TRUE(a->Send(c.pack));
  // The heartbeat serves as a fence: requests of one connection are taken in turn, so if its
  // answer comes first, the five before it were handled without a reply and their log lines are
  // written.
  ASSERT_TRUE(a->Send(Package(PackCommand::SC_Heart)));
  auto reply = a->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msgid, PackCommand::SC_Heart) << "no answer to any of them";
  for (const Case& c : cases) EXPECT_EQ(LinesWith(c.line), 1) << c.line;
  RoomSnapshot after = Room(1);
  EXPECT_EQ(after.roundId, before.roundId);
  EXPECT_EQ(after.cards, 0);
  EXPECT_EQ(server->Accounts().Find(a.pid)->ticket, 1000);
}

TEST_F(RoomTest, CountsOfPlayersCardsAndClaims) {
  Player& a = Guest("counts-a");
  Player& b = Guest("counts-b");
  Join(b, 1);
  // a never joins: buying cards is enough to become a member, which is why two players are counted
  // below.
  ASSERT_TRUE(a->Send(ChooseCard(1, 4, 0)));
  ASSERT_TRUE(a->NextOf(PackCommand::GC_SelectCardAndMult_Ret));
  ASSERT_EQ(Control("room draw 1"), "ok");
  ASSERT_EQ(Control("room claim 1"), "ok");
  ASSERT_TRUE(b->NextOf(PackCommand::GC_BingoRet));
  ASSERT_TRUE(b->Send(Request(PackCommand::CG_UpdatePeopleAndCard)));
  auto counts = b->NextOf(PackCommand::GC_UpdatePeopleAndCard_Ret);
  ASSERT_TRUE(counts);
  // People, cards, claims, in this order. The two people are a and b; b counts without cards, and
  // the robot that claimed does not count.
  EXPECT_EQ(counts->ReadInt(), 2);
  EXPECT_EQ(counts->ReadInt(), 4);
  EXPECT_EQ(counts->ReadInt(), 1);
}

TEST_F(RoomTest, ControlLinesListAndDriveTheRooms) {
  EXPECT_EQ(Control("room list"), "rooms 0");
  Player& a = Guest("control-a");
  Player& b = Guest("control-b");
  Join(a, 1);
  Join(b, 1);
  Join(a, 3);
  // Joins the room a is already in. The list must still show two rooms.
  Join(a, 3);
  ASSERT_EQ(Control("room wait 1 20"), "ok");
  std::string list = Control("room list");
  int32_t round1 = Room(1).roundId, round3 = Room(3).roundId;
  ASSERT_EQ(list.substr(0, list.find('\n')), "rooms 2");
  // Cuts the text between the first and the last newline, which works because exactly two rooms
  // are listed. "rooms 2" puts the first at index 7; with the last at 70, the cut starts at 8 and
  // takes 62 characters.
  std::string line1 = list.substr(list.find('\n') + 1, list.rfind('\n') - list.find('\n') - 1);
  std::string line3 = list.substr(list.rfind('\n') + 1);
  double seconds = 0;
  // Balls and claims start at -1, so the zeros expected below can come from nothing but the line
  // itself.
  int round = 0, balls = -1, claims = -1;
  char members[64] = {};
  // sscanf stops at the first mismatch, so five conversions also prove the fixed words, among them
  // the phase "wait". The limit of 63 leaves room for the terminator.
  ASSERT_EQ(std::sscanf(line1.c_str(), "room 1 round %d wait %lf balls %d claims %d members %63s", &round, &seconds, &balls, &claims, members), 5)
      << line1;
  EXPECT_EQ(round, round1);
  EXPECT_NEAR(seconds, 20, 2);
  EXPECT_EQ(balls, 0);
  EXPECT_EQ(claims, 0);
  EXPECT_EQ(std::string(members), std::to_string(b.pid)) << "a moved to game 3";
  EXPECT_EQ(line3.rfind("room 3 round " + std::to_string(round3) + " wait ", 0), 0u) << line3;

  ASSERT_EQ(Control("room draw 3"), "ok");
  ASSERT_EQ(Control("room claim 3"), "ok");
  // Ball 2 is due at 10 game seconds, which gives the lower bounds below. The list counts the
  // balls already due, not the 75 drawn.
  ASSERT_TRUE(WaitForRoom(3, [](const RoomSnapshot& r) { return r.ballsDue >= 2; }));
  list = Control("room list");
  line3 = list.substr(list.rfind('\n') + 1);
  ASSERT_EQ(std::sscanf(line3.c_str(), "room 3 round %d draw %lf balls %d claims %d", &round, &seconds, &balls, &claims), 4) << line3;
  EXPECT_GE(seconds, 10);
  EXPECT_GE(balls, 2);
  EXPECT_EQ(claims, 1);
  EXPECT_EQ(Room(3).claims.size(), 1u);
  EXPECT_TRUE(Room(3).claims[0].robot);

  struct Case {
    const char* line;
    const char* answer;
  };
  // At this point room 3 draws and room 1 waits, so each drive command meets the phase it does not
  // fit. A number out of range gets its own message; a missing number, an unknown verb or a word
  // in place of the number gets the usage line.
  const std::vector<Case> cases = {
      {"room draw 3", "error: room 3 is drawing"},
      {"room wait 3 10", "error: room 3 is drawing"},
      {"room end 1", "error: room 1 is waiting"},
      {"room claim 1", "error: room 1 is waiting"},
      {"room draw 9", "error: no room 9"},
      {"room wait 1 -1", "error: room wait G SECONDS (0-86400)"},
      {"room wait 1", "error: room list | room wait G SECONDS | room draw G | room end G | room claim G"},
      {"room fly 1", "error: room list | room wait G SECONDS | room draw G | room end G | room claim G"},
      {"room draw x", "error: room list | room wait G SECONDS | room draw G | room end G | room claim G"},
  };
  for (const Case& c : cases) EXPECT_EQ(Control(c.line), c.answer) << c.line;
  // One robot claimed earlier, so these three use up the four that a room has.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Control("room claim 3"), "ok");
  EXPECT_EQ(Control("room claim 3"), "error: every robot of room 3 has claimed");
  ASSERT_EQ(Control("room end 3"), "ok");
  EXPECT_EQ(Room(3).phase, RoomPhase::Wait);
  EXPECT_EQ(Room(3).roundId, round3 + 1);
}

}  // namespace
}  // namespace devserver::roomtest
