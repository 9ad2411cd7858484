#include "network/RecordPush.h"

#include "sdk/AttributionSdk.h"

namespace bingo {

void RecordPush::SF_Custom(const std::string& evenName) { SF_Custom(evenName, {}); }

void RecordPush::SF_Custom(const std::string& evenName, const std::map<std::string, std::string>& eventValues) {
  sdk::Attribution::Instance().TrackEvent(evenName, eventValues);
}

}  // namespace bingo
