// The hall server's session requests seen from a client on the wire: login credentials, binding a
// social id, compensation, test edits, the reward table, ad counts, the daily challenge, the requests
// that are only accepted, and the control lines that drive them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "devserver/ControlLine.h"
#include "devserver/HallServer.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "sdk/AppleSignIn.h"
#include "sdk/DevelopmentCredential.h"
#include "sdk/SdkScript.h"
#include "sdk/SocialSdk.h"
#include "RecordReading.h"
#include "support/DevServerFixture.h"

namespace devserver {
namespace {

using bingo::Package;
using bingo::PackCommand;
using testsupport::GuestLogin;
using testsupport::RawHallClient;
using namespace std::chrono_literals;

Package SocialLogin(const std::string& id, const std::string& name, const std::string* credential) {
  Package login(PackCommand::CS_Login);
  login.Write(int32_t{1});
  login.Write(id);
  login.Write(name);
  login.Write(std::string("android"));
  if (credential) login.Write(*credential);
  return login;
}

Package SocialLogin(const std::string& id, const std::string& name) {
  std::string token = sdk::DevelopmentAccessToken(id);
  return SocialLogin(id, name, &token);
}

Package Binding(const std::string& id, const std::string& name, const std::string& credential) {
  Package bind(PackCommand::CS_TouristFBLogin);
  bind.Write(id);
  bind.Write(name);
  bind.Write(credential);
  return bind;
}

Package WithString(PackCommand command, const std::string& text) {
  Package pack(command);
  pack.Write(text);
  return pack;
}

Package WithInt(PackCommand command, int32_t value) {
  Package pack(command);
  pack.Write(value);
  return pack;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }

  void Start(HallOptions options) {
    client.reset();
    server.reset();
    options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
    options.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(linesMutex);
      lines.push_back(line);
    };
    server = std::make_unique<HallServer>(options);
    ASSERT_TRUE(server->Start());
    client = std::make_unique<RawHallClient>(server->Port());
    ASSERT_TRUE(client->Connected());
  }

  // Logs the guest in on the main client and returns its pid.
  int64_t LogIn(const std::string& guest = "session-device") {
    EXPECT_TRUE(client->Send(GuestLogin(guest)));
    auto reply = client->NextOf(PackCommand::SC_Login_Ret);
    return reply ? reply->ReadLong() : 0;
  }

  std::string ErrorText(const std::shared_ptr<Package>& reply) {
    if (!reply) return "(no reply)";
    if (reply->msgid != PackCommand::SC_Error_Ret) return "(reply " + std::to_string(reply->mid) + ")";
    return reply->ReadString();
  }

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(linesMutex);
    return lines;
  }

  int LinesWith(const std::string& part) {
    int n = 0;
    for (const std::string& line : Lines()) n += line.find(part) != std::string::npos;
    return n;
  }

  std::string Control(const std::string& line) { return ExecuteControlLine(*server, line); }

  std::mutex linesMutex;
  std::vector<std::string> lines;
  std::unique_ptr<HallServer> server;
  std::unique_ptr<RawHallClient> client;
};

// Refunds of recorded purchases are covered with the rooms (RoomSettlementTest.cpp).
TEST_F(SessionTest, CompensationWithoutPurchasesRefundsNothingAndRefusesBadAmounts) {
  ASSERT_TRUE(client->Send(WithInt(PackCommand::CS_UserCompensate, 5)));
  EXPECT_EQ(ErrorText(client->Next()), "not logged in");

  int64_t pid = LogIn();
  struct Case {
    int32_t amount;
    int32_t ticket;  // the reply's ticket count, or -1 for the refusal
  };
  const std::vector<Case> cases = {{250, 1000}, {0, 1000}, {-1, -1}, {1'000'001, -1}, {1'000'000, 1000}};
  for (const Case& c : cases) {
    ASSERT_TRUE(client->Send(WithInt(PackCommand::CS_UserCompensate, c.amount)));
    auto reply = client->Next();
    ASSERT_TRUE(reply) << c.amount;
    if (c.ticket < 0) {
      EXPECT_EQ(ErrorText(reply), "invalid amount") << c.amount;
      continue;
    }
    ASSERT_EQ(reply->msgid, PackCommand::SC_UserCompensate_Ret) << c.amount;
    EXPECT_EQ(reply->ReadInt(), c.ticket) << c.amount;
    EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
  }
  EXPECT_EQ(server->Accounts().Find(pid)->ticket, 1000) << "the device's figure alone pays nothing";
}

