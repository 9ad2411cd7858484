/*
 * Holds the process-wide table from widget event and Lua function to listener ids, and sweeps out
 * entries whose owner is gone once the table reaches a moving threshold.
 */
#include "scripting/bind/EventHandles.h"

#include <algorithm>

namespace bingo::bridge {

std::map<ListenerKey, std::vector<int>>& LuaListeners() {
  static std::map<ListenerKey, std::vector<int>> listeners;
  return listeners;
}

void SweepLuaListeners() {
  static size_t sweepAt = 64;
  auto& all = LuaListeners();
  if (all.size() < sweepAt) return;
  for (auto it = all.begin(); it != all.end();)
    it = engine::Identity::FindById(std::get<0>(it->first)) ? ++it : all.erase(it);
  sweepAt = std::max<size_t>(64, all.size() * 2);
}

}  // namespace bingo::bridge
