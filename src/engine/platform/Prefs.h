// The key-value preference store: small settings that must survive a restart (identity keys, sound
// switches, tutorial markers, keys the scripts choose), kept in one SQLite file in the persistent
// folder. Keys come from scripts, so they only ever reach SQL as bound parameters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  // Opens the store at the path, closing any store already open. A file that cannot be opened or
  // is corrupt is moved aside under a dated name and a new empty store takes its place; when even
  // that fails the store lives in memory for this run. False only in that last case.
  static bool Open(const std::filesystem::path& path);
  static void Close();
  static bool IsOpen();
  // "prefs.sqlite" in the persistent folder; the store opens there on first use when Open was not
  // called.
  static std::filesystem::path DefaultPath();
  static std::filesystem::path CurrentPath();

  // A missing key, or one stored as another type, reads as the default.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Each write is durable when the call returns (in the in-memory fallback: kept for the run);
  // false (and logged) when it could not be stored.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  // Writes are already durable; this folds the write-ahead log back into the main file.
  static void Save();

  // Changes whenever a later read may answer differently than an earlier one: a write or delete
  // (even a failed one), an open, a close, and a store opened by first use that is about to follow a
  // moved persistent folder. A caller that reads a key every frame reads it again only then. Writes
  // by another process to the same file are not seen; the store belongs to this one.
  static std::uint64_t Generation();
};

}  // namespace engine
