/*
 * Collects settings in a JSON object and writes them out, or a raw text in their place.
 */
#include "support/SettingsBuilder.h"

#include <fstream>
#include <stdexcept>

namespace testsupport {

SettingsBuilder::SettingsBuilder(std::filesystem::path folder) : folder_(std::move(folder)) {
  json_["persistentDataPath"] = (folder_ / "persistent").string();
  json_["streamingAssetsPath"] = (folder_ / "streaming").string();
  json_["builtinResourcesPath"] = (folder_ / "resources").string();
  json_["sdkCallRecordPath"] = (folder_ / "sdk-calls.jsonl").string();
}

SettingsBuilder& SettingsBuilder::Set(const std::string& key, nlohmann::json value) {
  json_[key] = std::move(value);
  return *this;
}

// Removing a key that is not there does nothing; this also serves to drop one of the default
// paths.
SettingsBuilder& SettingsBuilder::Remove(const std::string& key) {
  json_.erase(key);
  return *this;
}

SettingsBuilder& SettingsBuilder::Raw(std::string text) {
  raw_ = std::move(text);
  return *this;
}

// Only the folder itself is created, so a name with a subfolder needs that subfolder to exist.
std::filesystem::path SettingsBuilder::Write(const std::string& name) const {
  std::filesystem::create_directories(folder_);
  std::filesystem::path path = folder_ / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << (raw_ ? *raw_ : json_.dump(2));
  // Closing before the check flushes the stream, so a write that fails late is reported too.
  out.close();
  if (!out) throw std::runtime_error("cannot write settings file " + path.string());
  return path;
}

}  // namespace testsupport
