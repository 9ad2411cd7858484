// The whole script API in one include. LuaCallVelk is one table for the scripts; in C++ each layer
// declares the operations it can hold in a header of its own, under the same namespace, and this
// header brings them all in for compiled code and tests.
#pragma once

#include "config/csvBigMapModel.h"          // GetPicRowsAndColumns
#include "core/LuaCallVelkRootObject.h"     // pack versions, sound
#include "core/LuaCallVelkRound.h"          // the room's round state
#include "core/LuaCallVelkScenes.h"         // scene jumps
#include "hall_map/LuaCallVelkMap.h"        // map points
#include "hall_ui/LuaCallVelkBanners.h"     // the daily-challenge banner
#include "hall_ui/LuaCallVelkRecommend.h"   // recommend windows and their packs
#include "hall_ui/LuaCallVelkWindows.h"     // windows over the pop-up layer
#include "network/LuaCallVelkPlayer.h"      // cards chosen, entry into a room
#include "network/LuaCallVelkState.h"       // player-state queries and helpers
#include "network/PlayerOperations.h"       // GetPicsArr
#include "resources/LuaCallVelkAssets.h"    // bundle assets
#include "scripting/LuaCallVelkEngine.h"    // engine-only helpers
#include "scripting/LuaCallVelkPackets.h"   // packets and local events
#include "scripting/ScriptedComponents.h"   // AddLuaBehaviourCustomStart