TEST_F(SessionTest, SocialLoginNeedsTheDevelopmentCredential) {
  const std::string id = "fb-1001";
  const std::string empty, wrong = "forged", otherUsers = sdk::DevelopmentAccessToken("fb-2002");
  struct Case {
    const char* label;
    const std::string* credential;  // null: the field is left out
  };
  const std::vector<Case> refused = {{"missing", nullptr}, {"empty", &empty}, {"wrong", &wrong}, {"another user's", &otherUsers}};
  for (const Case& c : refused) {
    ASSERT_TRUE(client->Send(SocialLogin(id, "Ann", c.credential)));
    EXPECT_EQ(ErrorText(client->Next()), "credential refused") << c.label;
  }
  EXPECT_EQ(server->Accounts().Count(), 0) << "no account for a refused login";

  // Both stand-ins' tokens for the id are accepted: the social access token and the Apple identity token.
  ASSERT_TRUE(client->Send(SocialLogin(id, "Ann")));
  auto first = client->Next();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->msgid, PackCommand::SC_Login_Ret);
  int64_t pid = first->ReadLong();
  EXPECT_EQ(first->ReadString(), "Ann");
  std::string identity = sdk::DevelopmentIdentityToken(id);
  ASSERT_TRUE(client->Send(SocialLogin(id, "", &identity)));
  auto second = client->NextOf(PackCommand::SC_Login_Ret);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ReadLong(), pid);
  EXPECT_EQ(second->ReadString(), "Ann") << "an empty name keeps the stored one";
  ASSERT_TRUE(client->Send(SocialLogin(id, "Ann B")));
  auto third = client->NextOf(PackCommand::SC_Login_Ret);
  ASSERT_TRUE(third);
  third->ReadLong();
  EXPECT_EQ(third->ReadString(), "Ann B") << "the profile's name replaces the stored one";
  EXPECT_EQ(server->Accounts().Count(), 1);
}

// The token that the social stand-in issues by default, as the login panel would send it.
TEST_F(SessionTest, TheStandInsDefaultTokensPassTheCheck) {
  sdk::ResetForTests();
  engine::MainThreadQueue::Clear();
  ASSERT_TRUE(sdk::Script::SetJson(R"({"social.login": {"outcome": "success", "userId": "fb-77"},
                                       "apple.login": {"outcome": "success", "userId": "000777.apple"}})"));
  std::string socialToken, appleToken;
  sdk::SocialNetwork::Instance().LogInWithReadPermissions({"public_profile"}, [&](const sdk::LoginResult& r) {
    if (r.accessToken) socialToken = r.accessToken->tokenString;
  });
  sdk::AppleSignIn::Instance().Login([&](const sdk::AppleLoginResult& r) { appleToken = r.userInfo.idToken; });
  engine::MainThreadQueue::Drain();
  EXPECT_TRUE(sdk::IsDevelopmentCredential("fb-77", socialToken));
  EXPECT_TRUE(sdk::IsDevelopmentCredential("000777.apple", appleToken));
  EXPECT_FALSE(sdk::IsDevelopmentCredential("fb-78", socialToken));
  EXPECT_FALSE(sdk::IsDevelopmentCredential("", sdk::DevelopmentAccessToken("")));

  ASSERT_TRUE(client->Send(SocialLogin("000777.apple", "Apple user", &appleToken)));
  auto reply = client->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msgid, PackCommand::SC_Login_Ret);
  sdk::ResetForTests();
}

