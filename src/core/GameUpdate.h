// The resource version: the first line of "version.txt". The start-up update reads and compares the
// shipped, local and server copies with these rules.
#pragma once

#include <optional>
#include <string>

namespace bingo {

class GameUpdate {
 public:
  // The first line of the file at a plain path (without its line break); nothing when the file is
  // missing or empty.
  static std::optional<std::string> GetVersionInfo(const std::string& path);
  // The local copy's first line; the application's own version name when that is missing, empty or
  // "0.0.0".
  static std::string GetLocalVersionStr();
  // The version the application was built with (the project version of the build).
  static std::string ApplicationVersionName();
};

}  // namespace bingo
