// An in-process development hall server on a loopback port chosen by the system, and a plain
// blocking client for tests that look at the wire itself. Header-only: only the suites that link
// devserver_lib include it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "engine/platform/Settings.h"
#include "network/CryptologyHelper.h"
#include "network/FrameAssembler.h"
#include "network/Package.h"

namespace testsupport {

inline std::unique_ptr<devserver::HallServer> StartHallServer(std::string accountsPath = {}) {
  devserver::HallOptions options;
  options.port = 0;
  options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
  options.accountsPath = std::move(accountsPath);
  auto server = std::make_unique<devserver::HallServer>(options);
  std::string error;
  if (!server->Start(&error)) return nullptr;
  return server;
}

// Speaks the frames by hand: connect, send a packet, read the next whole frame.
class RawHallClient {
 public:
  explicit RawHallClient(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawHallClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawHallClient(const RawHallClient&) = delete;
  RawHallClient& operator=(const RawHallClient&) = delete;

  bool Connected() const { return fd_ >= 0; }

  bool Send(const bingo::Package& pack) {
    std::vector<uint8_t> frame = pack.GetBuffer();
    bingo::CryptologyHelper::EncryptByteArr(frame);
    return ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
  }

  // The next frame as a received Package, or nothing within the timeout.
  std::shared_ptr<bingo::Package> Next(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<uint8_t> frame;
    while (true) {
      if (assembler_.Next(frame) == bingo::FrameAssembler::Result::Frame) {
        bingo::CryptologyHelper::DecryptByteArr(frame);
        return std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return nullptr;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return nullptr;
      auto room = assembler_.FreeSpace();
      ssize_t n = ::recv(fd_, room.data(), room.size(), 0);
      if (n <= 0) return nullptr;
      assembler_.Commit(static_cast<int>(n));
    }
  }

  // The next frame with this command, skipping others.
  std::shared_ptr<bingo::Package> NextOf(bingo::PackCommand command, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (auto pack = Next(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
      if (pack->msgid == command) return pack;
    }
    return nullptr;
  }

  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bingo::FrameAssembler assembler_;
};

inline bingo::Package GuestLogin(const std::string& account) {
  bingo::Package login(bingo::PackCommand::CS_Login);
  login.Write(int32_t{0});
  login.Write(account);
  login.Write(std::string("android"));
  return login;
}

}  // namespace testsupport