struct BindReply {
  int result = -1;
  int64_t pid = 0;
  std::string name;
};

BindReply ReadBindReply(const std::shared_ptr<Package>& reply) {
  BindReply r;
  if (!reply || reply->msgid != PackCommand::SC_TouristFBLogin_Ret) return r;
  r.result = reply->ReadByte();
  if (r.result == 1) {
    r.pid = reply->ReadLong();
    r.name = reply->ReadString();
  } else {
    EXPECT_EQ(reply->ReadString(), "");
    r.name = reply->ReadString();
    EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
  }
  return r;
}

TEST_F(SessionTest, BindingGivesTheThreeOutcomesAndChecksTheCredential) {
  const std::string id = "fb-31";
  const std::string token = sdk::DevelopmentAccessToken(id);
  ASSERT_TRUE(client->Send(Binding(id, "Bea", token)));
  EXPECT_EQ(ErrorText(client->Next()), "not logged in");

  int64_t guest = LogIn("device-one");
  for (const std::string& credential : {std::string(), std::string("forged"), sdk::DevelopmentAccessToken("fb-32")}) {
    ASSERT_TRUE(client->Send(Binding(id, "Bea", credential)));
    EXPECT_EQ(ErrorText(client->Next()), "credential refused") << credential;
  }
  EXPECT_FALSE(server->Accounts().FindByLogin(1, id)) << "a refused binding binds nothing";

  // A new id becomes a second login of this account and takes the name.
  ASSERT_TRUE(client->Send(Binding(id, "Bea", token)));
  BindReply added = ReadBindReply(client->Next());
  EXPECT_EQ(added.result, 1);
  EXPECT_EQ(added.pid, guest);
  EXPECT_EQ(added.name, "Bea");
  // The same id again: result 1 and the record, nothing changed.
  ASSERT_TRUE(client->Send(Binding(id, "Other name", token)));
  BindReply again = ReadBindReply(client->Next());
  EXPECT_EQ(again.result, 1);
  EXPECT_EQ(again.pid, guest);
  EXPECT_EQ(again.name, "Bea");

  // Another account's id: result 0, an empty string and that account's name.
  RawHallClient other(server->Port());
  ASSERT_TRUE(other.Send(GuestLogin("device-two")));
  auto otherLogin = other.NextOf(PackCommand::SC_Login_Ret);
  ASSERT_TRUE(otherLogin);
  int64_t second = otherLogin->ReadLong();
  ASSERT_NE(second, guest);
  ASSERT_TRUE(other.Send(Binding(id, "Cid", token)));
  BindReply refused = ReadBindReply(other.Next());
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.name, "Bea");
  EXPECT_EQ(server->Accounts().Find(second)->name, "Guest" + std::to_string(second)) << "the other account is untouched";

  // Both logins now reach the first account.
  RawHallClient social(server->Port());
  ASSERT_TRUE(social.Send(SocialLogin(id, "")));
  auto viaSocial = social.NextOf(PackCommand::SC_Login_Ret);
  ASSERT_TRUE(viaSocial);
  EXPECT_EQ(viaSocial->ReadLong(), guest);
  EXPECT_EQ(LogIn("device-one"), guest);
  EXPECT_EQ(server->Accounts().Count(), 2);
}

