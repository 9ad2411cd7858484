// The rooms' tests: an in-process hall server with the sample tables and a time factor, raw clients
// that log in as guests, the room requests built by hand, and readers for the room messages.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "engine/platform/Settings.h"
#include "sdk/DevelopmentCredential.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace devserver::roomtest {

using bingo::Package;
using bingo::PackCommand;
using namespace std::chrono_literals;

inline std::filesystem::path SampleTables() { return std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "tables"; }

// A guest on its own connection.
struct Player {
  std::unique_ptr<testsupport::RawHallClient> client;
  int64_t pid = 0;
  testsupport::RawHallClient* operator->() { return client.get(); }
};

inline Package Request(PackCommand command) { return Package(command); }

inline Package JoinGame(int32_t game) {
  Package p(PackCommand::CS_GetPlayInfomation);
  p.Write(game);
  return p;
}

inline Package ChooseCard(int32_t game, int32_t cards, int32_t bet) {
  Package p(PackCommand::CS_UserChooseCard);
  p.Write(game);
  p.Write(cards);
  p.Write(bet);
  return p;
}

inline Package SelectCard(uint16_t cards, uint16_t bet) {
  Package p(PackCommand::CG_SelectCardAndMult);
  p.Write(cards);
  p.Write(bet);
  p.Write(int16_t{0});
  p.Write(std::string("A"));
  p.Write(std::string());
  p.Write(int16_t{7});
  return p;
}

inline Package RoomInfo(int64_t pid) {
  Package p(PackCommand::CG_RequestRoomInfo);
  p.Write(pid);
  return p;
}

inline Package Reconnect(int64_t pid, int64_t work, int64_t room, int32_t round) {
  Package p(PackCommand::CG_ReconnectToGetInfo);
  p.Write(pid);
  p.Write(work);
  p.Write(room);
  p.Write(round);
  return p;
}

inline Package Claim(int32_t round, int32_t card, const std::vector<uint8_t>& balls) {
  Package p(PackCommand::CG_Bingo);
  p.Write(round);
  p.Write(card);
  p.Write(static_cast<uint8_t>(balls.size()));
  for (uint8_t b : balls) p.Write(b);
  return p;
}

inline Package Compensate(int32_t amount) {
  Package p(PackCommand::CS_UserCompensate);
  p.Write(amount);
  return p;
}

inline Package SubmitData(int32_t game) {
  Package p(PackCommand::CS_SubmitDataForJieSuan);
  p.Write(game);
  for (int16_t v : {1, 2, 3, 4, 1}) p.Write(v);
  p.Write(int32_t{2001});
  p.Write(int32_t{5});
  return p;
}

// 501 as its fields.
struct RoomRecordRead {
  int64_t pid = 0, work = 0, room = 0;
  int32_t round = 0;
  int32_t zeros[3] = {-1, -1, -1};
  int16_t status = -1;
  int16_t countDown = -1;
  std::vector<uint8_t> balls;
  int32_t drawMs = -1;
  struct Entry {
    int32_t rank;
    std::string name, icon;
    int32_t frame;
  };
  std::vector<Entry> players;
  std::string host;
  uint16_t port = 0;
  bool whole = false;

  static RoomRecordRead Read(Package& p) {
    RoomRecordRead r;
    r.pid = p.ReadLong();
    r.work = p.ReadLong();
    r.room = p.ReadLong();
    r.round = p.ReadInt();
    for (int32_t& z : r.zeros) z = p.ReadInt();
    r.status = p.ReadShort();
    if (r.status != 0) {
      int32_t n = p.ReadInt();
      for (int32_t i = 0; i < n; ++i) r.balls.push_back(p.ReadByte());
      r.drawMs = p.ReadInt();
    } else {
      r.countDown = p.ReadShort();
    }
    int32_t m = p.ReadInt();
    for (int32_t i = 0; i < m; ++i) {
      Entry e;
      e.rank = p.ReadInt();
      e.name = p.ReadString();
      e.icon = p.ReadString();
      e.frame = p.ReadInt();
      r.players.push_back(e);
    }
    r.host = p.ReadString();
    r.port = p.ReadUShort();
    r.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
    return r;
  }
};

// 507 as its fields.
struct ClaimRead {
  uint8_t result = 255;
  int32_t userId = 0, key = 0, rank = 0;
  std::string name, icon, reason;
  int32_t frame = 0, claims = 0;
  bool whole = false;

  static ClaimRead Read(Package& p) {
    ClaimRead c;
    c.result = p.ReadByte();
    if (c.result == 1) {
      c.userId = p.ReadInt();
      c.key = p.ReadInt();
      c.rank = p.ReadInt();
      c.name = p.ReadString();
      c.icon = p.ReadString();
      c.frame = p.ReadInt();
      c.claims = p.ReadInt();
    } else {
      c.reason = p.ReadString();
    }
    c.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
    return c;
  }
};

