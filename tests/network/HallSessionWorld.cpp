/*
 * Runs a real hall connection against an in-process server and records what the network layer asks
 * of the interface. SetUp installs the recorder, and OpenSession must then run before the helpers
 * that use server or lobby, unless a test sets those itself. Deliver puts a packet straight into
 * the connection's queue, while SendAndDispatch sends it over the server's socket; both add a
 * temporary handler to learn when it was dispatched. TearDown resets the runtime before it
 * destroys the server.
 */
#include "HallSessionWorld.h"

#include <thread>

#include "config/csvMod_Activity.h"
#include "config/csvSystemUIBtnModel.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/Runtime.h"
#include "network/NetEventHandler.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace testsupport {

int HookRecorder::Count(const std::string& name) const {
  int n = 0;
  for (const std::string& call : calls) n += call == name;
  return n;
}

// Empties the records only. blackBgActive, blackBg and disconnectPanel are settings made by the
// test and survive.
void HookRecorder::Clear() {
  calls.clear();
  pushes.clear();
  recommended.clear();
  layouts.clear();
}

// The hooks capture this recorder, so it has to outlive every call made through them.
void HookRecorder::Install() {
  auto& h = bingo::UiHooks::Current();
  // Makes a hook that records nothing but its name. The closure keeps the bare pointer, which is
  // fine for the string literals passed here but not for a temporary.
  auto note = [this](const char* name) {
    return [this, name] { calls.emplace_back(name); };
  };
  h.AddPush = [this](int32_t abName, const std::string& localPath, const std::string& prefabName, int32_t msgId,
                     std::shared_ptr<bingo::Package> pack, std::function<void()> doSth, bool insertToFirst,
                     bool showBlackBgAlph, int32_t type, bool isClearBgBeforeShow) {
    calls.emplace_back("AddPush");
    // Of the pack only its presence is kept. The action is moved in unexecuted, so a test can run
    // it later.
    pushes.push_back(QueuedPush{abName, localPath, prefabName, msgId, pack != nullptr, std::move(doSth), insertToFirst,
                                showBlackBgAlph, type, isClearBgBeforeShow});
  };
  h.ShowPush = note("ShowPush");
  h.CloseAndShowNext = note("CloseAndShowNext");
  // The two queries leave no entry in calls, so polling them does not disturb tests that expect
  // calls to be empty.
  h.GetBlackBg = [this] { return blackBg; };
  h.BlackBgActive = [this] { return blackBgActive; };
  h.ShowProgressUI = note("ShowProgressUI");
  h.HiddenProgressUI = note("HiddenProgressUI");
  h.ShowDisconnect = [this] {
    calls.emplace_back("ShowDisconnect");
    if (disconnectPanel) disconnectPanel->SetActive(true);
  };
  h.HideDisconnect = [this] {
    calls.emplace_back("HideDisconnect");
    if (disconnectPanel) disconnectPanel->SetActive(false);
  };
  h.SetDisconnectType = [this](bingo::DisconnUIType type) {
    calls.emplace_back("SetDisconnectType");
    layouts.push_back(type);
  };
  h.ShowDailyProgressWithDownAnimation = note("ShowDailyProgressWithDownAnimation");
  h.ShowUIadvertising = note("ShowUIadvertising");
  h.LoadHallScene = note("LoadHallScene");
  h.LoadReadyScene = note("LoadReadyScene");
  h.AddRecommendModel = [this](std::shared_ptr<bingo::SystemUIBtnModel> row) {
    calls.emplace_back("AddRecommendModel");
    recommended.push_back(std::move(row));
  };
}

void HallSessionWorld::SetUp() {
  HallUiWorld::SetUp();
  engine::Log::ClearSecrets();
  bingo::csvSystemUIBtnModel::Reset();
  bingo::csvMod_Activity::Reset();
  engine::Device::SetUniqueIdentifier(std::string("device-4711"));
  hooks.Install();
}

