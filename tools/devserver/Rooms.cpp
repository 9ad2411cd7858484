/*
 * Runs the bingo rooms, one per game id, each cycling between a wait and a draw. A room has a
 * single timer: Schedule aims it at the next event, Advance handles what is due and aims it again.
 * Requests arrive through Handle and the public methods, which find the acting player, then join,
 * buy or claim; reaching the claim limit or the draw's end settles purchases and starts the next
 * wait. The maps and rooms have no lock and belong to the io_context's thread, so the snapshot and
 * control methods enter through Do.
 */
#include "devserver/Rooms.h"

#include <asio.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>

#include "devserver/HallRequests.h"
#include "devserver/HallServer.h"
#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

using bingo::PackCommand;
using Clock = std::chrono::steady_clock;

// Account pictures store the game id as int16_t, so a larger id would not survive the cast in
// SettleOne.
constexpr int32_t kMaxGameId = std::numeric_limits<int16_t>::max();

// A request body read within the bytes that arrived: the codec reads zeros past them, which would turn
// a cut-off request into a valid-looking one.
class Body {
 public:
  explicit Body(bingo::Package& pack) : pack_(pack) {}

  int64_t Long() {
    Need(8);
    return pack_.ReadLong();
  }
  int32_t Int() {
    Need(4);
    return pack_.ReadInt();
  }
  int16_t Short() {
    Need(2);
    return pack_.ReadShort();
  }
  uint16_t UShort() {
    Need(2);
    return pack_.ReadUShort();
  }
  uint8_t Byte() {
    Need(1);
    return pack_.ReadByte();
  }
  std::string String() {
    Need(2);
    // Peeks at the length prefix, then rewinds, because ReadString takes the prefix itself. A
    // prefix of 5 needs 7 bytes from here.
    int at = pack_.m_iPosition;
    uint16_t count = pack_.ReadUShort();
    pack_.m_iPosition = at;
    Need(2 + size_t{count});
    return pack_.ReadString();
  }
  // Bytes after the last field are logged and otherwise ignored.
  void End(const HallRequest& r) const {
    if (Left() > 0)
      r.Log("connection " + std::to_string(r.connection) + ": " + std::to_string(Left()) + " bytes after the body of " +
            bingo::PackCommandText(pack_.mid) + ", ignored");
  }

 private:
  size_t Left() const {
    int left = pack_.m_Buffer.GetDataCount() - pack_.m_iPosition;
    return left > 0 ? static_cast<size_t>(left) : 0;
  }
  // Throws before the read, so a handler that reads its whole body first has changed nothing when
  // a request turns out short.
  void Need(size_t n) const {
    if (Left() < n) throw std::runtime_error("body too short");
  }
  bingo::Package& pack_;
};

struct RobotPlayer {
  int32_t id;
  const char* name;
  const char* icon;
  int32_t frame;
};

// User ids below the account store's first pid (10001), so no account has them.
constexpr RobotPlayer kRobotPlayers[Rooms::kRobots] = {
    {1, "Ruby", "robot01", 1}, {2, "Milo", "robot02", 2}, {3, "Nora", "robot03", 3}, {4, "Otto", "robot04", 4}};

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

}  // namespace

// A player is a member of at most one room at a time, and a room that loses its last member is
// erased, so a room in the map has someone to send to.
struct Rooms::Impl {
  struct Member {
    int64_t pid = 0;
    int connection = 0;  // where its room messages go
  };

  struct RobotPlan {
    int index = 0;  // into kRobotPlayers
    int ball = 0;   // claims when this ball is due
    bool claimed = false;
  };

  struct Room {
    Room(asio::io_context& io, int32_t id, uint64_t serial_) : gameId(id), serial(serial_), timer(io) {}
    int32_t gameId;
    // Tells this room from an earlier one of the same game that was dropped; both start their
    // epoch at 0.
    uint64_t serial;
    int32_t roundId = 0;
    RoomPhase phase = RoomPhase::Wait;
    Clock::time_point since;  // when the wait or the draw began
    double waitLength = kWaitSeconds;
    std::vector<uint8_t> balls;
    std::vector<RobotPlan> robots;  // in claiming order
    std::vector<RoomClaim> claims;
    std::vector<Member> members;
    asio::steady_timer timer;
    uint64_t epoch = 0;  // a timer that fires for an older schedule does nothing
  };

  struct Purchase {
    int64_t pid = 0;
    int32_t gameId = 0;
    int32_t roundId = 0;
    int32_t cards = 0;
    int32_t betId = 0;
    int32_t cost = 0;
    int32_t unsettled = 0;  // the cost not yet refunded
  };

  struct GameRecord {
    int32_t rounds = 0;
    int32_t wins = 0;
  };

  Impl(asio::io_context& io_, HallServer& server_, RoomsSetup setup_)
      : io(io_), server(server_), setup(std::move(setup_)) {
    // Written as a negated comparison so that NaN is replaced too, along with zero and negatives;
    // Schedule divides by this value.
    if (!(setup.timeScale > 0)) setup.timeScale = 1;
  }

  asio::io_context& io;
  HallServer& server;
  RoomsSetup setup;
  std::map<int32_t, std::unique_ptr<Room>> rooms;
  std::map<int32_t, std::mt19937> draws;     // per game, so that a game's rounds follow the seed alone
  std::map<int32_t, int32_t> lastRound;      // per game; round ids never repeat within a run
  std::vector<Purchase> purchases;           // unsettled, oldest first
  std::map<std::pair<int64_t, int32_t>, GameRecord> records;  // (pid, game)
  std::map<int64_t, Settlement> latest;
  uint64_t nextSerial = 1;

  void Log(const std::string& line) const { server.Log(line); }

