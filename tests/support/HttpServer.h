// A loopback HTTP server for tests and benchmarks: files from a folder and registered bodies, each path
// with its own misbehaviour (slow, error status, cut off, lying about its size, redirect). Binds to
// 127.0.0.1 on a port the system chooses and serves from its own threads until destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace testsupport {

struct HttpRoute {
  std::string body{};
  int status = 200;
  std::string contentType = "application/octet-stream";
  std::string location{};                // set: answer with a redirect (status 302 unless given)
  std::chrono::milliseconds delayBefore{0};    // before the status line
  std::chrono::milliseconds delayPerChunk{0};  // after each chunk of the body
  std::size_t chunkSize = 64 * 1024;
  bool chunked = false;                  // no Content-Length; chunked transfer encoding
  std::optional<std::size_t> cutAfter{};   // send only this many body bytes, then close
  std::optional<std::size_t> announcedSize{};  // Content-Length to announce instead of the body's size
};

struct TlsFiles {
  std::filesystem::path certificate;  // PEM
  std::filesystem::path privateKey;   // PEM
};

class HttpServer {
 public:
  // With a folder, paths without a route are served from it; with TLS files it speaks https.
  explicit HttpServer(std::filesystem::path folder = {}, std::optional<TlsFiles> tls = std::nullopt);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return port_; }
  // A fresh self-signed certificate for 127.0.0.1 and its key, written into the folder.
  static TlsFiles WriteSelfSignedCertificate(const std::filesystem::path& folder);

  // "http://127.0.0.1:<port>" (https with TLS) followed by the path (a '/' is put in front when missing).
  std::string Url(std::string_view path = "/") const;

  void Route(std::string path, HttpRoute route);
  void Body(std::string path, std::string body) { Route(std::move(path), HttpRoute{.body = std::move(body)}); }
  void Redirect(std::string path, std::string location, int status = 302);

  int Requests(std::string_view path) const;

  // Stops serving; slow answers in progress end at once. The destructor calls it.
  void Stop();

 private:
  bool Pause(std::chrono::milliseconds duration);  // false when stopping
  void Handle(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::filesystem::path folder_;
  int port_ = 0;
  bool tls_ = false;
  std::atomic<bool> ended_{false};
  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, std::shared_ptr<const HttpRoute>, std::less<>> routes_;
  std::map<std::string, int, std::less<>> requests_;
};

}  // namespace testsupport
