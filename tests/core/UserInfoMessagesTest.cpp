// The root object's user-info handlers of 129, 135, 169 and 213: what each sets in the player state,
// the one 1004 refresh after each, the level-up flag only in the game scene, a body that runs past
// the packet's capacity changing nothing, and the handler identity that its destruction removes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/PackCommand.h"
#include "network/Player.h"

namespace {

using bingo::Package;
using bingo::PackCommand;
using bingo::Player;
using bingo::PlayerCurrentScene;

// The refresh command as a plain number, the form that Listen takes and that the mid of a heard
// message is compared with.
constexpr int32_t kRefresh = static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI);

// A snapshot of the player state that the four handlers may touch. Cases compare it as a whole, so
// a handler that writes a field it should leave alone fails as surely as one that misses a field.
// The cases fill it by position, so a change in the member order must be carried into each of
// them.
struct PlayerView {
  int32_t iconId, level, exp, ticket, oldTicketNum, itemNum, oldItenNum;
  std::map<int32_t, int32_t> itemDict;
  bool showLevelUpModel;
  bool operator==(const PlayerView&) const = default;
};

// Copies the static fields in the order in which PlayerView declares them. Neighbouring fields
// share a type, so a swapped pair would compile and compare the wrong values.
PlayerView Now() {
  return {Player::iconId,  Player::level,      Player::exp,      Player::ticket,          Player::oldTicketNum,
          Player::itemNum, Player::oldItenNum, Player::itemDict, Player::showLevelUpModel};
}

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on two views fails, so it
// must stay in the namespace of PlayerView. Without it the failure would show raw bytes.
void PrintTo(const PlayerView& v, std::ostream* os) {
  *os << "icon " << v.iconId << " level " << v.level << " exp " << v.exp << " ticket " << v.ticket << " old "
      << v.oldTicketNum << " itemNum " << v.itemNum << " oldItenNum " << v.oldItenNum << " items {";
  for (const auto& [id, n] : v.itemDict) *os << id << ":" << n << " ";
  *os << "} levelUp " << v.showLevelUpModel;
}

// The state before every case: three items (8 pieces), 100 tickets, level 1, in the hall.
void StartingState() {
  Player::iconId = 0;
  Player::level = 1;
  Player::exp = 0;
  Player::ticket = 100;
  Player::oldTicketNum = 0;
  // The count 7 differs from the 3 + 5 = 8 pieces in itemDict. An oldItenNum of 8 after a message
  // therefore shows that the old count was summed from the dictionary and not copied from itemNum.
  Player::itemNum = 7;
  Player::oldItenNum = 0;
  Player::itemDict = {{1, 3}, {2, 5}};
  Player::showLevelUpModel = false;
  Player::currentScene = PlayerCurrentScene::PlayerAtHallScene;
}

// A message as the receive thread makes it: the whole frame, cursor on the first body byte.
std::shared_ptr<Package> Received(const Package& written) {
  auto frame = written.GetBuffer();
  return std::make_shared<Package>(frame, static_cast<int>(frame.size()));
}

// Writes only the id and count pairs, each number in 16 bits. The number of pairs is left to the
// caller because its width depends on the command: 16 bits in 129 and 169, 32 bits in 135.
void Pairs(Package& p, std::vector<std::pair<int16_t, int16_t>> pairs) {
  for (auto [id, n] : pairs) {
    p.Write(id);
    p.Write(n);
  }
}

class UserInfoMessages : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    lobby = MakeLobby();
    Listen(kRefresh);
    engine::Runtime::RunFrames(1);  // the root object starts and registers its handlers
    // Comes last, so that whatever the start-up frame did to the player state is overwritten.
    StartingState();
  }

  // Delivers the message through the hall connection and runs until its refresh would have come.
  void Deliver(const std::shared_ptr<Package>& pack) {
    // Drops what earlier deliveries caused, so that Refreshes counts for this message alone.
    heard.clear();
    lobby->PushPackage(pack);
    engine::Runtime::RunFrames(3);
  }

  int Refreshes() const {
    int n = 0;
    for (const auto& p : heard) n += p->mid == kRefresh;
    return n;
  }

  bingo::NetLobby* lobby = nullptr;
};

