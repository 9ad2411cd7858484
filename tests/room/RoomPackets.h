// Room messages built in the tests, in the layouts the hall server sends them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/Package.h"
#include "support/RoomWorld.h"

namespace roomtest {

// One member entry of the record below; Record501 writes its fields in exactly the order they are
// declared here.
struct RoomPlayer {
  int32_t rankNum = 0;
  std::string nickName;
  std::string icon;
  int32_t iconId = 0;
};

// Input for Record501. The defaults describe an empty room in its wait with 30 on the count-down,
// so a test sets just what it is about. The balls and drawMilliseconds reach the packet only when
// status is non-zero, and countDown only when it is zero.
struct RoomRecord {
  int64_t gameUserId = 9001;
  int64_t workId = 1;
  int64_t roomId = 3;
  int32_t roundId = 17;
  int16_t status = 0;
  int16_t countDown = 30;
  std::vector<uint8_t> balls;
  int32_t drawMilliseconds = 0;
  std::vector<RoomPlayer> players;
  std::string cacheHost = "127.0.0.1";
  uint16_t cachePort = 47001;
};

// Each field goes out at the width of its declared type, so changing a type in RoomRecord shifts
// everything written after it.
inline std::shared_ptr<bingo::Package> Record501(const RoomRecord& r) {
  bingo::Package p(bingo::PackCommand::GC_RequestRoomInfo_Ret);
  p.Write(r.gameUserId);
  p.Write(r.workId);
  p.Write(r.roomId);
  p.Write(r.roundId);
  // Three zero integers hold the place between the round id and the status; without them the
  // reader would take later fields from the wrong offset.
  for (int i = 0; i < 3; ++i) p.Write(int32_t{0});
  p.Write(r.status);
  // The status decides the shape of the middle part. With status 0 and countDown 30 it is a single
  // 16-bit 30; with status 1 and 75 balls it is a 32-bit 75, 75 single bytes and the 32-bit
  // milliseconds.
  if (r.status != 0) {
    p.Write(static_cast<int32_t>(r.balls.size()));
    for (uint8_t b : r.balls) p.Write(b);
    p.Write(r.drawMilliseconds);
  } else {
    p.Write(r.countDown);
  }
  p.Write(static_cast<int32_t>(r.players.size()));
  for (const auto& player : r.players) {
    p.Write(player.rankNum);
    p.Write(player.nickName);
    p.Write(player.icon);
    p.Write(player.iconId);
  }
  p.Write(r.cacheHost);
  p.Write(r.cachePort);
  return testsupport::RoomWorld::Incoming(p);
}

// Unlike the room record, the ball count and the balls are 16-bit here, and the milliseconds are
// written whatever the status.
inline std::shared_ptr<bingo::Package> Reconnect511(int16_t isNext, int16_t status, int32_t milliseconds,
                                                    const std::vector<int16_t>& balls) {
  bingo::Package p(bingo::PackCommand::GC_ReconnectToGetInfo_Ret);
  p.Write(isNext);
  p.Write(status);
  p.Write(milliseconds);
  p.Write(static_cast<int16_t>(balls.size()));
  for (int16_t b : balls) p.Write(b);
  return testsupport::RoomWorld::Incoming(p);
}

// Fixed values: round 18, one after RoomRecord's default of 17, with a count-down of 45.
inline std::shared_ptr<bingo::Package> NewRound504() {
  bingo::Package p(bingo::PackCommand::GC_StartNewRoundOfGames);
  p.Write(int32_t{18});
  p.Write(int16_t{45});
  return testsupport::RoomWorld::Incoming(p);
}

// The ball count is 32-bit and each ball one byte, with robotFirstBingo after the last ball.
inline std::shared_ptr<bingo::Package> RoundStart505(const std::vector<uint8_t>& balls, int32_t robotFirstBingo) {
  bingo::Package p(bingo::PackCommand::GC_NewGameStart);
  p.Write(static_cast<int32_t>(balls.size()));
  for (uint8_t b : balls) p.Write(b);
  p.Write(robotFirstBingo);
  return testsupport::RoomWorld::Incoming(p);
}

// A message whose announced count runs past the packet's capacity, so that reading it throws.
inline std::shared_ptr<bingo::Package> CutShort(bingo::PackCommand command, const std::vector<uint8_t>& prefix) {
  // The prefix goes in as raw bytes, so the caller spells out the announced count byte by byte.
  bingo::Package p(command);
  for (uint8_t b : prefix) p.Write(b);
  return testsupport::RoomWorld::Incoming(p);
}

// Consecutive numbers: Balls(3, 10) gives 10, 11, 12, and a count of 0 gives an empty list. Values
// are cut to a byte, so first + count - 1 must stay within 255.
inline std::vector<uint8_t> Balls(int count, int first = 1) {
  std::vector<uint8_t> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(first + i));
  return out;
}

}  // namespace roomtest
