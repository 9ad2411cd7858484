// The web layer on libcurl's multi interface. All state lives on the main thread: transfers move only
// inside curl_multi_perform, which Poll calls, so libcurl's callbacks run on the polling thread too.
#include "engine/platform/Web.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/base/Log.h"
#include "engine/base/PlayEvents.h"

namespace engine {
namespace {

// Reserving from Content-Length saves the re-allocations of a large body; a lying header must not
// make us allocate gigabytes up front, so above this the buffer grows as bytes arrive.
constexpr std::int64_t kMaxReserve = 256ll << 20;
constexpr long kReceiveBuffer = 256 * 1024;

struct WebState {
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<WebRequest>> active;  // added to the multi handle
  std::vector<std::shared_ptr<WebRequest>> due;     // callbacks (or an early failure) for the next Poll
  bool polling = false;
  ~WebState();  // a client that exits without Shutdown still releases its transfers in order
};

WebState& State() {
  static WebState state;
  return state;
}

CURLM* Multi() {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  auto& state = State();
  if (!state.multi) state.multi = curl_multi_init();
  return state.multi;
}

bool HasScheme(std::string_view url) {
  auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  return std::all_of(url.begin(), url.begin() + colon, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
  });
}

// A plain path becomes a file address; every byte outside the unreserved set is percent-encoded so
// that spaces, '#' or '?' in a folder name reach the file protocol unchanged.
std::string FileUrl(const std::string& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec);
  std::string p = ec ? path : absolute.lexically_normal().string();
  std::string url = "file://";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : p) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// Bytes that may not stand raw in an address (spaces, controls, non-ASCII) are percent-encoded, as a
// browser does; callers build file addresses from folder paths that may hold them. '%', '?' and '#'
// keep their meaning in the address.
std::string EncodeIllegal(const std::string& url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The local path a file address names, decoded; empty when the address is not a file address.
std::string LocalPath(const std::string& url) {
  if (url.size() < 7 || strncasecmp(url.c_str(), "file://", 7) != 0) return {};
  CURLU* parsed = curl_url();
  std::string path;
  char* part = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PATH, &part, CURLU_URLDECODE) == CURLUE_OK && part) {
    path = part;
  }
  curl_free(part);
  curl_url_cleanup(parsed);
  return path;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// The path of an http or https address ("/a/b.txt"), which is what a play-event line names; empty
// for other addresses, which are not reported.
std::string HttpPath(const std::string& url) {
  size_t start;
  if (strncasecmp(url.c_str(), "http://", 7) == 0) {
    start = 7;
  } else if (strncasecmp(url.c_str(), "https://", 8) == 0) {
    start = 8;
  } else {
    return {};
  }
  size_t path = url.find_first_of("/?#", start);
  if (path == std::string::npos || url[path] != '/') return "/";
  return url.substr(path, url.find_first_of("?#", path) - path);
}

void RemoveActive(WebRequest* request) {
  auto& active = State().active;
  auto it = std::find_if(active.begin(), active.end(), [&](const auto& r) { return r.get() == request; });
  if (it == active.end()) return;
  auto keep = std::move(*it);  // the request may hold the last reference to itself here
  active.erase(it);
}

}  // namespace