TEST_F(SessionTest, TestEditsAreAnsweredOnlyWhenAllowed) {
  Package edit(PackCommand::CS_TestEdit);
  edit.Write(int32_t{10});
  edit.Write(int32_t{20});
  edit.Write(int32_t{2});
  int64_t pid = LogIn();
  ASSERT_TRUE(client->Send(edit));
  ASSERT_TRUE(server->WaitForReceived(5, 1, 2s));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto next = client->Next();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->msgid, PackCommand::SC_Heart) << "no reply to a refused test edit";
  EXPECT_EQ(LinesWith("test edit refused"), 1);
  EXPECT_EQ(server->Accounts().Find(pid)->exp, 0);

  struct Allow {
    const char* label;
    bool byOption;
  };
  for (const Allow& allow : {Allow{"control line", false}, Allow{"option", true}}) {
    if (allow.byOption) {
      HallOptions options;
      options.allowTestEdit = true;
      Start(options);
      pid = LogIn();
    } else {
      ASSERT_EQ(Control("testedit on"), "ok");
    }
    ASSERT_TRUE(client->Send(edit));
    auto reply = client->Next();
    ASSERT_TRUE(reply) << allow.label;
    ASSERT_EQ(reply->msgid, PackCommand::SC_TestEdit_Ret) << allow.label;
    EXPECT_EQ(reply->ReadInt(), 1);     // level
    EXPECT_EQ(reply->ReadInt(), 10);    // experience
    EXPECT_EQ(reply->ReadInt(), 1020);  // tickets
    ASSERT_EQ(reply->ReadInt(), 2);
    std::vector<std::pair<int32_t, int32_t>> items;
    for (int i = 0; i < 2; ++i) {
      int32_t id = reply->ReadInt();
      items.emplace_back(id, reply->ReadInt());
    }
    EXPECT_EQ(items, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 7}})) << allow.label;
    EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
    EXPECT_EQ(server->Accounts().Find(pid)->ticket, 1020) << "saved";
  }
  ASSERT_EQ(Control("testedit off"), "ok");
  ASSERT_TRUE(client->Send(edit));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto last = client->Next();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->msgid, PackCommand::SC_Heart);
}

TEST_F(SessionTest, RewardInfoComesFromTheRewardTable) {
  struct Case {
    std::string placement;
    int16_t tickets, items;
  };
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      ASSERT_TRUE(client->Send(WithString(PackCommand::CS_VideoRewardWillGetInfo, c.placement)));
      auto reply = client->Next();
      ASSERT_TRUE(reply) << c.placement;
      ASSERT_EQ(reply->msgid, PackCommand::SC_VideoRewardWillGetInfo_Ret);
      EXPECT_EQ(reply->ReadString(), c.placement);
      EXPECT_EQ(reply->ReadShort(), c.tickets) << c.placement;
      EXPECT_EQ(reply->ReadShort(), c.items) << c.placement;
      EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
    }
  };
  LogIn();
  check({{"Reward_daily", 5, 0}, {"Reward_main", 5, 0}, {"Reward_room", 5, 0}, {"Reward_bingo", 5, 0},
         {"Reward_level", 5, 0}, {"Reward_part", 5, 0}, {"Reward_unknown", 0, 0}, {"", 0, 0}});
  EXPECT_EQ(Control("reward Reward_main 7 2"), "ok");
  EXPECT_EQ(Control("reward Reward_level 0 0"), "ok");
  EXPECT_EQ(Control("reward Reward_new 1 0"), "ok");
  EXPECT_EQ(Control("reward Reward_main -1 0"), "error: reward PLACEMENT TICKETS ITEMS (0-32767 each)");
  EXPECT_EQ(Control("reward Reward_main 40000 0"), "error: reward PLACEMENT TICKETS ITEMS (0-32767 each)");
  check({{"Reward_main", 7, 2}, {"Reward_level", 0, 0}, {"Reward_new", 1, 0}});
}

