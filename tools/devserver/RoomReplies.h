// Bodies of the rooms' messages, laid out as the client and its scripts read them (big-endian).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devserver/AccountStore.h"
#include "network/Package.h"

namespace devserver {

// One accepted bingo claim of a round, player's or robot's.
struct RoomClaim {
  int64_t userId = 0;
  int32_t rank = 0;
  std::string nickname;
  std::string icon;  // the social avatar id, empty for a guest, a robot's icon name
  int32_t frame = 0;
  int32_t card = -1;  // the claimed card's index; -1 for a robot
  bool robot = false;
};

struct RoomRecord {
  int64_t pid = 0;
  int64_t workId = 0;
  int64_t roomId = 0;
  int32_t roundId = 0;
  bool drawing = false;
  int16_t waitLeft = 0;             // whole game seconds, while waiting
  std::vector<uint8_t> balls;       // the whole list, while drawing
  int32_t drawMilliseconds = 0;     // game milliseconds since the draw began
  const std::vector<RoomClaim>* claims = nullptr;
  std::string cacheHost;
  uint16_t cachePort = 0;
};

// 501.
void WriteRoomRecord(bingo::Package& pack, const RoomRecord& record);
// 503 {i32 players; i32 cards; i32 claims}.
void WriteRoomCounts(bingo::Package& pack, int32_t players, int32_t cards, int32_t claims);
// 504 {i32 round id; i16 wait seconds}.
void WriteNewRound(bingo::Package& pack, int32_t roundId, int16_t waitSeconds);
// 505 {i32 n; n x u8 ball; i32 first robot claim's ball number}.
void WriteDrawStart(bingo::Package& pack, const std::vector<uint8_t>& balls, int32_t firstRobotBall);
// 507 accepted: u8 1 and the fields of the client's local claim event, in its order.
void WriteClaimAccepted(bingo::Package& pack, const RoomClaim& claim, int32_t claims);
// 507 refused: u8 0, str reason.
void WriteClaimRefused(bingo::Package& pack, const std::string& reason);
// 509 {u8 can join; i32 cards; i32 claims; i32 players}.
void WriteSelectReply(bingo::Package& pack, bool canJoin, int32_t cards, int32_t claims, int32_t players);
// 511 {i16 isNext; i16 status; i32 ms since the wait began; i16 n; n x i16 ball}.
void WriteReconnectInfo(bingo::Package& pack, bool isNext, bool drawing, int32_t milliseconds,
                        const std::vector<uint8_t>& balls);
// 111 {i32 game; i16 n; n x i16 piece id}.
void WritePlayInformation(bingo::Package& pack, int32_t gameId, const std::vector<int16_t>& pieces);

struct PurchaseReply {
  int32_t balance = 0;
  int32_t bingos = 0;
  int32_t gameId = 0;
  int32_t cards = 0;
  int32_t betId = 0;
  int32_t rounds = 0;
  int32_t wins = 0;
  int32_t winRate = 0;  // percent
};
// 131.
void WritePurchaseReply(bingo::Package& pack, const PurchaseReply& reply);

struct Settlement {
  int32_t tickets = 0;
  int32_t exp = 0;
  std::vector<int16_t> newPieces;
  int32_t claims = 0;
  int32_t bestRank = 0;
  int32_t cards = 0;
  int32_t betId = 0;
  int32_t roundId = 0;
};
// 105: attributes (1, tickets) and (2, experience); (piece id, 1) per new piece; five i16.
void WriteSettlement(bingo::Package& pack, const Settlement& settlement);
// 135 {i32 tickets; i32 n; n x (i16 item, i16 amount)}.
void WriteBaseUpdate(bingo::Package& pack, const Account& account);
// 213 {i16 level; i32 exp}.
void WriteLevelUp(bingo::Package& pack, const Account& account);

// A count or value narrowed to a 16-bit field, held at its ends.
int16_t Narrow16(int64_t value);

}  // namespace devserver
