#include "network/HostLookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <mutex>
#include <vector>

// The thread checker cannot follow the resolver's own helper threads (it crashes in them): its
// builds resolve in place, blocking the caller, and everything else stays as it is.
#if defined(__SANITIZE_THREAD__)
#define BINGO_RESOLVE_IN_PLACE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BINGO_RESOLVE_IN_PLACE 1
#endif
#endif

namespace bingo {

namespace {

// One request of the system's asynchronous resolver. The resolver writes into it until it is done,
// so it must stay where it is until then, whoever asked for it.
struct Request {
  std::string host;
  addrinfo hints{};
  gaicb cb{};
};

void Release(Request& request) {
  if (gai_error(&request.cb) == 0 && request.cb.ar_result) ::freeaddrinfo(request.cb.ar_result);
  request.cb.ar_result = nullptr;
}

// Requests given up while the resolver was working on them. Never destroyed: the resolver may still
// write into a request when the process ends.
struct Abandoned {
  std::mutex mutex;
  std::vector<std::unique_ptr<Request>> requests;

  void Reap() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = requests.begin(); it != requests.end();) {
      if (gai_error(&(*it)->cb) == EAI_INPROGRESS) {
        ++it;
        continue;
      }
      Release(**it);
      it = requests.erase(it);
    }
  }
  void Add(std::unique_ptr<Request> request) {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(std::move(request));
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests.size();
  }
};

Abandoned& AbandonedRequests() {
  static Abandoned* abandoned = new Abandoned;
  return *abandoned;
}

class SystemLookup : public HostLookup {
 public:
  explicit SystemLookup(const std::string& host) : request_(std::make_unique<Request>()) {
    AbandonedRequests().Reap();
    request_->host = host;
    request_->hints.ai_family = AF_INET;
    request_->hints.ai_socktype = SOCK_STREAM;
    request_->cb.ar_name = request_->host.c_str();
    request_->cb.ar_request = &request_->hints;
#ifdef BINGO_RESOLVE_IN_PLACE
    startError_ = ::getaddrinfo(request_->host.c_str(), nullptr, &request_->hints, &request_->cb.ar_result);
    if (startError_ == 0) Finish(0);
#else
    gaicb* list[1] = {&request_->cb};
    startError_ = ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
#endif
  }

  ~SystemLookup() override {
    if (startError_ != 0 || done_) return;
    int rc = ::gai_cancel(&request_->cb);
    if (rc == EAI_NOTCANCELED) {
      AbandonedRequests().Add(std::move(request_));
      return;
    }
    Release(*request_);
  }

  State Poll(in_addr* address, std::string* error) override {
    if (startError_ != 0) {
      *error = "cannot resolve \"" + request_->host + "\": " + ::gai_strerror(startError_);
      return State::Failed;
    }
    if (done_) return Report(address, error);
    int rc = ::gai_error(&request_->cb);
    if (rc == EAI_INPROGRESS) return State::Pending;
    Finish(rc);
    return Report(address, error);
  }

 private:
  void Finish(int rc) {
    done_ = true;
    result_ = State::Failed;
    if (rc != 0) {
      error_ = "cannot resolve \"" + request_->host + "\": " + ::gai_strerror(rc);
      return;
    }
    error_ = "cannot resolve \"" + request_->host + "\": no IPv4 address";
    for (addrinfo* a = request_->cb.ar_result; a; a = a->ai_next) {
      if (a->ai_family != AF_INET || !a->ai_addr) continue;
      address_ = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr;
      result_ = State::Done;
      break;
    }
    ::freeaddrinfo(request_->cb.ar_result);
    request_->cb.ar_result = nullptr;
  }

  State Report(in_addr* address, std::string* error) const {
    if (result_ == State::Done) *address = address_;
    else *error = error_;
    return result_;
  }

  std::unique_ptr<Request> request_;
  int startError_ = 0;
  bool done_ = false;
  State result_ = State::Pending;
  in_addr address_{};
  std::string error_;
};

std::mutex factoryMutex;
HostLookup::Factory factory;

}  // namespace

std::unique_ptr<HostLookup> HostLookup::Start(const std::string& host) {
  Factory chosen;
  {
    std::lock_guard<std::mutex> lock(factoryMutex);
    chosen = factory;
  }
  if (chosen) return chosen(host);
  return std::make_unique<SystemLookup>(host);
}

void HostLookup::SetFactoryForTests(Factory newFactory) {
  std::lock_guard<std::mutex> lock(factoryMutex);
  factory = std::move(newFactory);
}

size_t HostLookup::AbandonedCount() {
  AbandonedRequests().Reap();
  return AbandonedRequests().Count();
}

}  // namespace bingo
