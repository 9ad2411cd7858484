// The login panel's world: the root object's world with the development hall server in-process, a
// hall connection opened to it on demand, built-in resources holding the shipped "LoginUI" template,
// the click sound and a tiny hall scene "1Main", and readers of what the server received.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Login.h"
#include "devserver/HallServer.h"
#include "network/NetLobby.h"
#include "support/LoginWire.h"

namespace testsupport {

class LoginWorld : public CoreWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The development hall server and a hall connection whose first open has been handled.
  void OpenHall();
  // A copy of the shipped "LoginUI" as a root of the scene named "LoginUI", as the loading scene
  // holds it; its creation steps have run, its start comes in the next frame.
  bingo::Login* MakePanel();

  std::vector<SentLogin> Logins() const;
  std::vector<SentBinding> Bindings() const;
  size_t Received(bingo::PackCommand command) const;
  // Runs frames until the server has received count messages of the command.
  bool PumpUntilReceived(bingo::PackCommand command, size_t count,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
  // Runs frames for a while in real time, for cases where nothing more is to arrive.
  void Settle(std::chrono::milliseconds span = std::chrono::milliseconds(250));
  // The login funnel events of the attribution call record, in order.
  static std::vector<std::string> LoginFunnel();
  // The hall scene has replaced the loading scene.
  static bool InHall();

  std::unique_ptr<devserver::HallServer> server;
  bingo::NetLobby* lobby = nullptr;
  int hallActivations = 0;

 private:
  int listener_ = 0;
};

}  // namespace testsupport
