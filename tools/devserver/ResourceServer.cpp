#include "devserver/ResourceServer.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/base/ValueRules.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Image.h"

namespace devserver {

namespace {

// The size of one write in a streamed answer. A slow answer pauses between pieces, so this also
// sets its pace.
constexpr size_t kPiece = 8 * 1024;
// Files larger than this are refused; the packed tree holds nothing near it.
constexpr uint64_t kMaxFileBytes = 512ull * 1024 * 1024;
constexpr int kPictureSize = 16;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes the path of a request target and collapses repeated "/"; nullopt for a broken escape.
std::optional<std::string> DecodePath(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      // A digit past the end counts as a bad one, so a path ending in "%4" is refused like "%zz".
      int hi = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
      int lo = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
      if (hi < 0 || lo < 0) return std::nullopt;
      // "%2F" gives 2 << 4 | 15 = 47, which is "/".
      c = static_cast<char>(hi << 4 | lo);
      i += 2;
    }
    // Tested after decoding, so an escaped slash collapses too: "/a%2F/b" becomes "/a/b".
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out.push_back(c);
  }
  return out;
}

// The reason a decoded path may not be served, or empty. Checked before any file-system call, so that
// nothing a request names outside the root is ever looked at.
std::string Refusal(std::string_view path) {
  if (path.empty() || path[0] != '/') return "not an absolute path";
  for (unsigned char c : path) {
    if (c == '\\') return "backslash";
    if (c == 0) return "NUL byte";
    if (c < 0x20 || c == 0x7f) return "control byte";
  }
  // Walks the segments between slashes, starting after the leading one. Setting end to the path's
  // size for the last segment makes start pass the size, which ends the loop.
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    // Compares whole segments, so "/a/../b" is refused while "/a..b" passes. The path is already
    // decoded, so "%2e%2e" is caught as well.
    if (segment == "." || segment == "..") return "dot segment";
    start = end + 1;
  }
  return {};
}

// Chooses by the text after the last dot, in any case: "A.JPG" is image/jpeg. A name without a
// dot, or with another ending, is sent as plain bytes.
std::string ContentType(std::string_view path) {
  auto dot = path.rfind('.');
  std::string ext = dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "txt" || ext == "csv") return "text/plain; charset=utf-8";
  if (ext == "jpg") return "image/jpeg";
  return "application/octet-stream";
}

// Accepts 1 to 64 ASCII letters, digits, dots, underscores and hyphens.
bool IsPictureId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// A small picture of one colour taken from the id, so that two players' pictures differ.
std::string Picture(std::string_view id) {
  uint32_t hash = 2166136261u;
  // Mixes in one byte at a time with unsigned arithmetic, which wraps at 32 bits, so the same id
  // gives the same colour in each run.
  for (unsigned char c : id) hash = (hash ^ c) * 16777619u;
  std::vector<uint8_t> rgba(kPictureSize * kPictureSize * 4);
  // The three low bytes of the hash become red, green and blue, and alpha is opaque. The buffer
  // holds 16 * 16 * 4 = 1024 bytes.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<uint8_t>(hash);
    rgba[i + 1] = static_cast<uint8_t>(hash >> 8);
    rgba[i + 2] = static_cast<uint8_t>(hash >> 16);
    rgba[i + 3] = 255;
  }
  return engine::EncodeJpeg(kPictureSize, kPictureSize, rgba);
}

