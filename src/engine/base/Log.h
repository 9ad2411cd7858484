// The log core: every entry of the process goes through here to its sinks (standard error, a file,
// listeners). Secrets registered with AddSecret are masked before any sink sees an entry.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

struct LogEntry {
  LogType type = LogType::Log;
  std::string message;
  std::string stackTrace;
  std::chrono::system_clock::time_point time;
  std::thread::id thread;
};

using LogListener = std::function<void(const LogEntry&)>;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Assert(std::string_view message);
  static void Exception(std::string_view message, std::string_view stackTrace = {});
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});
  // For a process about to end: never waits for the log's lock. When the lock is free this is Write
  // (true). When another thread holds it, or this thread is inside a delivery (where Write would only
  // queue the entry), the line goes masked straight to standard error and no sink or listener sees
  // it (false).
  static bool WriteUnlocked(LogType type, std::string_view message);

  // Listeners are called in one total order across threads. An entry logged from inside a listener
  // is delivered after the current one, never recursively.
  static int AddListener(LogListener listener);
  static void RemoveListener(int id);

  // Masks every occurrence of the value in every later entry. Values shorter than 4 characters are
  // ignored: masking them would garble ordinary text.
  static void AddSecret(std::string_view secret);
  static void ClearSecrets();
  static std::string Redact(std::string_view text);

  static void SetStderr(bool on);
  static void SetStderrMinimum(LogType minimum);
  // Opens (truncating unless append) a log file sink; false when it cannot be opened.
  static bool OpenFile(const std::filesystem::path& path, bool append = false);
  static void CloseFile();

  static std::string_view TypeName(LogType type);
  static std::string FormatLine(const LogEntry& entry);

  // Drops listeners, secrets and the file sink; tests call it between cases.
  static void ResetForTests();
};

}  // namespace engine
