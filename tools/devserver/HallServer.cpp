#include "devserver/HallServer.h"

#include <asio.hpp>

#include <atomic>
#include <cmath>
#include <deque>
#include <future>
#include <random>

#include "devserver/AccountRecord.h"
#include "devserver/HallRequests.h"
#include "network/CryptologyHelper.h"
#include "network/FrameAssembler.h"

namespace devserver {

namespace {

using asio::ip::tcp;
using Bytes = std::vector<uint8_t>;

constexpr auto kPiecePause = std::chrono::milliseconds(3);

}  // namespace

struct Session;

struct HallServer::Impl {
  explicit Impl(HallServer& owner) : server(owner), acceptor(io), rng(20261229) {}

  HallServer& server;
  asio::io_context io;
  tcp::acceptor acceptor;
  std::mutex mutex;
  std::condition_variable changed;
  std::map<int, std::shared_ptr<Session>> sessions;
  std::vector<ReceivedFrame> received;
  int nextId = 1;
  std::atomic<bool> answerHeartbeats{true};
  std::atomic<int64_t> replyDelayMs{0};
  std::atomic<SplitMode> split{SplitMode::Whole};
  bool readPaused = false;  // server thread only
  std::mt19937 rng;

  uint8_t Key() const { return server.options_.packetKey; }
  // Delays set in milliseconds of game time, in real time under the time factor.
  std::chrono::microseconds Scaled(int64_t ms) const {
    double scale = server.options_.timeScale > 0 ? server.options_.timeScale : 1.0;
    return std::chrono::microseconds(std::llround(static_cast<double>(ms) * 1000.0 / scale));
  }

  void Log(const std::string& line) {
    if (server.options_.log) server.options_.log(line);
  }

  // Runs fn on the server thread and waits for it (inline when already there).
  template <typename F>
  auto Do(F fn) -> decltype(fn()) {
    if (io.get_executor().running_in_this_thread() || io.stopped()) return fn();
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    asio::post(io, [&task] { task(); });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return decltype(fn())();
    return result.get();
  }

  std::shared_ptr<Session> Find(int id) {
    std::lock_guard<std::mutex> lock(mutex);
    if (sessions.empty()) return nullptr;
    if (id == 0) return sessions.rbegin()->second;
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : it->second;
  }

  // A connection other than `except` on which the pid is logged in, or 0.
  int LoggedIn(int64_t pid, int except);
  void SendTo(int connection, const bingo::Package& pack);

  void Accept();
  bool Listen(uint16_t port, std::string* error);
};

struct Session : std::enable_shared_from_this<Session> {
  Session(HallServer::Impl& impl_, tcp::socket s, int id_) : impl(impl_), socket(std::move(s)), pace(impl_.io), id(id_) {}

  struct Piece {
    Bytes bytes;
    bool paced = false;
  };

  HallServer::Impl& impl;
  tcp::socket socket;
  asio::steady_timer pace;
  int id;
  // Room for the client's largest frame: a report string of 65535 bytes behind its count.
  bingo::FrameAssembler assembler{1 << 17};
  std::array<uint8_t, 4096> readBuffer{};
  std::deque<Piece> pending;
  bool writing = false;
  bool closeAfterWrites = false;
  bool closed = false;
  bool parked = false;  // a read waits for the server to read again

  void Begin() { Read(); }

  void Read() {
    if (closed) return;
    if (impl.readPaused) {
      parked = true;
      return;
    }
    parked = false;
    auto self = shared_from_this();
    auto room = assembler.FreeSpace();
    socket.async_read_some(asio::buffer(room.data(), room.size()), [self](std::error_code ec, size_t n) {
      if (ec) {
        self->Close(false);
        return;
      }
      self->assembler.Commit(static_cast<int>(n));
      Bytes frame;
      while (true) {
        auto result = self->assembler.Next(frame);
        if (result == bingo::FrameAssembler::Result::NeedMore) break;
        if (result == bingo::FrameAssembler::Result::Oversize) {
          self->impl.Log("connection " + std::to_string(self->id) + ": oversize frame from the client, closing");
          self->Close(false);
          return;
        }
        bingo::CryptologyHelper::Scramble(frame, self->impl.Key());
        auto pack = std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
        self->Handle(pack, Bytes(frame.begin() + 8, frame.end()));
        if (self->closed) return;
      }
      self->Read();
    });
  }

