#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/platform/Folders.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Stored beside each value so that a key read as another type than it was written reads as the default.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::filesystem::path path;
  bool lazy = false;  // opened at the default path by a first use, not by Open
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  std::uint64_t generation = 0;

  ~Store() { CloseDb(); }

  void CloseDb() {
    for (sqlite3_stmt** s : {&get, &put, &del, &delAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }
};

Store& S() {
  static Store store;
  return store;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// The single text a one-row pragma answers, or empty when it failed.
std::string PragmaText(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return result;
  }
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (auto* text = sqlite3_column_text(stmt, 0)) result = reinterpret_cast<const char*>(text);
  } else if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return result;
}

// The store holds the guest account id: its files are readable and writable by their user only. A
// new file is created so; an existing one (and its log and index files) loses every group and other
// permission.
void RestrictToOwner(const std::string& file) {
  constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
  auto narrow = [](const std::string& path, int fd) {
    struct stat st {};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(path.c_str(), &st)) != 0) return;
    const mode_t wanted = st.st_mode & kOwnerOnly;
    if ((st.st_mode & 07777) == wanted) return;
    if ((fd >= 0 ? ::fchmod(fd, wanted) : ::chmod(path.c_str(), wanted)) != 0)
      Log::Warning("Prefs: cannot narrow the mode of " + path);
  };
  int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, kOwnerOnly);
  if (fd >= 0) {
    narrow(file, fd);
    ::close(fd);
  }
  for (const char* extra : {"-wal", "-shm", "-journal"}) narrow(file + extra, -1);
}

// Opens the file and proves it usable (readable, writable, the expected table); on failure the store
// stays closed, error says why and busy tells a file locked by another process from a broken one.
bool OpenDb(Store& s, const std::string& file, bool memory, std::string& error, bool& busy) {
  busy = false;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (!memory) RestrictToOwner(file);
  if (sqlite3_open_v2(file.c_str(), &s.db, flags, nullptr) != SQLITE_OK) {
    error = s.db ? sqlite3_errmsg(s.db) : "out of memory";
    s.CloseDb();
    return false;
  }
  sqlite3_busy_timeout(s.db, 1000);  // the main thread waits on this
  bool ok = true;
  if (sqlite3_db_readonly(s.db, "main") == 1) {
    error = "the file is read-only";
    ok = false;
  }
  // Only reads until the file has proved to be ours, so a file moved aside keeps its bytes.
  if (ok && !memory) {
    std::string check = PragmaText(s.db, "PRAGMA quick_check", error);
    if (check != "ok") {
      if (error.empty()) error = "integrity check failed: " + check;
      ok = false;
    }
  }
  if (ok) {
    sqlite3_stmt* probe = nullptr;
    bool hasTable = false;
    if (sqlite3_prepare_v2(s.db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                           &probe, nullptr) == SQLITE_OK) {
      hasTable = sqlite3_step(probe) == SQLITE_ROW;
    }
    sqlite3_finalize(probe);
    probe = nullptr;
    if (hasTable && sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe,
                                       nullptr) != SQLITE_OK) {
      error = std::string("not a preference table: ") + sqlite3_errmsg(s.db);
      ok = false;
    }
    sqlite3_finalize(probe);
  }
  if (ok && !memory) {
    // A write-ahead log synced on every commit makes each single-statement write durable on return.
    std::string mode = PragmaText(s.db, "PRAGMA journal_mode=WAL", error);
    ok = mode == "wal";
    if (ok) ok = Exec(s.db, "PRAGMA synchronous=FULL", error);
  }
  if (ok) ok = Exec(s.db, kSchema, error);
  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    if (ok && sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(s.db);
      ok = false;
    }
  };
  prepare("SELECT kind, value FROM prefs WHERE key = ?1", &s.get);
  prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &s.put);
  prepare("DELETE FROM prefs WHERE key = ?1", &s.del);
  prepare("DELETE FROM prefs", &s.delAll);
  if (!ok) {
    if (error.empty()) error = sqlite3_errmsg(s.db);
    int code = sqlite3_errcode(s.db) & 0xff;
    busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    s.CloseDb();
  }
  return ok;
}

std::string DatedSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, ".corrupt-%Y%m%d-%H%M%S", &local);
  return buffer;
}

// Keeps the unusable file (with its log and index files) for inspection; returns the new name, or
// empty when there was nothing to move or it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
  std::filesystem::path base = path;
  base += DatedSuffix();
  std::filesystem::path aside = base;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
    aside = base;
    aside += "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) return {};
  for (const char* extra : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path from = path, to = aside;
    from += extra;
    to += extra;
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ignored);
  }
  return aside;
}

