// BIRecord and BIClick: click records for the hall server.
#include "network/BIRecord.h"
#include "scripting/BridgeCore.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindBIRecord(Bindings& b) {
  // The names are listed by hand, so a new enumerator stays unknown to scripts until it gets a row
  // here.
  b.Enum<BIClick>("BIClick", {
                                 {"Game_Begin", BIClick::Game_Begin},
                                 {"TimeLimit_Activity", BIClick::TimeLimit_Activity},
                                 {"Gift", BIClick::Gift},
                                 {"Shop", BIClick::Shop},
                                 {"WeekMonthCard", BIClick::WeekMonthCard},
                                 {"ItemShop", BIClick::ItemShop},
                                 {"Exted1", BIClick::Exted1},
                                 {"Exted2", BIClick::Exted2},
                                 {"Exted3", BIClick::Exted3},
                                 {"Exted4", BIClick::Exted4},
                                 {"Exted5", BIClick::Exted5},
                                 {"Exted6", BIClick::Exted6},
                                 {"Exted7", BIClick::Exted7},
                                 {"Exted8", BIClick::Exted8},
                             });
  // The number is checked before the cast, and one outside the range raises a ScriptError instead
  // of being logged. The test looks only at the two ends, so it matches the enum just as long as
  // Game_Begin is the lowest value, Exted8 the highest and there are no gaps. An enumerator added
  // after Exted8 needs a new upper bound.
  b.Table("BIRecord").Function("Log", [](int32_t type) {
    if (type < static_cast<int32_t>(BIClick::Game_Begin) || type > static_cast<int32_t>(BIClick::Exted8)) {
      throw ScriptError("BIRecord.Log: " + std::to_string(type) + " is not a BIClick");
    }
    BIRecord::Log(static_cast<BIClick>(type));
  });
}

}  // namespace bingo::bind
