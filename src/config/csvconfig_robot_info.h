// Robot players of the room by name; the first row of a name stays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvModel.h"
#include "engine/base/OrderedMap.h"

namespace bingo {

struct config_robot_info {
  std::string name;
  std::string head_url;
  std::int32_t head_frame = 0;
};

class csvconfig_robot_info : public csvModel {
 public:
  static inline engine::OrderedMap<std::string, std::shared_ptr<config_robot_info>> dict;

  static void ReadFromCSV(const std::string& path);
  // A new list of the names in order of first appearance.
  static std::vector<std::string> GetNameAll() { return dict.Keys(); }
  // An instance operation answered from the class's dictionary; -1 for an unknown name (exact bytes).
  std::int32_t Gethead_frame(const std::string& name) const;
  static void Reset() { dict.Clear(); }
};

}  // namespace bingo
