#include "core/WriteLog.h"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <mutex>

#include "core/Diagnostics.h"
#include "core/LogEntryText.h"
#include "engine/base/Clock.h"
#include "engine/platform/Folders.h"

namespace bingo {

namespace diagnostics {

std::mutex& OutputMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace diagnostics

namespace {

// The echoes this thread has sent to the engine log and not yet seen come back. The log delivers an
// entry logged from inside a listener after the current one, on the same thread, so a plain
// "inside MyWrite" flag would miss it.
thread_local std::deque<std::string> pendingEchoes;

constexpr size_t kMaxPendingEchoes = 64;

bool IsOwnEcho(const std::string& message) {
  for (auto it = pendingEchoes.begin(); it != pendingEchoes.end(); ++it) {
    if (*it != message) continue;
    pendingEchoes.erase(it);
    return true;
  }
  return false;
}

// One listener for all file loggers, so an entry is written once and each echo is consumed once.
std::mutex listenerMutex;
int listenerUsers = 0;
int listenerId = 0;

bool WriteAll(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

void WriteLog::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
  if (type == engine::LogType::Log && IsOwnEcho(logString)) return;
  MyWrite(FormatLogEntry(logString, stackTrace, type));
}

void WriteLog::MyWrite(const std::string& info) {
  // Scripts may call this directly; the entry meets the same masking as the log's own entries.
  const std::string entry = engine::Log::Redact(info);
  try {
    std::lock_guard lock(diagnostics::OutputMutex());
    const int32_t count = ++line;
    const auto path = engine::Folders::Persistent() / "LogFile.txt";
    std::FILE* file = std::fopen(path.c_str(), count == 1 ? "w" : "a");
    if (file) {
      std::setvbuf(file, nullptr, _IONBF, 0);  // nothing left in a buffer for fclose to write after a cut
      const long before = count == 1 ? 0 : (std::fseek(file, 0, SEEK_END), std::ftell(file));
      const std::string now = engine::Clock::LocalNow().DateTimeText();
      bool ok = true;
      if (count == 1) ok = WriteAll(file, "日志文件创建的时间" + now + "\n");
      ok = ok && WriteAll(file, now + "：\n") && WriteAll(file, entry + "\n");
      ok = (std::fflush(file) == 0) && ok;
      // A failed write (full storage) loses this entry only: what it had written is cut off again,
      // so the file never ends in half an entry.
      if (!ok && before >= 0 && ::ftruncate(::fileno(file), before) != 0) ok = false;
      std::fclose(file);
    }
  } catch (...) {
    // Nothing may leave a log listener: on a receive thread it would end the process.
  }
  try {
    // Echoes of a MyWrite made without any file logger listening are never consumed.
    if (pendingEchoes.size() >= kMaxPendingEchoes) pendingEchoes.pop_front();
    pendingEchoes.push_back(entry);
    engine::Log::Info(entry);
  } catch (...) {
  }
}

void WriteLog::OnEnable() {
  if (attached_) return;
  attached_ = true;
  std::lock_guard lock(listenerMutex);
  if (listenerUsers++ == 0)
    listenerId = engine::Log::AddListener([](const engine::LogEntry& e) { HandleLog(e.message, e.stackTrace, e.type); });
}

void WriteLog::OnDisable() {
  if (!attached_) return;
  attached_ = false;
  std::lock_guard lock(listenerMutex);
  if (--listenerUsers == 0) {
    engine::Log::RemoveListener(listenerId);
    listenerId = 0;
  }
}

void WriteLog::ResetForTests() {
  std::lock_guard lock(listenerMutex);
  if (listenerId != 0) engine::Log::RemoveListener(listenerId);
  listenerId = 0;
  listenerUsers = 0;
  line = 0;
}

}  // namespace bingo