  template <typename F>
  auto Do(F fn) -> decltype(fn()) {
    // On the io thread itself, posting and waiting would block the very thread that has to run the
    // task. Once the context has stopped, a posted task would not run, so the call is made
    // directly.
    if (io.get_executor().running_in_this_thread() || io.stopped()) return fn();
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    asio::post(io, [&task] { task(); });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return decltype(fn())();
    return result.get();
  }

  // --- The clock ----------------------------------------------------------------------------------

  double GameSince(Clock::time_point at, Clock::time_point now) const {
    // Real time to game time: 3 real seconds at a timeScale of 10 are 30 game seconds. The steady
    // clock keeps rounds unaffected by changes of the system time.
    return std::chrono::duration<double>(now - at).count() * setup.timeScale;
  }
  double WaitLeft(const Room& room, Clock::time_point now) const { return room.waitLength - GameSince(room.since, now); }
  double DrawElapsed(const Room& room, Clock::time_point now) const { return GameSince(room.since, now); }
  static int BallsDue(double elapsed) {
    // Ball n is due at n * kBallSeconds, the same rule the robots' claims use, so nothing is due
    // at the start of a draw and no more than kBalls ever are.
    return std::clamp(static_cast<int>(std::floor(elapsed / kBallSeconds)), 0, kBalls);
  }
  static double DrawLength() { return kBalls * kBallSeconds + kAfterLastBall; }

  std::mt19937& Draws(int32_t gameId) {
    // The generator outlives its room: when a game's room is dropped and opened again, the draws
    // continue where they stopped rather than repeating.
    auto it = draws.find(gameId);
    if (it == draws.end()) {
      std::seed_seq seq{setup.seed, static_cast<uint32_t>(gameId)};
      it = draws.emplace(gameId, std::mt19937(seq)).first;
    }
    return it->second;
  }
  // A number in [low, high] from the game's draws; the same on every standard library.
  int Pick(std::mt19937& rng, int low, int high) {
    // Takes the raw generator output because the results of std::uniform_int_distribution differ
    // between libraries. Pick(rng, 25, 35) is 25 plus a remainder of 0 to 10. high must not be
    // below low.
    return low + static_cast<int>(rng() % static_cast<uint32_t>(high - low + 1));
  }