TEST_F(SessionTest, ShowingAnAdUsesOneOfItsKindAndNeverGoesBelowZero) {
  int64_t pid = LogIn();
  Account a = *server->Accounts().Find(pid);
  a.adTuning[0] = 2;
  a.adTuning[1] = 1;
  a.adTuning[2] = 4;
  ASSERT_TRUE(server->Accounts().Save(a));
  struct Case {
    std::string placement;
    std::vector<int16_t> counts;
  };
  const std::vector<Case> cases = {
      {"Reward_main", {2, 0, 4}}, {"Reward_bingo", {2, 0, 4}}, {"Interstitial_end", {1, 0, 4}},
      {"reward_main", {0, 0, 4}}, {"", {0, 0, 4}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(client->Send(WithString(PackCommand::CS_ShowAdAndReduceTimes, c.placement)));
    auto reply = client->Next();
    ASSERT_TRUE(reply) << c.placement;
    ASSERT_EQ(reply->msgid, PackCommand::SC_ShowAdAndReduceTimes_Ret);
    std::vector<int16_t> counts;
    for (int i = 0; i < 3; ++i) counts.push_back(reply->ReadShort());
    EXPECT_EQ(counts, c.counts) << c.placement;
    EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
  }
  ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetAdsSource)));
  auto ads = client->Next();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->ReadShort(), 0) << "the ad tuning reply carries the counts left";
  EXPECT_EQ(ads->ReadShort(), 0);
  EXPECT_EQ(ads->ReadShort(), 4);
}

TEST_F(SessionTest, ChallengeProgressFollowsTheAccount) {
  ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetChangleProgress)));
  EXPECT_EQ(ErrorText(client->Next()), "not logged in");
  int64_t pid = LogIn();
  for (int16_t progress : {int16_t{0}, int16_t{3}}) {
    if (progress) {
      ASSERT_EQ(Control("account " + std::to_string(pid) + " challenge " + std::to_string(progress)), "ok");
    }
    ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetChangleProgress)));
    auto reply = client->Next();
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->msgid, PackCommand::SC_GetChangleProgress_Ret);
    EXPECT_EQ(reply->ReadShort(), progress);
    EXPECT_EQ(reply->m_iPosition, reply->m_Buffer.GetDataCount());
  }
}

// Requests whose replies come with other work: checked, logged, unanswered (128 has its reply 129). A short body is logged as
// bad; a longer one is served with a note.
TEST_F(SessionTest, AcceptedRequestsAreLoggedAndUnanswered) {
  Package longer = WithInt(PackCommand::CS_GetHalloweenProgress, 8);
  longer.Write(int16_t{1});
  struct Case {
    Package pack;
    std::string line;
  };
  const std::vector<Case> cases = {
      {Package(PackCommand::CS_RankInfo_Ret), "CS_RankInfo_Ret accepted"},
      {WithInt(PackCommand::CS_GetHalloweenProgress, 9), "CS_GetHalloweenProgress accepted (event 9)"},
      {WithString(PackCommand::CS_GetVideoReward, "Reward_room"), "CS_GetVideoReward accepted (placement Reward_room)"},
      {Package(PackCommand::CS_GetPlayInfomation), "bad CS_GetPlayInfomation: body too short"},
      {WithInt(PackCommand::CS_UserChooseCard, 1), "bad CS_UserChooseCard: body too short"},
      {longer, "2 bytes after the body of CS_GetHalloweenProgress, ignored"},
  };
  for (const Case& c : cases) ASSERT_TRUE(client->Send(c.pack));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto reply = client->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msgid, PackCommand::SC_Heart) << "nothing answered before the heartbeat";
  for (const Case& c : cases) EXPECT_EQ(LinesWith(c.line), 1) << c.line;
  EXPECT_EQ(LinesWith("CS_GetHalloweenProgress accepted (event 8)"), 1) << "the longer body is still served";
}

