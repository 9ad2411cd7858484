// One TCP connection to a game server as a component: a receive thread that connects, reads, cuts
// frames and queues packets, and a main-thread side that sends, pushes local events and dispatches
// at most one queued message per call of UpdatePackage (once per frame by the owning component).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/scene/Component.h"
#include "network/FrameAssembler.h"
#include "network/Package.h"

namespace bingo {

enum class NetType : int32_t { HallNet = 0, GameNet = 1 };

const char* NetTypeName(NetType type);

class NetBase : public engine::Behaviour {
 public:
  NetBase() = default;
  ~NetBase() override;

  // Stores the address and hands a new client to the receive thread, which connects it.
  void ConnectServer(const std::string& host, int port);
  // Frames, scrambles and sends on the calling thread; true when the whole frame went out. A send
  // that fails or stays blocked for the send time-out is logged once and closes the connection; the
  // heartbeat watchdog and the reconnect road take it from there.
  bool SendPacket(const Package& pack);
  bool SendPacket(const std::shared_ptr<Package>& pack) { return pack && SendPacket(*pack); }
  void PushPackage(std::shared_ptr<Package> pack);
  void UpdatePackage();
  // Pause, close, and connect again after one second.
  void ReConnect();
  void Close();
  // Stops and joins the receive thread and closes the client; the thread never touches this
  // component afterwards.
  void Destory();

  void OnStart() override {}
  void OnDestroy() override { Destory(); }

  // Applies to sockets connected from now on.
  void SetSendTimeout(std::chrono::milliseconds timeout) { sendTimeoutMs_ = static_cast<int>(timeout.count()); }
  static constexpr std::chrono::milliseconds kSendTimeout{2000};

  // Test seams: a shorter wait between connect attempts, and a call on the receive thread between a
  // socket's connect and its hand-over to the current client.
  void SetConnectRetryForTests(std::chrono::milliseconds delay) { retryDelayMs_ = static_cast<int>(delay.count()); }
  void SetConnectedHookForTests(std::function<void()> hook);
  // How often the receive thread has woken from a pause or wait.
  uint64_t ReceiveWakeCountForTests() const { return wakeCount_.load(); }

  size_t QueuedCount();
  bool IsConnected() const { return bConnect.load(); }
  bool HasThread() const { return thread.joinable(); }

  std::string host;
  int32_t port = 0;
  std::atomic<bool> bConnect{false};
  // Set by the subclass when it starts, which can be after the receive thread has begun to connect.
  std::atomic<bingo::NetType> NetType{bingo::NetType::HallNet};
  std::atomic<int64_t> lStop{0};

 private:
  struct TcpClient;

  void ReceiveLoop();
  // A connected socket, or -1 with *error set; gives up as soon as the client is closed or replaced
  // or the thread is stopped.
  int Connect(const std::shared_ptr<TcpClient>& client, const std::string& host, int port, std::string* error);
  bool Abandoned(const std::shared_ptr<TcpClient>& client);
  void ReadOnce(const std::shared_ptr<TcpClient>& client);
  void Pause(int milliseconds);
  void Wake();
  engine::Routine WaitAndReconnect();

  std::thread thread;
  std::mutex clientMutex_;
  std::shared_ptr<TcpClient> tcp_;
  std::string connectHost_;
  int connectPort_ = 0;
  uint64_t generation_ = 0;
  std::function<void()> connectedHook_;
  std::atomic<int> sendTimeoutMs_{static_cast<int>(kSendTimeout.count())};
  std::atomic<int> retryDelayMs_{3000};

  std::mutex queueMutex_;
  std::deque<std::shared_ptr<Package>> packQueue;

  // Pauses of the receive thread end early when wakeSeq_ moves (under clientMutex_, with the state
  // change that is the reason), so a wake can neither be lost nor spent twice.
  std::condition_variable wakeCv_;
  uint64_t wakeSeq_ = 0;
  uint64_t seenWake_ = 0;  // receive thread
  std::atomic<bool> quit_{false};
  std::atomic<uint64_t> wakeCount_{0};

  // Owned by the receive thread.
  FrameAssembler cache_;
};

}  // namespace bingo