  void Schedule(Room& room) {
    auto now = Clock::now();
    double game = 0;
    if (room.phase == RoomPhase::Wait) {
      game = WaitLeft(room, now);
    } else {
      // Starts from the end of the draw and moves forward to the earliest robot that has not
      // claimed. Single balls need no event of their own, since the number due is derived from the
      // clock.
      double next = DrawLength();
      for (const RobotPlan& robot : room.robots) {
        if (!robot.claimed) next = std::min(next, robot.ball * kBallSeconds);
      }
      game = next - DrawElapsed(room, now);
    }
    // An overdue event gives a negative time, which is raised to 0 and fires at once. The division
    // turns game time into real time: 45 game seconds at timeScale 10 are 4.5 real ones.
    auto real = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, game) / setup.timeScale));
    uint64_t epoch = ++room.epoch;
    room.timer.expires_after(real);
    // Captures ids and not the room, which may be gone by the time this runs. The serial rules out
    // a new room of the same game, and the epoch rules out a handler that was already queued when
    // the timer was set again and so arrives without an error code.
    room.timer.async_wait([this, gameId = room.gameId, serial = room.serial, epoch](std::error_code ec) {
      if (ec) return;
      auto it = rooms.find(gameId);
      if (it == rooms.end() || it->second->serial != serial || it->second->epoch != epoch) return;
      Advance(*it->second);
    });
  }

  void Advance(Room& room) {
    auto now = Clock::now();
    if (room.phase == RoomPhase::Wait) {
      if (WaitLeft(room, now) <= 0) {
        StartDraw(room);
        return;
      }
    } else {
      double elapsed = DrawElapsed(room, now);
      for (RobotPlan& robot : room.robots) {
        if (robot.claimed || robot.ball * kBallSeconds > elapsed) continue;
        // When this returns true, StartWait has already emptied room.robots and set the timer, so
        // neither the loop nor Schedule may go on.
        if (ClaimForRobot(room, robot)) return;  // the round ended
      }
      if (elapsed >= DrawLength()) {
        EndRound(room);
        return;
      }
    }
    // Also reached when the timer fired a little early through rounding; nothing was due then, and
    // the rest of the time is waited out.
    Schedule(room);
  }

  // Opens the next round. The id comes from lastRound and not from the room, so a game whose room
  // was dropped goes on counting and old purchases cannot match a new round.
  void StartWait(Room& room, double seconds) {
    room.roundId = ++lastRound[room.gameId];
    room.phase = RoomPhase::Wait;
    room.since = Clock::now();
    room.waitLength = seconds;
    room.balls.clear();
    room.robots.clear();
    room.claims.clear();
    Log("room " + std::to_string(room.gameId) + ": round " + std::to_string(room.roundId) + " waits " + Seconds(seconds) + " s");
    bingo::Package pack(PackCommand::GC_StartNewRoundOfGames);
    WriteNewRound(pack, room.roundId, Narrow16(std::llround(seconds)));
    Broadcast(room, pack);
    Schedule(room);
  }

  void StartDraw(Room& room) {
    auto& rng = Draws(room.gameId);
    room.phase = RoomPhase::Draw;
    room.since = Clock::now();
    room.balls.resize(kBalls);
    for (int i = 0; i < kBalls; ++i) room.balls[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    // Fisher-Yates shuffle: position i swaps with one picked from 0 to i. The picks here and for
    // the robots below all come from the game's one generator, so another call or a different
    // order changes all later draws for a given seed.
    for (int i = kBalls - 1; i > 0; --i) std::swap(room.balls[static_cast<size_t>(i)], room.balls[static_cast<size_t>(Pick(rng, 0, i))]);
    // The first robot claims at a ball where a real card could have a line; the others follow.
    room.robots.clear();
    int ball = Pick(rng, 25, 35);
    for (int i = 0; i < kRobots; ++i) {
      // ball keeps growing uncapped while the stored value stops at kBalls, so the plans stay in
      // ascending order. Picks of 30, 4 and 9 put the first three robots at balls 30, 34 and 43,
      // each capped at kBalls.
      room.robots.push_back(RobotPlan{i, std::min(ball, kBalls), false});
      ball += Pick(rng, 1, 10);
    }
    Log("room " + std::to_string(room.gameId) + ": round " + std::to_string(room.roundId) + " draws; first robot claim at ball " +
        std::to_string(room.robots[0].ball));
    bingo::Package pack(PackCommand::GC_NewGameStart);
    WriteDrawStart(pack, room.balls, room.robots[0].ball);
    Broadcast(room, pack);
    Schedule(room);
  }

  // True when the claim ended the round.
  bool ClaimForRobot(Room& room, RobotPlan& robot) {
    // Set before Accept, which may end the round and thereby destroy the plan that robot refers
    // to.
    robot.claimed = true;
    const RobotPlayer& who = kRobotPlayers[robot.index];
    RoomClaim claim{who.id, 0, who.name, who.icon, who.frame, -1, true};
    return Accept(room, std::move(claim));
  }

  // The one way a claim enters a round, for players and robots alike. It checks nothing itself;
  // the rank is the order of arrival from 1, which is why room.claims is sorted by rank.
  bool Accept(Room& room, RoomClaim claim) {
    claim.rank = static_cast<int32_t>(room.claims.size()) + 1;
    room.claims.push_back(claim);
    Log("room " + std::to_string(room.gameId) + ": claim " + std::to_string(claim.rank) + " by " +
        (claim.robot ? "robot " + claim.nickname : "pid " + std::to_string(claim.userId) + " card " + std::to_string(claim.card)));
    bingo::Package pack(PackCommand::GC_BingoRet);
    WriteClaimAccepted(pack, claim, static_cast<int32_t>(room.claims.size()));
    Broadcast(room, pack);
    if (static_cast<int>(room.claims.size()) < kMaxClaims) return false;
    // EndRound clears the claims, balls and robots and leaves the room in its next wait; true
    // tells the caller that references into them are dead.
    EndRound(room);
    return true;
  }

  void EndRound(Room& room) {
    Log("room " + std::to_string(room.gameId) + ": round " + std::to_string(room.roundId) + " ends with " +
        std::to_string(room.claims.size()) + " claims");
    // Settling must come first: StartWait raises the round id that purchases are matched by and
    // clears the claims that prizes are counted from.
    Settle(room);
    StartWait(room, kWaitSeconds);
  }

  // --- Members ------------------------------------------------------------------------------------

  Room* RoomOf(int64_t pid, Member** member = nullptr) {
    // A search through all rooms; the pointer given back through member is good only until that
    // room's member list changes.
    for (auto& [id, room] : rooms) {
      for (Member& m : room->members) {
        if (m.pid != pid) continue;
        if (member) *member = &m;
        return room.get();
      }
    }
    return nullptr;
  }

  void Broadcast(const Room& room, const bingo::Package& pack) {
    for (const Member& m : room.members) setup.send(m.connection, pack);
  }

  // Joins (or moves to) the game's room; the connection becomes the player's room connection.
  Room& Join(int64_t pid, int32_t gameId, int connection) {
    Member* member = nullptr;
    Room* current = RoomOf(pid, &member);
    if (current && current->gameId == gameId) {
      member->connection = connection;
      return *current;
    }
    // This keeps a player in one room at a time. It may erase the room that current points to, so
    // current is not used afterwards.
    if (current) Leave(pid);
    auto it = rooms.find(gameId);
    bool fresh = it == rooms.end();
    if (fresh) it = rooms.emplace(gameId, std::make_unique<Room>(io, gameId, nextSerial++)).first;
    Room& room = *it->second;
    room.members.push_back(Member{pid, connection});
    Log("room " + std::to_string(gameId) + ": pid " + std::to_string(pid) + " joins");
    // The member is added first so that the new round's message reaches them.
    if (fresh) StartWait(room, kWaitSeconds);
    return room;
  }

  // Purchases stay in the list, so a player who leaves before the settlement can still have them
  // refunded, or settled if back in the room when the round ends.
  void Leave(int64_t pid) {
    Room* room = RoomOf(pid);
    if (!room) return;
    std::erase_if(room->members, [&](const Member& m) { return m.pid == pid; });
    Log("room " + std::to_string(room->gameId) + ": pid " + std::to_string(pid) + " leaves");
    if (!room->members.empty()) return;
    Log("room " + std::to_string(room->gameId) + ": dropped");
    // Destroying the room cancels its timer; a round in progress ends with it, unsettled.
    rooms.erase(room->gameId);
  }

  // Replies of a room request go to the player's room connection.
  void ToPlayer(const HallRequest& r, int64_t pid, const bingo::Package& pack) {
    Member* member = nullptr;
    if (RoomOf(pid, &member)) setup.send(member->connection, pack);
    else r.reply(pack);
  }

  void Refuse(const HallRequest& r, int64_t pid, const std::string& reason) {
    r.Log("connection " + std::to_string(r.connection) + ": " + reason);
    bingo::Package pack(PackCommand::SC_Error_Ret);
    pack.Write(reason);
    ToPlayer(r, pid, pack);
  }

  // The player a request acts for: the connection's own; a connection that has not logged in may
  // name a player logged in elsewhere in the requests that allow it. 0 after the refusal.
  int64_t Actor(const HallRequest& r, std::optional<int64_t> named) {
    // A result of 0 means the error has been sent, so callers return without another answer. A
    // logged-in connection may name only its own player.
    if (r.pid != 0) {
      if (named && *named != r.pid) {
        r.Error("wrong player");
        return 0;
      }
      return r.pid;
    }
    if (named && *named > 0 && setup.loggedIn(*named, r.connection) != 0) return *named;
    r.Error("not logged in");
    return 0;
  }

  // --- Purchases and settlement --------------------------------------------------------------------

  Purchase* FindPurchase(int64_t pid, int32_t gameId, int32_t roundId) {
    // Buy refuses a second purchase for the same round, so the first match is the only one. The
    // pointer dies with the next push_back or erase on purchases.
    for (Purchase& p : purchases) {
      if (p.pid == pid && p.gameId == gameId && p.roundId == roundId) return &p;
    }
    return nullptr;
  }

  int32_t CardsIn(const Room& room) const {
    int64_t n = 0;
    for (const Purchase& p : purchases) {
      if (p.gameId == room.gameId && p.roundId == room.roundId) n += p.cards;
    }
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
  }

  bool InJoinWindow(const Room& room) const {
    return room.phase == RoomPhase::Wait || DrawElapsed(room, Clock::now()) <= kJoinSeconds;
  }

  void Buy(const HallRequest& r, int64_t pid, Room& room, int32_t cards, int32_t betId) {
    const std::string g = std::to_string(room.gameId);
    if (!setup.tables) return Refuse(r, pid, "No card prices on this server");
    const RoomMapRow* map = setup.tables->Map(room.gameId);
    if (!map) return Refuse(r, pid, "No card prices for game " + g);
    if (cards != 1 && cards != 2 && cards != 4 && cards != 8) return Refuse(r, pid, "Cards come in 1, 2, 4 or 8");
    const RoomBetRow* bet = setup.tables->Bet(betId);
    if (!bet) return Refuse(r, pid, "No bet " + std::to_string(betId));
    auto account = server.Accounts().Find(pid);
    if (!account) return Refuse(r, pid, "account store unavailable");
    if (account->level < bet->unlockLevel) return Refuse(r, pid, bet->name + " unlock at level " + std::to_string(bet->unlockLevel));
    bool joins = InJoinWindow(room);
    // Past the join window the cards belong to the following round: bought late in round 7, they
    // carry round 8, the id StartWait gives out when 7 ends.
    int32_t roundId = joins ? room.roundId : room.roundId + 1;
    if (FindPurchase(pid, room.gameId, roundId)) return Refuse(r, pid, "Cards already bought for this round");
    auto price = map->ticketCost.find(cards);
    int64_t extra = 0;
    if (map->mapType == 2) {
      const RoomLevelRow* level = setup.tables->Level(account->level);
      extra = int64_t{map->extraCost} + (level ? level->festivalCost : 0);
    }
    // A missing price becomes -1 and is refused along with negative and oversized results. With 20
    // tickets for the cards, extras of 5 and 3 on a festival map and a bet number of 2, the cost
    // is (20 + 5 + 3) * 2 = 56.
    int64_t cost = price == map->ticketCost.end() ? -1 : (price->second + extra) * bet->betNum;
    if (cost < 0 || cost > std::numeric_limits<int32_t>::max()) return Refuse(r, pid, "No card prices for game " + g);
    if (account->ticket < cost) return Refuse(r, pid, "Not enough tickets");
    account->ticket -= static_cast<int32_t>(cost);
    if (!server.Accounts().Save(*account)) return Refuse(r, pid, "account store unavailable");
    // Recorded only after the account is saved, so a failed save leaves no cards behind that were
    // not paid for.
    purchases.push_back(Purchase{pid, room.gameId, roundId, cards, betId, static_cast<int32_t>(cost), static_cast<int32_t>(cost)});
    Log("room " + g + ": pid " + std::to_string(pid) + " buys " + std::to_string(cards) + " cards at bet " + std::to_string(betId) +
        " for round " + std::to_string(roundId) + " (" + std::to_string(cost) + " tickets)");

    // operator[] creates a record of zeros on a player's first purchase in a game; the guard below
    // then avoids a division by 0. With 3 wins in 7 rounds the rate is 300 / 7 = 42.
    const GameRecord& record = records[{pid, room.gameId}];
    PurchaseReply reply{account->ticket,
                        account->statistics[0],
                        room.gameId,
                        cards,
                        betId,
                        record.rounds,
                        record.wins,
                        record.rounds > 0 ? record.wins * 100 / record.rounds : 0};
    bingo::Package card(PackCommand::SC_UserChooseCard_Ret);
    WritePurchaseReply(card, reply);
    ToPlayer(r, pid, card);
    bingo::Package select(PackCommand::GC_SelectCardAndMult_Ret);
    WriteSelectReply(select, joins, cards, static_cast<int32_t>(room.claims.size()), static_cast<int32_t>(room.members.size()));
    ToPlayer(r, pid, select);
  }

  void Settle(Room& room) {
    for (const Member& m : room.members) {
      Purchase* p = FindPurchase(m.pid, room.gameId, room.roundId);
      if (!p) continue;
      // Copied out because the erase invalidates p. Removing it first also means a purchase is
      // settled at most once.
      Purchase bought = *p;
      purchases.erase(purchases.begin() + (p - purchases.data()));
      SettleOne(room, m, bought);
    }
  }

  void SettleOne(const Room& room, const Member& m, const Purchase& bought) {
    auto account = server.Accounts().Find(m.pid);
    if (!account) {
      Log("room " + std::to_string(room.gameId) + ": no account " + std::to_string(m.pid) + " to settle");
      return;
    }
    Settlement s;
    s.cards = bought.cards;
    s.betId = bought.betId;
    s.roundId = room.roundId;
    int64_t won = 0;
    for (const RoomClaim& c : room.claims) {
      if (c.robot || c.userId != m.pid) continue;
      ++s.claims;
      // Claims lie in rank order, so the player's first one is the best.
      if (s.bestRank == 0) s.bestRank = c.rank;
      // Ranks 1 to 3 pay twice the cost, later ones the cost itself, for each claimed card: at a
      // cost of 56, ranks 2 and 5 give 112 + 56 = 168 tickets.
      won += c.rank <= 3 ? 2 * int64_t{bought.cost} : bought.cost;
    }
    const RoomTables& tables = *setup.tables;  // a purchase exists only with tables
    const RoomMapRow* map = tables.Map(room.gameId);
    const RoomBetRow* bet = tables.Bet(bought.betId);
    int64_t exp = 0;
    if (map && bet) {
      auto mark = map->markExp.find(bought.cards);
      // Depends on the cards bought, not on claims, so a player without a bingo gains experience
      // too.
      if (mark != map->markExp.end()) exp = std::max<int64_t>(0, int64_t{mark->second} * bet->betNum);
    }
    s.tickets = static_cast<int32_t>(std::min<int64_t>(won, std::numeric_limits<int32_t>::max()));
    s.exp = static_cast<int32_t>(std::min<int64_t>(exp, std::numeric_limits<int32_t>::max()));

    const int16_t levelBefore = account->level;
    account->ticket = static_cast<int32_t>(std::min<int64_t>(int64_t{account->ticket} + s.tickets, std::numeric_limits<int32_t>::max()));
    int64_t total = int64_t{account->exp} + s.exp;
    // Carries surplus experience over several levels, reading the row again after each step. From
    // 250 experience with rows of 100 and 120, the level rises by 2 and 30 remain, if the next row
    // asks for more. A row with upgradeExp of 0 or less ends the climb; without that test it would
    // let the level run up to its 16-bit limit.
    for (const RoomLevelRow* row = tables.Level(account->level);
         row && row->upgradeExp > 0 && total >= row->upgradeExp && account->level < std::numeric_limits<int16_t>::max();
         row = tables.Level(account->level)) {
      total -= row->upgradeExp;
      ++account->level;
    }
    account->exp = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
    account->statistics[0] = static_cast<int32_t>(std::min<int64_t>(int64_t{account->statistics[0]} + s.claims, std::numeric_limits<int32_t>::max()));
    if (s.claims > 0 && map) {
      auto entry = std::find_if(account->pictures.begin(), account->pictures.end(),
                                [&](const PictureEntry& e) { return e.gameId == room.gameId; });
      if (entry == account->pictures.end()) {
        account->pictures.push_back(PictureEntry{static_cast<int16_t>(room.gameId), 0, 0});
        entry = account->pictures.end() - 1;
      }
      // A picture is filled one piece per claim and no further than its size. With 12 pieces, 11
      // already held and 3 claims, one piece is added and newPieces holds the id 12.
      int limit = std::min(map->pieces, 255);
      for (int i = 0; i < s.claims && entry->count < limit; ++i) {
        ++entry->count;
        s.newPieces.push_back(static_cast<int16_t>(entry->count));
      }
    }
    // The record, the stored settlement and the messages follow a successful save, so the client
    // is not told of winnings the account lacks.
    if (!server.Accounts().Save(*account)) {
      Log("room " + std::to_string(room.gameId) + ": account store unavailable, pid " + std::to_string(m.pid) + " not settled");
      return;
    }
    GameRecord& record = records[{m.pid, room.gameId}];
    ++record.rounds;
    if (s.claims > 0) ++record.wins;
    latest[m.pid] = s;
    Log("room " + std::to_string(room.gameId) + ": pid " + std::to_string(m.pid) + " settled: " + std::to_string(s.claims) +
        " claims, " + std::to_string(s.tickets) + " tickets, " + std::to_string(s.exp) + " experience");

    bingo::Package settlement(PackCommand::SC_SubmitDataForJieSuan_Ret);
    WriteSettlement(settlement, s);
    setup.send(m.connection, settlement);
    bingo::Package base(PackCommand::SC_BaseUpdate_Ret);
    WriteBaseUpdate(base, *account);
    setup.send(m.connection, base);
    if (account->level > levelBefore) {
      bingo::Package level(PackCommand::SC_GetLevelUpMessage);
      WriteLevelUp(level, *account);
      setup.send(m.connection, level);
    }
  }

  // --- Requests -----------------------------------------------------------------------------------

  void RoomInfo(HallRequest& r, bingo::Package& pack) {
    Body body(pack);
    int64_t named = body.Long();
    body.End(r);
    int64_t pid = Actor(r, named);
    if (pid == 0) return;
    Member* member = nullptr;
    Room* room = RoomOf(pid, &member);
    if (!room) return Refuse(r, pid, "Not in a room");
    member->connection = r.connection;
    auto now = Clock::now();
    RoomRecord record;
    record.pid = pid;
    record.workId = kWorkId;
    record.roomId = room->gameId;
    record.roundId = room->roundId;
    record.drawing = room->phase == RoomPhase::Draw;
    if (record.drawing) {
      record.balls = room->balls;
      record.drawMilliseconds = static_cast<int32_t>(std::llround(DrawElapsed(*room, now) * 1000));
      // Points into the room, so the record has to be written before the claims change; while
      // waiting it stays null and is sent as an empty list.
      record.claims = &room->claims;
    } else {
      // Rounded up, so 0.2 s left is told as 1 and 0 appears only when the wait is over.
      record.waitLeft = Narrow16(static_cast<int64_t>(std::ceil(std::max(0.0, WaitLeft(*room, now)))));
    }
    record.cacheHost = "127.0.0.1";
    record.cachePort = server.Port();
    bingo::Package reply(PackCommand::GC_RequestRoomInfo_Ret);
    WriteRoomRecord(reply, record);
    setup.send(member->connection, reply);
  }

  void Counts(HallRequest& r, bingo::Package& pack) {
    Body(pack).End(r);
    int64_t pid = Actor(r, std::nullopt);
    if (pid == 0) return;
    Room* room = RoomOf(pid);
    if (!room) return Refuse(r, pid, "Not in a room");
    bingo::Package reply(PackCommand::GC_UpdatePeopleAndCard_Ret);
    WriteRoomCounts(reply, static_cast<int32_t>(room->members.size()), CardsIn(*room), static_cast<int32_t>(room->claims.size()));
    ToPlayer(r, pid, reply);
  }

  void Claim(HallRequest& r, bingo::Package& pack) {
    Body body(pack);
    int32_t roundId = body.Int();
    int32_t card = body.Int();
    uint8_t k = body.Byte();
    std::vector<uint8_t> balls(k);
    for (uint8_t& b : balls) b = body.Byte();
    body.End(r);
    int64_t pid = Actor(r, std::nullopt);
    if (pid == 0) return;
    auto refuse = [&](const std::string& reason) {
      r.Log("connection " + std::to_string(r.connection) + ": claim refused: " + reason);
      bingo::Package reply(PackCommand::GC_BingoRet);
      WriteClaimRefused(reply, reason);
      ToPlayer(r, pid, reply);
    };
    Room* room = RoomOf(pid);
    if (!room) return refuse("Not in a room");
    if (room->phase != RoomPhase::Draw) return refuse("No round is running");
    if (roundId != room->roundId) return refuse("Wrong round");
    const Purchase* bought = FindPurchase(pid, room->gameId, room->roundId);
    if (!bought) return refuse("No cards in this round");
    if (card < 0 || card >= bought->cards) return refuse("No card " + std::to_string(card));
    for (const RoomClaim& c : room->claims) {
      if (!c.robot && c.userId == pid && c.card == card) return refuse("Card " + std::to_string(card) + " already claimed");
    }
    if (k < 1 || k > 25) return refuse("A claim holds 1 to 25 balls");
    // One ball of grace for the client's clock.
    size_t allowed = static_cast<size_t>(std::min(kBalls, BallsDue(DrawElapsed(*room, Clock::now())) + 1));
    for (uint8_t b : balls) {
      if (b == 0) continue;
      if (std::find(room->balls.begin(), room->balls.begin() + static_cast<long>(allowed), b) == room->balls.begin() + static_cast<long>(allowed))
        return refuse("Ball " + std::to_string(b) + " is not drawn yet");
    }
    if (static_cast<int>(room->claims.size()) >= kMaxClaims) return refuse("The round is full");
    auto account = server.Accounts().Find(pid);
    if (!account) return refuse("account store unavailable");
    // No Schedule is needed afterwards: a player's claim changes neither the robots' plans nor the
    // end of the draw, and a claim that ends the round sets the timer through StartWait.
    Accept(*room, RoomClaim{pid, 0, account->name, account->iconFBId, account->iconId, card, false});
  }

  void Select(HallRequest& r, bingo::Package& pack) {
    Body body(pack);
    uint16_t cards = body.UShort();
    uint16_t betId = body.UShort();
    body.Short();
    body.String();
    body.String();
    body.Short();
    body.End(r);
    int64_t pid = Actor(r, std::nullopt);
    if (pid == 0) return;
    Member* member = nullptr;
    Room* room = RoomOf(pid, &member);
    if (!room) return Refuse(r, pid, "Not in a room");
    member->connection = r.connection;
    Buy(r, pid, *room, cards, betId);
  }

  void Reconnect(HallRequest& r, bingo::Package& pack) {
    Body body(pack);
    int64_t named = body.Long();
    int64_t workId = body.Long();
    int64_t roomId = body.Long();
    body.Int();  // the round the client last knew; the reply tells the current one
    body.End(r);
    int64_t pid = Actor(r, named);
    if (pid == 0) return;
    Member* member = nullptr;
    Room* room = RoomOf(pid, &member);
    if (!room || workId != kWorkId || roomId != room->gameId) return Refuse(r, pid, "Not in a room");
    member->connection = r.connection;
    auto now = Clock::now();
    bool drawing = room->phase == RoomPhase::Draw;
    // During a draw, cards for the next round count as well. Without any, the client is told
    // isNext.
    bool holds = FindPurchase(pid, room->gameId, room->roundId) || (drawing && FindPurchase(pid, room->gameId, room->roundId + 1));
    // The client reads the time since a 45 s wait began: a wait set to another length is told so
    // that its seconds left come out right.
    double ms = drawing ? (kWaitSeconds + DrawElapsed(*room, now)) * 1000 : (kWaitSeconds - WaitLeft(*room, now)) * 1000;
    // In a 60 s wait with 50 s left, ms is (45 - 50) * 1000 = -5000, from which the client's 45 s
    // count gives 50 s again. Twelve seconds into a draw it is 57000.
    bingo::Package reply(PackCommand::GC_ReconnectToGetInfo_Ret);
    WriteReconnectInfo(reply, !holds, drawing, static_cast<int32_t>(std::llround(ms)),
                       drawing ? room->balls : std::vector<uint8_t>{});
    setup.send(member->connection, reply);
  }

  void Exit(HallRequest& r, bingo::Package& pack) {
    Body(pack).End(r);
    int64_t pid = Actor(r, std::nullopt);
    if (pid == 0) return;
    Leave(pid);
  }
};

