/*
 * Writes account data into the reply bodies that the client reads. The order of the writes is the
 * layout, so moving a field or changing its cast breaks the reading of what follows. Lists of
 * varying length go out as a count and then their entries, while fixed arrays go out without one.
 */
#include "devserver/AccountRecord.h"

#include <cstring>

namespace devserver {

void WriteLittleEndianDouble(bingo::Package& pack, double value) {
  // memcpy takes the bit pattern of the double without breaking the aliasing rules.
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[8];
  // Byte i takes the eight bits from 8 * i up, so the lowest byte goes first on any host: 1.0,
  // whose bits are 0x3FF0000000000000, becomes six zero bytes, then F0 and 3F.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  pack.m_Buffer.WriteBuffer(bytes, 0, 8, true);
}

void WriteAccountRecord(bingo::Package& p, const Account& a, const std::string& lobbyHost, uint16_t lobbyPort) {
  p.Write(static_cast<int64_t>(a.pid));             // 1
  p.Write(a.name);                                  // 2
  p.Write(static_cast<int16_t>(a.level));           // 3
  p.Write(static_cast<int32_t>(a.exp));             // 4
  p.Write(static_cast<int16_t>(a.vipLevel));        // 5
  p.Write(static_cast<int32_t>(a.vipPoint));        // 6
  p.Write(static_cast<int32_t>(a.ticket));          // 7
  p.Write(static_cast<int32_t>(a.lottery));         // 8
  p.Write(static_cast<uint16_t>(a.passNumber));     // 9
  // Two items are written as 2, then id, count, id, count.
  p.Write(static_cast<uint16_t>(a.items.size()));   // 10
  for (const auto& [id, count] : a.items) {         // 11
    p.Write(static_cast<int16_t>(id));
    p.Write(static_cast<int16_t>(count));
  }
  p.Write(a.iconFBId);                              // 12
  p.Write(static_cast<int32_t>(a.iconId));          // 13
  for (int32_t v : a.statistics) p.Write(v);        // 14 to 20
  p.Write(a.firstLoginTime);                        // 21
  p.Write(static_cast<uint8_t>(a.noviceGift ? 1 : 0));  // 22
  p.Write(a.dailyAwardSeconds);                     // 23
  p.Write(a.dailyAdClicks);                         // 24
  p.Write(lobbyHost);                               // 25
  p.Write(lobbyPort);                               // 26
  p.Write(a.extensionFlag);                         // 27
  // With any other flag value the record goes straight from field 27 to field 38.
  if (a.extensionFlag == 1) {
    for (int16_t v : a.profile) p.Write(v);         // 28 to 32
    WriteLittleEndianDouble(p, a.lastConsumePrice); // 33
    // An empty list still writes its count of 0, so the fields after it can be found.
    p.Write(static_cast<int16_t>(a.consume.size()));  // 34
    for (int16_t v : a.consume) p.Write(v);
    p.Write(static_cast<int16_t>(a.recommend.size()));  // 35
    for (int16_t v : a.recommend) p.Write(v);
    p.Write(static_cast<int16_t>(a.hallEntries.size()));  // 36
    for (const HallEntry& e : a.hallEntries) {
      p.Write(e.id);
      p.Write(e.countDown);
    }
    p.Write(static_cast<int16_t>(a.activities.size()));  // 37
    for (const LimitedActivity& e : a.activities) {
      p.Write(e.value);
      p.Write(e.activityId);
      p.Write(e.dayCount);
    }
  }
  WriteLittleEndianDouble(p, a.totalRecharge);      // 38
  p.Write(a.holidayId);                             // 39
  p.Write(a.discountMallOpen);                      // 40
  p.Write(a.discountMallSeconds);                   // 41
  p.Write(a.gift);                                  // 42
  p.Write(int16_t{0});                              // 43, reserved
  p.Write(a.petRound);                              // 44
}

void WritePuzzleReply(bingo::Package& p, const Account& a) {
  p.Write(static_cast<int32_t>(a.pictures.size()));
  for (const PictureEntry& e : a.pictures) {
    p.Write(static_cast<int16_t>(e.gameId));
    p.Write(static_cast<uint8_t>(e.count));
    // This zero byte sits between count and progress in each entry and has to stay for progress to
    // keep its place.
    p.Write(uint8_t{0});
    p.Write(static_cast<int16_t>(e.progress));
  }
}

// No count goes first, because the number of values is fixed.
void WriteAdsSourceReply(bingo::Package& p, const Account& a) {
  for (int16_t v : a.adTuning) p.Write(v);
}

}  // namespace devserver
