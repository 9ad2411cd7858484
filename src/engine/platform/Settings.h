// The one settings file of the runner (JSON). Every key is optional; the defaults point at the
// development servers on loopback. Field names are the keys, letter for letter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Settings {
  std::string HostUrl = "http://127.0.0.1:47002/bingo";
  std::string hallHost = "127.0.0.1";
  int hallPort = 47001;
  int packetKey = 0xA7;      // frame scrambling byte, 0-255
  int scriptFileKey = 0x5A;  // script-file scrambling byte, 0-255
  std::string digestListPublicKey;  // 64 hex digits, raw Ed25519 public key
  std::string persistentDataPath;   // empty: the folder defaults of Folders
  std::string streamingAssetsPath;
  std::string builtinResourcesPath;
  std::string platform = "android";  // "android", "ios" or "win"
  int targetFrameRate = 30;
  int screenWidth = 1280;
  int screenHeight = 720;
  std::string applicationId = "com.plomar.starloom";
  std::string storeUrlFormat = "market://details?id={0}";
  std::string storeWebHost = "http://127.0.0.1:47002";    // store catalogue page of shared links
  std::string shareServerHost = "http://127.0.0.1:47002";  // host of the shared link's picture
  std::string devTableServer = "http://127.0.0.1:47002/tables";
  // Development server entries of the login panel: host, "-", label.
  std::vector<std::string> devServerEntries = {"127.0.0.1-Local", "127.0.0.1-Develop", "127.0.0.1-Test",
                                               "127.0.0.1-Review"};

  // Vendor SDKs. Keys are secrets: registered with the log so they never appear in the clear.
  std::string attributionDevKey;
  std::string usageAnalyticsClientId;
  std::string usageAnalyticsChannel = "android";
  std::string productAnalyticsAppId;
  std::string socialAppId;
  std::string socialGraphApiVersion = "v3.1";
  std::string socialPictureUrl = "http://127.0.0.1:47002/social";  // public profile-picture endpoint
  std::string adAppKeyAndroid;  // 8 hex digits each
  std::string adAppKeyIos;
  std::string pushSenderId;
  std::string supportMailAddress = "support@example.com";  // the settings window's support mail
  std::string sdkScriptPath;      // script of results of the SDK stand-ins (JSON)
  std::string sdkCallRecordPath;  // JSON-lines record of every SDK call

  // The settings in force for this process; the runner replaces them after loading the file.
  static Settings& Current();

  // The values among the fields that must never reach a log in the clear.
  std::vector<std::string> Secrets() const;
};

struct SettingsLoad {
  std::optional<Settings> settings;  // empty when refused
  std::string error;                 // one line naming the key and the problem
};

// Reads a settings file over the defaults. A malformed file, a wrong type or a value out of range
// is refused; an unknown key is logged as a warning and ignored. The secrets of accepted settings
// are registered with the log.
SettingsLoad LoadSettings(const std::filesystem::path& path);
// The same from text; origin names the source in the error line.
SettingsLoad ParseSettings(std::string_view json, std::string_view origin = "settings");

// Makes the settings those of the process: Settings::Current(), the three folders (defaults for
// empty paths), the log's secrets, and the device's screen size.
void ApplySettings(const Settings& settings);

}  // namespace engine
