// Reads an account record field by field in the client's order, as plain values to compare.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "network/Package.h"

namespace devserver::records {

// The members stand in the order they are read. Those from profile to activities belong to the
// optional block and keep their defaults when extension is not 1, so an empty list can mean either
// an absent block or a count of zero.
struct ReadRecord {
  int64_t pid = 0;
  std::string name;
  int16_t level = 0;
  int32_t exp = 0;
  int16_t vipLevel = 0;
  int32_t vipPoint = 0, ticket = 0, lottery = 0;
  uint16_t passNumber = 0;
  std::vector<std::pair<int16_t, int16_t>> items;
  std::string iconFBId;
  int32_t iconId = 0;
  // This array has a fixed length and no count on the wire, unlike the lists.
  std::array<int32_t, 7> statistics{};
  std::string firstLoginTime;
  uint8_t noviceGift = 0;
  int32_t dailyAward = 0;
  int16_t dailyAdClicks = 0;
  std::string lobbyHost;
  uint16_t lobbyPort = 0;
  uint8_t extension = 0;
  std::array<int16_t, 5> profile{};
  double lastPrice = 0;
  std::vector<int16_t> consume, recommend;
  std::vector<std::pair<int16_t, int32_t>> entries;
  std::vector<std::array<int16_t, 3>> activities;
  double recharge = 0;
  int16_t holiday = 0, discountOpen = 0;
  int32_t discountSeconds = 0;
  std::string gift;
  int16_t reserved = 0, petRound = 0;
  bool whole = false;  // the record ended exactly at the end of the frame
};

// Expects the package at the start of its body and advances it field by field. Nothing is checked
// here, so a caller should look at whole before relying on the values.
inline ReadRecord ReadAccountRecord(bingo::Package& p) {
  ReadRecord r;
  r.pid = p.ReadLong();
  r.name = p.ReadString();
  r.level = p.ReadShort();
  r.exp = p.ReadInt();
  r.vipLevel = p.ReadShort();
  r.vipPoint = p.ReadInt();
  r.ticket = p.ReadInt();
  r.lottery = p.ReadInt();
  r.passNumber = p.ReadUShort();
  // The count is read once, in the loop's initialiser, before the first item. It is unsigned on
  // the wire and widened to int, so counts up to 65535 work.
  for (int i = 0, n = p.ReadUShort(); i < n; ++i) {
    int16_t id = p.ReadShort();
    r.items.emplace_back(id, p.ReadShort());
  }
  r.iconFBId = p.ReadString();
  r.iconId = p.ReadInt();
  for (int32_t& v : r.statistics) v = p.ReadInt();
  r.firstLoginTime = p.ReadString();
  r.noviceGift = p.ReadByte();
  r.dailyAward = p.ReadInt();
  r.dailyAdClicks = p.ReadShort();
  r.lobbyHost = p.ReadString();
  r.lobbyPort = p.ReadUShort();
  r.extension = p.ReadByte();
  // For any other value reading goes straight on with recharge.
  if (r.extension == 1) {
    for (int16_t& v : r.profile) v = p.ReadShort();
    r.lastPrice = p.ReadFloat();
    // These counts are signed, so zero or a negative one gives an empty list.
    for (int i = 0, n = p.ReadShort(); i < n; ++i) r.consume.push_back(p.ReadShort());
    for (int i = 0, n = p.ReadShort(); i < n; ++i) r.recommend.push_back(p.ReadShort());
    for (int i = 0, n = p.ReadShort(); i < n; ++i) {
      int16_t id = p.ReadShort();
      r.entries.emplace_back(id, p.ReadInt());
    }
    for (int i = 0, n = p.ReadShort(); i < n; ++i) {
      // Each activity is three shorts with no count of its own; two activities take six shorts.
      std::array<int16_t, 3> a{};
      for (int16_t& v : a) v = p.ReadShort();
      r.activities.push_back(a);
    }
  }
  r.recharge = p.ReadFloat();
  r.holiday = p.ReadShort();
  r.discountOpen = p.ReadShort();
  r.discountSeconds = p.ReadInt();
  r.gift = p.ReadString();
  r.reserved = p.ReadShort();
  r.petRound = p.ReadShort();
  // False when bytes are left over, the sign of a field this reader does not take or takes with
  // the wrong width.
  r.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
  return r;
}

}  // namespace devserver::records
