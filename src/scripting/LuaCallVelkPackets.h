// The script API's packet functions. LuaCallVelk is one table for the scripts; in C++ each folder
// declares the operations it holds in a header of its own, under the same namespace.
#pragma once

#include <cstdint>
#include <memory>

#include "network/Package.h"

namespace bingo::LuaCallVelk {

// A new packet for command id with an empty body.
std::shared_ptr<Package> LuaNewPackage(int32_t id);
// type other than 0: sends pack on the hall connection; 0: nothing.
void LuaSendPackage(int32_t type, const std::shared_ptr<Package>& pack);
// Logs the hand-over line for 1021; then, type other than 0: queues pack on the hall connection
// for dispatch in a later frame; 0: nothing more.
void LuaPushLocalMessage(int32_t type, const std::shared_ptr<Package>& pack);

}  // namespace bingo::LuaCallVelk
