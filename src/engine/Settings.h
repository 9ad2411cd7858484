// The one settings file of the runner (JSON). Every key is optional; the defaults point at the
// development servers on loopback. Field names are the keys, letter for letter.
#pragma once

#include <cstdint>
#include <string>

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
  std::string applicationId = "com.bingo.client";
  std::string storeUrlFormat = "market://details?id={0}";
  std::string devTableServer = "http://127.0.0.1:47002/tables";
  std::string sdkScriptPath;
  std::string sdkCallRecordPath;

  // The settings in force for this process; the runner replaces them after loading the file.
  static Settings& Current();
};

}  // namespace engine