  void Handle(const std::shared_ptr<bingo::Package>& pack, Bytes body) {
    {
      std::lock_guard<std::mutex> lock(impl.mutex);
      impl.received.push_back(ReceivedFrame{id, pack->mid, std::move(body)});
    }
    impl.changed.notify_all();
    // Replies held back on purpose: every reply to this request, or (below) one reply of a number.
    handling = true;
    dropThisRequest = impl.server.Controls().TakeDrop(pack->mid);
    try {
      HallRequest request{impl.server, id, pid, [this](const bingo::Package& reply) { Reply(reply); }};
      if (HandleHallRequest(request, *pack)) {
        handling = false;
        return;
      }
      switch (pack->mid) {
        case static_cast<int32_t>(bingo::PackCommand::SC_Heart):
          if (impl.answerHeartbeats) Reply(bingo::Package(bingo::PackCommand::SC_Heart), impl.server.Controls().HeartbeatDelay());
          break;
        case static_cast<int32_t>(bingo::PackCommand::CS_Puzzle):
          WithAccount([&](const Account& a) {
            bingo::Package reply(bingo::PackCommand::SC_Puzzle_Ret);
            WritePuzzleReply(reply, a);
            Reply(reply);
          });
          break;
        case static_cast<int32_t>(bingo::PackCommand::CS_GetAdsSource):
          WithAccount([&](const Account& a) {
            bingo::Package reply(bingo::PackCommand::SC_GetAdsSource_Ret);
            WriteAdsSourceReply(reply, a);
            Reply(reply);
          });
          break;
        // Accepted without a reply: the click record, the push token and the client's error report.
        // Reading them checks their bodies; a malformed one is logged below.
        case 182:
          pack->ReadInt();
          break;
        case static_cast<int32_t>(bingo::PackCommand::CS_SendFireBaseTokenToServer):
        case 372:
          pack->ReadString();
          break;
        default:
          break;
      }
    } catch (const std::exception& e) {
      impl.Log("connection " + std::to_string(id) + ": bad " + bingo::PackCommandText(pack->mid) + ": " + e.what());
    }
    handling = false;
  }

  int64_t pid = 0;
  bool handling = false;
  bool dropThisRequest = false;

  template <typename F>
  void WithAccount(F fn) {
    if (pid == 0) {
      Error("not logged in");
      return;
    }
    if (auto a = impl.server.Accounts().Find(pid)) fn(*a);
  }

  void Error(const std::string& text) {
    bingo::Package reply(bingo::PackCommand::SC_Error_Ret);
    reply.Write(text);
    Reply(reply);
  }

  void Reply(const bingo::Package& pack, int64_t extraDelayMs = 0) {
    if (handling && (dropThisRequest || impl.server.Controls().TakeDrop(pack.mid))) {
      impl.Log("connection " + std::to_string(id) + ": " + bingo::PackCommandText(pack.mid) + " held back");
      return;
    }
    Bytes frame = pack.GetBuffer();
    bingo::CryptologyHelper::Scramble(frame, impl.Key());
    auto delay = impl.Scaled(impl.replyDelayMs + extraDelayMs);
    if (delay.count() <= 0) {
      Enqueue(std::move(frame));
      return;
    }
    auto timer = std::make_shared<asio::steady_timer>(impl.io, delay);
    auto self = shared_from_this();
    timer->async_wait([self, timer, frame = std::move(frame)](std::error_code) mutable { self->Enqueue(std::move(frame)); });
  }

