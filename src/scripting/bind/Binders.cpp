/*
 * Gives the scripting layer its built-in binder functions, passing each to Bindings::Add with a
 * name. The static flag lets only the first call through. Several entries, such as those starting
 * with LuaCallVelk, are registered separately, each with its own function.
 */
#include "scripting/bind/Binders.h"

namespace bingo::bind {

void AddBuiltinBinders() {
  static bool added = false;
  if (added) return;
  added = true;
  Bindings::Add("ByteArray", &BindByteArray);
  Bindings::Add("DateTime", &BindDateTime);
  Bindings::Add("IsNull", &BindIsNull);

  Bindings::Add("Package", &BindPackage);
  Bindings::Add("AutoBuffer", &BindAutoBuffer);
  Bindings::Add("PackCommand", &BindPackCommand);
  Bindings::Add("NetEventHandler", &BindNetEventHandler);
  Bindings::Add("NetLobby", &BindNetLobby);
  Bindings::Add("Player", &BindPlayer);
  Bindings::Add("Room", &BindRoom);
  Bindings::Add("PlayerCurrentScene", &BindPlayerCurrentScene);
  Bindings::Add("GameManager.scripts", &BindGameManagerScripts);
  Bindings::Add("LuaCallVelk.packets", &BindLuaCallVelkPackets);
  Bindings::Add("LuaCallVelk.engine", &BindLuaCallVelkEngine);
  Bindings::Add("LuaCallVelk.state", &BindLuaCallVelkState);
  Bindings::Add("ScriptedBehaviour.routines", &BindScriptRoutine);
  Bindings::Add("Web", &BindWeb);
  Bindings::Add("RoundScriptSurface", &BindRoundScriptSurface);
  // AddPlayerTableBinders has no guard of its own, so the flag above is what keeps a repeated call
  // here from adding the tables again.
  AddPlayerTableBinders();
  Bindings::Add("NetGame", &BindNetGame);
  Bindings::Add("PacketTest", &BindPacketTest);
  Bindings::Add("LuaCallVelk.player", &BindLuaCallVelkPlayer);

}

}  // namespace bingo::bind