bool OpenLocked(Store& s, const std::filesystem::path& path) {
  ++s.generation;
  s.CloseDb();
  s.path = path;
  s.lazy = false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  bool busy = false;
  if (OpenDb(s, path.string(), false, error, busy)) return true;

  // A file another process holds locked may be perfectly good: it is left where it is.
  std::filesystem::path aside = busy ? std::filesystem::path() : MoveAside(path);
  if (busy) {
    Log::Error("Prefs: " + path.string() + " is locked by another process (" + error + ")");
  } else if (!aside.empty()) {
    Log::Error("Prefs: cannot use " + path.string() + " (" + error + "); moved it aside to " +
               aside.string() + " and started an empty store");
  } else {
    Log::Error("Prefs: cannot use " + path.string() + " (" + error + ")");
  }
  std::string retryError;
  if (!aside.empty() && OpenDb(s, path.string(), false, retryError, busy)) return true;
  if (!retryError.empty()) Log::Error("Prefs: cannot create " + path.string() + " (" + retryError + ")");

  std::string memoryError;
  if (!OpenDb(s, ":memory:", true, memoryError, busy)) {
    Log::Error("Prefs: cannot open an in-memory store (" + memoryError + ")");
    return false;
  }
  Log::Error("Prefs: preferences are kept in memory for this run and will not survive a restart");
  return false;
}

// A store opened by first use follows the persistent folder when the runner or a test moves it.
bool EnsureOpen(Store& s) {
  if (s.db && !(s.lazy && s.path != Prefs::DefaultPath())) return true;
  if (!Folders::EnsurePersistent())
    Log::Error("Prefs: cannot create the persistent folder " + Folders::Persistent().string());
  OpenLocked(s, Prefs::DefaultPath());
  s.lazy = true;
  return s.db != nullptr;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int StepAndReset(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

// A store found corrupt mid-run is replaced by an empty one (the old file is kept); the failed call
// is not retried, so the caller sees the failure.
void Fail(Store& s, int rc, std::string_view what, std::string_view key) {
  Log::Error("Prefs: " + std::string(what) + " \"" + std::string(key) + "\" failed: " + sqlite3_errstr(rc));
  if (IsCorruption(rc)) {
    bool lazy = s.lazy;
    OpenLocked(s, s.path);
    s.lazy = lazy;
  }
}

bool Put(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bindValue) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  ++s.generation;
  if (!EnsureOpen(s)) return false;
  BindKey(s.put, key);
  sqlite3_bind_int(s.put, 2, kind);
  bindValue(s.put);
  int rc = StepAndReset(s.put);
  if (rc == SQLITE_DONE) return true;
  Fail(s, rc, "writing", key);
  return false;
}

constexpr int kAnyKind = -1;

// Calls read with the statement positioned on the key's row when the key holds a value of the kind.
template <typename T, typename Read>
T Get(std::string_view key, int kind, T defaultValue, Read read) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!EnsureOpen(s)) return defaultValue;
  BindKey(s.get, key);
  T result = defaultValue;
  int rc = sqlite3_step(s.get);
  if (rc == SQLITE_ROW) {
    if (kind == kAnyKind || sqlite3_column_int(s.get, 0) == kind) result = read(s.get);
    rc = SQLITE_DONE;
  }
  sqlite3_reset(s.get);
  sqlite3_clear_bindings(s.get);
  if (rc != SQLITE_DONE) Fail(s, rc, "reading", key);
  return result;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& path) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return OpenLocked(s, path);
}

void Prefs::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  ++s.generation;
  s.CloseDb();
}

bool Prefs::IsOpen() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

std::filesystem::path Prefs::DefaultPath() { return Folders::Persistent() / "prefs.sqlite"; }

std::filesystem::path Prefs::CurrentPath() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.path;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Get<int>(key, kInt, defaultValue,
                  [](sqlite3_stmt* st) { return static_cast<int>(sqlite3_column_int64(st, 1)); });
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return Get<float>(key, kFloat, defaultValue, [](sqlite3_stmt* st) {
    // SQLite keeps a NaN as NULL; a float key holding NULL was written as NaN.
    if (sqlite3_column_type(st, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(st, 1));
  });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key, kString, std::string(defaultValue), [](sqlite3_stmt* st) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    int size = sqlite3_column_bytes(st, 1);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
  });
}

bool Prefs::SetInt(std::string_view key, int value) {
  return Put(key, kInt, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

bool Prefs::SetFloat(std::string_view key, float value) {
  return Put(key, kFloat, [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  return Put(key, kString, [value](sqlite3_stmt* st) {
    sqlite3_bind_text(st, 3, value.data() ? value.data() : "", static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool Prefs::HasKey(std::string_view key) {
  return Get<bool>(key, kAnyKind, false, [](sqlite3_stmt*) { return true; });
}

bool Prefs::DeleteKey(std::string_view key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  ++s.generation;
  if (!EnsureOpen(s)) return false;
  BindKey(s.del, key);
  int rc = StepAndReset(s.del);
  if (rc == SQLITE_DONE) return true;
  Fail(s, rc, "deleting", key);
  return false;
}

bool Prefs::DeleteAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  ++s.generation;
  if (!EnsureOpen(s)) return false;
  int rc = StepAndReset(s.delAll);
  if (rc == SQLITE_DONE) return true;
  Fail(s, rc, "deleting all keys", "");
  return false;
}

void Prefs::Save() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.db) return;
  sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::uint64_t Prefs::Generation() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  // The next read reopens the store at the new default path, so it may answer differently.
  if (s.db && s.lazy && s.path != DefaultPath()) ++s.generation;
  return s.generation;
}

}  // namespace engine
