// One TCP connection to a game server as a component: a receive thread that connects, reads, cuts
// frames and queues packets, and a main-thread side that sends, pushes local events and dispatches
// at most one queued message per call of UpdatePackage (once per frame by the owning component).
#pragma once

#include <atomic>
#include <condition_variable>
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
  // Frames, scrambles and sends on the calling thread; failures are swallowed (the heartbeat
  // watchdog notices a dead connection).
  void SendPacket(const Package& pack);
  void SendPacket(const std::shared_ptr<Package>& pack) {
    if (pack) SendPacket(*pack);
  }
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

  size_t QueuedCount();
  bool IsConnected() const { return bConnect.load(); }
  bool HasThread() const { return thread.joinable(); }

  std::string host;
  int32_t port = 0;
  std::atomic<bool> bConnect{false};
  bingo::NetType NetType = bingo::NetType::HallNet;
  std::atomic<int64_t> lStop{0};

 private:
  struct TcpClient;

  void ReceiveLoop();
  bool Connect(const std::shared_ptr<TcpClient>& client, const std::string& host, int port, std::string* error);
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

  std::mutex queueMutex_;
  std::deque<std::shared_ptr<Package>> packQueue;

  std::mutex wakeMutex_;
  std::condition_variable wakeCv_;
  bool wake_ = false;
  std::atomic<bool> quit_{false};

  // Owned by the receive thread.
  FrameAssembler cache_;
};

}  // namespace bingo