TEST_F(UserInfoMessages, EachCommandSetsThePlayerStateAsItsBodySaysAndRefreshesOnce) {
  struct Case {
    const char* name;
    // A factory and not a finished packet: each message is built when its case runs.
    std::function<std::shared_ptr<Package>()> message;
    // The full state expected afterwards, with the fields that must keep their starting values.
    PlayerView after;
  };
  const std::vector<Case> cases = {
      {"129 user info",
       [] {
         // The pairs are merged into the starting items: 2 goes from 5 to 9, 7 is added and 1
         // keeps its 3. The old values are taken before the new ones are stored, giving 100
         // tickets and 3 + 5 = 8 pieces, while itemNum becomes the announced count 2.
         Package p(PackCommand::SC_GetUserInfo_Ret);
         p.Write(int32_t{12});
         p.Write(int16_t{5});
         p.Write(int32_t{340});
         p.Write(int32_t{900});
         p.Write(int16_t{2});
         Pairs(p, {{2, 9}, {7, 1}});
         return Received(p);
       },
       {12, 5, 340, 900, 100, 2, 8, {{1, 3}, {2, 9}, {7, 1}}, false}},
      {"129 without items keeps them and sets the count 0",
       [] {
         Package p(PackCommand::SC_GetUserInfo_Ret);
         p.Write(int32_t{3});
         p.Write(int16_t{2});
         p.Write(int32_t{10});
         p.Write(int32_t{90});
         p.Write(int16_t{0});
         return Received(p);
       },
       {3, 2, 10, 90, 100, 0, 8, {{1, 3}, {2, 5}}, false}},
      {"135 base update replaces the items, not their count",
       [] {
         Package p(PackCommand::SC_BaseUpdate_Ret);
         p.Write(int32_t{450});
         // The count is 32 bits wide here. It only says how many pairs follow: itemNum stays 7
         // although one pair is sent.
         p.Write(int32_t{1});
         Pairs(p, {{3, 4}});
         return Received(p);
       },
       {0, 1, 0, 450, 100, 7, 8, {{3, 4}}, false}},
      {"169 item update",
       [] {
         // No ticket field is in this body, so ticket and oldTicketNum keep 100 and 0. The old
         // piece count still becomes 8, and the dictionary is replaced, so item 2 disappears.
         Package p(PackCommand::SC_ItemUpdate_Ret);
         p.Write(int16_t{2});
         Pairs(p, {{1, 1}, {5, 6}});
         return Received(p);
       },
       {0, 1, 0, 100, 0, 7, 8, {{1, 1}, {5, 6}}, false}},
      {"169 without items empties the list",
       [] {
         // A count of 0 is a real, empty list here, unlike in 129, where it leaves the dictionary
         // as it was.
         Package p(PackCommand::SC_ItemUpdate_Ret);
         p.Write(int16_t{0});
         return Received(p);
       },
       {0, 1, 0, 100, 0, 7, 8, {}, false}},
      {"213 level-up in the hall",
       [] {
         Package p(PackCommand::SC_GetLevelUpMessage);
         p.Write(int16_t{9});
         p.Write(int32_t{20});
         return Received(p);
       },
       {0, 9, 20, 100, 0, 7, 0, {{1, 3}, {2, 5}}, false}},
      {"213 missing its last field within the capacity reads it as 0",
       [] {
         // The missing four bytes still lie within the packet's capacity, so the read gives 0 and
         // does not fail. Level 4 is applied and the refresh is sent as for a complete message.
         Package p(PackCommand::SC_GetLevelUpMessage);
         p.Write(int16_t{4});
         return Received(p);
       },
       {0, 4, 0, 100, 0, 7, 0, {{1, 3}, {2, 5}}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Player is static, so without this each case would start from the result of the one before.
    StartingState();
    Deliver(c.message());
    EXPECT_EQ(Now(), c.after);
    EXPECT_EQ(Refreshes(), 1);
  }
}

TEST_F(UserInfoMessages, TheLevelUpFlagIsSetOnlyInTheGameScene) {
  for (auto scene : {PlayerCurrentScene::PlayerAtGameScene, PlayerCurrentScene::PlayerAtHallScene,
                     PlayerCurrentScene::PlayerAtReadyScene}) {
    SCOPED_TRACE(static_cast<int>(scene));
    // The game scene runs first and raises the flag. Without the reset it would still be up in the
    // hall and ready cases.
    StartingState();
    Player::currentScene = scene;
    Package p(PackCommand::SC_GetLevelUpMessage);
    p.Write(int16_t{6});
    p.Write(int32_t{1});
    Deliver(Received(p));
    EXPECT_EQ(Player::level, 6);
    EXPECT_EQ(Player::showLevelUpModel, scene == PlayerCurrentScene::PlayerAtGameScene);
  }
}

// The good fields at the front of each body must not be applied either. In 129, for example, icon
// 12 is readable before the pairs run out, yet the icon has to stay 0.
TEST_F(UserInfoMessages, ABodyThatRunsPastTheCapacityChangesNothing) {
  struct Case {
    const char* name;
    PackCommand command;
    std::function<void(Package&)> write;
  };
  // Each announces more pairs than the 1024-byte packet can hold, after two real ones.
  const std::vector<Case> cases = {
      {"129", PackCommand::SC_GetUserInfo_Ret,
       [](Package& p) {
         p.Write(int32_t{12});
         p.Write(int16_t{5});
         p.Write(int32_t{340});
         p.Write(int32_t{900});
         // 400 pairs of 4 bytes need 1600 bytes, more than the packet holds.
         p.Write(int16_t{400});
         Pairs(p, {{2, 9}, {7, 1}});
       }},
      {"135", PackCommand::SC_BaseUpdate_Ret,
       [](Package& p) {
         p.Write(int32_t{450});
         p.Write(int32_t{100000});
         Pairs(p, {{3, 4}, {4, 4}});
       }},
      {"169", PackCommand::SC_ItemUpdate_Ret,
       [](Package& p) {
         // 300 pairs of 4 bytes need 1200 bytes, which is still too many for 1024.
         p.Write(int16_t{300});
         Pairs(p, {{1, 1}, {5, 6}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartingState();
    const PlayerView before = Now();
    Package p(c.command);
    c.write(p);
    // The log is emptied so that the counts of exactly one line belong to this case.
    log.Clear();
    Deliver(Received(p));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_EQ(Logged("body shorter than its fields"), 1);
    EXPECT_EQ(Logged(bingo::PackCommandText(c.command)), 1) << "the one line names the command";
  }
}

TEST_F(UserInfoMessages, AnotherHandlerOf129RunsAfterTheRootObjectsAndOutlivesIt) {
  std::vector<std::string> order;
  // The address of order together with the label identifies this handler, and the same two values
  // remove it at the end. The handler records the icon it sees, which tells whether the root
  // object's handler has already run.
  bingo::NetEventHandler::AddNetEvent(PackCommand::SC_GetUserInfo_Ret,
                                      bingo::PackageEventHandler{{&order, "other"}, [&](const std::shared_ptr<Package>&) {
                                                                   order.push_back(std::to_string(Player::iconId));
                                                                 }});
  auto userInfo = [](int32_t icon) {
    Package p(PackCommand::SC_GetUserInfo_Ret);
    // The icon alone is enough: the remaining fields lie within the capacity and read as 0, so no
    // items follow.
    p.Write(icon);
    return Received(p);
  };
  Deliver(userInfo(21));
  EXPECT_EQ(order, std::vector<std::string>{"21"}) << "the root object's handler ran first";

  engine::Destroy(gm);
  // The frame lets the destruction take effect before the handlers are counted.
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(bingo::NetEventHandler::HandlerCount(static_cast<int32_t>(PackCommand::SC_GetUserInfo_Ret)), 1u);
  for (auto command : {PackCommand::SC_BaseUpdate_Ret, PackCommand::SC_ItemUpdate_Ret, PackCommand::SC_GetLevelUpMessage})
    EXPECT_EQ(bingo::NetEventHandler::HandlerCount(static_cast<int32_t>(command)), 0u) << bingo::PackCommandText(command);
  // Icon 33 is sent, but nobody stores it any more, so the remaining handler records 21 a second
  // time.
  Deliver(userInfo(33));
  EXPECT_EQ(order, (std::vector<std::string>{"21", "21"})) << "the other handler stays; the root object's is gone";
  EXPECT_EQ(Refreshes(), 0);
  // The handler refers to the local vector order, so it must be gone before the test returns. The
  // function is left null because the owner and label name the handler.
  bingo::NetEventHandler::RomoveNetEvent(PackCommand::SC_GetUserInfo_Ret, bingo::PackageEventHandler{{&order, "other"}, nullptr});
}

}  // namespace
