#include "network/NetBase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/PlayEvents.h"
#include "engine/base/ValueRules.h"
#include "network/CryptologyHelper.h"
#include "network/HostLookup.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"

namespace bingo {

namespace {
const std::string kConnectFailLine(53, '=');
const std::string kReadFailLine(44, '=');
}  // namespace

const char* NetTypeName(NetType type) { return type == NetType::GameNet ? "GameNet" : "HallNet"; }

// One client socket. Both threads hold it through shared_ptr and only the last holder closes the
// descriptor, so a shutdown from the main thread can never let the receive thread read a reused one.
// The descriptor is set only once the socket has connected; attempts in progress belong to the
// receive thread alone.
struct NetBase::TcpClient {
  std::mutex mutex;
  int fd = -1;
  bool closed = false;  // closed by this side: wait quietly until a new client comes
  bool gone = false;    // lost (error, end of stream, oversize frame, failed send): logged once, then quiet

  ~TcpClient() {
    if (fd >= 0) ::close(fd);
  }
  int Fd() {
    std::lock_guard<std::mutex> lock(mutex);
    return closed ? -1 : fd;
  }
  bool Usable() {
    std::lock_guard<std::mutex> lock(mutex);
    return !closed && !gone && fd >= 0;
  }
  bool IsClosed() {
    std::lock_guard<std::mutex> lock(mutex);
    return closed;
  }
  // The descriptor to send on while the socket is up; -1 otherwise.
  int SendFd() {
    std::lock_guard<std::mutex> lock(mutex);
    return closed || gone ? -1 : fd;
  }
  void Adopt(int connected) {
    std::lock_guard<std::mutex> lock(mutex);
    fd = connected;
    if (closed) ::shutdown(fd, SHUT_RDWR);
  }
  void Shutdown() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
  // True for the call that marked it: the one that logs the loss.
  bool MarkGone() {
    std::lock_guard<std::mutex> lock(mutex);
    if (closed || gone) return false;
    gone = true;
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    return true;
  }
};

namespace {
const std::string kSendFailLine = "send failed, closing the connection: ";
// With nothing to do (no socket, closed, lost) the thread waits until a connect request, a close or
// the stop wakes it; the time-out is only a safety net.
constexpr int kIdleWaitMs = 30000;
// Slices of a name lookup or a connect in progress between checks of the stop flag.
constexpr int kLookupSliceMs = 10;
constexpr int kConnectSliceMs = 100;
}  // namespace

NetBase::~NetBase() { Destory(); }

void NetBase::ConnectServer(const std::string& newHost, int newPort) {
  try {
    engine::Log::Info(std::string(NetTypeName(NetType)) + "发起了一次连接请求");
    host = newHost;
    port = newPort;
    // One step for the receive thread: it sees the new client, the lowered pause flag and the wake
    // together, or none of them.
    std::lock_guard<std::mutex> lock(clientMutex_);
    // A repeated connect must not leave the old session open on the server.
    if (tcp_) tcp_->Shutdown();
    tcp_ = std::make_shared<TcpClient>();
    connectHost_ = newHost;
    connectPort_ = newPort;
    ++generation_;
    bConnect = false;
    lStop.store(0);
    ++wakeSeq_;
    if (!thread.joinable() && !quit_) thread = std::thread([this] { ReceiveLoop(); });
  } catch (const std::exception& e) {
    engine::Log::Info(e.what());
    std::lock_guard<std::mutex> lock(clientMutex_);
    lStop.store(0);
    ++wakeSeq_;
  }
  wakeCv_.notify_all();
}

bool NetBase::SendPacket(const Package& pack) {
  std::shared_ptr<TcpClient> client;
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    client = tcp_;
  }
  if (!client) return false;
  std::vector<uint8_t> frame;
  try {
    frame = pack.GetBuffer();
  } catch (const std::exception&) {
    return false;
  }
  CryptologyHelper::EncryptByteArr(frame);
  // Not connected yet, closed, or already lost (and logged): the packet is lost without a word.
  int fd = client->SendFd();
  if (fd < 0) return false;
  // The socket's send time-out bounds each call; the deadline bounds a frame that a slow reader
  // takes a little at a time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(sendTimeoutMs_.load());
  size_t sent = 0;
  std::string failure;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      sent += static_cast<size_t>(n);
      if (sent < frame.size() && std::chrono::steady_clock::now() >= deadline) {
        failure = "timed out";
        break;
      }
      continue;
    }
    failure = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? "timed out" : n < 0 ? std::strerror(errno) : "nothing sent";
    break;
  }
  if (sent == frame.size()) return true;
  // A frame cut short leaves the stream unusable, and a peer that stopped reading would block every
  // later send: the connection is over either way.
  if (client->MarkGone()) {
    engine::Log::Warning(kSendFailLine + failure + " (" + PackCommandText(pack.msgid) + ")");
  }
  return false;
}

