// The binders of the classes below scripting (engine, config, network) and of the bridge's own
// types. One file per exposed class; AddBuiltinBinders registers them all once.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddBuiltinBinders();
void AddPlayerTableBinders();  // PlayerTableBinders.cpp

void BindByteArray(Bindings& b);
void BindDateTime(Bindings& b);
void BindIsNull(Bindings& b);
void BindPackage(Bindings& b);
void BindAutoBuffer(Bindings& b);
void BindPackCommand(Bindings& b);
void BindNetEventHandler(Bindings& b);
void BindNetLobby(Bindings& b);
void BindPlayer(Bindings& b);
void BindRoom(Bindings& b);
void BindPlayerCurrentScene(Bindings& b);
void BindGameManagerScripts(Bindings& b);
void BindLuaCallVelkPackets(Bindings& b);
void BindLuaCallVelkEngine(Bindings& b);  // the engine-only operations
void BindLuaCallVelkState(Bindings& b);   // the player-state queries and helpers
void BindScriptRoutine(Bindings& b);      // coroutines as routines of scripted components
void BindWeb(Bindings& b);                // the web download
void BindRoundScriptSurface(Bindings& b); // packet widths and the punch of the level scripts
void BindNetGame(Bindings& b);
void BindPacketTest(Bindings& b);
void BindLuaCallVelkPlayer(Bindings& b);

}  // namespace bingo::bind