Rooms::Rooms(asio::io_context& io, HallServer& server, RoomsSetup setup)
    : impl_(std::make_unique<Impl>(io, server, std::move(setup))) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
Rooms::~Rooms() = default;

bool Rooms::HasTables() const { return impl_->setup.tables.has_value(); }

// False leaves the package unread, so the caller can offer it to another handler. True means that
// the request was handled, even when it was refused.
bool Rooms::Handle(HallRequest& r, bingo::Package& pack) {
  switch (static_cast<PackCommand>(pack.mid)) {
    case PackCommand::CG_RequestRoomInfo: impl_->RoomInfo(r, pack); return true;
    case PackCommand::CG_UpdatePeopleAndCard: impl_->Counts(r, pack); return true;
    case PackCommand::CG_Bingo: impl_->Claim(r, pack); return true;
    case PackCommand::CG_SelectCardAndMult: impl_->Select(r, pack); return true;
    case PackCommand::CG_ReconnectToGetInfo: impl_->Reconnect(r, pack); return true;
    case PackCommand::CG_ExitRoom: impl_->Exit(r, pack); return true;
    default: return false;
  }
}

void Rooms::PlayInformation(HallRequest& r, int32_t gameId) {
  int64_t pid = impl_->Actor(r, std::nullopt);
  if (pid == 0) return;
  if (gameId < 1 || gameId > kMaxGameId) return r.Error("No game " + std::to_string(gameId));
  auto account = r.server.Accounts().Find(pid);
  if (!account) return r.Error("account store unavailable");
  std::vector<int16_t> pieces;
  for (const PictureEntry& e : account->pictures) {
    if (e.gameId != gameId) continue;
    // Pieces are numbered from 1 in the order SettleOne hands them out, so the stored count alone
    // gives the ids: a count of 3 is sent as 1, 2, 3.
    for (int i = 1; i <= e.count; ++i) pieces.push_back(static_cast<int16_t>(i));
  }
  bingo::Package reply(PackCommand::SC_GetPlayInfomation_Ret);
  WritePlayInformation(reply, gameId, pieces);
  r.reply(reply);
  // Joins after the reply, because entering a fresh room broadcasts a new round at once, which
  // would otherwise go out before the game's information.
  impl_->Join(pid, gameId, r.connection);
}