// 505's balls and the first robot claim's ball.
struct DrawRead {
  std::vector<uint8_t> balls;
  int32_t firstRobotBall = 0;
  bool whole = false;
  static DrawRead Read(Package& p) {
    DrawRead d;
    int32_t n = p.ReadInt();
    for (int32_t i = 0; i < n; ++i) d.balls.push_back(p.ReadByte());
    d.firstRobotBall = p.ReadInt();
    d.whole = p.m_iPosition == p.m_Buffer.GetDataCount();
    return d;
  }
};

class RoomTest : public ::testing::Test {
 protected:
  static constexpr double kScale = 20;

  void SetUp() override { Start(); }
  void TearDown() override {
    players_.clear();
    server.reset();
  }

  void Start(bool tables = true, uint32_t seed = 7, double scale = kScale) {
    players_.clear();
    server.reset();
    HallOptions options;
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.timeScale = scale;
    options.seed = seed;
    if (tables) options.tables = SampleTables().string();
    options.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(linesMutex_);
      lines_.push_back(line);
    };
    server = std::make_unique<HallServer>(options);
    ASSERT_TRUE(server->Start());
  }

  // A guest logged in on a connection of its own.
  Player& Guest(const std::string& device) {
    Player p;
    p.client = std::make_unique<testsupport::RawHallClient>(server->Port());
    EXPECT_TRUE(p.client->Connected());
    EXPECT_TRUE(p.client->Send(testsupport::GuestLogin(device)));
    auto reply = p.client->NextOf(PackCommand::SC_Login_Ret);
    EXPECT_TRUE(reply) << device;
    if (reply) p.pid = reply->ReadLong();
    players_.push_back(std::move(p));
    return players_.back();
  }

  // A player logged in with a social id (its avatar id is the social id).
  Player& Social(const std::string& id, const std::string& name) {
    Player p;
    p.client = std::make_unique<testsupport::RawHallClient>(server->Port());
    Package login(PackCommand::CS_Login);
    login.Write(int32_t{1});
    login.Write(id);
    login.Write(name);
    login.Write(std::string("android"));
    login.Write(sdk::DevelopmentAccessToken(id));
    EXPECT_TRUE(p.client->Send(login));
    auto reply = p.client->NextOf(PackCommand::SC_Login_Ret);
    EXPECT_TRUE(reply) << id;
    if (reply) p.pid = reply->ReadLong();
    players_.push_back(std::move(p));
    return players_.back();
  }

  // A connection that does not log in.
  std::unique_ptr<testsupport::RawHallClient> Anonymous() {
    auto c = std::make_unique<testsupport::RawHallClient>(server->Port());
    EXPECT_TRUE(c->Connected());
    return c;
  }

  // Joins with 110 and reads the 111.
  void Join(Player& p, int32_t game) {
    ASSERT_TRUE(p->Send(JoinGame(game)));
    ASSERT_TRUE(p->NextOf(PackCommand::SC_GetPlayInfomation_Ret));
  }

  // Joins a room that the player is the first member of: 111, then the fresh wait's 504.
  void JoinNew(Player& p, int32_t game) {
    Join(p, game);
    ASSERT_TRUE(p->NextOf(PackCommand::GC_StartNewRoundOfGames));
  }

  std::string Control(const std::string& line) { return ExecuteControlLine(*server, line); }

  // The room's state, once it exists.
  RoomSnapshot Room(int32_t game = 1) {
    auto s = server->Room(game);
    EXPECT_TRUE(s) << "no room " << game;
    return s ? *s : RoomSnapshot{};
  }

  bool WaitForRoom(int32_t game, const std::function<bool(const RoomSnapshot&)>& done, std::chrono::milliseconds limit = 5000ms) {
    return testsupport::WaitReal([&] {
      auto s = server->Room(game);
      return s && done(*s);
    }, limit);
  }

  // The error text of a 400, or a note of what came instead.
  static std::string ErrorText(const std::shared_ptr<Package>& reply) {
    if (!reply) return "(no reply)";
    if (reply->msgid != PackCommand::SC_Error_Ret) return "(reply " + std::to_string(reply->mid) + ")";
    return reply->ReadString();
  }

  // The next frame when it comes within `wait`; a check that nothing more arrives.
  static std::shared_ptr<Package> Quiet(testsupport::RawHallClient& c, std::chrono::milliseconds wait = 300ms) {
    return c.Next(wait);
  }

  int LinesWith(const std::string& part) {
    std::lock_guard<std::mutex> lock(linesMutex_);
    int n = 0;
    for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
    return n;
  }

  std::unique_ptr<HallServer> server;

 private:
  std::mutex linesMutex_;
  std::vector<std::string> lines_;
  std::deque<Player> players_;  // references handed out stay valid
};

}  // namespace devserver::roomtest
