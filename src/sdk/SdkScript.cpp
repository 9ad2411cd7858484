#include "sdk/SdkScript.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Settings.h"
#include "sdk/AdsSdk.h"
#include "sdk/AppleSignIn.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ProductAnalyticsSdk.h"
#include "sdk/PushSdk.h"
#include "sdk/SocialSdk.h"
#include "sdk/UsageAnalyticsSdk.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

// One mutex covers both members, because a position in played has meaning only for the script it
// was counted in.
struct ScriptState {
  std::mutex mutex;
  Json script = Json::object();
  std::map<std::string, size_t, std::less<>> played;  // results already given, by call
};

ScriptState& Scripted() {
  static ScriptState state;
  return state;
}

// The mutex covers file and lines together, so both receive the calls in the same order.
struct RecordState {
  std::mutex mutex;
  std::ofstream file;
  std::vector<std::string> lines;
};

RecordState& Record() {
  static RecordState state;
  return state;
}

}  // namespace

bool Script::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Catches a file that did not open; an empty file gets past this and fails as JSON below.
  if (!in) {
    engine::Log::Error("sdk script " + path.string() + ": cannot be read; the SDK stand-ins answer their defaults");
    Clear();
    return false;
  }
  // The last argument turns exceptions off. Malformed text then gives a discarded value, which is
  // not an object, so one check covers both cases.
  Json script = Json::parse(text.str(), nullptr, false);
  if (!script.is_object()) {
    engine::Log::Error("sdk script " + path.string() +
                       ": not a JSON object of results; the SDK stand-ins answer their defaults");
    Clear();
    return false;
  }
  Set(std::move(script));
  return true;
}

bool Script::SetJson(std::string_view json) {
  Json script = Json::parse(json, nullptr, false);
  if (!script.is_object()) {
    engine::Log::Error("sdk script: not a JSON object of results; the SDK stand-ins answer their defaults");
    Clear();
    return false;
  }
  Set(std::move(script));
  return true;
}

// Stores an object in every case, an empty one for other JSON, and makes all sequences start from
// their first result again.
void Script::Set(Json script) {
  auto& s = Scripted();
  std::lock_guard lock(s.mutex);
  s.script = script.is_object() ? std::move(script) : Json::object();
  s.played.clear();
}

void Script::Clear() { Set(Json::object()); }

std::optional<Json> Script::Next(std::string_view key) {
  auto& s = Scripted();
  std::lock_guard lock(s.mutex);
  auto it = s.script.find(key);
  if (it == s.script.end()) return std::nullopt;
  // A single value is never used up, so it needs no position.
  if (!it->is_array()) return *it;
  auto played = s.played.find(key);
  if (played == s.played.end()) played = s.played.emplace(std::string(key), 0).first;
  // For ["a", "b"] the position goes 0, 1, 2: two calls get "a" and "b", and from the third on the
  // caller's default applies. An empty array gives the default at once.
  if (played->second >= it->size()) return std::nullopt;
  return (*it)[played->second++];
}

// Shares its positions with Next: after one Next on three results, Rest returns the last two. A
// used-up sequence gives an empty list, not nullopt, so a caller's default list does not come
// back.
std::optional<std::vector<Json>> Script::Rest(std::string_view key) {
  auto& s = Scripted();
  std::lock_guard lock(s.mutex);
  auto it = s.script.find(key);
  if (it == s.script.end()) return std::nullopt;
  if (!it->is_array()) return std::vector<Json>{*it};
  auto played = s.played.find(key);
  if (played == s.played.end()) played = s.played.emplace(std::string(key), 0).first;
  std::vector<Json> rest;
  for (size_t i = played->second; i < it->size(); ++i) rest.push_back((*it)[i]);
  played->second = it->size();
  return rest;
}

bool CallRecord::Open(const std::filesystem::path& path) {
  auto& r = Record();
  std::lock_guard lock(r.mutex);
  if (r.file.is_open()) r.file.close();
  std::error_code ec;
  // The error code is not checked: a missing folder shows up as a failed open below, which is
  // logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Append mode keeps the lines of earlier runs in the file.
  r.file.open(path, std::ios::binary | std::ios::app);
  if (!r.file.is_open()) {
    engine::Log::Error("sdk call record " + path.string() + ": cannot be opened; calls are not written");
    return false;
  }
  return true;
}

void CallRecord::Close() {
  auto& r = Record();
  std::lock_guard lock(r.mutex);
  if (r.file.is_open()) r.file.close();
}

void CallRecord::Append(std::string_view sdkName, std::string_view call, Json args) {
  // Invalid UTF-8 is replaced; the default handler would throw out of the recorded call.
  auto text = [](const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
  // Written by hand so each line reads sdk, call, args in that order.
  std::string line = "{\"sdk\":" + text(Json(sdkName)) + ",\"call\":" + text(Json(call)) +
                     ",\"args\":" + text(args) + "}";
  // Redaction runs over the whole line: a token may also sit inside a path or an address.
  line = engine::Log::Redact(line);
  auto& r = Record();
  std::lock_guard lock(r.mutex);
  if (r.file.is_open()) {
    r.file << line << '\n';
    // Flushed line by line, so the file is current even if the program ends abruptly.
    r.file.flush();
  }
  r.lines.push_back(std::move(line));
}

std::vector<std::string> CallRecord::Lines() {
  auto& r = Record();
  std::lock_guard lock(r.mutex);
  return r.lines;
}

void CallRecord::Clear() {
  auto& r = Record();
  std::lock_guard lock(r.mutex);
  r.lines.clear();
}

// The mask has a fixed length and so hides the secret's; an empty result shows that none was
// given.
std::string Masked(std::string_view secret) { return secret.empty() ? std::string() : std::string("***"); }

void Deliver(std::function<void()> answer) { engine::MainThreadQueue::Post(std::move(answer)); }

// An empty path switches its part off, so no script or open file carries over from an earlier
// Configure. The lines in memory stay.
void Configure(const engine::Settings& settings) {
  if (!settings.sdkScriptPath.empty()) {
    Script::LoadFile(settings.sdkScriptPath);
  } else {
    Script::Clear();
  }
  if (!settings.sdkCallRecordPath.empty()) {
    CallRecord::Open(settings.sdkCallRecordPath);
  } else {
    CallRecord::Close();
  }
}

void ResetForTests() {
  Script::Clear();
  CallRecord::Close();
  CallRecord::Clear();
  SocialNetwork::ResetForTests();
  AppleSignIn::ResetForTests();
  PushMessaging::ResetForTests();
  Attribution::ResetForTests();
  ProductAnalytics::ResetForTests();
  UsageAnalytics::ResetForTests();
  Ads::ResetForTests();
}

// The fallback covers a missing member, one of another type and a result that is not an object. An
// empty string counts as a value and is returned.
std::string TextOf(const Json& result, const char* key, std::string_view fallback) {
  if (result.is_object()) {
    auto it = result.find(key);
    if (it != result.end() && it->is_string()) return it->get<std::string>();
  }
  return std::string(fallback);
}

std::string OutcomeOf(const Json& result, std::string_view fallback) {
  // So "cancel" and {"outcome": "cancel"} read the same; the object form can carry further
  // members.
  if (result.is_string()) return result.get<std::string>();
  return TextOf(result, "outcome", fallback);
}

}  // namespace sdk