  void Enqueue(Bytes bytes) {
    if (closed || bytes.empty()) return;
    switch (impl.split.load()) {
      case SplitMode::Whole:
        pending.push_back(Piece{std::move(bytes), false});
        break;
      case SplitMode::SingleBytes:
        for (uint8_t b : bytes) pending.push_back(Piece{Bytes{b}, true});
        break;
      case SplitMode::RandomPieces: {
        size_t at = 0;
        while (at < bytes.size()) {
          size_t n = std::min<size_t>(bytes.size() - at, std::uniform_int_distribution<size_t>(1, 16)(impl.rng));
          pending.push_back(Piece{Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n)), true});
          at += n;
        }
        break;
      }
    }
    if (!writing) WriteNext();
  }

  void WriteNext() {
    if (closed) return;
    if (pending.empty()) {
      writing = false;
      if (closeAfterWrites) Close(false);
      return;
    }
    writing = true;
    auto self = shared_from_this();
    asio::async_write(socket, asio::buffer(pending.front().bytes), [self](std::error_code ec, size_t) {
      if (ec) {
        self->Close(false);
        return;
      }
      bool paced = self->pending.front().paced;
      self->pending.pop_front();
      if (!paced) {
        self->WriteNext();
        return;
      }
      // A pause between pieces so that each arrives in a read of its own.
      self->pace.expires_after(kPiecePause);
      self->pace.async_wait([self](std::error_code) { self->WriteNext(); });
    });
  }

  void Close(bool reset) {
    if (closed) return;
    closed = true;
    std::error_code ignored;
    if (reset) socket.set_option(asio::socket_base::linger(true, 0), ignored);
    else socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    pace.cancel();
    {
      std::lock_guard<std::mutex> lock(impl.mutex);
      impl.sessions.erase(id);
    }
    impl.changed.notify_all();
    impl.Log("connection " + std::to_string(id) + " closed");
    impl.server.GameRooms().ConnectionClosed(id, pid);
  }
};

int HallServer::Impl::LoggedIn(int64_t pid, int except) {
  std::lock_guard<std::mutex> lock(mutex);
  for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
    if (it->first != except && it->second->pid == pid && !it->second->closed) return it->first;
  }
  return 0;
}

void HallServer::Impl::SendTo(int connection, const bingo::Package& pack) {
  if (connection <= 0) return;
  if (auto s = Find(connection)) s->Reply(pack);
}

bool HallServer::Impl::Listen(uint16_t port, std::string* error) {
  std::error_code ec;
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
    std::error_code ignored;
    acceptor.close(ignored);
    return false;
  }
  Accept();
  return true;
}

void HallServer::Impl::Accept() {
  acceptor.async_accept([this](std::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed while refusing or stopping
    std::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::shared_ptr<Session> session;
    {
      std::lock_guard<std::mutex> lock(mutex);
      session = std::make_shared<Session>(*this, std::move(socket), nextId++);
      sessions[session->id] = session;
    }
    changed.notify_all();
    Log("connection " + std::to_string(session->id) + " accepted");
    session->Begin();
    Accept();
  });
}

HallServer::HallServer(HallOptions options)
    : options_(std::move(options)), accounts_(options_.accountsPath), impl_(std::make_unique<Impl>(*this)) {
  controls_.SetAllowTestEdit(options_.allowTestEdit);
  RoomsSetup rooms;
  rooms.timeScale = options_.timeScale;
  rooms.seed = options_.seed ? *options_.seed : std::random_device{}();
  if (options_.tables.empty()) {
    Log("rooms: no tables (--tables); every card purchase is refused");
  } else {
    std::string error;
    rooms.tables = RoomTables::Load(options_.tables, &error, [this](const std::string& line) { Log(line); });
    if (rooms.tables) Log("rooms: tables from " + options_.tables + " (" + std::to_string(rooms.tables->MapCount()) + " levels)");
    else Log("rooms: no tables (" + error + "); every card purchase is refused");
  }
  rooms.send = [this](int connection, const bingo::Package& pack) { impl_->SendTo(connection, pack); };
  rooms.loggedIn = [this](int64_t pid, int except) { return impl_->LoggedIn(pid, except); };
  rooms_ = std::make_unique<Rooms>(impl_->io, *this, std::move(rooms));
}

HallServer::~HallServer() { Stop(); }

bool HallServer::Start(std::string* error) {
  if (thread_.joinable()) return true;
  if (!accounts_.Open(error)) return false;
  if (!impl_->Listen(options_.port, error)) return false;
  port_ = impl_->acceptor.local_endpoint().port();
  thread_ = std::thread([this] {
    auto guard = asio::make_work_guard(impl_->io);
    impl_->io.run();
  });
  return true;
}

