#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void AddHallNetworkBinders() {
  Bindings::Add("NetLobby.pushers", &BindNetLobbyPushers);
  Bindings::Add("NetToSever", &BindNetToSever);
  Bindings::Add("RecordPush", &BindRecordPush);
  Bindings::Add("BIRecord", &BindBIRecord);
  Bindings::Add("TA", &BindTA);
  Bindings::Add("PrefsKeys", &BindPrefsKeys);
}

}  // namespace bingo::bind