void Rooms::ChooseCard(HallRequest& r, int32_t gameId, int32_t cards, int32_t betId) {
  int64_t pid = impl_->Actor(r, std::nullopt);
  if (pid == 0) return;
  if (gameId < 1 || gameId > kMaxGameId) return r.Error("No game " + std::to_string(gameId));
  // Joining first gives the purchase a round to belong to: a fresh room has started its wait by
  // the time Join returns.
  Impl::Room& room = impl_->Join(pid, gameId, r.connection);
  impl_->Buy(r, pid, room, cards, betId);
}

void Rooms::LatestSettlement(HallRequest& r) {
  int64_t pid = impl_->Actor(r, std::nullopt);
  if (pid == 0) return;
  auto it = impl_->latest.find(pid);
  bingo::Package reply(PackCommand::SC_SubmitDataForJieSuan_Ret);
  // Without a settlement since the server started, the client gets one of zeros.
  WriteSettlement(reply, it == impl_->latest.end() ? Settlement{} : it->second);
  r.reply(reply);
}

// Reads purchases without Do, so it has to run on the io thread. With 56 and 20 unsettled the
// total is 76; an upTo of 50 gives 50, and a negative upTo gives 0.
int32_t Rooms::Refundable(int64_t pid, int32_t upTo) {
  int64_t total = 0;
  for (const Impl::Purchase& p : impl_->purchases) total += p.pid == pid ? p.unsettled : 0;
  return static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::max(0, upTo)));
}