void HallServer::Stop() {
  if (!thread_.joinable()) return;
  impl_->Do([this] {
    std::error_code ignored;
    impl_->acceptor.close(ignored);
    std::vector<std::shared_ptr<Session>> all;
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      for (auto& [id, s] : impl_->sessions) all.push_back(s);
    }
    for (auto& s : all) s->Close(false);
    return 0;
  });
  impl_->io.stop();
  thread_.join();
}

std::vector<int> HallServer::Connections() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  std::vector<int> ids;
  for (const auto& [id, s] : impl_->sessions) ids.push_back(id);
  return ids;
}

bool HallServer::WaitForConnections(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->sessions.size() >= count; });
}

bool HallServer::SendRaw(int connection, std::vector<uint8_t> bytes) {
  return impl_->Do([&] {
    auto s = impl_->Find(connection);
    if (!s) return false;
    s->Enqueue(std::move(bytes));
    return true;
  });
}

bool HallServer::SendFrame(int connection, const bingo::Package& pack) {
  Bytes frame = pack.GetBuffer();
  bingo::CryptologyHelper::Scramble(frame, options_.packetKey);
  return SendRaw(connection, std::move(frame));
}

bool HallServer::SendGarbage(int connection, size_t count) {
  return impl_->Do([&] {
    auto s = impl_->Find(connection);
    if (!s) return false;
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<uint8_t>(impl_->rng());
    s->Enqueue(std::move(bytes));
    return true;
  });
}

bool HallServer::SendOversizeHeader(int connection) {
  const uint32_t n = 4000;  // frame of 4004 bytes against a 3072-byte cache
  Bytes bytes = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(0xC0 | ((n >> 16) & 0x3F)), 0x28};
  bytes.resize(4 + 200, 0x55);
  return SendRaw(connection, std::move(bytes));
}

bool HallServer::CloseMidFrame(int connection) {
  return impl_->Do([&] {
    auto s = impl_->Find(connection);
    if (!s) return false;
    bingo::Package pack(bingo::PackCommand::SC_Error_Ret);
    pack.Write(std::string("cut short"));
    Bytes frame = pack.GetBuffer();
    bingo::CryptologyHelper::Scramble(frame, options_.packetKey);
    frame.resize(frame.size() / 2);
    s->Enqueue(std::move(frame));
    s->closeAfterWrites = true;
    if (!s->writing) s->Close(false);
    return true;
  });
}

bool HallServer::CloseConnection(int connection) {
  return impl_->Do([&] {
    auto s = impl_->Find(connection);
    if (!s) return false;
    s->Close(false);
    return true;
  });
}

bool HallServer::ResetConnection(int connection) {
  return impl_->Do([&] {
    auto s = impl_->Find(connection);
    if (!s) return false;
    s->Close(true);
    return true;
  });
}

void HallServer::SetReadPaused(bool paused) {
  impl_->Do([&] {
    impl_->readPaused = paused;
    if (paused) return 0;
    std::vector<std::shared_ptr<Session>> all;
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      for (auto& [id, s] : impl_->sessions) all.push_back(s);
    }
    for (auto& s : all) {
      if (s->parked) s->Read();
    }
    return 0;
  });
}

void HallServer::SetAnswerHeartbeats(bool on) { impl_->answerHeartbeats = on; }
void HallServer::SetReplyDelay(std::chrono::milliseconds delay) { impl_->replyDelayMs = delay.count(); }
void HallServer::SetSplitMode(SplitMode mode) { impl_->split = mode; }

bool HallServer::SetRefuseConnections(bool refuse) {
  return impl_->Do([&] {
    if (refuse) {
      std::error_code ignored;
      impl_->acceptor.close(ignored);
      return true;
    }
    if (impl_->acceptor.is_open()) return true;
    return impl_->Listen(port_, nullptr);
  });
}

std::vector<ReceivedFrame> HallServer::Received() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->received;
}

size_t HallServer::CountReceived(int32_t command) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  size_t n = 0;
  for (const auto& f : impl_->received) n += f.command == command ? 1 : 0;
  return n;
}

bool HallServer::WaitForReceived(int32_t command, size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] {
    size_t n = 0;
    for (const auto& f : impl_->received) n += f.command == command ? 1 : 0;
    return n >= count;
  });
}

void HallServer::ClearReceived() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->received.clear();
}

}  // namespace devserver
