// The builders' tables of the messages they handle while the map is up: each entry is registered
// under its operation name, so that it can be removed again by that name.
#pragma once

#include <cstddef>
#include <memory>

#include "network/NetEventHandler.h"
#include "network/Package.h"

namespace bingo::map_parts {

template <class Owner>
struct PackHandler {
  PackCommand command;
  const char* operation;
  void (Owner::*method)(const std::shared_ptr<Package>&);
};

// Registers the table's entries in its order.
template <class Owner, std::size_t N>
void AddPackHandlers(Owner* owner, const PackHandler<Owner> (&table)[N]) {
  for (const PackHandler<Owner>& h : table)
    NetEventHandler::AddNetEvent(h.command, PackageEventHandler::Of(owner, h.operation, h.method));
}

// Removes the table's entries in the same order.
template <class Owner, std::size_t N>
void RemovePackHandlers(Owner* owner, const PackHandler<Owner> (&table)[N]) {
  for (const PackHandler<Owner>& h : table)
    NetEventHandler::RomoveNetEvent(h.command, PackageEventHandler::Of(owner, h.operation, h.method));
}

}  // namespace bingo::map_parts
