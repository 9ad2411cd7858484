// The development resource server: plain HTTP on 127.0.0.1 only, serving a web root folder one to one
// (the URL path is the path under the root), the social network's profile pictures, and fault rules
// that make chosen paths misbehave on purpose. It runs on its own threads until Stop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

struct ResourceOptions {
  uint16_t port = 0;              // 0: the system chooses
  std::filesystem::path webRoot;  // need not exist yet: paths answer 404 until it does
  std::string socialPath;         // URL path of the profile pictures without the leading "/"; empty: none
  double timeScale = 1.0;         // the slow mode's waits are divided by it
  // One line per request, called on the server's threads (several at once); none when empty.
  std::function<void(const std::string&)> log;
};

enum class FaultMode {
  Slow,      // arg: milliseconds before the answer and between 8 KiB pieces of the body
  NotFound,  // 404
  Cut,       // arg: body bytes sent before the connection closes; the full length is announced
  Corrupt,   // the full length, every byte inverted
  Error,     // arg: the status (default 500)
};

struct Fault {
  FaultMode mode = FaultMode::NotFound;
  int64_t arg = 0;
  int times = 0;  // 0: until cleared; otherwise the next `times` matching requests only
};

// Parses "MODE [ARG] [times N]" from words[0..]; nullopt with the reason in *error.
std::optional<Fault> ParseFault(const std::vector<std::string>& words, std::string* error);
std::string FaultText(const Fault& fault);

struct ResourceRequest {
  std::string method;
  std::string path;   // as decoded, with its leading "/" (the raw path when it was refused)
  std::string query;  // as sent, without "?"
  int status = 0;
  uint64_t bytes = 0;  // body bytes that went out
  bool cut = false;    // the body ended before the announced length
};

// A pattern is a URL path without its leading "/": exact, or a prefix when it ends in "*". "*" and the
// empty pattern match every path.
bool PatternMatches(std::string_view pattern, std::string_view path);

// The time factor of --time-scale: a decimal with 0 < K <= 100; nullopt for anything else.
std::optional<double> ParseTimeScale(std::string_view text);
// The port of an http or https address (its explicit port, else 80 or 443); nullopt when it has none.
std::optional<uint16_t> UrlPort(std::string_view url);
// The path of an address without its leading and trailing "/" ("http://h:1/social" gives "social").
std::string UrlPath(std::string_view url);

class ResourceServer {
 public:
  explicit ResourceServer(ResourceOptions options);
  ~ResourceServer();
  ResourceServer(const ResourceServer&) = delete;
  ResourceServer& operator=(const ResourceServer&) = delete;

  // Once only: a stopped server does not start again.
  bool Start(std::string* error = nullptr);
  // Slow answers in progress end at once.
  void Stop();
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(std::string_view path = "/") const;

  // A rule per pattern; setting a pattern again replaces its rule. A path takes the rule of an exact
  // pattern first, otherwise that of the longest matching prefix.
  void SetFault(std::string pattern, Fault fault);
  // Empty: every rule.
  void ClearFaults(std::string_view pattern = {});
  std::map<std::string, Fault> Faults();

  std::vector<ResourceRequest> Requests();
  size_t CountRequests(std::string_view pattern = {});
  bool WaitForRequests(std::string_view pattern, size_t count, std::chrono::milliseconds timeout);
  void ClearRequests();

  struct Answer;

 private:
  void Handle(const httplib::Request& request, httplib::Response& response);
  std::optional<Fault> TakeFault(std::string_view path);
  void Record(ResourceRequest record);
  // False when the server is stopping.
  bool Pause(std::chrono::microseconds duration);
  std::chrono::microseconds Scaled(int64_t ms) const;

  ResourceOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  uint16_t port_ = 0;
  std::atomic<bool> ended_{false};  // the accept loop has returned
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, Fault> faults_;
  std::vector<ResourceRequest> requests_;
};

}  // namespace devserver