void Rooms::Refunded(int64_t pid, int32_t amount) {
  // Oldest first; a purchase refunded in full leaves the record and its cards with it.
  for (Impl::Purchase& p : impl_->purchases) {
    if (amount <= 0) break;
    if (p.pid != pid) continue;
    // A refund of 60 against purchases of 56 and 20 closes the first and leaves 16 on the second,
    // whose cards stay in play.
    int32_t take = std::min(amount, p.unsettled);
    p.unsettled -= take;
    amount -= take;
  }
  std::erase_if(impl_->purchases, [&](const Impl::Purchase& p) { return p.pid == pid && p.unsettled <= 0; });
}

void Rooms::ConnectionClosed(int connection, int64_t pid) {
  // Collected first, because Leave changes the member lists and may erase a room, which would
  // break the loops over them.
  std::vector<int64_t> leaving;
  for (auto& [id, room] : impl_->rooms) {
    for (Impl::Member& m : room->members) {
      if (m.connection != connection) continue;
      // Back to a connection where the player is still logged in; without one the player leaves.
      int other = impl_->setup.loggedIn(m.pid, connection);
      if (other != 0) m.connection = other;
      else leaving.push_back(m.pid);
    }
  }
  // Covers a player whose room connection is a different one, but whose login ends here. The pid
  // may then be in the list twice; the second Leave finds no room and returns.
  if (pid != 0 && impl_->setup.loggedIn(pid, connection) == 0) leaving.push_back(pid);
  for (int64_t p : leaving) impl_->Leave(p);
}