TEST_F(SessionTest, ShortSessionRequestsChangeNothing) {
  int64_t pid = LogIn();
  ASSERT_EQ(Control("testedit on"), "ok");
  Package shortEdit(PackCommand::CS_TestEdit);
  shortEdit.Write(int32_t{10});
  shortEdit.Write(int32_t{20});
  Package shortCompensate(PackCommand::CS_UserCompensate);
  shortCompensate.Write(int16_t{7});
  Package cutString(PackCommand::CS_ShowAdAndReduceTimes);
  cutString.Write(uint16_t{10});
  cutString.Write(uint8_t{'R'});
  for (const Package* p : {&shortEdit, &shortCompensate, &cutString}) ASSERT_TRUE(client->Send(*p));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto reply = client->Next();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->msgid, PackCommand::SC_Heart);
  EXPECT_EQ(LinesWith("body too short"), 3);
  Account a = *server->Accounts().Find(pid);
  EXPECT_EQ(a.ticket, 1000);
  EXPECT_EQ(a.exp, 0);
  EXPECT_EQ(a.adTuning[0], 3);
  EXPECT_EQ(a.adTuning[1], 10);
}

TEST_F(SessionTest, NoCredentialOrGuestIdReachesTheLog) {
  const std::string guest = "5e1f0c2a-guest-id-0001";
  const std::string id = "fb-4141";
  const std::string token = sdk::DevelopmentAccessToken(id);
  const std::string forged = "forged-secret-token";
  LogIn(guest);
  ASSERT_TRUE(client->Send(Binding(id, "Dee", forged)));
  ASSERT_TRUE(client->Send(Binding(id, "Dee", token)));
  ASSERT_TRUE(client->Send(SocialLogin(id, "Dee", &forged)));
  ASSERT_TRUE(client->Send(SocialLogin(id, "Dee")));
  ASSERT_TRUE(client->NextOf(PackCommand::SC_TouristFBLogin_Ret));
  ASSERT_TRUE(client->NextOf(PackCommand::SC_Login_Ret));
  ASSERT_GE(Lines().size(), 4u);
  for (const std::string& line : Lines()) {
    EXPECT_EQ(line.find(guest), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find(forged), std::string::npos) << line;
  }
}