// The real location of a file under the root, or the status that answers instead (400 when a symbolic
// link leads out of the root, 404 for a missing file, a folder or a root that does not exist yet).
int Locate(const std::filesystem::path& root, std::string_view relative, std::filesystem::path* out) {
  std::string why;
  auto joined = engine::SafeJoin(root, relative, &why);
  if (!joined) return 400;
  std::error_code ec;
  // canonical() resolves symbolic links and fails for a path that does not exist. The root is
  // resolved too, so a root that is itself a link still compares correctly with the files below
  // it.
  auto realRoot = std::filesystem::canonical(root, ec);
  if (ec) return 404;
  auto real = std::filesystem::canonical(*joined, ec);
  if (ec) return 404;
  // With the root /srv/www, a link to /srv/data/x gives "../data/x" and is refused. The result "."
  // is the root itself, which is not a file to serve.
  auto rel = real.lexically_relative(realRoot);
  if (rel.empty() || *rel.begin() == ".." || rel == ".") return 400;
  if (!std::filesystem::is_regular_file(real, ec)) return 404;
  *out = real;
  return 200;
}

}  // namespace

// Accepts numbers above 0 and up to 100, such as "0.5" or "20".
std::optional<double> ParseTimeScale(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  // strtod alone would also take signs, exponents, hexadecimal, "inf" and "nan"; only digits and
  // dots get through to it.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  double k = std::strtod(copy.c_str(), &end);
  // strtod must use up the whole text: for "1.2.3" it stops after "1.2", and the value is refused.
  if (end != copy.c_str() + copy.size() || !(k > 0) || k > 100) return std::nullopt;
  return k;
}

namespace {

// Scheme, authority and path of an address; the authority is empty when there is no "//".
struct UrlParts {
  std::string_view scheme, authority, path;
};

UrlParts SplitUrl(std::string_view url) {
  UrlParts parts;
  auto colon = url.find("://");
  if (colon == std::string_view::npos) return parts;
  parts.scheme = url.substr(0, colon);
  std::string_view rest = url.substr(colon + 3);
  auto slash = rest.find_first_of("/?#");
  parts.authority = rest.substr(0, slash);
  if (slash != std::string_view::npos && rest[slash] == '/') {
    std::string_view path = rest.substr(slash);
    parts.path = path.substr(0, path.find_first_of("?#"));
  }
  return parts;
}

}  // namespace

// The port named in an address, or the default of http or https. Any other scheme without a port
// gives nullopt.
std::optional<uint16_t> UrlPort(std::string_view url) {
  UrlParts parts = SplitUrl(url);
  if (parts.authority.empty()) return std::nullopt;
  // Drops user information up to the last "@", so that a colon inside it is not taken for the one
  // before the port.
  std::string_view host = parts.authority.substr(parts.authority.rfind('@') == std::string_view::npos ? 0 : parts.authority.rfind('@') + 1);
  auto colon = host.rfind(':');
  // A "]" after the last colon means the colon belongs to an IPv6 address: "[::1]" has no port,
  // while "[::1]:81" has port 81.
  if (colon == std::string_view::npos || host.find(']', colon) != std::string_view::npos) {
    if (parts.scheme == "http") return 80;
    if (parts.scheme == "https") return 443;
    return std::nullopt;
  }
  auto port = engine::ParseInt32(host.substr(colon + 1));
  // Port 0 is refused, since Start would take it as a request for any free port.
  if (!port || *port < 1 || *port > 65535) return std::nullopt;
  return static_cast<uint16_t>(*port);
}