// libcurl's callbacks and the end of a transfer; a friend so the request keeps its fields private.
struct WebTransfer {
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const std::size_t length = size * count;
    if (r->freshResponse_) {
      r->freshResponse_ = false;
      curl_off_t announced = -1;
      curl_easy_getinfo(static_cast<CURL*>(r->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      r->expected_ = announced;
      const auto cap = r->options_.maxBytes;
      if (r->fd_ < 0 && announced > 0 && announced <= kMaxReserve &&
          (cap == 0 || static_cast<std::uint64_t>(announced) <= cap))
        r->body_.reserve(static_cast<std::size_t>(announced));
    }
    if (r->options_.maxBytes != 0 && r->received_ + length > r->options_.maxBytes) {
      r->capExceeded_ = true;
      return 0;  // anything but length aborts the transfer
    }
    if (r->fd_ >= 0) {
      if (!WriteAllToFd(r->fd_, data, length)) {
        r->writeFailed_ = true;
        r->error_ = "cannot write " + r->tempFile_.string() + ": " + ErrnoText(errno);
        return 0;
      }
    } else {
      r->body_.append(data, length);
    }
    r->received_ += length;
    return length;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const std::size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
      // Each answer of a redirect chain starts afresh: only the last one's body is ours.
      r->freshResponse_ = true;
      r->received_ = 0;
      r->expected_ = -1;
      r->body_.clear();
      if (r->fd_ >= 0 && (::ftruncate(r->fd_, 0) != 0 || ::lseek(r->fd_, 0, SEEK_SET) != 0)) {
        r->writeFailed_ = true;
        r->error_ = "cannot rewind " + r->tempFile_.string() + ": " + ErrnoText(errno);
        return 0;
      }
      auto space = line.find(' ');
      if (space != std::string_view::npos) r->status_ = std::atol(std::string(line.substr(space + 1, 3)).c_str());
    }
    return length;
  }

  static void PostProgress(WebRequest& r) {
    // The body of an error answer is no progress.
    if (r.playQuarter_ < 0 || r.expected_ <= 0 || (r.status_ != 0 && (r.status_ < 200 || r.status_ >= 300))) return;
    auto quarter = std::min<std::uint64_t>(3, r.received_ * 4 / static_cast<std::uint64_t>(r.expected_));
    while (r.playQuarter_ < static_cast<int>(quarter)) {
      ++r.playQuarter_;
      PlayEvents::Post("download", HttpPath(r.url_) + " " + std::to_string(r.playQuarter_ * 25) + "%");
    }
  }

  static void PostEnd(WebRequest& r) {
    if (r.playQuarter_ < 0) return;
    r.playQuarter_ = -1;
    PlayEvents::Post("download", HttpPath(r.url_) + (r.error_.empty() ? " done " + std::to_string(r.received_)
                                                                      : " failed " + r.error_));
  }

  static void DiscardTemp(WebRequest& r) {
    if (r.fd_ >= 0) ::close(r.fd_);
    r.fd_ = -1;
    if (!r.tempFile_.empty()) ::unlink(r.tempFile_.c_str());
    r.tempFile_.clear();
  }

  static void ReleaseEasy(WebRequest& r) {
    if (!r.easy_) return;
    auto* easy = static_cast<CURL*>(r.easy_);
    if (State().multi) curl_multi_remove_handle(State().multi, easy);
    curl_easy_cleanup(easy);
    r.easy_ = nullptr;
  }