TEST_F(SessionTest, ControlLinesOfTheSession) {
  int64_t pid = LogIn();
  const std::string account = "account " + std::to_string(pid) + " ";
  struct Case {
    std::string line, answer;
  };
  const std::vector<Case> cases = {
      {"testedit maybe", "error: testedit on|off"},
      {"lobby", "error: lobby HOST PORT (\"\" for no host) or lobby self"},
      {"lobby host 70000", "error: lobby HOST PORT (\"\" for no host) or lobby self"},
      {"heartbeat-delay -5", "error: heartbeat-delay takes milliseconds"},
      {"drop 101", "error: drop CMD N"},
      {"dailytask last 3", "error: dailytask CONN VALUE TASK"},
      {"dailytask 9 3 2", "error: no such connection"},
      {"challenge last 40000", "error: challenge CONN VALUE"},
      {"error last", "error: error CONN TEXT"},
      {"account 99999 level 3", "error: no account 99999"},
      {"account x level 3", "error: account PID KEY VALUE"},
      {account + "colour 3", "error: unknown account key colour (name, level, exp, ticket, gift, dailyAward, holiday, "
                             "petRound, extension, challenge, consume, recommend, entries, activities)"},
      {account + "level 40000", "error: level takes a whole number from -32768 to 32767"},
      {account + "extension 256", "error: extension takes a whole number from 0 to 255"},
      {account + "entries [[6]]", "error: entries: each hall entry is [id, countDown]"},
      {account + "consume [1, \"a\"]", "error: consume: an entry must be a whole number from -32768 to 32767"},
      {account + "recommend 5", "error: recommend: a JSON array is expected"},
      {account + "name \"\"", "error: name must not be empty"},
      {account + "name Ann Lee", "ok"},
      {account + "gift \"\"", "ok"},
      {account + "activities [[1, 2, 3], [4, 5, 6]]", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(Control(c.line), c.answer) << c.line;
  Account a = *server->Accounts().Find(pid);
  EXPECT_EQ(a.name, "Ann Lee") << "a value is the rest of the line";
  EXPECT_EQ(a.level, 1) << "a refused value changes nothing";
  EXPECT_EQ(a.activities, (std::vector<LimitedActivity>{{1, 2, 3}, {4, 5, 6}}));

  // Pushes reach the connection as they are.
  EXPECT_EQ(Control("dailytask last 5 3"), "ok");
  EXPECT_EQ(Control("challenge 1 4"), "ok");
  EXPECT_EQ(Control("error last Server  resting, back soon"), "ok");
  auto task = client->Next();
  ASSERT_TRUE(task);
  ASSERT_EQ(task->msgid, PackCommand::SC_DailyTaskFinish_Ret);
  EXPECT_EQ(task->ReadShort(), 5);
  EXPECT_EQ(task->ReadShort(), 3);
  auto challenge = client->Next();
  ASSERT_TRUE(challenge);
  ASSERT_EQ(challenge->msgid, PackCommand::SC_GetChangleProgressFromDayChangle_Ret);
  EXPECT_EQ(challenge->ReadShort(), 4);
  EXPECT_EQ(ErrorText(client->Next()), "Server  resting, back soon");
}

TEST_F(SessionTest, LobbyAddressOfLaterRecords) {
  struct Case {
    std::string line;
    std::string host;
    int port;  // -1: the server's own
  };
  const std::vector<Case> cases = {
      {"lobby lobby.example-dev.net 9100", "lobby.example-dev.net", 9100},
      {"lobby bad_host! 0", "bad_host!", 0},
      {"lobby \"\" 9100", "", 9100},
      {"lobby self", "127.0.0.1", -1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Control(c.line), "ok") << c.line;
    ASSERT_TRUE(client->Send(GuestLogin("lobby-device")));
    auto reply = client->NextOf(PackCommand::SC_Login_Ret);
    ASSERT_TRUE(reply);
    records::ReadRecord r = records::ReadAccountRecord(*reply);
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.lobbyHost, c.host) << c.line;
    EXPECT_EQ(r.lobbyPort, c.port < 0 ? server->Port() : c.port) << c.line;
  }
}

TEST_F(SessionTest, DroppedRepliesAndDelayedHeartbeats) {
  // By the request's number or by the reply's: the next N go unanswered, then replies come again.
  ASSERT_EQ(Control("drop 101 1"), "ok");
  ASSERT_TRUE(client->Send(GuestLogin("drop-device")));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto first = client->Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->msgid, PackCommand::SC_Heart) << "the login reply was held back";
  ASSERT_TRUE(client->Send(GuestLogin("drop-device")));
  EXPECT_TRUE(client->NextOf(PackCommand::SC_Login_Ret));

  ASSERT_EQ(Control("drop 138 2"), "ok");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetChangleProgress)));
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  auto progress = client->Next();
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->msgid, PackCommand::SC_GetChangleProgress_Ret) << "the third is answered";
  auto heart = client->Next();
  ASSERT_TRUE(heart);
  EXPECT_EQ(heart->msgid, PackCommand::SC_Heart);
  EXPECT_EQ(LinesWith("held back"), 3);

  // The heartbeat delay holds back heartbeat replies only: a later request's reply overtakes them.
  ASSERT_EQ(Control("heartbeat-delay 400"), "ok");
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetChangleProgress)));
  auto overtaking = client->Next();
  ASSERT_TRUE(overtaking);
  EXPECT_EQ(overtaking->msgid, PackCommand::SC_GetChangleProgress_Ret);
  auto late = client->Next();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->msgid, PackCommand::SC_Heart);
  ASSERT_EQ(Control("heartbeat-delay 0"), "ok");
  ASSERT_TRUE(client->Send(Package(PackCommand::SC_Heart)));
  ASSERT_TRUE(client->Send(Package(PackCommand::CS_GetChangleProgress)));
  auto inOrder = client->Next();
  ASSERT_TRUE(inOrder);
  EXPECT_EQ(inOrder->msgid, PackCommand::SC_Heart);
}

}  // namespace
}  // namespace devserver