void HallSessionWorld::TearDown() {
  // The connection's thread stops before the server goes.
  engine::Runtime::Reset();
  server.reset();
  bingo::csvSystemUIBtnModel::Reset();
  bingo::csvMod_Activity::Reset();
  // Lets time run again in case a test froze it, so the next test does not inherit a stopped
  // clock.
  engine::Clock::UnfreezeNow();
  HallUiWorld::TearDown();
  engine::Log::ClearSecrets();
}

void HallSessionWorld::OpenSession() {
  server = StartHallServer();
  ASSERT_TRUE(server);
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  lobby->ConnectServer("127.0.0.1", server->Port());
  ASSERT_TRUE(PumpUntil([] { return bingo::NetLobby::hallNetHasOpen; })) << "the first open is handled";
  // The flag above covers the client's side only; the server accepts on its own schedule, and
  // tests address the connection as number 0 right afterwards.
  ASSERT_TRUE(server->WaitForConnections(1, std::chrono::seconds(2)));
}

std::vector<Bytes> HallSessionWorld::ReceivedBodies(int32_t command) const {
  std::vector<Bytes> bodies;
  for (const auto& frame : server->Received())
    if (frame.command == command) bodies.push_back(frame.body);
  return bodies;
}

Bytes HallSessionWorld::BodyOf(const bingo::Package& pack) {
  const auto& data = pack.m_Buffer.m_Buffer;
  // Skips the four bytes of the command and ends at the data count, not at the size of the
  // storage. A packet holding one int32 has a count of 8 and yields 4 bytes.
  return Bytes(data.begin() + 4, data.begin() + pack.m_Buffer.GetDataCount());
}

std::shared_ptr<bingo::Package> HallSessionWorld::FromBody(bingo::PackCommand command, const Bytes& body) {
  bingo::Package pack(command);
  // The raw bytes go in behind the command, and Incoming then adds the header by way of a frame.
  pack.m_Buffer.WriteBuffer(std::span<const uint8_t>(body));
  return Incoming(pack);
}

std::shared_ptr<bingo::Package> HallSessionWorld::Incoming(const bingo::Package& pack) {
  Bytes frame = pack.GetBuffer();
  return std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
}

void HallSessionWorld::Deliver(const bingo::Package& pack) {
  auto incoming = Incoming(pack);
  bool dispatched = false;
  // Compares the pointer, so another message with the same command, such as a real server reply,
  // does not count as this one. The handler is added last and therefore runs after the others; if
  // one of them throws, it is not reached and the empty queue ends the loop.
  bingo::PackageEventHandler mark{bingo::HandlerKey{this, "delivered"}, [&](const std::shared_ptr<bingo::Package>& p) {
                                    dispatched |= p == incoming;
                                  }};
  bingo::NetEventHandler::AddNetEvent(pack.mid, mark);
  lobby->PushPackage(incoming);
  // Behind whatever is queued already, one message per frame; an empty queue means it went too.
  for (int i = 0; i < 200 && !dispatched && lobby->QueuedCount() > 0; ++i) engine::Runtime::RunFrames(1);
  // The handler refers to locals of this call and must be gone before it returns.
  bingo::NetEventHandler::RomoveNetEvent(pack.mid, mark);
}

bool HallSessionWorld::SendAndDispatch(const bingo::Package& pack) {
  bool heard = false;
  // Unlike in Deliver, the received packet is a different object from the one sent, so the first
  // message with this command counts.
  bingo::PackageEventHandler mark{bingo::HandlerKey{this, "dispatched"}, [&heard](const auto&) { heard = true; }};
  bingo::NetEventHandler::AddNetEvent(pack.mid, mark);
  // When the send fails nothing is pumped, but the handler is still removed below.
  bool ok = server->SendFrame(0, pack) && PumpUntil([&] { return heard; });
  bingo::NetEventHandler::RomoveNetEvent(pack.mid, mark);
  return ok;
}

bool HallSessionWorld::PumpUntilReceived(int32_t command, size_t count, std::chrono::milliseconds limit) {
  return PumpUntil([&] { return server->CountReceived(command) >= count; }, limit);
}

}  // namespace testsupport