  static void Finish(WebRequest& r, CURLcode result) {
    auto* easy = static_cast<CURL*>(r.easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = status;
    if (r.freshResponse_) {  // an empty body never reached OnBody
      curl_off_t announced = -1;
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      r.expected_ = announced;
    }
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    const bool http = scheme && (std::strncmp(scheme, "http", 4) == 0 || std::strncmp(scheme, "HTTP", 4) == 0);

    if (r.capExceeded_ || result == CURLE_FILESIZE_EXCEEDED) {  // counted, or refused on the announced size
      r.capExceeded_ = true;
      r.error_ = "size cap of " + std::to_string(r.options_.maxBytes) + " bytes exceeded";
    } else if (r.writeFailed_) {
      // error_ already names the file and the cause
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      // The whole-transfer limit, the connect limit and the low-speed abort all end here.
      const std::string why = r.curlError_[0] ? std::string(r.curlError_) : std::string("time-out");
      const bool whole = r.options_.timeoutSeconds > 0 && why.find("Operation timed out") != std::string::npos;
      r.error_ = (whole ? "timed out after " + Seconds(r.options_.timeoutSeconds) + " s"
                        : "timed out (" + why + ")") +
                 " with " + std::to_string(r.received_) + " bytes received";
    } else if (result != CURLE_OK) {
      r.error_ = r.curlError_[0] ? r.curlError_ : curl_easy_strerror(result);
    } else if (http && (status < 200 || status >= 300)) {
      r.error_ = "HTTP status " + std::to_string(status);
    }

    if (r.fd_ >= 0 && r.error_.empty()) {
      // Synced before the rename so that a crash never leaves a short file under the real name.
      const bool synced = ::fsync(r.fd_) == 0;
      const int syncErr = errno;
      ::close(r.fd_);
      r.fd_ = -1;
      if (!synced) {
        r.error_ = "cannot sync " + r.tempFile_.string() + ": " + ErrnoText(syncErr);
      } else if (::rename(r.tempFile_.c_str(), r.options_.targetFile.c_str()) != 0) {
        r.error_ = "cannot move download to " + r.options_.targetFile.string() + ": " + ErrnoText(errno);
      } else {
        r.tempFile_.clear();
        SyncFolder(r.options_.targetFile.parent_path());
      }
    }
    if (!r.error_.empty()) DiscardTemp(r);
    ReleaseEasy(r);
    r.done_ = true;
  }

  static bool Start(WebRequest& r) {
    if (r.url_.empty()) {
      r.error_ = "empty address";
      return false;
    }
    std::string url = HasScheme(r.url_) ? EncodeIllegal(r.url_) : FileUrl(r.url_);
    // libcurl reads a folder as an empty file and calls that success.
    if (auto local = LocalPath(url); !local.empty()) {
      std::error_code ec;
      if (std::filesystem::is_directory(local, ec)) {
        r.error_ = local + " is a folder, not a file";
        return false;
      }
    }
    if (!r.options_.targetFile.empty()) {
      const auto& target = r.options_.targetFile;
      std::error_code ec;
      if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
      std::string pattern = target.string() + ".part-XXXXXX";
      int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd < 0) {
        r.error_ = "cannot create a temporary file beside " + target.string() + ": " + ErrnoText(errno);
        return false;
      }
      ::fchmod(fd, 0644);
      r.fd_ = fd;
      r.tempFile_ = pattern;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
      r.error_ = "cannot start a transfer";
      DiscardTemp(r);
      return false;
    }
    r.easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move us to another web address, never into the local file system.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, Web::kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (r.options_.timeoutSeconds > 0)
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(r.options_.timeoutSeconds * 1000)));
    if (r.options_.connectTimeoutSeconds > 0)
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       std::max(1L, static_cast<long>(r.options_.connectTimeoutSeconds * 1000)));
    if (r.options_.lowSpeedBytes > 0 && r.options_.lowSpeedSeconds > 0) {
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, r.options_.lowSpeedBytes);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, r.options_.lowSpeedSeconds);
    }
    if (r.options_.maxBytes > 0)
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.options_.maxBytes));
    if (curl_multi_add_handle(Multi(), easy) != CURLM_OK) {
      r.error_ = "cannot queue the transfer";
      ReleaseEasy(r);
      DiscardTemp(r);
      return false;
    }
    return true;
  }
};

WebState::~WebState() {
  due.clear();
  for (auto& r : active) {
    WebTransfer::ReleaseEasy(*r);
    WebTransfer::DiscardTemp(*r);
  }
  active.clear();
  if (multi) curl_multi_cleanup(multi);
  multi = nullptr;
}

WebRequest::WebRequest(std::string url, WebOptions options) : url_(std::move(url)), options_(std::move(options)) {}

WebRequest::~WebRequest() {
  WebTransfer::ReleaseEasy(*this);
  WebTransfer::DiscardTemp(*this);
}