std::string UrlPath(std::string_view url) {
  std::string_view path = SplitUrl(url).path;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

bool PatternMatches(std::string_view pattern, std::string_view path) {
  if (pattern.empty() || pattern == "*") return true;
  if (pattern.back() == '*') return path.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
  return path == pattern;
}

// Reads a mode, its argument and then an optional "times N", with next as the index of the first
// unread word. On failure the reason goes to error, which may be null.
std::optional<Fault> ParseFault(const std::vector<std::string>& w, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Fault> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (w.empty()) return fail("a mode: slow MS, notfound, cut BYTES, corrupt or error [STATUS]");
  Fault fault;
  size_t next = 1;
  // Moves to the next word only when the current one is a number in range, so a failed call
  // consumes nothing.
  auto number = [&](int64_t low, int64_t high, int64_t* out) {
    if (next >= w.size()) return false;
    auto v = engine::ParseInt32(w[next]);
    if (!v || *v < low || *v > high) return false;
    *out = *v;
    ++next;
    return true;
  };
  const std::string& mode = w[0];
  if (mode == "slow") {
    fault.mode = FaultMode::Slow;
    if (!number(0, 600'000, &fault.arg)) return fail("slow MS (0-600000)");
  } else if (mode == "notfound") {
    fault.mode = FaultMode::NotFound;
  } else if (mode == "cut") {
    fault.mode = FaultMode::Cut;
    if (!number(0, INT32_MAX, &fault.arg)) return fail("cut BYTES");
  } else if (mode == "corrupt") {
    fault.mode = FaultMode::Corrupt;
  } else if (mode == "error") {
    fault.mode = FaultMode::Error;
    fault.arg = 500;
    // The status may be left out, so "times" right after the mode keeps 500: "error times 2" means
    // status 500 twice, and "error 503" sets 503.
    if (next < w.size() && w[next] != "times" && !number(400, 599, &fault.arg)) return fail("error [STATUS] (400-599)");
  } else {
    return fail("unknown mode: slow MS, notfound, cut BYTES, corrupt or error [STATUS]");
  }
  if (next < w.size()) {
    int64_t times = 0;
    if (w[next] != "times") return fail("unexpected word; only \"times N\" may follow the mode");
    ++next;
    // N starts at 1 because TakeFault treats a count of 0 as a rule without a limit.
    if (!number(1, 1'000'000, &times)) return fail("times N (1-1000000)");
    fault.times = static_cast<int>(times);
  }
  if (next != w.size()) return fail("unexpected words after the fault");
  return fault;
}

// Writes a fault in the form ParseFault reads, such as "slow 200 times 2"; the count is left out
// when the rule has no limit.
std::string FaultText(const Fault& fault) {
  std::string text;
  switch (fault.mode) {
    case FaultMode::Slow: text = "slow " + std::to_string(fault.arg); break;
    case FaultMode::NotFound: text = "notfound"; break;
    case FaultMode::Cut: text = "cut " + std::to_string(fault.arg); break;
    case FaultMode::Corrupt: text = "corrupt"; break;
    case FaultMode::Error: text = "error " + std::to_string(fault.arg); break;
  }
  if (fault.times > 0) text += " times " + std::to_string(fault.times);
  return text;
}

// What a streamed answer has sent so far; recorded once, when it ends or its connection goes away.
struct ResourceServer::Answer {
  ResourceRequest record;
  // Owned here, because the pieces are sent after Handle has returned.
  std::string body;
  uint64_t limit = 0;  // body bytes to send before closing
  uint64_t sent = 0;
  std::chrono::microseconds pause{0};
  bool recorded = false;
};

ResourceServer::ResourceServer(ResourceOptions options) : options_(std::move(options)) {
  while (!options_.socialPath.empty() && options_.socialPath.front() == '/') options_.socialPath.erase(0, 1);
  while (!options_.socialPath.empty() && options_.socialPath.back() == '/') options_.socialPath.pop_back();
  // Scaled divides by this value. The negated test also catches NaN, which a plain "<= 0" would
  // let through.
  if (!(options_.timeScale > 0)) options_.timeScale = 1.0;
}

// The thread must be joined before it is destroyed, or the program would terminate.
ResourceServer::~ResourceServer() { Stop(); }

// Returns true at once when already started. After a failed bind or loop start the server object
// is dropped, so another call may try again.
bool ResourceServer::Start(std::string* error) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      if (error) *error = "resource server: stopped; make a new one";
      return false;
    }
  }
  if (server_) return true;
  server_ = std::make_unique<httplib::Server>();
  // One request per connection: an idle kept-alive connection would hold a worker, and Stop, for the
  // whole keep-alive time.
  server_->set_keep_alive_max_count(1);
  // Returning Handled skips the library's own routing, so the answer comes from Handle whatever
  // the method or path.
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  // With port 0 the system chooses, and port_ keeps the actual number for Port and Url.
  int port = options_.port;
  if (port == 0) {
    port = server_->bind_to_any_port("127.0.0.1");
  } else if (!server_->bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    if (error) *error = "resource server: cannot listen on 127.0.0.1:" + std::to_string(options_.port);
    server_.reset();
    return false;
  }
  port_ = static_cast<uint16_t>(port);
  // Cleared before the thread starts; cleared later, it could wipe out the mark of a loop that had
  // already ended.
  ended_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    ended_ = true;
  });
  // stop() does nothing until the accept loop runs, so Stop must not overtake it.
  while (!server_->is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (ended_) {
    thread_.join();
    server_.reset();
    if (error) *error = "resource server: the accept loop did not start";
    return false;
  }
  return true;
}

