/*
 * Funnels each named event into the two-argument SF_Custom, the one place that hands events to the
 * SDK. Values are turned into text before they get there.
 */
#include "network/RecordPush.h"

#include <chrono>
#include <ctime>

#include "sdk/AttributionSdk.h"

namespace bingo {

namespace {
// "YYYY-MM-DD HH:MM:SS", local time.
std::string LocalDateTimeText() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The format yields 19 characters plus the terminator, so 32 bytes hold it.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
}  // namespace

void RecordPush::SF_Custom(const std::string& evenName) { SF_Custom(evenName, {}); }

void RecordPush::SF_Custom(const std::string& evenName, const std::map<std::string, std::string>& eventValues) {
  sdk::Attribution::Instance().TrackEvent(evenName, eventValues);
}

void RecordPush::SF_Login() { SF_Custom("af_login"); }

void RecordPush::SF_ShowVersion() {
  SF_Custom("af_showVersion_" + sdk::Attribution::Instance().Version(), {{"time", LocalDateTimeText()}});
}

void RecordPush::SF_Level(int32_t levle, int32_t exp) {
  // Level 12 with 340 experience is sent as "12" and "340".
  SF_Custom("af_level_achieved", {{"af_level", std::to_string(levle)}, {"af_score", std::to_string(exp)}});
}

}  // namespace bingo
