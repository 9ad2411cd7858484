// The one table from command number to the ordered handlers of server messages and local events.
// Main thread only: the receive threads fill queues and never touch it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "network/Package.h"
#include "network/PackCommand.h"

namespace bingo {

// Who a handler is: its owner and the operation it calls (or a script function's identity).
struct HandlerKey {
  const void* owner = nullptr;
  std::string operation;
  bool operator==(const HandlerKey&) const = default;
};

struct PackageEventHandler {
  HandlerKey key;
  std::function<void(const std::shared_ptr<Package>&)> call;

  bool operator==(const PackageEventHandler& other) const { return key == other.key; }

  template <typename T>
  static PackageEventHandler Of(T* owner, std::string operation, void (T::*method)(const std::shared_ptr<Package>&)) {
    return PackageEventHandler{HandlerKey{owner, std::move(operation)},
                               [owner, method](const std::shared_ptr<Package>& pack) { (owner->*method)(pack); }};
  }
};

// One command number in the subscription list of a scripted component.
struct PackageHander {
  int32_t cmd = 0;
};

class NetEventHandler {
 public:
  using HandlerList = std::vector<PackageEventHandler>;

  static void AddNetEvent(int32_t pid, PackageEventHandler call);
  static void AddNetEvent(PackCommand pid, PackageEventHandler call) { AddNetEvent(static_cast<int32_t>(pid), std::move(call)); }
  // Removes the last handler equal to call; the entry goes when its list empties.
  static void RomoveNetEvent(int32_t pid, const PackageEventHandler& call);
  static void RomoveNetEvent(PackCommand pid, const PackageEventHandler& call) { RomoveNetEvent(static_cast<int32_t>(pid), call); }
  // Runs the handlers of a snapshot of the list in order. Never catches: a handler's error ends this
  // message's dispatch and goes to the caller.
  static void DispatchEvent(const std::shared_ptr<Package>& pack);

  static std::map<int32_t, HandlerList>& handlerDict();
  static size_t HandlerCount(int32_t pid);
  static void ResetForTests();
};

}  // namespace bingo
