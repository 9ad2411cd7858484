/*
 * Sends each log entry, with registered secrets masked, to standard error, an optional file and
 * the listeners. All calls share one process-wide LogState guarded by a recursive mutex, which
 * Write holds through the whole delivery. Entries logged by a listener meanwhile are queued, and
 * the outer Write drains them before it returns. WriteUnlocked bypasses this path when it cannot
 * deliver at once. Where both locks are needed, the log's mutex is taken before secretsMutex, and
 * new code must keep that order.
 */
#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kMask = "***";

struct LogState {
  // Recursive because a listener runs with it held and may call back into Log, and because
  // WriteUnlocked calls Write while owning it.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, LogListener>> listeners;
  int nextId = 1;
  // Its own lock, held only while the list is read or changed, so that WriteUnlocked can mask
  // without the log's lock.
  std::mutex secretsMutex;
  std::vector<std::string> secrets;
  bool toStderr = true;
  LogType stderrMinimum = LogType::Log;
  std::ofstream file;
  // Read and written under the mutex, so a thread that sees it true is the delivering thread
  // itself, back in from a listener.
  bool delivering = false;
  std::deque<LogEntry> pending;
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: threads may log during exit
  return *state;
}

// Error, Assert and Exception rank equal, so a minimum of Exception still lets errors through to
// standard error.
int Rank(LogType t) {
  switch (t) {
    case LogType::Log: return 0;
    case LogType::Warning: return 1;
    default: return 2;
  }
}

std::string MaskWith(const std::vector<std::string>& secrets, std::string_view text) {
  std::string out(text);
  for (const auto& secret : secrets) {
    // The search resumes behind the inserted mask, so replaced text is not scanned again. Secrets
    // must not be empty, or the loop would never end; AddSecret's length check ensures that.
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + kMask.size()))
      out.replace(at, secret.size(), kMask);
  }
  return out;
}

// Callers hold the log's mutex; only secretsMutex is taken here.
std::string RedactLocked(LogState& s, std::string_view text) {
  std::lock_guard lock(s.secretsMutex);
  return MaskWith(s.secrets, text);
}

void Deliver(LogState& s, const LogEntry& e) {
  std::string line;
  // The text is built once for both text sinks, and not at all when neither wants it.
  if ((s.toStderr && Rank(e.type) >= Rank(s.stderrMinimum)) || s.file.is_open()) line = Log::FormatLine(e);
  if (s.toStderr && Rank(e.type) >= Rank(s.stderrMinimum)) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushed per entry so that a crash soon afterwards does not lose lines still in the stream's
    // buffer.
    s.file.flush();
  }
  auto listeners = s.listeners;  // a listener may remove itself
  // As this walks a copy, a listener removed during the delivery can still receive the current
  // entry, and one added during it first sees the next.
  for (auto& [id, fn] : listeners) {
    try {
      fn(e);
    } catch (...) {
      // A failing listener must not take down the code that logged.
    }
  }
}

}  // namespace

void Log::Info(std::string_view m) { Write(LogType::Log, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(std::string_view m) { Write(LogType::Assert, m); }
void Log::Exception(std::string_view m, std::string_view st) { Write(LogType::Exception, m, st); }

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Masking happens before the entry is stored or queued, and the time is taken under the lock.
  LogEntry e{type, RedactLocked(s, message), RedactLocked(s, stackTrace), std::chrono::system_clock::now(),
             std::this_thread::get_id()};
  if (s.delivering) {
    s.pending.push_back(std::move(e));
    return;
  }
  s.delivering = true;
  Deliver(s, e);
  // The flag stays set while draining, so entries logged during these deliveries also join the
  // back of the queue instead of recursing.
  while (!s.pending.empty()) {
    LogEntry next = std::move(s.pending.front());
    s.pending.pop_front();
    Deliver(s, next);
  }
  s.delivering = false;
}

bool Log::WriteUnlocked(LogType type, std::string_view message) {
  auto& s = State();
  std::unique_lock lock(s.mutex, std::try_to_lock);
  // Free, or held by this thread outside a delivery (where Write would only queue the entry).
  if (lock.owns_lock() && !s.delivering) {
    Write(type, message);
    return true;
  }
  // If the secret list is busy the text cannot be masked, so it is withheld rather than printed
  // raw.
  std::unique_lock secretsLock(s.secretsMutex, std::try_to_lock);
  LogEntry e{type, secretsLock.owns_lock() ? MaskWith(s.secrets, message) : std::string("(text withheld)"), {},
             std::chrono::system_clock::now(), std::this_thread::get_id()};
  const std::string line = FormatLine(e) + "\n";
  // write(2) takes no lock of the standard streams either.
  for (size_t done = 0; done < line.size();) {
    // write may accept only part of the line, so the rest is retried from where it stopped; an
    // error ends the attempt.
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return false;
}

int Log::AddListener(LogListener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up and ResetForTests does not restart them, so a stale id cannot remove a newer
  // listener.
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

void Log::AddSecret(std::string_view secret) {
  if (secret.size() < 4) return;
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::lock_guard secretsLock(s.secretsMutex);
  // A duplicate would only add a useless pass to every masking.
  if (std::find(s.secrets.begin(), s.secrets.end(), secret) != s.secrets.end()) return;
  s.secrets.emplace_back(secret);
  // Longer secrets first, so one that contains another is masked whole.
  std::sort(s.secrets.begin(), s.secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void Log::ClearSecrets() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::lock_guard secretsLock(s.secretsMutex);
  s.secrets.clear();
}

std::string Log::Redact(std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return RedactLocked(s, text);
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

void Log::SetStderrMinimum(LogType minimum) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrMinimum = minimum;
}

bool Log::OpenFile(const std::filesystem::path& path, bool append) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // An ofstream that is already open refuses another open. If the new path fails, the old file is
  // closed all the same and no file sink remains.
  if (s.file.is_open()) s.file.close();
  s.file.open(path, append ? std::ios::app : std::ios::trunc);
  return s.file.is_open();
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
}

std::string_view Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the enumerators, for example from a cast.
  return "Log";
}

std::string Log::FormatLine(const LogEntry& e) {
  auto t = std::chrono::system_clock::to_time_t(e.time);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.time.time_since_epoch()).count() % 1000;
  std::tm tm{};
  // Fills the local tm, unlike localtime with its shared buffer; WriteUnlocked gets here without
  // the log's lock.
  localtime_r(&t, &tm);
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  std::string line = std::string(stamp) + " [" + std::string(TypeName(e.type)) + "] " + e.message;
  if (!e.stackTrace.empty()) {
    line += "\n";
    line += e.stackTrace;
  }
  return line;
}

void Log::ResetForTests() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.clear();
  {
    std::lock_guard secretsLock(s.secretsMutex);
    s.secrets.clear();
  }
  if (s.file.is_open()) s.file.close();
  s.toStderr = true;
  s.stderrMinimum = LogType::Log;
}

}  // namespace engine
