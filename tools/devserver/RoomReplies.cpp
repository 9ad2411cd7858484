/*
 * Each writer appends one message's fields to a package that already carries its command, in the
 * order and widths the reader expects. The argument's type decides how many bytes p.Write adds, so
 * the explicit int16_t, int32_t and uint8_t values below are part of the layout. Lengths go out
 * just before their elements. Nothing is sent here, and the functions keep no state between calls.
 */
#include "devserver/RoomReplies.h"

#include <algorithm>
#include <limits>

namespace devserver {

namespace {

int32_t Count(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, std::numeric_limits<int32_t>::max())); }

}  // namespace

// Clamps rather than casting, because a plain cast would wrap: 40000 goes out as 32767, not as
// -25536.
int16_t Narrow16(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

void WriteRoomRecord(bingo::Package& p, const RoomRecord& r) {
  p.Write(r.pid);
  p.Write(r.workId);
  p.Write(r.roomId);
  p.Write(r.roundId);
  for (int i = 0; i < 3; ++i) p.Write(int32_t{0});
  // This status tells the reader which variant follows: a counted ball list and the draw's
  // milliseconds, or a single i16 of seconds left. It must come before either one, and both end
  // where the claim list's count begins.
  p.Write(int16_t{r.drawing ? int16_t{1} : int16_t{0}});
  if (r.drawing) {
    p.Write(Count(r.balls.size()));
    for (uint8_t ball : r.balls) p.Write(ball);
    p.Write(r.drawMilliseconds);
  } else {
    p.Write(r.waitLeft);
  }
  // A null list, as left while a room waits, still writes a count of zero, so the cache address
  // keeps its place.
  size_t n = r.claims ? r.claims->size() : 0;
  p.Write(Count(n));
  for (size_t i = 0; i < n; ++i) {
    const RoomClaim& c = (*r.claims)[i];
    p.Write(c.rank);
    p.Write(c.nickname);
    p.Write(c.icon);
    p.Write(c.frame);
  }
  p.Write(r.cacheHost);
  p.Write(r.cachePort);
}

void WriteRoomCounts(bingo::Package& p, int32_t players, int32_t cards, int32_t claims) {
  p.Write(players);
  p.Write(cards);
  p.Write(claims);
}

void WriteNewRound(bingo::Package& p, int32_t roundId, int16_t waitSeconds) {
  p.Write(roundId);
  p.Write(waitSeconds);
}

void WriteDrawStart(bingo::Package& p, const std::vector<uint8_t>& balls, int32_t firstRobotBall) {
  p.Write(Count(balls.size()));
  for (uint8_t ball : balls) p.Write(ball);
  p.Write(firstRobotBall);
}

void WriteClaimAccepted(bingo::Package& p, const RoomClaim& c, int32_t claims) {
  p.Write(uint8_t{1});
  p.Write(static_cast<int32_t>(c.userId));
  p.Write(c.rank);  // the claim's key: ranks are unique within a round
  p.Write(c.rank);
  p.Write(c.nickname);
  p.Write(c.icon);
  p.Write(c.frame);
  p.Write(claims);
}

void WriteClaimRefused(bingo::Package& p, const std::string& reason) {
  p.Write(uint8_t{0});
  p.Write(reason);
}

void WriteSelectReply(bingo::Package& p, bool canJoin, int32_t cards, int32_t claims, int32_t players) {
  p.Write(uint8_t{canJoin ? uint8_t{1} : uint8_t{0}});
  p.Write(cards);
  p.Write(claims);
  p.Write(players);
}

void WriteReconnectInfo(bingo::Package& p, bool isNext, bool drawing, int32_t milliseconds, const std::vector<uint8_t>& balls) {
  p.Write(int16_t{isNext ? int16_t{1} : int16_t{0}});
  p.Write(int16_t{drawing ? int16_t{1} : int16_t{0}});
  p.Write(milliseconds);
  // Unlike in the draw start message, the count and the balls are 16 bits wide here, so the two
  // lists cannot share a writer.
  p.Write(Narrow16(static_cast<int64_t>(balls.size())));
  for (uint8_t ball : balls) p.Write(static_cast<int16_t>(ball));
}

void WritePlayInformation(bingo::Package& p, int32_t gameId, const std::vector<int16_t>& pieces) {
  p.Write(gameId);
  p.Write(Narrow16(static_cast<int64_t>(pieces.size())));
  for (int16_t id : pieces) p.Write(id);
}

void WritePurchaseReply(bingo::Package& p, const PurchaseReply& r) {
  p.Write(r.balance);
  p.Write(Narrow16(r.bingos));
  p.Write(r.gameId);
  p.Write(Narrow16(r.cards));
  p.Write(Narrow16(r.betId));
  p.Write(Narrow16(r.rounds));
  p.Write(Narrow16(r.wins));
  p.Write(Narrow16(r.winRate));
}

void WriteSettlement(bingo::Package& p, const Settlement& s) {
  // The leading 2 counts the (id, value) pairs that follow. With 100 tickets, 30 experience and
  // new piece 5 the i32 fields read 2, 1, 100, 2, 30, 1, 5, 1.
  p.Write(int32_t{2});
  p.Write(int32_t{1});
  p.Write(s.tickets);
  p.Write(int32_t{2});
  p.Write(s.exp);
  p.Write(Count(s.newPieces.size()));
  for (int16_t piece : s.newPieces) {
    p.Write(static_cast<int32_t>(piece));
    p.Write(int32_t{1});
  }
  p.Write(Narrow16(s.claims));
  p.Write(Narrow16(s.bestRank));
  p.Write(Narrow16(s.cards));
  p.Write(Narrow16(s.betId));
  p.Write(Narrow16(s.roundId));
}

void WriteBaseUpdate(bingo::Package& p, const Account& a) {
  p.Write(a.ticket);
  p.Write(Count(a.items.size()));
  for (const auto& [id, amount] : a.items) {
    p.Write(id);
    p.Write(amount);
  }
}

void WriteLevelUp(bingo::Package& p, const Account& a) {
  p.Write(a.level);
  p.Write(a.exp);
}

}  // namespace devserver
