/*
 * Stages a login test in steps: SetUp puts the content in place, OpenHall brings up the server and
 * waits for the connection, and MakePanel copies the panel out of the built-in resources. What the
 * login code sends is read back from the server's record of received frames, and those readers
 * answer empty or zero while no server exists. Waiting means running frames, so the code under
 * test advances only while a test pumps. TearDown stops the runtime before the server and puts
 * process-wide settings back for the next test.
 */
#include "core/LoginWorld.h"

#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "sdk/SdkScript.h"
#include "support/DevServerFixture.h"
#include "support/RealTimeWait.h"

namespace testsupport {

void LoginWorld::SetUp() {
  CoreWorld::SetUp();
  engine::Log::ClearSecrets();
  engine::Device::SetUniqueIdentifier(std::string("device-4711"));
  auto shipped = engine::ReadFile(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources" / "templates" /
                                  "LoginUI.json");
  // Leaves SetUp when the file can't be read, before the parse below dereferences the result.
  ASSERT_TRUE(shipped);
  BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  builtin.AddTemplate("LoginUI", nlohmann::json::parse(*shipped));
  builtin.AddScene("1Main", nlohmann::json{{"scene", "1Main"}, {"roots", {{{"name", "HallRoot"}}}}});
  Builtin(builtin);
  // The listener captures this fixture, so TearDown has to remove it before the fixture is
  // destroyed.
  listener_ = engine::Scenes::AddActivatedListener([this](const std::string& name) {
    if (name == "1Main") ++hallActivations;
  });
}

void LoginWorld::TearDown() {
  engine::Scenes::RemoveActivatedListener(listener_);
  // The connection's thread stops before the server goes.
  engine::Runtime::Reset();
  server.reset();
  engine::Scenes::SetPreparationFrames(1);
  engine::Device::ResetForTests();
  CoreWorld::TearDown();
  engine::Log::ClearSecrets();
}

void LoginWorld::OpenHall() {
  server = StartHallServer();
  ASSERT_TRUE(server);
  lobby = MakeLobby();
  engine::Runtime::RunFrames(1);
  lobby->ConnectServer("127.0.0.1", server->Port());
  // A failed assertion returns from OpenHall only; the calling test carries on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(PumpUntil([] { return bingo::NetLobby::hallNetHasOpen; })) << "the first open is handled";
}

bingo::Login* LoginWorld::MakePanel() {
  auto prefab = engine::Resources::Load<engine::TemplateAsset>("LoginUI");
  // ASSERT_TRUE needs a void function, so the failure is recorded here and null is returned for
  // the caller to check.
  EXPECT_TRUE(prefab);
  if (!prefab) return nullptr;
  engine::SceneObject* panel = engine::Clone(prefab);
  panel->SetName("LoginUI");
  return panel->Get<bingo::Login>();
}

std::vector<SentLogin> LoginWorld::Logins() const {
  std::vector<SentLogin> logins;
  if (!server) return logins;
  for (const auto& frame : server->Received())
    if (frame.command == static_cast<int32_t>(bingo::PackCommand::CS_Login)) logins.push_back(SentLogin::Parse(frame.body));
  return logins;
}

std::vector<SentBinding> LoginWorld::Bindings() const {
  std::vector<SentBinding> bindings;
  if (!server) return bindings;
  for (const auto& frame : server->Received())
    if (frame.command == static_cast<int32_t>(bingo::PackCommand::CS_TouristFBLogin))
      bindings.push_back(SentBinding::Parse(frame.body));
  return bindings;
}

size_t LoginWorld::Received(bingo::PackCommand command) const {
  return server ? server->CountReceived(static_cast<int32_t>(command)) : 0;
}

bool LoginWorld::PumpUntilReceived(bingo::PackCommand command, size_t count, std::chrono::milliseconds limit) {
  // At least count, so extra messages also end the wait; a test that needs an exact number
  // compares Received afterwards.
  return PumpUntil([&] { return Received(command) >= count; }, limit);
}

// The condition never holds, so the whole span is spent and the false result means nothing.
void LoginWorld::Settle(std::chrono::milliseconds span) { PumpUntil([] { return false; }, span); }

std::vector<std::string> LoginWorld::LoginFunnel() {
  // Names are compared whole and must match the recorded spelling exactly. Other tracked events
  // are dropped, and an event recorded twice is listed twice.
  static const std::vector<std::string> kLoginEvents = {"1ClickGusetLoginCompleted", "1ClickFBLoginCompleted",
                                                        "1FBAuthoCancel", "1FBAuthoSuccess"};
  std::vector<std::string> events;
  for (const auto& call : SdkCalls("attribution")) {
    if (call["call"] != "TrackEvent") continue;
    std::string name = call["args"]["name"];
    for (const auto& e : kLoginEvents)
      if (e == name) events.push_back(name);
  }
  return events;
}

bool LoginWorld::InHall() { return engine::Scenes::CurrentName() == "1Main"; }

}  // namespace testsupport
