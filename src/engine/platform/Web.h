// Web downloads: GET of http, https and file addresses (and plain paths) through libcurl's multi
// interface. Nothing moves between calls of Web::Poll, which the runtime makes once per frame on the
// main thread; completion callbacks run inside that poll, never on another thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct WebOptions {
  double timeoutSeconds = 0;         // whole transfer, redirects included; 0: none
  std::uint64_t maxBytes = 0;        // body size cap; 0: none
  std::filesystem::path targetFile{};  // empty: keep the body in memory
  double connectTimeoutSeconds = 0;  // connection set-up; 0: the transfer library's default
  // A transfer that moves fewer than lowSpeedBytes per second on average for lowSpeedSeconds in a row
  // fails as timed out, so that a stalled server cannot hold a request for ever. 0: no check.
  long lowSpeedBytes = 0;
  long lowSpeedSeconds = 0;
};

class WebRequest;
using WebCallback = std::function<void(WebRequest&)>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url_; }
  const WebOptions& Options() const { return options_; }

  bool IsDone() const { return done_; }
  // Done, and the whole body arrived: transfer complete, status 2xx (http), within the cap, and for a
  // target file, renamed into place.
  bool Succeeded() const { return done_ && error_.empty(); }
  bool Cancelled() const { return cancelled_; }

  // 0 to 1; 0 while the size is unknown, 1 once succeeded.
  float Progress() const;
  std::uint64_t BytesReceived() const { return received_; }
  // The announced size of the body, -1 while unknown.
  std::int64_t BytesExpected() const { return expected_; }

  // The body of a request without a target file (also the body of an error answer).
  std::span<const std::uint8_t> Bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  const std::string& Text() const { return body_; }

  // The final HTTP status after redirects; 0 before an answer and for file reads.
  long Status() const { return status_; }
  // Empty on success; otherwise why the request failed ("HTTP status 404", "timed out ...").
  const std::string& Error() const { return error_; }
  // Failed because the body passed Options().maxBytes (announced by its size, or counted on arrival).
  bool OverCap() const { return capExceeded_; }

  // Runs once, during the Poll that completes the request (or the next Poll when set after completion).
  void OnDone(WebCallback callback);

  // Stops the transfer, removes its temporary file and drops the completion callback: an owner that
  // cancels on its way out must never be called back.
  void Cancel();

 private:
  friend class Web;
  friend struct WebTransfer;
  WebRequest(std::string url, WebOptions options);

  std::string url_;
  WebOptions options_;
  WebCallback callback_;
  std::string body_;
  std::string error_;
  std::filesystem::path tempFile_;
  std::uint64_t received_ = 0;
  std::int64_t expected_ = -1;
  long status_ = 0;
  int fd_ = -1;
  void* easy_ = nullptr;
  bool done_ = false;
  bool cancelled_ = false;
  bool freshResponse_ = true;   // no body byte of the current answer seen yet
  bool capExceeded_ = false;
  bool writeFailed_ = false;
  bool callbackDue_ = false;
  int playQuarter_ = -1;  // quarters of the body announced on the play-event channel; -1: not reported
  char curlError_[256] = {};
};

// An absolute address as libcurl's URL parser reads it: a scheme and a host are both present. Text
// with spaces, control characters or no "//" authority (a relative path, "mailto:...") is refused.
bool IsAbsoluteUrl(std::string_view text);

// An address that passed IsAbsoluteUrl, kept as it was written.
class AbsoluteUrl {
 public:
  static std::optional<AbsoluteUrl> Parse(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  explicit AbsoluteUrl(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

class Web {
 public:
  // Never null. A request that cannot start (bad target folder, ...) completes failed at the next Poll.
  static std::shared_ptr<WebRequest> Get(std::string url, WebOptions options = {});

  // Advances every transfer and runs the callbacks of those that completed. Cheap when idle. A Poll
  // from inside a completion callback does nothing: callbacks must not wait for other requests.
  static void Poll();
  // Requests not yet done.
  static int PendingCount();
  // Waits up to the given time for socket activity or a transfer timer; returns at once when nothing
  // is pending. For loops that run in real time between polls.
  static void WaitForActivity(int milliseconds);

  static void CancelAll();
  // Cancels everything and releases the transfer engine; a later Get starts it again.
  static void Shutdown();

  // Redirects followed per request before it fails.
  static constexpr long kMaxRedirects = 8;
};

}  // namespace engine
