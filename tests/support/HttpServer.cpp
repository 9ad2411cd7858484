/*
 * Serves GET requests on the loopback interface from a background accept loop, taking the answer
 * from a registered route or else from a file in the folder. Handle picks the route under the
 * mutex, then sends its body in chunks through a callback that can delay, cut short or misstate
 * the length. Waits go through Pause, which Stop interrupts, so a slow answer does not hold up
 * shutdown. Routes may be added or replaced while the server runs, because a request keeps its own
 * reference to the route it started with.
 */
#include "support/HttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {
namespace {

// A request path that stays inside the served folder: no "..", no backslash, no NUL, no empty segment.
bool SafeRelative(std::string_view path, std::string& relative) {
  // A bare "/" is refused because it names no file. On success relative holds the path without its
  // leading slash, so "/a/b.bin" gives "a/b.bin".
  if (path.size() < 2 || path[0] != '/') return false;
  relative.assign(path.substr(1));
  if (relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts at
  // 2, the string's size, finds an empty segment and refuses the path.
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

HttpServer::HttpServer(std::filesystem::path folder, std::optional<TlsFiles> tls) : folder_(std::move(folder)) {
  if (tls) {
    auto server = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("loopback HTTPS server: cannot load the certificate or key");
    server_ = std::move(server);
    tls_ = true;
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // One request per connection: an idle keep-alive connection of a client would otherwise hold a
  // worker, and Stop, for the whole keep-alive time-out.
  server_->set_keep_alive_max_count(1);
  // The pattern matches every path, so the choice between route, file and 404 is made in Handle.
  // The handler captures this, so the object must stay in place while the server runs.
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
  });
  // Binding happens before the thread starts, so the port is known here and a bind failure is
  // reported to the caller.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("loopback HTTP server: cannot bind 127.0.0.1");
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    ended_ = true;
  });
  // stop() is a no-op until the accept loop runs, so Stop must not race ahead of it.
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The thread must be joined before throwing: the destructor does not run for a half-constructed
  // object, and destroying a joinable std::thread terminates the process.
  if (ended_) {
    thread_.join();
    throw std::runtime_error("loopback HTTP server: accept loop did not start");
  }
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
  {
    // The flag is changed under the mutex that Pause waits with, so a waiter cannot miss the
    // wake-up between its check and its sleep.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  // Sleeping answers have been woken by now, so the join need not sit out their delays. A second
  // call finds the thread already joined and skips this block.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string HttpServer::Url(std::string_view path) const {
  std::string url = (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
  if (path.empty() || path[0] != '/') url += '/';
  url += path;
  return url;
}

TlsFiles HttpServer::WriteSelfSignedCertificate(const std::filesystem::path& folder) {
  TlsFiles files{folder / "server-cert.pem", folder / "server-key.pem"};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
                                                           &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  if (!key || !cert) throw std::runtime_error("self-signed certificate: key generation failed");
  // The version field counts from zero, so 2 means X.509 v3, which the extensions below require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Validity starts an hour in the past to tolerate small clock differences and ends 24 hours from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, as the certificate is signed with its own key.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
  // Clients that check an IP address look for it in the subject alternative name, so the common
  // name alone would not do. The CA flag lets a client install the certificate as its own trust
  // root.
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("self-signed certificate: bad extension");
    X509_add_ext(cert.get(), extension, -1);
    // X509_add_ext stores a copy, so this one remains ours to free.
    X509_EXTENSION_free(extension);
  }
  // Signing comes last because the signature covers the name, dates, key and extensions set above.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) throw std::runtime_error("self-signed certificate: signing failed");

  auto write = [](const std::filesystem::path& path, auto&& emit) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file || emit(file.get()) != 1) throw std::runtime_error("self-signed certificate: cannot write " + path.string());
  };
  write(files.certificate, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
  // No cipher and no passphrase are given, so the key is written unencrypted and can be loaded
  // without a prompt.
  write(files.privateKey,
        [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return files;
}

void HttpServer::Route(std::string path, HttpRoute route) {
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  // A chunk size of zero would never advance through the body, so it is raised to 1.
  route.chunkSize = std::max<std::size_t>(1, route.chunkSize);
  std::lock_guard lock(mutex_);
  // Registering a path again replaces its route for later requests; an answer in progress still
  // holds the old one through its shared pointer.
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
  // Counts arrivals, including those answered with 404, and gives 0 for a path not yet requested.
  return it == requests_.end() ? 0 : it->second;
}

bool HttpServer::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  if (duration.count() <= 0) return !stopped_;
  // wait_for releases the mutex while sleeping and returns the predicate's value, so a full wait
  // gives true and a stop gives false.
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
  // A registered route wins over a file of the same path, and an empty folder turns file serving
  // off.
  if (!route && !folder_.empty() && SafeRelative(request.path, relative)) {
    auto file = folder_ / relative;
    std::error_code ec;
    // The error_code overload turns a lookup failure into false, and so into a 404, instead of an
    // exception.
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
    // A status outside 300 to 399 is replaced: the default 200 becomes 302, while 307 is kept.
    response.set_redirect(route->location, route->status >= 300 && route->status < 400 ? route->status : 302);
    if (!route->body.empty()) response.set_content(route->body, route->contentType);
    return;
  }
  response.status = route->status;

  // cutAfter can only shorten the body: for 10 bytes, 4 gives a limit of 4 and 20 gives 10.
  const std::size_t limit = std::min(route->body.size(), route->cutAfter.value_or(route->body.size()));
  // The library calls this after Handle has returned, so the route is captured by value to keep
  // the body alive. A 100-byte body with 64-byte chunks goes out as 64 bytes at offset 0, then 36
  // at offset 64.
  auto send = [this, route, limit](std::size_t offset, httplib::DataSink& sink) {
    if (offset >= limit) return false;  // cut short: the server closes the connection
    const std::size_t n = std::min(route->chunkSize, limit - offset);
    if (!sink.write(route->body.data() + offset, n)) return false;
    if (!Pause(route->delayPerChunk)) return false;
    // Compared with the full body size, not the limit, so a cut body never gets its closing chunk
    // and the client sees it as incomplete.
    if (route->chunked && offset + n == route->body.size()) sink.done();
    return true;
  };
  if (route->chunked) {
    // For an empty body the limit is 0 and send would report a cut at once, so a normal empty
    // answer needs its own provider. With cutAfter set, that cut is wanted.
    if (route->body.empty() && !route->cutAfter) {
      response.set_chunked_content_provider(route->contentType, [](std::size_t, httplib::DataSink& sink) {
        sink.done();
        return true;
      });
    } else {
      response.set_chunked_content_provider(route->contentType, send);
    }
  } else {
    // Announcing 20 for a 10-byte body sends the 10 bytes, then send returns false at offset 10
    // and the client is left 10 short.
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
