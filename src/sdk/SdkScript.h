// What the vendor SDK stand-ins share: the script of results they answer from, the JSON-lines
// record of every call, and the hand-over of their answers to the main thread.
//
// The script is one JSON object. A key names a call ("social.login", "ads.rewardedShow", ...); an
// array value is a sequence of results played back in order, one per call, after which the call
// answers its default; any other value is the answer of every call.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
struct Settings;
}

namespace sdk {

class Script {
 public:
  // False, with one logged error, when the file cannot be read or is not a JSON object; the script
  // is then empty and every call answers its default.
  static bool LoadFile(const std::filesystem::path& path);
  // The same from text (tests).
  static bool SetJson(std::string_view json);
  static void Set(nlohmann::json script);
  static void Clear();
  // The next result of the call, or nothing when none is scripted (left).
  static std::optional<nlohmann::json> Next(std::string_view key);
  // Every result of the call not yet played (a value that is not an array counts as one), or
  // nothing when the call is not scripted.
  static std::optional<std::vector<nlohmann::json>> Rest(std::string_view key);
};

class CallRecord {
 public:
  // Appends every later call to the file (created when missing). False, logged, when it cannot be
  // opened; calls are still kept in memory.
  static bool Open(const std::filesystem::path& path);
  static void Close();
  // One call with its arguments. Values registered as log secrets are masked in the line.
  static void Append(std::string_view sdkName, std::string_view call, nlohmann::json args = nlohmann::json::object());
  // The lines of this run, as written.
  static std::vector<std::string> Lines();
  static void Clear();
};

// How an argument that is a secret (token, key, advertiser id) is written in the record.
std::string Masked(std::string_view secret);

// Runs an answer of an SDK on the main thread during its next drain, as the vendors' engine
// plug-ins deliver their callbacks.
void Deliver(std::function<void()> answer);

// Reads the script of results and opens the call record named by the settings.
void Configure(const engine::Settings& settings);

// Drops the script, the record and every stand-in's state (initialised, logged in, tokens, ads).
void ResetForTests();

// Helpers for reading a scripted result.
std::string TextOf(const nlohmann::json& result, const char* key, std::string_view fallback = {});
// "success", "failure", "cancel", ...: the member "outcome" of an object, or the text itself.
std::string OutcomeOf(const nlohmann::json& result, std::string_view fallback);

}  // namespace sdk
