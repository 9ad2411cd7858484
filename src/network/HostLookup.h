// An IPv4 name lookup that never blocks its caller: started, then polled, so that the receive thread
// can give up on a resolver that does not answer as soon as it is stopped or handed a new address.
// Dropping an unfinished lookup abandons it safely: the system's request is cancelled, or, when it is
// already running, kept aside and released once the resolver is done with it.
#pragma once

#include <netinet/in.h>

#include <functional>
#include <memory>
#include <string>

namespace bingo {

class HostLookup {
 public:
  enum class State { Pending, Done, Failed };

  virtual ~HostLookup() = default;
  // Done: *address holds the first IPv4 address found. Failed: *error says why.
  virtual State Poll(in_addr* address, std::string* error) = 0;

  // Starts a lookup with the system resolver, or with the factory a test installed.
  static std::unique_ptr<HostLookup> Start(const std::string& host);

  using Factory = std::function<std::unique_ptr<HostLookup>(const std::string& host)>;
  // An empty factory restores the system resolver.
  static void SetFactoryForTests(Factory factory);
  // System lookups abandoned while running and not yet released by the resolver.
  static size_t AbandonedCount();
};

}  // namespace bingo
