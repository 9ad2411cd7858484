/*
 * Registers the hall network binders by passing fixed names and function pointers to
 * Bindings::Add; NetLobby is split into two entries, one for its pushers and one for the hall.
 */
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void AddHallNetworkBinders() {
  Bindings::Add("NetLobby.pushers", &BindNetLobbyPushers);
  Bindings::Add("NetLobby.hall", &BindNetLobbyHall);
  Bindings::Add("UIDisconnect", &BindUIDisconnect);
  Bindings::Add("ReconnectionUI", &BindReconnectionUI);
  Bindings::Add("GameNetStatu", &BindGameNetStatu);
  Bindings::Add("NetToSever", &BindNetToSever);
  Bindings::Add("RecordPush", &BindRecordPush);
  Bindings::Add("BIRecord", &BindBIRecord);
  Bindings::Add("TA", &BindTA);
  Bindings::Add("PrefsKeys", &BindPrefsKeys);
}

}  // namespace bingo::bind
