// Named events to the attribution analytics SDK.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace bingo {

class RecordPush {
 public:
  static void SF_Custom(const std::string& evenName);
  static void SF_Custom(const std::string& evenName, const std::map<std::string, std::string>& eventValues);
  // "af_login".
  static void SF_Login();
  // "af_showVersion_" + the SDK's version text read at the call, with the local time.
  static void SF_ShowVersion();
  // "af_level_achieved" with the level and the experience as decimal texts.
  static void SF_Level(int32_t levle, int32_t exp);
};

}  // namespace bingo