float WebRequest::Progress() const {
  if (Succeeded()) return 1.0f;
  if (expected_ <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

void WebRequest::OnDone(WebCallback callback) {
  if (cancelled_) return;
  callback_ = std::move(callback);
  if (done_ && callback_ && !callbackDue_) {
    callbackDue_ = true;
    State().due.push_back(shared_from_this());
  }
}

void WebRequest::Cancel() {
  if (done_) {
    callback_ = nullptr;  // a completed request whose callback is still due
    return;
  }
  cancelled_ = true;
  callback_ = nullptr;
  error_ = "cancelled";
  WebTransfer::PostEnd(*this);
  WebTransfer::ReleaseEasy(*this);
  WebTransfer::DiscardTemp(*this);
  done_ = true;
  auto& due = State().due;
  due.erase(std::remove_if(due.begin(), due.end(), [&](const auto& r) { return r.get() == this; }), due.end());
  RemoveActive(this);  // last: may release this request
}

std::shared_ptr<WebRequest> Web::Get(std::string url, WebOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
  if (PlayEvents::Active()) {
    if (std::string path = HttpPath(request->url_); !path.empty()) {
      request->playQuarter_ = 0;
      PlayEvents::Post("download", path + " 0%");
    }
  }
  Multi();
  if (WebTransfer::Start(*request)) {
    State().active.push_back(request);
  } else {
    State().due.push_back(request);
  }
  return request;
}

void Web::Poll() {
  auto& state = State();
  if (state.polling || (state.active.empty() && state.due.empty())) return;
  state.polling = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{state.polling};

  std::vector<std::shared_ptr<WebRequest>> finished = std::move(state.due);
  state.due.clear();
  for (auto& r : finished) r->done_ = true;  // early failures complete here, like every other request

  if (!state.active.empty()) {
    int running = 0;
    curl_multi_perform(state.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      WebRequest* request = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
      auto it = std::find_if(state.active.begin(), state.active.end(),
                             [&](const auto& r) { return r.get() == request; });
      if (it == state.active.end()) continue;
      auto held = std::move(*it);
      state.active.erase(it);
      WebTransfer::Finish(*held, message->data.result);
      finished.push_back(std::move(held));
    }
    if (PlayEvents::Active())
      for (auto& r : state.active) WebTransfer::PostProgress(*r);
  }
  for (auto& r : finished) {
    if (!r->done_) continue;
    if (r->error_.empty()) WebTransfer::PostProgress(*r);
    WebTransfer::PostEnd(*r);
  }

  for (auto& r : finished) {
    r->callbackDue_ = false;
    if (!r->callback_ || r->cancelled_) continue;
    auto callback = std::move(r->callback_);
    r->callback_ = nullptr;
    try {
      callback(*r);
    } catch (const std::exception& e) {
      Log::Exception(std::string("web completion callback for ") + r->url_ + " threw: " + e.what());
    } catch (...) {
      Log::Exception("web completion callback for " + r->url_ + " threw");
    }
  }
}

int Web::PendingCount() {
  auto& state = State();
  int pending = static_cast<int>(state.active.size());
  for (const auto& r : state.due)
    if (!r->done_) ++pending;
  return pending;
}

void Web::WaitForActivity(int milliseconds) {
  auto& state = State();
  if (state.active.empty() || !state.due.empty() || milliseconds <= 0) return;
  curl_multi_poll(state.multi, nullptr, 0, milliseconds, nullptr);
}

void Web::CancelAll() {
  auto& state = State();
  auto pending = state.active;
  for (const auto& r : state.due)
    if (!r->done_) pending.push_back(r);
  for (auto& r : pending) r->Cancel();
}

void Web::Shutdown() {
  CancelAll();
  auto& state = State();
  state.due.clear();
  if (state.multi) curl_multi_cleanup(state.multi);
  state.multi = nullptr;
}

bool IsAbsoluteUrl(std::string_view text) {
  if (text.empty() || text.find('\0') != std::string_view::npos) return false;
  CURLU* url = curl_url();
  if (!url) return false;
  const std::string copy(text);
  bool absolute = false;
  // Any scheme counts (a store's own scheme too); the parser still wants "scheme://host".
  if (curl_url_set(url, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    absolute = curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme && *scheme &&
               curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(url);
  return absolute;
}

std::optional<AbsoluteUrl> AbsoluteUrl::Parse(std::string_view text) {
  if (!IsAbsoluteUrl(text)) return std::nullopt;
  return AbsoluteUrl(std::string(text));
}

}  // namespace engine
