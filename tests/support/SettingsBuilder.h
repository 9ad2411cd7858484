// Builds a settings file for a test: the folders point into the test's own folder, other keys are
// set as the test needs, and the file is written where the runner or the loader can read it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

class SettingsBuilder {
 public:
  // The three data folders become "persistent", "streaming" and "resources" under folder, and the
  // SDK call record "sdk-calls.jsonl" there, so nothing of a test lands in the user's folders.
  explicit SettingsBuilder(std::filesystem::path folder);

  SettingsBuilder& Set(const std::string& key, nlohmann::json value);
  SettingsBuilder& Remove(const std::string& key);
  // Writes this text instead of the JSON object (for malformed files).
  SettingsBuilder& Raw(std::string text);

  const nlohmann::json& Json() const { return json_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // Writes the file into the folder (created when missing) and returns its path.
  std::filesystem::path Write(const std::string& name = "settings.json") const;

 private:
  std::filesystem::path folder_;
  nlohmann::json json_ = nlohmann::json::object();
  std::optional<std::string> raw_;
};

}  // namespace testsupport