namespace {

// Copies everything out, so that the result can be read on another thread while the room moves on.
RoomSnapshot SnapshotOf(const Rooms::Impl& impl, const Rooms::Impl::Room& room) {
  auto now = Clock::now();
  RoomSnapshot s;
  s.gameId = room.gameId;
  s.roundId = room.roundId;
  s.phase = room.phase;
  if (room.phase == RoomPhase::Wait) {
    s.seconds = std::max(0.0, impl.WaitLeft(room, now));
  } else {
    s.seconds = impl.DrawElapsed(room, now);
    s.ballsDue = Rooms::Impl::BallsDue(s.seconds);
    s.balls = room.balls;
    s.firstRobotBall = room.robots.empty() ? 0 : room.robots[0].ball;
  }
  s.claims = room.claims;
  for (const auto& m : room.members) s.members.push_back(m.pid);
  s.cards = impl.CardsIn(room);
  return s;
}

}  // namespace

std::optional<RoomSnapshot> Rooms::Snapshot(int32_t gameId) {
  return impl_->Do([&]() -> std::optional<RoomSnapshot> {
    auto it = impl_->rooms.find(gameId);
    if (it == impl_->rooms.end()) return std::nullopt;
    return SnapshotOf(*impl_, *it->second);
  });
}

std::vector<RoomSnapshot> Rooms::List() {
  return impl_->Do([&] {
    std::vector<RoomSnapshot> all;
    for (const auto& [id, room] : impl_->rooms) all.push_back(SnapshotOf(*impl_, *room));
    return all;
  });
}

