// The parts the roads over the real content share: the development hall and resource servers
// in-process, the content packed with settings that name their ports, and the built client run
// with those packed settings, its play log and its tree dump. Header-only: it needs the development
// servers and the packer, which only this suite links.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/HallServer.h"
#include "devserver/ResourceServer.h"
#include "e2e/RoadText.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "pack/Packer.h"
#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

namespace e2etest {

// The hall server speaks the client's packet key and charges from the tables the content packs.
inline devserver::HallOptions RoadHallOptions(double timeScale) {
  devserver::HallOptions options;
  options.packetKey = static_cast<uint8_t>(engine::Settings::Current().packetKey & 0xFF);
  options.timeScale = timeScale;
  options.tables = std::string(BINGO_SOURCE_DIR) + "/content/tables";
  return options;
}

// The resource server over the packed web folder; socialPath empty: no profile pictures.
inline devserver::ResourceOptions RoadResourceOptions(const std::filesystem::path& webRoot, double timeScale,
                                                      std::string socialPath = "social") {
  devserver::ResourceOptions options;
  options.webRoot = webRoot;
  options.socialPath = std::move(socialPath);
  options.timeScale = timeScale;
  return options;
}

// Packs the real content into out for one platform, with settings (written to settingsFile) that
// name the resource host and the hall's port. Empty when built, else why not.
inline std::string PackContent(const std::filesystem::path& settingsFile, const std::filesystem::path& out,
                               const std::filesystem::path& keys, const std::string& hostUrl, uint16_t hallPort,
                               const std::string& platform = "android") {
  std::ofstream(settingsFile) << nlohmann::json{{"HostUrl", hostUrl}, {"hallHost", "127.0.0.1"}, {"hallPort", hallPort}}
                                     .dump();
  pack::PackOptions options;
  options.content = std::filesystem::path(BINGO_SOURCE_DIR) / "content";
  options.out = out;
  options.settings = settingsFile;
  options.keys = keys;
  options.platforms = {platform};
  const pack::PackResult packed = pack::Pack(options);
  if (packed.status == pack::kBuilt) return "";
  std::string error = "packing failed:";
  for (const auto& line : packed.errors) error += "\n" + line;
  return error;
}

// The client's arguments for a run in folder with the settings packed into tree, on its virtual
// clock at the factor 10, with the play log and the tree dump in folder's "dump.txt"; the run's own
// arguments follow.
inline std::vector<std::string> ClientArgs(const std::filesystem::path& folder, const std::filesystem::path& tree) {
  testsupport::SettingsBuilder settings(folder);
  const nlohmann::json packed = nlohmann::json::parse(ReadText(tree / "client-settings.json"));
  for (const auto& [key, value] : packed.items()) settings.Set(key, value);
  return {"--settings", settings.Write().string(), "--fast", "--time-scale", "10",
          "--play-log", "--dump",                  (folder / "dump.txt").string()};
}

// The tutorial is over on the device of this persistent folder, so that its mask covers nothing.
inline bool EndTutorial(const std::filesystem::path& persistent) {
  std::filesystem::create_directories(persistent);
  if (!engine::Prefs::Open(persistent / "prefs.sqlite")) return false;
  const bool stored = engine::Prefs::SetString("guide", "true");
  engine::Prefs::Close();
  return stored;
}

// The two servers on ports the system chose and the content packed for them into Out(), made once
// for the runs of a test program; error says what failed.
class PackedRoad {
 public:
  explicit PackedRoad(const std::string& name) : dir(name) {}
  ~PackedRoad() { Stop(); }

  // Starts the servers and packs the content; false, with error set, when either failed.
  bool Start(const devserver::HallOptions& hallOptions, std::string socialPath = "social") {
    hall = std::make_unique<devserver::HallServer>(hallOptions);
    res = std::make_unique<devserver::ResourceServer>(
        RoadResourceOptions(Out() / "web", hallOptions.timeScale, std::move(socialPath)));
    std::string why;
    if (!hall->Start(&why) || !res->Start(&why)) {
      error = "the servers did not start: " + why;
      return false;
    }
    error = PackContent(dir.Path() / "pack-settings.json", Out(), dir.Path() / "keys", res->Url("/bingo"), hall->Port());
    return error.empty();
  }
  void Stop() {
    if (res) res->Stop();
    if (hall) hall->Stop();
  }

  const std::string& Error() const { return error; }
  std::filesystem::path Out() const { return dir.Path() / "content"; }

  testsupport::TempDir dir;
  std::unique_ptr<devserver::HallServer> hall;
  std::unique_ptr<devserver::ResourceServer> res;
  std::string error;
};

// Deletes a test program's world after its last test, so that its servers stop then.
template <typename World>
class DeleteAfterLastTest : public ::testing::Environment {
 public:
  explicit DeleteAfterLastTest(World*& world) : world_(world) {}
  void TearDown() override {
    delete world_;
    world_ = nullptr;
  }

 private:
  World*& world_;
};

}  // namespace e2etest
