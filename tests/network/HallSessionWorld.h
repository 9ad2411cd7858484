// The hall session's world for tests: the hall-interface world with recording hook members standing
// in for the layers above, the tables and the log's secrets reset, a fixed device id, and, on
// demand, the development hall server in-process with a hall connection opened to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/HallServer.h"
#include "network/NetLobby.h"
#include "network/Package.h"
#include "network/UiHooks.h"
#include "support/HallUiWorld.h"

namespace bingo {
struct SystemUIBtnModel;
}

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// One call of the pop-up queue's AddPush.
struct QueuedPush {
  int32_t abName = 0;
  std::string localPath;
  std::string prefabName;
  int32_t msgId = 0;
  bool hasPack = false;
  std::function<void()> doSth;
  bool insertToFirst = false;
  bool showBlackBgAlph = false;
  int32_t type = 0;
  bool isClearBgBeforeShow = false;
};

// What the hook members were asked to do, in order.
struct HookRecorder {
  std::vector<std::string> calls;
  std::vector<QueuedPush> pushes;
  std::vector<std::shared_ptr<bingo::SystemUIBtnModel>> recommended;
  std::vector<bingo::DisconnUIType> layouts;
  bool blackBgActive = false;
  engine::Ref<engine::SceneObject> blackBg;
  // When set, ShowDisconnect and HideDisconnect also show and hide it, as the top overlay does.
  engine::Ref<engine::SceneObject> disconnectPanel;

  int Count(const std::string& name) const;
  void Clear();
  // Fills every member of the hook set that this recorder answers.
  void Install();
};

class HallSessionWorld : public HallUiWorld {
 public:
  // A received packet with this command and body, its cursor on the body.
  static std::shared_ptr<bingo::Package> FromBody(bingo::PackCommand command, const Bytes& body);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The development hall server and a hall connection whose first open has been handled.
  void OpenSession();
  // The bodies of one command the server received, in order.
  std::vector<Bytes> ReceivedBodies(int32_t command) const;
  // The body (after the command) of a packet the client built.
  static Bytes BodyOf(const bingo::Package& pack);
  // A client-built packet in the form the receive thread makes of a frame (header first).
  static std::shared_ptr<bingo::Package> Incoming(const bingo::Package& pack);
  // Queues the reply on the connection and runs frames until it has been dispatched (a handler that
  // throws still counts: the later handlers of the same message do not run).
  void Deliver(const bingo::Package& pack);
  // Sends the frame from the server and runs frames until the connection has dispatched it.
  bool SendAndDispatch(const bingo::Package& pack);
  // Runs frames until the server has received count messages of the command.
  bool PumpUntilReceived(int32_t command, size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

  HookRecorder hooks;
  std::unique_ptr<devserver::HallServer> server;
  bingo::NetLobby* lobby = nullptr;
};

}  // namespace testsupport
