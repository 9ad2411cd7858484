// RecordPush: named events to the attribution SDK.
#include "network/RecordPush.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

// Scripts report events through plain functions on one table. SF_Custom takes a name with a map of
// string values, or a name alone, in which case the C++ function is called without a map argument.
void BindRecordPush(Bindings& b) {
  b.Table("RecordPush")
      .Overloads(
          "SF_Custom",
          [](const std::string& name, const std::map<std::string, std::string>& values) { RecordPush::SF_Custom(name, values); },
          [](const std::string& name) { RecordPush::SF_Custom(name); })
      .Function("SF_Login", &RecordPush::SF_Login)
      .Function("SF_ShowVersion", &RecordPush::SF_ShowVersion)
      .Function("SF_Level", &RecordPush::SF_Level);
}

}  // namespace bingo::bind