void NetBase::SetConnectedHookForTests(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(clientMutex_);
  connectedHook_ = std::move(hook);
}

void NetBase::PushPackage(std::shared_ptr<Package> pack) {
  if (!pack) return;
  std::lock_guard<std::mutex> lock(queueMutex_);
  packQueue.push_back(std::move(pack));
}

void NetBase::UpdatePackage() {
  std::shared_ptr<Package> pack;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (packQueue.empty()) return;
    pack = std::move(packQueue.front());
    packQueue.pop_front();
  }
  if (engine::PlayEvents::Active()) {
    const auto id = static_cast<int32_t>(pack->msgid);
    const char* name = PackCommandName(id);
    // Heartbeat replies would drown the play log.
    if (id != static_cast<int32_t>(PackCommand::SC_Heart))
      engine::PlayEvents::Post(IsLocalEvent(id) ? "local" : "recv",
                               name ? std::to_string(id) + " " + name : std::to_string(id));
  }
  try {
    NetEventHandler::DispatchEvent(pack);
  } catch (...) {
    // The frame loop's per-step guard logs the error itself; this line names the message.
    engine::Log::Error("error while handling " + PackCommandText(pack->msgid));
    throw;
  }
}

size_t NetBase::QueuedCount() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return packQueue.size();
}

void NetBase::ReConnect() {
  lStop.store(1);
  engine::Log::Info("NetBase  191行 tcp.Close();");
  try {
    std::lock_guard<std::mutex> lock(clientMutex_);
    if (tcp_) tcp_->Shutdown();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ReConnect Close 异常") + e.what());
  }
  engine::Log::Info(std::string(NetTypeName(NetType)) + "ReConnect");
  StartRoutine(WaitAndReconnect());
}

engine::Routine NetBase::WaitAndReconnect() {
  // Unscaled: a time scale of 0 must not hold the reconnect back.
  co_await engine::WaitUnscaled(1.0);
  ConnectServer(host, port);
}

void NetBase::Close() {
  std::shared_ptr<TcpClient> client;
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    client = tcp_;
  }
  if (!client) {
    engine::Log::Info("58行  tcp==null ");
    return;
  }
  client->Shutdown();
  Wake();
}

void NetBase::Destory() {
  quit_ = true;
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    if (tcp_) tcp_->Shutdown();
  }
  Wake();
  if (thread.joinable()) thread.join();
  std::lock_guard<std::mutex> lock(clientMutex_);
  tcp_.reset();
}

void NetBase::Wake() {
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    ++wakeSeq_;
  }
  wakeCv_.notify_all();
}

void NetBase::Pause(int milliseconds) {
  std::unique_lock<std::mutex> lock(clientMutex_);
  wakeCv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return wakeSeq_ != seenWake_ || quit_.load(); });
  seenWake_ = wakeSeq_;
  ++wakeCount_;
}

void NetBase::ReceiveLoop() {
  while (!quit_) {
    if (lStop.load() == 1) {
      Pause(100);
      continue;
    }
    std::shared_ptr<TcpClient> client;
    std::string targetHost;
    int targetPort = 0;
    uint64_t generation = 0;
    std::function<void()> connectedHook;
    {
      std::lock_guard<std::mutex> lock(clientMutex_);
      // Wakes up to here are spent: the state read with them already reflects them.
      seenWake_ = wakeSeq_;
      client = tcp_;
      targetHost = connectHost_;
      targetPort = connectPort_;
      generation = generation_;
      connectedHook = connectedHook_;
    }
    if (!client || client->IsClosed()) {
      // Nothing to do until a connect request, or the stop, wakes the thread.
      Pause(kIdleWaitMs);
      continue;
    }
    if (!bConnect) {
      cache_.Clear();
      std::string error;
      int fd = Connect(client, targetHost, targetPort, &error);
      if (fd >= 0 && connectedHook) connectedHook();
      bool current = false;
      {
        std::lock_guard<std::mutex> lock(clientMutex_);
        // A connect that finished on a client replaced meanwhile must not mark the new one connected.
        current = !quit_ && generation == generation_ && lStop.load() == 0;
        if (current && fd >= 0) {
          client->Adopt(fd);
          bConnect = true;
        }
      }
      if (!current) {
        if (fd >= 0) ::close(fd);
        continue;
      }
      if (fd >= 0) {
        PushPackage(std::make_shared<Package>(NetType == NetType::GameNet ? PackCommand::CC_GameNet_Open
                                                                            : PackCommand::CC_HallNet_Open));
        Pause(1);
      } else {
        engine::Log::Info(kConnectFailLine + error);
        Pause(retryDelayMs_.load());
        Pause(1);
      }
      continue;
    }
    if (!client->Usable()) {
      // The socket is gone: the watchdog sees the silence, and a reconnect, a close or the stop
      // wakes the thread.
      Pause(kIdleWaitMs);
      continue;
    }
    ReadOnce(client);
  }
}

