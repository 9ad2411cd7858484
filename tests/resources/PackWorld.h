// The pack world: the hall-interface world (root object, pop-up layer, top overlay, hall connection)
// with the development resource server in-process serving a PackTree, the installed signed list, the
// download manager of the loading scene, the built-in progress templates of the content, the map and
// system-button rows a test names, and the player in the hall.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <fstream>

#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetLobby.h"
#include "resources/DownLoadManager.h"
#include "scripting/ScriptEnv.h"
#include "support/HallUiWorld.h"
#include "support/PackServer.h"

namespace resourcestest {

class PackWorld : public testsupport::HallUiWorld {
 public:
  testsupport::PackServer packs;

 protected:
  void SetUp() override;
  void TearDown() override;

  // A row of the map table for the level.
  static void MapRow(int id);
  // A row of the system-button table.
  static void SystemRow(int id, int type, const std::string& showPath, int giftPack = 0,
                        const std::string& recommendName = {}, const std::string& recommendPath = {});
  // Signs the tree and installs its list as the start-up would.
  void Publish();

  // Frames until done (real time for the server, the virtual clock for the client).
  bool Pump(const std::function<bool()>& done, int seconds = 20);
  // Frames for this many seconds of the virtual clock.
  void RunFor(double seconds);

  // Every regular file below persistent/relative with its SHA-256, by path relative to it.
  std::map<std::string, std::string> Tree(const std::string& relative) const;
  std::string Persisted(const std::string& relative) const;
  bool PersistedExists(const std::string& relative) const;
  // Nothing left in the staging areas.
  bool StagingEmpty() const;
  // The top overlay's toast text now, and cleared.
  std::string Toast() const;
  void ClearToast();
  // The log lines that start with text (the error reporter repeats errors inside its own lines).
  int LogCount(const std::string& text) const;

  bingo::MidCanvasControl* mid = nullptr;
  bingo::TopUI* top = nullptr;
  bingo::NetLobby* lobby = nullptr;
  bingo::DownLoadManager* manager = nullptr;
};

}  // namespace resourcestest
