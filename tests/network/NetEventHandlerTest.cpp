/*
 * Checks the static table that maps a command number to an ordered list of handlers and runs them
 * for a dispatched packet. Handlers made by Recorder append their name to calls, so a test
 * registers handlers, dispatches a message and compares that vector with the expected order. The
 * table outlives a single test, which is why the fixture empties it on both sides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/NetEventHandler.h"
#include "support/LogCapture.h"

namespace bingo {
namespace {

class Dispatch : public ::testing::Test {
 protected:
  // Recorder's lambdas capture this fixture, so a handler left in the table would point at a
  // destroyed object once the test ends.
  void SetUp() override { NetEventHandler::ResetForTests(); }
  void TearDown() override { NetEventHandler::ResetForTests(); }

  // Equality goes by the key of owner and name, not by the lambda. A second Recorder(&a, "A")
  // therefore matches one registered earlier and can be used to remove it.
  PackageEventHandler Recorder(const void* owner, std::string name) {
    return PackageEventHandler{HandlerKey{owner, name}, [this, name](const std::shared_ptr<Package>&) { calls.push_back(name); }};
  }
  static std::shared_ptr<Package> Message(int32_t command) { return std::make_shared<Package>(command); }

  std::vector<std::string> calls;
  // Only their addresses matter: they stand for two distinct owners.
  int a = 0, b = 0;
};

TEST_F(Dispatch, RunsHandlersInRegistrationOrderAndRemovesTheLastEqualOne) {
  testsupport::LogCapture log;
  NetEventHandler::AddNetEvent(101, Recorder(&a, "A"));
  NetEventHandler::AddNetEvent(101, Recorder(&b, "B"));
  NetEventHandler::AddNetEvent(101, Recorder(&a, "A"));
  NetEventHandler::DispatchEvent(Message(101));
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A"}));

  calls.clear();
  // From A, B, A this takes the final A and leaves A, B. The next two calls match nothing, one by
  // key and one by command.
  NetEventHandler::RomoveNetEvent(101, Recorder(&a, "A"));
  NetEventHandler::RomoveNetEvent(101, Recorder(&b, "Other"));  // not registered: no change
  NetEventHandler::RomoveNetEvent(202, Recorder(&b, "B"));
  NetEventHandler::DispatchEvent(Message(101));
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"})) << "the last occurrence went";

  NetEventHandler::RomoveNetEvent(101, Recorder(&a, "A"));
  NetEventHandler::RomoveNetEvent(101, Recorder(&b, "B"));
  EXPECT_EQ(NetEventHandler::handlerDict().count(101), 0u) << "an emptied list drops its entry";
  NetEventHandler::DispatchEvent(Message(101));
  EXPECT_EQ(log.Count("收到没有监听的消息:SC_Login_Ret"), 1);
  NetEventHandler::DispatchEvent(Message(182));
  EXPECT_EQ(log.Count("收到没有监听的消息:182"), 1) << "a number without a name is logged as the number";
}

TEST_F(Dispatch, ChangesDuringDispatchCountFromTheNextMessage) {
  // Created without a call first, because the lambda has to refer to self in order to remove it.
  PackageEventHandler self{HandlerKey{&a, "Self"}, nullptr};
  self.call = [&](const std::shared_ptr<Package>&) {
    calls.push_back("Self");
    NetEventHandler::RomoveNetEvent(5, self);
    NetEventHandler::AddNetEvent(5, Recorder(&b, "Late"));
  };
  NetEventHandler::AddNetEvent(5, self);
  NetEventHandler::AddNetEvent(5, Recorder(&b, "After"));
  // The running pass keeps the list it began with: Self, After. Meanwhile the table becomes After,
  // Late, which the second message sees.
  NetEventHandler::DispatchEvent(Message(5));
  EXPECT_EQ(calls, (std::vector<std::string>{"Self", "After"}));
  calls.clear();
  NetEventHandler::DispatchEvent(Message(5));
  EXPECT_EQ(calls, (std::vector<std::string>{"After", "Late"}));
}

TEST_F(Dispatch, AnErrorEndsThatMessageOnlyAndReachesTheCaller) {
  NetEventHandler::AddNetEvent(400, Recorder(&a, "First"));
  NetEventHandler::AddNetEvent(400, PackageEventHandler{HandlerKey{&a, "Reads"}, [](const std::shared_ptr<Package>& p) {
                                                          // Four bytes starting at 1023 run past the packet's
                                                          // capacity, so ReadInt throws out_of_range.
                                                          p->m_iPosition = 1023;
                                                          p->ReadInt();
                                                        }});
  NetEventHandler::AddNetEvent(400, Recorder(&b, "Never"));
  NetEventHandler::AddNetEvent(4, Recorder(&b, "Heart"));
  EXPECT_THROW(NetEventHandler::DispatchEvent(Message(400)), std::out_of_range);
  EXPECT_EQ(calls, (std::vector<std::string>{"First"}));
  NetEventHandler::DispatchEvent(Message(4));
  EXPECT_EQ(calls, (std::vector<std::string>{"First", "Heart"}));
}

TEST_F(Dispatch, HandlersShareOnePacketAndSeeCommandChanges) {
  auto pack = Message(170);
  pack->Write(int32_t{77});
  std::shared_ptr<Package> kept;
  NetEventHandler::AddNetEvent(170, PackageEventHandler{HandlerKey{&a, "Keep"}, [&](const std::shared_ptr<Package>& p) { kept = p; }});
  NetEventHandler::DispatchEvent(pack);
  // Comparing pointers shows that the handler got the very packet that was dispatched, not a copy.
  EXPECT_EQ(kept.get(), pack.get());
  kept->msgid = PackCommand::CC_PushRankAward;
  NetEventHandler::AddNetEvent(PackCommand::CC_PushRankAward, Recorder(&b, "Rank"));
  NetEventHandler::DispatchEvent(kept);
  EXPECT_EQ(calls, (std::vector<std::string>{"Rank"})) << "dispatch follows msgid";
}

}  // namespace
}  // namespace bingo
