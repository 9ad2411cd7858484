// Named events to the attribution analytics SDK.
#pragma once

#include <map>
#include <string>

namespace bingo {

class RecordPush {
 public:
  static void SF_Custom(const std::string& evenName);
  static void SF_Custom(const std::string& evenName, const std::map<std::string, std::string>& eventValues);
};

}  // namespace bingo
