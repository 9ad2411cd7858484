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
#include "engine/base/ValueRules.h"
#include "network/CryptologyHelper.h"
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
struct NetBase::TcpClient {
  std::mutex mutex;
  int fd = -1;
  bool closed = false;  // closed by this side: poll quietly until a new client comes
  bool gone = false;    // lost (error, end of stream, oversize frame): logged once, then quiet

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
  bool Closed() {
    std::lock_guard<std::mutex> lock(mutex);
    return closed;
  }
  void Shutdown() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
  void MarkGone() {
    std::lock_guard<std::mutex> lock(mutex);
    gone = true;
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
};

NetBase::~NetBase() { Destory(); }

void NetBase::ConnectServer(const std::string& newHost, int newPort) {
  try {
    engine::Log::Info(std::string(NetTypeName(NetType)) + "发起了一次连接请求");
    host = newHost;
    port = newPort;
    {
      std::lock_guard<std::mutex> lock(clientMutex_);
      // A repeated connect must not leave the old session open on the server.
      if (tcp_) tcp_->Shutdown();
      tcp_ = std::make_shared<TcpClient>();
      connectHost_ = newHost;
      connectPort_ = newPort;
      ++generation_;
      bConnect = false;
    }
    if (!thread.joinable() && !quit_) thread = std::thread([this] { ReceiveLoop(); });
  } catch (const std::exception& e) {
    engine::Log::Info(e.what());
  }
  lStop.store(0);
  Wake();
}

void NetBase::SendPacket(const Package& pack) {
  std::shared_ptr<TcpClient> client;
  {
    std::lock_guard<std::mutex> lock(clientMutex_);
    client = tcp_;
  }
  if (!client) return;
  std::vector<uint8_t> frame;
  try {
    frame = pack.GetBuffer();
  } catch (const std::exception&) {
    return;
  }
  CryptologyHelper::EncryptByteArr(frame);
  int fd = client->Fd();
  if (fd < 0) return;
  size_t sent = 0;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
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
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wake_ = true;
  }
  wakeCv_.notify_all();
}

void NetBase::Pause(int milliseconds) {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  wakeCv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return wake_ || quit_.load(); });
  wake_ = false;
}

void NetBase::ReceiveLoop() {
  while (!quit_) {
    if (lStop.load() == 1) {
      Pause(100);
      continue;
    }
    {
      // Wakes from before this pass are spent: the state read below already reflects them.
      std::lock_guard<std::mutex> lock(wakeMutex_);
      wake_ = false;
    }
    std::shared_ptr<TcpClient> client;
    std::string targetHost;
    int targetPort = 0;
    uint64_t generation = 0;
    {
      std::lock_guard<std::mutex> lock(clientMutex_);
      client = tcp_;
      targetHost = connectHost_;
      targetPort = connectPort_;
      generation = generation_;
    }
    if (!client) {
      Pause(2);
      continue;
    }
    if (!bConnect) {
      cache_.Clear();
      std::string error;
      bool ok = Connect(client, targetHost, targetPort, &error);
      if (quit_) break;
      bool current = false;
      {
        std::lock_guard<std::mutex> lock(clientMutex_);
        // A connect that finished on a client replaced meanwhile must not mark the new one connected.
        current = generation == generation_ && lStop.load() == 0;
        if (current && ok) bConnect = true;
      }
      if (!current) continue;
      if (ok) {
        PushPackage(std::make_shared<Package>(NetType == NetType::GameNet ? PackCommand::CC_GameNet_Open
                                                                            : PackCommand::CC_HallNet_Open));
        Pause(1);
      } else {
        engine::Log::Info(kConnectFailLine + error);
        {
          // The retry gets a client of its own: the failed attempt's socket closes with the old one
          // once no thread holds it, instead of being overwritten by the next attempt's.
          std::lock_guard<std::mutex> lock(clientMutex_);
          if (generation == generation_ && tcp_ == client && !client->Closed()) tcp_ = std::make_shared<TcpClient>();
        }
        client.reset();
        Pause(3000);
        Pause(1);
      }
      continue;
    }
    if (!client->Usable()) {
      Pause(2);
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
    if (quit_ || !client->Usable()) return;  // closed by this side
    std::string reason = n == 0 ? "connection closed by the server" : std::strerror(errno);
    // Once: the socket is gone and the thread polls quietly until a reconnect replaces it.
    engine::Log::Info(kReadFailLine + reason);
    client->MarkGone();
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

bool NetBase::Connect(const std::shared_ptr<TcpClient>& client, const std::string& targetHost, int targetPort,
                      std::string* error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (targetPort < 0 || targetPort > 65535) {
    *error = "invalid port " + std::to_string(targetPort);
    return false;
  }
  addr.sin_port = htons(static_cast<uint16_t>(targetPort));
  std::string_view first = std::string_view(targetHost).substr(0, targetHost.find('.'));
  if (engine::ParseInt32(first)) {
    if (::inet_pton(AF_INET, targetHost.c_str(), &addr.sin_addr) != 1) {
      *error = "invalid IPv4 address \"" + targetHost + "\"";
      return false;
    }
  } else {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(targetHost.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
      *error = "cannot resolve \"" + targetHost + "\": " + ::gai_strerror(rc);
      return false;
    }
    addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
  }

  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(client->mutex);
    if (client->closed) {
      ::close(fd);
      *error = "connection closed";
      return false;
    }
    client->fd = fd;
  }
  int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (rc != 0 && errno != EINPROGRESS) {
    *error = std::strerror(errno);
    return false;
  }
  // Wait in slices so that a stop or a newer connect request is noticed.
  while (rc != 0) {
    pollfd p{fd, POLLOUT, 0};
    int ready = ::poll(&p, 1, 100);
    if (quit_ || client->Fd() < 0) {
      *error = "connect abandoned";
      return false;
    }
    if (ready < 0 && errno != EINTR) {
      *error = std::strerror(errno);
      return false;
    }
    if (ready > 0) {
      int soError = 0;
      socklen_t len = sizeof soError;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError != 0) {
        *error = std::strerror(soError);
        return false;
      }
      rc = 0;
    }
  }
  int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return true;
}

}  // namespace bingo
