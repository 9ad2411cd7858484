#include "devserver/AccountRecord.h"

#include <cstring>

namespace devserver {

void WriteLittleEndianDouble(bingo::Package& pack, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  pack.m_Buffer.WriteBuffer(bytes, 0, 8, true);
}

void WriteAccountRecord(bingo::Package& p, const Account& a, const std::string& lobbyHost, uint16_t lobbyPort) {
  p.Write(static_cast<int64_t>(a.pid));
  p.Write(a.name);
  p.Write(static_cast<int16_t>(a.level));
  p.Write(static_cast<int32_t>(a.exp));
  p.Write(static_cast<int16_t>(a.vipLevel));
  p.Write(static_cast<int32_t>(a.vipPoint));
  p.Write(static_cast<int32_t>(a.ticket));
  p.Write(static_cast<int32_t>(a.lottery));
  p.Write(static_cast<uint16_t>(a.passNumber));
  p.Write(static_cast<uint16_t>(a.items.size()));
  for (const auto& [id, count] : a.items) {
    p.Write(static_cast<int16_t>(id));
    p.Write(static_cast<int16_t>(count));
  }
  p.Write(a.iconFBId);
  p.Write(static_cast<int32_t>(a.iconId));
  for (int i = 0; i < 7; ++i) p.Write(int32_t{0});  // account statistics
  p.Write(a.firstLoginTime);
  p.Write(uint8_t{1});           // novice gift available
  p.Write(int32_t{3600});        // seconds until the next daily award
  p.Write(int16_t{0});           // daily ad clicks
  p.Write(lobbyHost);
  p.Write(static_cast<uint16_t>(lobbyPort));
  p.Write(uint8_t{1});           // extension block follows
  for (int i = 0; i < 5; ++i) p.Write(int16_t{0});  // consumption profile
  WriteLittleEndianDouble(p, 0.0);                  // last consumption price
  p.Write(int16_t{0});           // consumption list
  p.Write(int16_t{0});           // recommended system buttons
  p.Write(int16_t{0});           // hall entries
  p.Write(int16_t{0});           // limited-time activities
  WriteLittleEndianDouble(p, 0.0);  // total recharge
  p.Write(int16_t{-1});          // hall holiday id: none
  p.Write(int16_t{0});           // discount mall closed
  p.Write(int32_t{0});           // discount mall seconds
  p.Write(std::string());        // gift text
  p.Write(int16_t{0});           // reserved
  p.Write(int16_t{1});           // pet card round
}

void WritePuzzleReply(bingo::Package& p, const Account& a) {
  p.Write(static_cast<int32_t>(a.pictures.size()));
  for (const PictureEntry& e : a.pictures) {
    p.Write(static_cast<int16_t>(e.gameId));
    p.Write(static_cast<uint8_t>(e.count));
    p.Write(uint8_t{0});
    p.Write(static_cast<int16_t>(e.progress));
  }
}

void WriteAdsSourceReply(bingo::Package& p, const Account& a) {
  for (int16_t v : a.adTuning) p.Write(v);
}

}  // namespace devserver