// May be called again, as the destructor does: once the thread is joined it is no longer joinable
// and the second part is skipped.
void ResourceServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so that a Pause between its check and its sleep cannot miss the
    // wake-up.
    stopping_ = true;
  }
  // Wakes paused answers before the join, which would otherwise have to wait for their pauses to
  // run out.
  changed_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

// Adds the leading slash if the path lacks one. The port is known only after a successful Start.
std::string ResourceServer::Url(std::string_view path) const {
  std::string url = "http://127.0.0.1:" + std::to_string(port_);
  if (path.empty() || path.front() != '/') url += '/';
  return url + std::string(path);
}

// Patterns are stored without leading slashes, the form in which Handle passes paths to TakeFault.
// A new fault for the same pattern replaces the old one, with its remaining count.
void ResourceServer::SetFault(std::string pattern, Fault fault) {
  while (!pattern.empty() && pattern.front() == '/') pattern.erase(0, 1);
  std::lock_guard lock(mutex_);
  faults_[std::move(pattern)] = fault;
}

void ResourceServer::ClearFaults(std::string_view pattern) {
  while (!pattern.empty() && pattern.front() == '/') pattern.remove_prefix(1);
  std::lock_guard lock(mutex_);
  if (pattern.empty()) {
    faults_.clear();
  } else {
    faults_.erase(std::string(pattern));
  }
}

std::map<std::string, Fault> ResourceServer::Faults() {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without the lock while requests go on changing the
  // counts.
  return faults_;
}

std::vector<ResourceRequest> ResourceServer::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t ResourceServer::CountRequests(std::string_view pattern) {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const ResourceRequest& r) {
    // Recorded paths begin with "/" while patterns do not, so the first character is dropped; the
    // test for an empty path keeps substr in range.
    return PatternMatches(pattern, std::string_view(r.path).substr(r.path.empty() ? 0 : 1));
  }));
}

// Requests already recorded count too, so a caller may send first and wait afterwards. Returns
// false if the count is not reached in time.
bool ResourceServer::WaitForRequests(std::string_view pattern, size_t count, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  auto counted = [&] {
    return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const ResourceRequest& r) {
             return PatternMatches(pattern, std::string_view(r.path).substr(r.path.empty() ? 0 : 1));
           })) >= count;
  };
  return changed_.wait_until(lock, deadline, counted);
}

void ResourceServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Picks the rule for a path and uses up one of its turns. An exact pattern wins over wildcards,
// and among wildcards the longest wins.
std::optional<Fault> ResourceServer::TakeFault(std::string_view path) {
  std::lock_guard lock(mutex_);
  auto chosen = faults_.end();
  auto exact = faults_.find(std::string(path));
  // A path may itself end in "*" and so find a wildcard rule by its key; that one has to compete
  // with the other wildcards.
  if (exact != faults_.end() && (exact->first.empty() || exact->first.back() != '*')) {
    chosen = exact;
  } else {
    size_t best = 0;
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
      const std::string& p = it->first;
      if ((p.empty() || p.back() == '*') && PatternMatches(p, path) && (chosen == faults_.end() || p.size() > best)) {
        chosen = it;
        best = p.size();
      }
    }
  }
  if (chosen == faults_.end()) return std::nullopt;
  Fault fault = chosen->second;
  // With "times 2" the first request leaves 1, and the second reaches 0 and erases the rule. The
  // fault was copied above, so the erased entry is not read.
  if (chosen->second.times > 0 && --chosen->second.times == 0) faults_.erase(chosen);
  return fault;
}

