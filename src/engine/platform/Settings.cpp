/*
 * Turns JSON text into a checked Settings value and makes such a value the one in force for the
 * process. One table ties each key name to a field, a JSON type and a check, and both the parser
 * and the collector of secrets walk it. LoadSettings reads a file and hands the text to
 * ParseSettings, which fills a copy of the defaults key by key and returns either the full result
 * or one error line. Parsing does not change the settings in force; that takes a later
 * ApplySettings, which also sets the folders.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/platform/Folders.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A check returns the problem with a value, or an empty text when the value is good.
using TextCheck = std::string (*)(std::string_view value);

struct TextKey {
  std::string Settings::*field;
  TextCheck check;
  // When set, a refused value is left out of the error line and a non-empty one is reported by
  // Secrets().
  bool secret = false;
};
struct IntKey {
  int Settings::*field;
  int min;
  // Both bounds are inclusive. max must not be negative, because ApplyKey casts it to unsigned for
  // the comparison.
  int max;
};
struct ListKey {
  std::vector<std::string> Settings::*field;
  TextCheck check;
};
struct Key {
  const char* name;
  // The alternative held decides which JSON type the key accepts: a string, an integer or an array
  // of strings.
  std::variant<TextKey, IntKey, ListKey> rule;
};

// True for an empty text as well, so callers test the length themselves.
bool IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

bool HasControlOrSpace(std::string_view text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
  // count as a control character.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// Stands in the table for keys without a rule, since ApplyKey calls the check without testing for
// null.
std::string AnyText(std::string_view) { return {}; }

std::string HostName(std::string_view value) {
  // Tested on its own because the scan below finds nothing wrong with an empty text.
  if (value.empty()) return "must not be empty";
  if (HasControlOrSpace(value)) return "must not hold spaces or control characters";
  return {};
}

std::string CheckAddress(std::string_view value, bool allowFile) {
  if (HasControlOrSpace(value)) return "must not hold spaces or control characters";
  for (std::string_view scheme : {"http://", "https://", "file://"}) {
    if (scheme == "file://" && !allowFile) continue;
    if (value.substr(0, scheme.size()) == scheme && value.size() > scheme.size()) return {};
  }
  return allowFile ? "must be an http://, https:// or file:// address" : "must be an http:// or https:// address";
}
// TextCheck takes one argument, so these two wrappers fix the allowFile choice for the table.
std::string WebAddress(std::string_view value) { return CheckAddress(value, false); }
std::string WebOrFileAddress(std::string_view value) { return CheckAddress(value, true); }

std::string PublicKeyHex(std::string_view value) {
  // Empty means no key is configured and is accepted; otherwise 64 digits give the 32 bytes of a
  // raw key.
  if (value.empty() || (value.size() == 64 && IsHex(value))) return {};
  return "must be 64 hex digits";
}

std::string AdAppKey(std::string_view value) {
  if (value.empty() || (value.size() == 8 && IsHex(value))) return {};
  return "must be 8 hex digits";
}

std::string PlatformName(std::string_view value) {
  if (value == "android" || value == "ios" || value == "win") return {};
  return "must be \"android\", \"ios\" or \"win\"";
}

// It becomes part of store addresses and SDK calls, so only the package-name alphabet passes.
std::string ApplicationId(std::string_view value) {
  if (value.empty() || value.size() > 128) return "must be 1 to 128 characters";
  bool ok = std::all_of(value.begin(), value.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
  });
  return ok ? std::string() : "may hold only letters, digits, '.' and '_'";
}

std::string StoreFormat(std::string_view value) {
  if (value.find("{0}") == std::string_view::npos) return "must hold the placeholder {0} for the application id";
  return {};
}

// One plain address: it is written into a "mailto:" link as it stands.
std::string MailAddress(std::string_view value) {
  auto at = value.find('@');
  // Refuses a missing "@", an empty name ("@host"), an empty host ("name@") and a second "@"
  // ("a@b@c").
  if (at == std::string_view::npos || at == 0 || at + 1 == value.size() || value.find('@', at + 1) != std::string_view::npos)
    return "must be one mail address (name@host)";
  // In a mailto link "?" would start header fields, "&" would separate them and "%" would start an
  // escape. Bytes above 0x7f pass.
  for (char c : value)
    if (static_cast<unsigned char>(c) <= ' ' || c == '?' || c == '&' || c == '#' || c == '%' || c == '"' || c == '<' ||
        c == '>' || c == '\\' || c == 0x7f)
      return "must be one mail address without blanks or URL delimiters";
  return {};
}

std::string ServerEntry(std::string_view value) {
  if (value.find('-') == std::string_view::npos) return "must read host, \"-\", label";
  return {};
}

// Built on the first call and shared from then on. A new Settings field needs a row here,
// otherwise its key is reported as unknown and the field keeps its default.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"HostUrl", TextKey{&Settings::HostUrl, WebOrFileAddress}},
      {"hallHost", TextKey{&Settings::hallHost, HostName}},
      {"hallPort", IntKey{&Settings::hallPort, 1, 65535}},
      {"packetKey", IntKey{&Settings::packetKey, 0, 255}},
      {"scriptFileKey", IntKey{&Settings::scriptFileKey, 0, 255}},
      {"digestListPublicKey", TextKey{&Settings::digestListPublicKey, PublicKeyHex}},
      {"persistentDataPath", TextKey{&Settings::persistentDataPath, AnyText}},
      {"streamingAssetsPath", TextKey{&Settings::streamingAssetsPath, AnyText}},
      {"builtinResourcesPath", TextKey{&Settings::builtinResourcesPath, AnyText}},
      {"platform", TextKey{&Settings::platform, PlatformName}},
      {"targetFrameRate", IntKey{&Settings::targetFrameRate, 1, 1000}},
      {"screenWidth", IntKey{&Settings::screenWidth, 1, 16384}},
      {"screenHeight", IntKey{&Settings::screenHeight, 1, 16384}},
      {"applicationId", TextKey{&Settings::applicationId, ApplicationId}},
      {"storeUrlFormat", TextKey{&Settings::storeUrlFormat, StoreFormat}},
      {"storeWebHost", TextKey{&Settings::storeWebHost, WebAddress}},
      {"shareServerHost", TextKey{&Settings::shareServerHost, WebAddress}},
      {"devTableServer", TextKey{&Settings::devTableServer, WebOrFileAddress}},
      {"devServerEntries", ListKey{&Settings::devServerEntries, ServerEntry}},
      {"attributionDevKey", TextKey{&Settings::attributionDevKey, AnyText, true}},
      {"usageAnalyticsClientId", TextKey{&Settings::usageAnalyticsClientId, AnyText, true}},
      {"usageAnalyticsChannel", TextKey{&Settings::usageAnalyticsChannel, AnyText}},
      {"productAnalyticsAppId", TextKey{&Settings::productAnalyticsAppId, AnyText, true}},
      {"socialAppId", TextKey{&Settings::socialAppId, AnyText}},
      {"socialGraphApiVersion", TextKey{&Settings::socialGraphApiVersion, AnyText}},
      {"socialPictureUrl", TextKey{&Settings::socialPictureUrl, WebOrFileAddress}},
      {"adAppKeyAndroid", TextKey{&Settings::adAppKeyAndroid, AdAppKey, true}},
      {"adAppKeyIos", TextKey{&Settings::adAppKeyIos, AdAppKey, true}},
      {"pushSenderId", TextKey{&Settings::pushSenderId, AnyText}},
      {"supportMailAddress", TextKey{&Settings::supportMailAddress, MailAddress}},
      {"sdkScriptPath", TextKey{&Settings::sdkScriptPath, AnyText}},
      {"sdkCallRecordPath", TextKey{&Settings::sdkCallRecordPath, AnyText}},
  };
  return keys;
}

// A value quoted for an error line: escaped, and cut so one bad line stays one short line.
std::string Quote(std::string_view value) {
  std::string text(value.substr(0, 80));
  // The cut counts bytes and can split a UTF-8 character; the replace handler writes a substitute
  // for the broken part, where the default handler would throw.
  std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  if (value.size() > 80) quoted += "...";
  return quoted;
}

// Builds lines such as: settings: key "hallPort": 70000 is out of range 1-65535.
std::string KeyProblem(std::string_view origin, std::string_view key, std::string_view problem) {
  std::string line(origin);
  line += ": key \"";
  line += key;
  line += "\": ";
  line += problem;
  return line;
}

// Applies one key; returns the problem line, or an empty text.
std::string ApplyKey(Settings& settings, const Key& key, const Json& value, std::string_view origin) {
  auto wrongType = [&](const char* wanted) {
    return KeyProblem(origin, key.name, std::string("expected ") + wanted + ", got " + value.type_name());
  };
  if (const auto* text = std::get_if<TextKey>(&key.rule)) {
    if (!value.is_string()) return wrongType("a string");
    const auto& s = value.get_ref<const std::string&>();
    if (std::string problem = text->check(s); !problem.empty()) {
      // A refused secret is not echoed: the line goes to the log and to standard error.
      return KeyProblem(origin, key.name, text->secret ? problem : Quote(s) + " " + problem);
    }
    settings.*(text->field) = s;
    return {};
  }
  if (const auto* number = std::get_if<IntKey>(&key.rule)) {
    // No conversion is attempted: 47001.0 and "47001" are both refused for hallPort.
    if (!value.is_number_integer()) return wrongType("an integer");
    bool inRange;
    long long v = 0;
    // The parser stores non-negative integers as unsigned. The upper bound is compared in that
    // type first, because 18446744073709551615 read as signed could turn into -1. For packetKey,
    // 256 fails here, while -1 takes the signed branch and fails against min.
    if (value.is_number_unsigned()) {
      auto u = value.get<unsigned long long>();
      inRange = u <= static_cast<unsigned long long>(number->max);
      v = inRange ? static_cast<long long>(u) : 0;
      inRange = inRange && v >= number->min;
    } else {
      v = value.get<long long>();
      inRange = v >= number->min && v <= number->max;
    }
    if (!inRange) {
      return KeyProblem(origin, key.name,
                        value.dump() + " is out of range " + std::to_string(number->min) + "-" +
                            std::to_string(number->max));
    }
    settings.*(number->field) = static_cast<int>(v);
    return {};
  }
  // The only alternative left; a fourth rule type without its own branch above would make this
  // std::get throw.
  const auto& list = std::get<ListKey>(key.rule);
  if (!value.is_array()) return wrongType("an array of strings");
  // Items gather here and replace the field only once all have passed. The list replaces the
  // default entries instead of adding to them, so an empty array clears them.
  std::vector<std::string> items;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& item = value[i];
    std::string at = "item " + std::to_string(i) + " ";
    if (!item.is_string()) return KeyProblem(origin, key.name, at + "expected a string, got " + item.type_name());
    const auto& s = item.get_ref<const std::string&>();
    if (std::string problem = list.check(s); !problem.empty())
      return KeyProblem(origin, key.name, at + Quote(s) + " " + problem);
    items.push_back(s);
  }
  settings.*(list.field) = std::move(items);
  return {};
}

}  // namespace

// Holds the built-in defaults until ApplySettings assigns over it; the object stays the same, so a
// reference kept by a caller sees the new values.
Settings& Settings::Current() {
  static Settings settings;
  return settings;
}

std::vector<std::string> Settings::Secrets() const {
  std::vector<std::string> secrets;
  for (const Key& key : Keys()) {
    const auto* text = std::get_if<TextKey>(&key.rule);
    // Unset secrets are skipped, so the log is not handed an empty text to hide.
    if (text && text->secret && !(this->*(text->field)).empty()) secrets.push_back(this->*(text->field));
  }
  return secrets;
}

SettingsLoad ParseSettings(std::string_view json, std::string_view origin) {
  SettingsLoad load;
  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::parse_error& e) {
    // what() reads "[json.exception.parse_error.101] parse error at line 1, column 7: ..."; the
    // prefix says nothing to a user.
    std::string what = e.what();
    // If the marker is absent, the message is kept whole.
    if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
    load.error = std::string(origin) + ": malformed JSON: " + what;
    return load;
  }
  // Valid JSON such as [] or null stops here, while {} passes and yields the defaults.
  if (!root.is_object()) {
    load.error = std::string(origin) + ": expected a JSON object of settings keys, got " + root.type_name();
    return load;
  }
  // Starts from the defaults, not from Current(), so a key left out does not inherit a value
  // applied earlier.
  Settings settings;
  // The JSON object iterates in sorted key order, so with several bad keys the one reported is the
  // first by name, not by position in the file.
  for (const auto& [name, value] : root.items()) {
    auto found = std::find_if(Keys().begin(), Keys().end(), [&](const Key& k) { return name == k.name; });
    if (found == Keys().end()) {
      Log::Warning(std::string(origin) + ": unknown key " + Quote(name) + " ignored");
      continue;
    }
    if (std::string problem = ApplyKey(settings, *found, value, origin); !problem.empty()) {
      load.error = std::move(problem);
      return load;
    }
  }
  // Reached only when every known key was accepted; secrets of a refused file are not registered.
  for (const std::string& secret : settings.Secrets()) Log::AddSecret(secret);
  load.settings = std::move(settings);
  return load;
}

SettingsLoad LoadSettings(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file is not caught here: the failed copy marks only the output stream, and the parser
  // then refuses the empty text as malformed JSON.
  if (!in || in.bad()) {
    SettingsLoad load;
    load.error = path.string() + ": cannot read the settings file";
    return load;
  }
  return ParseSettings(text.str(), path.string());
}

void ApplySettings(const Settings& settings) {
  // Repeated here because the caller may have built or changed the settings without ParseSettings.
  for (const std::string& secret : settings.Secrets()) Log::AddSecret(secret);
  Settings::Current() = settings;
  // An empty path sets the default explicitly, so applying new settings also undoes a folder
  // chosen by earlier ones. A preference store opened by first use follows the persistent folder
  // at its next access.
  Folders::SetPersistent(settings.persistentDataPath.empty() ? Folders::DefaultPersistent()
                                                             : std::filesystem::path(settings.persistentDataPath));
  Folders::SetStreaming(settings.streamingAssetsPath.empty() ? Folders::DefaultStreaming()
                                                             : std::filesystem::path(settings.streamingAssetsPath));
  Folders::SetBuiltinResources(settings.builtinResourcesPath.empty()
                                   ? Folders::DefaultBuiltinResources()
                                   : std::filesystem::path(settings.builtinResourcesPath));
}

}  // namespace engine
