// The loading road's world: the root layer's world with a read-only data folder, a loopback HTTP
// server for the resource server's tree, the in-process development hall server, a digest-list key
// pair made for the test, and builders for the shipped archive, an installed tree and a server
// version. The loading scene's objects are made in code; every change of the status line and of the
// bar's target is recorded.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/LoadManager.h"
#include "devserver/HallServer.h"
#include "engine/platform/Settings.h"
#include "support/DigestSigner.h"
#include "support/HttpServer.h"

namespace bingo {
class MidCanvasControl;
class NetLobby;
}  // namespace bingo

namespace startuptest {

// Files by their path relative to the persistent data folder (which mirrors the server's tree).
using Files = std::map<std::string, std::string>;

class StartupWorld : public testsupport::CoreWorld {
 public:
  static constexpr const char* kNotice = "LuaScript/ui/HallControl/HallNoticControl.lua.txt";
  static constexpr const char* kPopUp = "LuaScript/ui/HallControl/AddOnePushWhenCloseShop.lua.txt";
  static constexpr const char* kTables = "LuaScript/common/LuaCsv/LoadCsvControl.lua.txt";

  // A whole install of a version: version.txt, the server addresses, a load list with one table, the
  // resource list, the nine common bundles, the three shipped scripts and the signed digests.txt.
  Files Install(const std::string& version);
  // The shipped scripts of content/scripts, scrambled, with a marker so that versions differ.
  static std::string ShippedScript(const std::string& relativeLuaTxt, const std::string& version);
  static std::string Scrambled(std::string text);
  static std::string Crlf(const std::vector<std::string>& lines);
  // A small bundle whose only asset is a text naming it.
  static std::string SmallBundle(const std::string& name, const std::string& text = "x");
  // The signed digest list of a set of files (its own name left out).
  std::string SignedList(const Files& files, const std::string& version);
  // Adds (or replaces) digests.txt over the other files.
  Files& Sign(Files& files, const std::string& version);

  // Writes the files into the persistent data folder as an installed tree ("init" set).
  void WriteInstalled(const Files& files);
  // The shipped folder: assets.zip of the files and version.txt.
  void WriteShipped(const Files& files, const std::string& version);
  // The resource server: version.txt at the server base and the files below base/version/android,
  // with the script tree as LuaScript.zip. Names in servedInstead are served with those bytes while
  // the list keeps the true digests; a script name there goes into the archive, whose own digest is
  // then listed as served, so that only the script inside fails.
  void Publish(const Files& files, const std::string& version, const Files& servedInstead = {});
  // The install a version ends with: its files, with the list the server published for it.
  Files Installed(const std::string& version);
  // The persistent data folder as relative path -> SHA-256, without the run's own files.
  std::map<std::string, std::string> Tree() const;
  static std::map<std::string, std::string> Digests(const Files& files);

  // The loading scene: hall connection, pop-up layer, the loader under a parent with its screen,
  // and the inactive LoginUI.
  void BuildLoadingScene();
  // Frames until done or the real-time limit.
  bool Run(const std::function<bool()>& done, int seconds = 20);
  bool LoginShown() const;
  // The last log lines, for failure messages.
  std::string LastLog(size_t lines = 40) const;

  std::string ServerBase() const { return server->Url("/bingo"); }
  std::string ResourceBase(const std::string& version) const { return ServerBase() + "/" + version + "/android"; }
  std::vector<std::string> AttributionEvents() const;

  std::filesystem::path streaming;
  std::filesystem::path served;
  std::unique_ptr<testsupport::HttpServer> server;
  std::unique_ptr<devserver::HallServer> hall;
  testsupport::DigestSigner signer;

  engine::Ref<bingo::LoadManager> loader;
  bingo::NetLobby* lobby = nullptr;
  bingo::MidCanvasControl* mid = nullptr;
  engine::Ref<engine::SceneObject> loginUI;
  engine::SceneObject* loaderParent = nullptr;

  std::vector<std::string> statuses;
  std::vector<float> targets;
  int loginShows = 0;
  int64_t loginFrame = -1;

 public:
  void SetUp() override;
  void TearDown() override;

 private:
  engine::Settings savedSettings_;
  std::filesystem::path savedStreaming_;
  std::map<std::string, Files> installs_;  // bundles carry time stamps: one set per version
  std::map<std::string, std::string> published_;  // digests.txt served for a version
  int hookId_ = 0;
};

}  // namespace startuptest
