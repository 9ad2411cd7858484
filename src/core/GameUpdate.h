// The resource version: the first line of "version.txt". The start-up reads and compares the
// shipped, local and server copies with these rules; the update counts its queue here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bingo {

class GameUpdate {
 public:
  // The start-up update's queue: entries queued, and entries completed.
  static inline int32_t totalFile = 0;
  static inline int32_t percent = 0;

  // What the server copy says against the local one.
  enum class ServerCheck {
    NoUpdate,      // serverVersionStr is the local version
    Update,        // serverVersionStr is the server version
    BigUpdate,     // the store window is open; serverVersionStr unchanged
    NoServerCopy,  // the downloaded copy is missing; serverVersionStr unchanged
    Malformed,     // the server copy is not a version text; serverVersionStr unchanged
  };

  // The first line of the file at a plain path (without its line break); nothing when the file is
  // missing or empty.
  static std::optional<std::string> GetVersionInfo(const std::string& path);
  // The local copy's first line; the application's own version name when that is missing, empty or
  // "0.0.0".
  static std::string GetLocalVersionStr();
  // The version the application was built with (the project version of the build).
  static std::string ApplicationVersionName();

  // True when the shipped copy is newer than the local one. Reads the shipped copy through the web
  // layer and waits for it on the calling thread (10 s at most; a failure reads as "0.0.0").
  static bool LocalVersionCompare();
  // True when start-up must update: sets serverVersionStr, opens the store window on a big update.
  static bool LocalVersionCompareToDownloadTempVersion(const std::string& tempVersionPath);
  static ServerCheck CompareServerVersion(const std::string& tempVersionPath);
  // Big-version number of the first above that of the second (the first part of a three-part text).
  static bool IsBigVersionUpdate(const std::string& tempPerisitentDataVersion,
                                 const std::string& localPerisitentDataVersion);
  // The first part when the text splits at "." into exactly three parts, else "0".
  static std::string GetBigVersionString(const std::string& totalVersionStr);
  // True when v2 is empty; v1 is not looked at.
  static bool VersionCompare(const std::string& v1, const std::string& v2);
  static bool CheckUpdate() { return true; }
  static void Download() {}

  // The version text of a copy, trimmed; "0.0.0" when it is missing, empty or not a version.
  static std::string LocalCopyVersion(const std::string& path);
  // The store-update window: a copy of the built-in "BigUpdateModel" under the pop-up layer's dimmed
  // background, shown with the pop-in.
  static void ShowBigUpdateWindow();

  static constexpr const char* kBigUpdateModel = "BigUpdateModel";
  static constexpr double kShippedReadSeconds = 10;

  static void ResetForTests() {
    totalFile = 0;
    percent = 0;
  }
};

}  // namespace bingo
