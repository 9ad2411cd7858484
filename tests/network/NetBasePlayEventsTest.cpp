// Each dispatched message becomes a play event: "recv" for the server's, "local" for the client's
// own events, never the heartbeat replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/PlayEvents.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "network/NetBase.h"
#include "network/NetEventHandler.h"

namespace {

using bingo::NetBase;
using bingo::Package;
using bingo::PackCommand;

class NetBasePlayEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    bingo::NetEventHandler::ResetForTests();
    net = engine::SceneObject::Create("Net")->Add<NetBase>();
  }
  void TearDown() override {
    // The subscriber holds references to a test's local vectors, so it has to be removed before
    // anything else is dispatched.
    engine::PlayEvents::ResetForTests();
    engine::Runtime::Reset();
    bingo::NetEventHandler::ResetForTests();
  }
  // Queues all messages first, then calls UpdatePackage once per message, because one call
  // dispatches one message. No frames are run.
  void DispatchAll(const std::vector<int32_t>& commands) {
    for (int32_t c : commands) net->PushPackage(std::make_shared<Package>(c));
    for (size_t i = 0; i < commands.size(); ++i) net->UpdatePackage();
  }

  NetBase* net = nullptr;
};

TEST_F(NetBasePlayEvents, DispatchedMessagesArePostedByOriginWithoutHeartbeats) {
  std::vector<std::string> lines;
  std::vector<std::string> handled;
  bingo::NetEventHandler::AddNetEvent(PackCommand::SC_Error_Ret,
                                      bingo::PackageEventHandler{bingo::HandlerKey{this, "h"}, [&](const std::shared_ptr<Package>&) {
                                        // Notes how many lines existed when the handler ran, which
                                        // reveals whether the play event was posted before or
                                        // after it.
                                        handled.push_back("after " + std::to_string(lines.size()) + " lines");
                                      }});
  DispatchAll({400});
  EXPECT_EQ(handled, std::vector<std::string>{"after 0 lines"}) << "nothing posted without a subscriber";

  engine::PlayEvents::Subscribe([&](std::string_view kind, std::string_view detail) {
    lines.push_back(std::string(kind) + " " + std::string(detail));
  });
  // Five messages give four lines, as SC_Heart is left out. 400 is SC_Error_Ret, and 1037 appears
  // as a bare number because no name is printed for it.
  DispatchAll({static_cast<int32_t>(PackCommand::SC_Login_Ret), static_cast<int32_t>(PackCommand::SC_Heart), 400,
               static_cast<int32_t>(PackCommand::CC_RefreshUserInfoShowUI), 1037});
  EXPECT_EQ(lines, (std::vector<std::string>{"recv 101 SC_Login_Ret", "recv 400 SC_Error_Ret",
                                             "local 1004 CC_RefreshUserInfoShowUI", "local 1037"}));
  // When the handler for 400 ran, the login's line and its own were already there, hence 2.
  EXPECT_EQ(handled.back(), "after 2 lines") << "the line comes before the handlers run";
}

}  // namespace