std::string Rooms::SetWait(int32_t gameId, int32_t seconds) {
  return impl_->Do([&]() -> std::string {
    auto it = impl_->rooms.find(gameId);
    if (it == impl_->rooms.end()) return "no room " + std::to_string(gameId);
    Impl::Room& room = *it->second;
    if (room.phase != RoomPhase::Wait) return "room " + std::to_string(gameId) + " is drawing";
    // Moving the start as well makes seconds the time left from now, whatever has already passed.
    // Schedule then replaces the pending timer. Members get no message about it.
    room.since = Clock::now();
    room.waitLength = seconds;
    impl_->Log("room " + std::to_string(gameId) + ": the wait has " + std::to_string(seconds) + " s left");
    impl_->Schedule(room);
    return "";
  });
}

std::string Rooms::Draw(int32_t gameId) {
  return impl_->Do([&]() -> std::string {
    auto it = impl_->rooms.find(gameId);
    if (it == impl_->rooms.end()) return "no room " + std::to_string(gameId);
    if (it->second->phase != RoomPhase::Wait) return "room " + std::to_string(gameId) + " is drawing";
    impl_->StartDraw(*it->second);
    return "";
  });
}

std::string Rooms::End(int32_t gameId) {
  return impl_->Do([&]() -> std::string {
    auto it = impl_->rooms.find(gameId);
    if (it == impl_->rooms.end()) return "no room " + std::to_string(gameId);
    if (it->second->phase != RoomPhase::Draw) return "room " + std::to_string(gameId) + " is waiting";
    impl_->EndRound(*it->second);
    return "";
  });
}

std::string Rooms::RobotClaim(int32_t gameId) {
  return impl_->Do([&]() -> std::string {
    auto it = impl_->rooms.find(gameId);
    if (it == impl_->rooms.end()) return "no room " + std::to_string(gameId);
    Impl::Room& room = *it->second;
    if (room.phase != RoomPhase::Draw) return "room " + std::to_string(gameId) + " is waiting";
    for (Impl::RobotPlan& robot : room.robots) {
      if (robot.claimed) continue;
      // The timer may have been aimed at this robot, so it is set again for the next event. When
      // the claim ended the round, StartWait has done that.
      if (!impl_->ClaimForRobot(room, robot)) impl_->Schedule(room);
      return "";
    }
    return "every robot of room " + std::to_string(gameId) + " has claimed";
  });
}

int64_t Rooms::Unsettled(int64_t pid) {
  return impl_->Do([&] {
    int64_t total = 0;
    for (const Impl::Purchase& p : impl_->purchases) total += p.pid == pid ? p.unsettled : 0;
    return total;
  });
}

std::string RoomListText(const std::vector<RoomSnapshot>& rooms) {
  std::string out = "rooms " + std::to_string(rooms.size());
  for (const RoomSnapshot& s : rooms) {
    out += "\nroom " + std::to_string(s.gameId) + " round " + std::to_string(s.roundId) + " " +
           (s.phase == RoomPhase::Wait ? "wait " : "draw ") + Seconds(s.seconds) + " balls " + std::to_string(s.ballsDue) +
           " claims " + std::to_string(s.claims.size()) + " members";
    for (size_t i = 0; i < s.members.size(); ++i) out += (i == 0 ? " " : ",") + std::to_string(s.members[i]);
  }
  return out;
}

std::optional<std::string> ExecuteRoomControlLine(HallServer& server, const std::vector<std::string>& w) {
  // nullopt tells the caller that the line is not a room command; a faulty room command gets an
  // error text instead.
  if (w.empty() || w[0] != "room") return std::nullopt;
  const char* usage = "error: room list | room wait G SECONDS | room draw G | room end G | room claim G";
  if (w.size() == 2 && w[1] == "list") return RoomListText(server.GameRooms().List());
  if (w.size() < 3) return usage;
  auto game = engine::ParseInt32(w[2]);
  if (!game || *game < 1) return usage;
  std::string result;
  if (w[1] == "wait" && w.size() == 4) {
    auto seconds = engine::ParseInt32(w[3]);
    if (!seconds || *seconds < 0 || *seconds > 86400) return "error: room wait G SECONDS (0-86400)";
    result = server.GameRooms().SetWait(*game, *seconds);
  } else if (w.size() != 3) {
    return usage;
  } else if (w[1] == "draw") {
    result = server.GameRooms().Draw(*game);
  } else if (w[1] == "end") {
    result = server.GameRooms().End(*game);
  } else if (w[1] == "claim") {
    result = server.GameRooms().RobotClaim(*game);
  } else {
    return usage;
  }
  return result.empty() ? "ok" : "error: " + result;
}

}  // namespace devserver