void NetBase::ReadOnce(const std::shared_ptr<TcpClient>& client) {
  int fd = client->Fd();
  if (fd < 0) return;
  std::span<uint8_t> room = cache_.FreeSpace();
  if (room.empty()) {
    // Cannot happen while frames fit the cache; a zero-byte read would only look like a closed stream.
    engine::Log::Error(kReadFailLine + "receive cache full without a whole frame; closing the connection");
    cache_.Clear();
    client->MarkGone();
    return;
  }
  ssize_t n = ::recv(fd, room.data(), room.size(), 0);
  if (n < 0 && errno == EINTR) return;
  if (n <= 0) {
    std::string reason = n == 0 ? "connection closed by the server" : std::strerror(errno);
    // Once: the socket is gone and the thread waits quietly until a reconnect replaces it. Nothing
    // is logged when this side closed it (a close, a failed send, the stop).
    if (client->MarkGone() && !quit_) engine::Log::Info(kReadFailLine + reason);
    return;
  }
  cache_.Commit(static_cast<int>(n));
  while (true) {
    std::span<uint8_t> frame;
    FrameAssembler::Result result = cache_.Next(frame);
    if (result == FrameAssembler::Result::NeedMore) break;
    if (result == FrameAssembler::Result::Oversize) {
      engine::Log::Error(kReadFailLine + "frame of " + std::to_string(cache_.FrontLength()) +
                         " bytes announced, longer than the " + std::to_string(FrameAssembler::kCacheSize) +
                         "-byte receive cache (command unknown); closing the connection");
      cache_.Clear();
      client->MarkGone();
      return;
    }
    CryptologyHelper::DecryptByteArr(frame);
    auto pack = std::make_shared<Package>(frame, static_cast<int>(frame.size()));
    if (IsLocalEvent(pack->mid)) {
      // Only the client itself posts local events.
      engine::Log::Warning("dropped a frame from the server carrying local event " + PackCommandText(pack->mid));
      continue;
    }
    if (pack->msgid == PackCommand::SC_Heart) Player::ResetHeartTime();
    PushPackage(std::move(pack));
  }
  Pause(1);
}

bool NetBase::Abandoned(const std::shared_ptr<TcpClient>& client) { return quit_ || client->IsClosed(); }

int NetBase::Connect(const std::shared_ptr<TcpClient>& client, const std::string& targetHost, int targetPort,
                     std::string* error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (targetPort < 0 || targetPort > 65535) {
    *error = "invalid port " + std::to_string(targetPort);
    return -1;
  }
  addr.sin_port = htons(static_cast<uint16_t>(targetPort));
  std::string_view first = std::string_view(targetHost).substr(0, targetHost.find('.'));
  if (engine::ParseInt32(first)) {
    if (::inet_pton(AF_INET, targetHost.c_str(), &addr.sin_addr) != 1) {
      *error = "invalid IPv4 address \"" + targetHost + "\"";
      return -1;
    }
  } else {
    // The resolver can take its whole time-out, or never answer: poll it, so that a stop or a newer
    // connect request is noticed at once.
    std::unique_ptr<HostLookup> lookup = HostLookup::Start(targetHost);
    HostLookup::State state;
    while ((state = lookup->Poll(&addr.sin_addr, error)) == HostLookup::State::Pending) {
      if (Abandoned(client)) {
        *error = "connect abandoned";
        return -1;
      }
      Pause(kLookupSliceMs);
    }
    if (state == HostLookup::State::Failed) return -1;
  }

  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = std::strerror(errno);
    return -1;
  }
  // Every way out but success closes the attempt's socket: retries go on without limit.
  auto fail = [&](std::string reason) {
    ::close(fd);
    *error = std::move(reason);
    return -1;
  };
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (rc != 0 && errno != EINPROGRESS) return fail(std::strerror(errno));
  // Wait in slices so that a stop or a newer connect request is noticed.
  while (rc != 0) {
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, kConnectSliceMs);
    if (Abandoned(client)) return fail("connect abandoned");
    if (ready < 0 && errno != EINTR) return fail(std::strerror(errno));
    if (ready > 0) {
      int soError = 0;
      socklen_t len = sizeof soError;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) return fail(std::strerror(soError));
      rc = 0;
    }
  }
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  int timeoutMs = sendTimeoutMs_.load();
  timeval sendTimeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  return fd;
}

}  // namespace bingo