// Logs first, because the record is moved into the list afterwards. The log runs without the lock,
// so it may call back into the server, but several requests can call it at the same time.
void ResourceServer::Record(ResourceRequest record) {
  if (options_.log)
    options_.log(record.method + " " + record.path + " " + std::to_string(record.status) + " " +
                 std::to_string(record.bytes));
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(record));
  }
  changed_.notify_all();
}

// True when the whole time has passed, false as soon as the server is stopping. Wake-ups from
// Record do not shorten it, since the condition looks only at the stopping flag.
bool ResourceServer::Pause(std::chrono::microseconds duration) {
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

std::chrono::microseconds ResourceServer::Scaled(int64_t ms) const {
  // 200 ms at scale 4 gives 50000 microseconds. The finer unit keeps short waits: 1 ms at scale
  // 100 is still 10 microseconds.
  return std::chrono::microseconds(std::llround(static_cast<double>(ms) * 1000.0 / options_.timeScale));
}

// Answers one request on a worker thread of the library. Shared state is reached only through
// TakeFault, Pause and Record, which take the lock themselves.
void ResourceServer::Handle(const httplib::Request& request, httplib::Response& response) {
  ResourceRequest record;
  record.method = request.method;
  std::string_view target = request.target;
  auto mark = target.find('?');
  std::string_view rawPath = target.substr(0, mark);
  if (mark != std::string_view::npos) record.query = std::string(target.substr(mark + 1));
  record.path = std::string(rawPath);

  // Finishes the request with a short text. It moves the record away, so the caller must return
  // straight after it. The size is read before the body is moved.
  auto plain = [&](int status, std::string body) {
    response.status = status;
    record.status = status;
    record.bytes = request.method == "HEAD" ? 0 : body.size();
    response.set_content(std::move(body), "text/plain; charset=utf-8");
    Record(std::move(record));
  };

  if (request.method != "GET" && request.method != "HEAD") {
    response.set_header("Allow", "GET, HEAD");
    return plain(405, "method not allowed\n");
  }
  auto decoded = DecodePath(rawPath);
  if (!decoded) return plain(400, "bad escape in the path\n");
  if (std::string why = Refusal(*decoded); !why.empty()) return plain(400, "refused: " + why + "\n");
  // From here on the decoded path is recorded; requests refused above keep the path as it was
  // sent.
  record.path = *decoded;
  std::string relative = decoded->substr(1);

  // Taken after the path checks, so a refused request uses up no turn of a rule, but before the
  // file lookup, so a request for a missing file does.
  std::optional<Fault> fault = TakeFault(relative);
  if (fault && fault->mode == FaultMode::NotFound) return plain(404, "not found\n");
  if (fault && fault->mode == FaultMode::Error)
    return plain(static_cast<int>(fault->arg), "error " + std::to_string(fault->arg) + "\n");

  std::string body;
  std::string type = ContentType(relative);
  const std::string& social = options_.socialPath;
  // The character after the prefix must be a slash: with "pics" as the social path,
  // "pics/u1/picture" is a picture, while "picsx/u1" is looked up as a file.
  if (!social.empty() && relative.size() > social.size() && relative.compare(0, social.size(), social) == 0 &&
      relative[social.size()] == '/') {
    std::string_view rest = std::string_view(relative).substr(social.size() + 1);
    auto slash = rest.find('/');
    if (slash == std::string_view::npos || rest.substr(slash + 1) != "picture" || !IsPictureId(rest.substr(0, slash)))
      return plain(404, "no such picture\n");
    body = Picture(rest.substr(0, slash));
    if (body.empty()) return plain(500, "picture not made\n");
    type = "image/jpeg";
  } else {
    if (relative.empty() || relative.back() == '/') return plain(404, "not found\n");
    std::filesystem::path file;
    int status = Locate(options_.webRoot, relative, &file);
    if (status == 400) return plain(400, "refused: leaves the web root\n");
    if (status != 200) return plain(404, "not found\n");
    auto bytes = engine::ReadFile(file, nullptr, kMaxFileBytes);
    if (!bytes) return plain(404, "not found\n");
    body = std::move(*bytes);
  }

  // The first wait comes before any header goes out, and it delays HEAD requests as well.
  if (fault && fault->mode == FaultMode::Slow && !Pause(Scaled(fault->arg))) return plain(503, "stopping\n");
  record.status = 200;
  response.status = 200;
  if (request.method == "HEAD") {
    record.bytes = 0;
    // The body is passed on for its length; the library sends only the headers for HEAD. Cut and
    // corrupt faults therefore have no effect here.
    response.set_content(std::move(body), type);
    Record(std::move(record));
    return;
  }
  // An empty body is sent whole even for a slow or cut fault, since the body.size() - 1 below
  // would wrap around.
  if (!fault || fault->mode == FaultMode::Corrupt || body.empty()) {
    if (fault && fault->mode == FaultMode::Corrupt) {
      // Inverting the bits changes each byte but keeps the length, so the damage shows only in the
      // content.
      for (char& c : body) c = static_cast<char>(~static_cast<unsigned char>(c));
    }
    record.bytes = body.size();
    response.set_content(std::move(body), type);
    Record(std::move(record));
    return;
  }

  // Slow and cut answers are streamed: the full length is announced, the body goes out piece by piece.
  auto answer = std::make_shared<Answer>();
  answer->record = std::move(record);
  answer->limit = body.size();
  // For a body of 3000 bytes, "cut 5000" stops after 2999, and "cut 0" sends the headers alone.
  if (fault->mode == FaultMode::Cut) {
    // Always short of the whole body, so that a cut answer is never a complete one.
    answer->limit = std::min<uint64_t>(static_cast<uint64_t>(fault->arg), body.size() - 1);
  } else {
    answer->pause = Scaled(fault->arg);
  }
  answer->body = std::move(body);
  // Read from the answer, because the local body has just been moved away.
  size_t length = answer->body.size();
  response.set_content_provider(
      length, type,
      [this, answer](size_t offset, size_t, httplib::DataSink& sink) {
        auto finish = [&](bool cut) {
          answer->record.bytes = answer->sent;
          answer->record.cut = cut;
          answer->recorded = true;
          Record(answer->record);
        };
        if (offset >= answer->limit) {
          finish(offset < answer->body.size());
          return false;  // closes the connection short of the announced length
        }
        // The wait before the first piece was already made above. A body of 20000 bytes goes out
        // as 8192, 8192 and 3616, so "slow 200" waits three times in all.
        if (offset > 0 && answer->pause.count() > 0 && !Pause(answer->pause)) {
          finish(true);
          return false;
        }
        size_t n = static_cast<size_t>(std::min<uint64_t>(kPiece, answer->limit - offset));
        // A failed write means the connection is gone; sent still holds the count up to the piece
        // before.
        if (!sink.write(answer->body.data() + offset, n)) {
          finish(true);
          return false;
        }
        answer->sent = offset + n;
        // Recorded with the last piece, as the library need not ask again once the full length is
        // out.
        if (answer->sent == answer->body.size()) finish(false);
        return true;
      },
      [this, answer](bool) {
        // Runs when the library lets go of the answer. It records an answer whose connection ended
        // between pieces, and the flag prevents a second record for one already finished.
        if (!answer->recorded) {
          answer->record.bytes = answer->sent;
          answer->record.cut = true;
          answer->recorded = true;
          Record(answer->record);
        }
      });
}

}  // namespace devserver
