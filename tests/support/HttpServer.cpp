#include "support/HttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {
namespace {

// A request path that stays inside the served folder: no "..", no backslash, no NUL, no empty segment.
bool SafeRelative(std::string_view path, std::string& relative) {
  if (path.size() < 2 || path[0] != '/') return false;
  relative.assign(path.substr(1));
  if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    auto end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    auto segment = std::string_view(relative).substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

HttpServer::HttpServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  server_ = std::make_unique<httplib::Server>();
  // One request per connection: an idle keep-alive connection of a client would otherwise hold a
  // worker, and Stop, for the whole keep-alive time-out.
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("loopback HTTP server: cannot bind 127.0.0.1");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    ended_ = true;
  });
  // stop() is a no-op until the accept loop runs, so Stop must not race ahead of it.
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended_) {
    thread_.join();
    throw std::runtime_error("loopback HTTP server: accept loop did not start");
  }
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string HttpServer::Url(std::string_view path) const {
  std::string url = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path[0] != '/') url += '/';
  url += path;
  return url;
}

void HttpServer::Route(std::string path, HttpRoute route) {
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  route.chunkSize = std::max<std::size_t>(1, route.chunkSize);
  std::lock_guard lock(mutex_);
  routes_[std::move(path)] = std::make_shared<const HttpRoute>(std::move(route));
}

void HttpServer::Redirect(std::string path, std::string location, int status) {
  Route(std::move(path), HttpRoute{.status = status, .location = std::move(location)});
}

int HttpServer::Requests(std::string_view path) const {
  std::string key(path);
  if (key.empty() || key[0] != '/') key.insert(key.begin(), '/');
  std::lock_guard lock(mutex_);
  auto it = requests_.find(key);
  return it == requests_.end() ? 0 : it->second;
}

bool HttpServer::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  if (duration.count() <= 0) return !stopped_;
  return !stopping_.wait_for(lock, duration, [this] { return stopped_; });
}

void HttpServer::Handle(const httplib::Request& request, httplib::Response& response) {
  std::shared_ptr<const HttpRoute> route;
  {
    std::lock_guard lock(mutex_);
    ++requests_[request.path];
    if (auto it = routes_.find(request.path); it != routes_.end()) route = it->second;
  }
  std::string relative;
  if (!route && !folder_.empty() && SafeRelative(request.path, relative)) {
    auto file = folder_ / relative;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      std::ifstream in(file, std::ios::binary);
      std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      route = std::make_shared<const HttpRoute>(HttpRoute{.body = std::move(body)});
    }
  }
  if (!route) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  if (!Pause(route->delayBefore)) {
    response.status = 503;
    return;
  }
  if (!route->location.empty()) {
    response.set_redirect(route->location, route->status >= 300 && route->status < 400 ? route->status : 302);
    if (!route->body.empty()) response.set_content(route->body, route->contentType);
    return;
  }
  response.status = route->status;

  const std::size_t limit = std::min(route->body.size(), route->cutAfter.value_or(route->body.size()));
  auto send = [this, route, limit](std::size_t offset, httplib::DataSink& sink) {
    if (offset >= limit) return false;  // cut short: the server closes the connection
    const std::size_t n = std::min(route->chunkSize, limit - offset);
    if (!sink.write(route->body.data() + offset, n)) return false;
    if (!Pause(route->delayPerChunk)) return false;
    if (route->chunked && offset + n == route->body.size()) sink.done();
    return true;
  };
  if (route->chunked) {
    if (route->body.empty() && !route->cutAfter) {
      response.set_chunked_content_provider(route->contentType, [](std::size_t, httplib::DataSink& sink) {
        sink.done();
        return true;
      });
    } else {
      response.set_chunked_content_provider(route->contentType, send);
    }
  } else {
    const std::size_t announced = route->announcedSize.value_or(route->body.size());
    if (announced == 0) {
      response.set_content("", route->contentType);
    } else {
      response.set_content_provider(announced, route->contentType,
                                    [send](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return send(offset, sink);
                                    });
    }
  }
}

}  // namespace testsupport
