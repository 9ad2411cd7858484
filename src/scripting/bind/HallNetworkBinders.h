// The binders of the hall connection's pushers and session, its two dialogs, the network state, the
// busy overlay, the analytics, click-record and preference-key classes. AddHallNetworkBinders registers them once.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddHallNetworkBinders();

void BindNetLobbyPushers(Bindings& b);
void BindNetLobbyHall(Bindings& b);
void BindUIDisconnect(Bindings& b);
void BindReconnectionUI(Bindings& b);
void BindGameNetStatu(Bindings& b);
void BindNetToSever(Bindings& b);
void BindRecordPush(Bindings& b);
void BindBIRecord(Bindings& b);
void BindTA(Bindings& b);
void BindPrefsKeys(Bindings& b);

}  // namespace bingo::bind
