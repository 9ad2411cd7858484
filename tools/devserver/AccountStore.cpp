#include "devserver/AccountStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <string_view>

#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

constexpr int64_t kFirstPid = 10001;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, const std::string& v) { sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  int Step() { return sqlite3_step(stmt_); }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string JoinItems(const std::vector<std::pair<int16_t, int16_t>>& items) {
  std::string out;
  for (const auto& [id, count] : items) {
    if (!out.empty()) out += ';';
    out += std::to_string(id) + ':' + std::to_string(count);
  }
  return out;
}

std::string JoinPictures(const std::vector<PictureEntry>& pictures) {
  std::string out;
  for (const PictureEntry& p : pictures) {
    if (!out.empty()) out += ';';
    out += std::to_string(p.gameId) + ':' + std::to_string(p.count) + ':' + std::to_string(p.progress);
  }
  return out;
}

std::string JoinAds(const std::array<int16_t, 16>& ads) {
  std::string out;
  for (int16_t v : ads) {
    if (!out.empty()) out += '#';
    out += std::to_string(v);
  }
  return out;
}

std::vector<std::vector<int32_t>> SplitNumbers(std::string_view text, char outer, char inner) {
  std::vector<std::vector<int32_t>> rows;
  if (text.empty()) return rows;
  for (std::string_view entry : engine::SplitKeepEmpty(text, outer)) {
    std::vector<int32_t> row;
    for (std::string_view cell : engine::SplitKeepEmpty(entry, inner)) row.push_back(engine::ParseInt32(cell).value_or(0));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string NowText() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

constexpr const char* kColumns =
    "pid, kind, login_key, name, level, exp, vip_level, vip_point, ticket, lottery, pass_number, icon_id, "
    "icon_fb_id, first_login, items, pictures, ads";

}  // namespace

AccountStore::AccountStore(std::string path) : path_(std::move(path)) {}

AccountStore::~AccountStore() {
  if (db_) sqlite3_close(db_);
}

bool AccountStore::Open(std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string where = path_.empty() ? ":memory:" : path_;
  if (sqlite3_open(where.c_str(), &db_) != SQLITE_OK) {
    if (error) *error = "cannot open account store: " + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS accounts ("
      " pid INTEGER PRIMARY KEY, kind INTEGER NOT NULL, login_key TEXT NOT NULL, name TEXT NOT NULL,"
      " level INTEGER, exp INTEGER, vip_level INTEGER, vip_point INTEGER, ticket INTEGER, lottery INTEGER,"
      " pass_number INTEGER, icon_id INTEGER, icon_fb_id TEXT, first_login TEXT, items TEXT, pictures TEXT,"
      " ads TEXT, UNIQUE(kind, login_key));";
  char* message = nullptr;
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    if (error) *error = "cannot prepare account store: " + std::string(message ? message : "");
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::optional<Account> AccountStore::Load(const char* where, int kind, const std::string& key, int64_t pid) {
  std::string sql = std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where;
  Statement st(db_, sql.c_str());
  if (!st) return std::nullopt;
  if (pid != 0) {
    st.Bind(1, pid);
  } else {
    st.Bind(1, static_cast<int64_t>(kind));
    st.Bind(2, key);
  }
  if (st.Step() != SQLITE_ROW) return std::nullopt;
  Account a;
  a.pid = st.Int(0);
  a.kind = static_cast<int>(st.Int(1));
  a.loginKey = st.Text(2);
  a.name = st.Text(3);
  a.level = static_cast<int16_t>(st.Int(4));
  a.exp = static_cast<int32_t>(st.Int(5));
  a.vipLevel = static_cast<int16_t>(st.Int(6));
  a.vipPoint = static_cast<int32_t>(st.Int(7));
  a.ticket = static_cast<int32_t>(st.Int(8));
  a.lottery = static_cast<int32_t>(st.Int(9));
  a.passNumber = static_cast<uint16_t>(st.Int(10));
  a.iconId = static_cast<int32_t>(st.Int(11));
  a.iconFBId = st.Text(12);
  a.firstLoginTime = st.Text(13);
  a.items.clear();
  for (const auto& row : SplitNumbers(st.Text(14), ';', ':')) {
    if (row.size() == 2) a.items.emplace_back(static_cast<int16_t>(row[0]), static_cast<int16_t>(row[1]));
  }
  for (const auto& row : SplitNumbers(st.Text(15), ';', ':')) {
    if (row.size() == 3) a.pictures.push_back({static_cast<int16_t>(row[0]), static_cast<uint8_t>(row[1]), static_cast<int16_t>(row[2])});
  }
  auto ads = SplitNumbers(st.Text(16), ';', '#');
  if (ads.size() == 1 && ads[0].size() == 16) {
    for (size_t i = 0; i < 16; ++i) a.adTuning[i] = static_cast<int16_t>(ads[0][i]);
  }
  return a;
}

std::optional<Account> AccountStore::Find(int64_t pid) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return std::nullopt;
  return Load("pid = ?1", 0, {}, pid);
}

std::optional<Account> AccountStore::FindOrCreate(int kind, const std::string& loginKey, const std::string& name, bool* created) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (created) *created = false;
  if (!db_) return std::nullopt;
  if (auto found = Load("kind = ?1 AND login_key = ?2", kind, loginKey, 0)) return found;

  int64_t pid = kFirstPid;
  {
    Statement st(db_, "SELECT MAX(pid) FROM accounts");
    if (st && st.Step() == SQLITE_ROW && sqlite3_column_type(st.get(), 0) != SQLITE_NULL) pid = st.Int(0) + 1;
  }
  Account a;
  a.pid = pid;
  a.kind = kind;
  a.loginKey = loginKey;
  a.name = name.empty() ? "Guest" + std::to_string(pid) : name;
  a.iconFBId = kind == 1 ? loginKey : std::string();
  a.firstLoginTime = NowText();
  std::string sql = std::string("INSERT INTO accounts (") + kColumns +
                    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";
  Statement st(db_, sql.c_str());
  if (!st) return std::nullopt;
  st.Bind(1, a.pid);
  st.Bind(2, static_cast<int64_t>(a.kind));
  st.Bind(3, a.loginKey);
  st.Bind(4, a.name);
  st.Bind(5, static_cast<int64_t>(a.level));
  st.Bind(6, static_cast<int64_t>(a.exp));
  st.Bind(7, static_cast<int64_t>(a.vipLevel));
  st.Bind(8, static_cast<int64_t>(a.vipPoint));
  st.Bind(9, static_cast<int64_t>(a.ticket));
  st.Bind(10, static_cast<int64_t>(a.lottery));
  st.Bind(11, static_cast<int64_t>(a.passNumber));
  st.Bind(12, static_cast<int64_t>(a.iconId));
  st.Bind(13, a.iconFBId);
  st.Bind(14, a.firstLoginTime);
  st.Bind(15, JoinItems(a.items));
  st.Bind(16, JoinPictures(a.pictures));
  st.Bind(17, JoinAds(a.adTuning));
  if (st.Step() != SQLITE_DONE) return std::nullopt;
  if (created) *created = true;
  return a;
}

bool AccountStore::Save(const Account& a) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  Statement st(db_,
               "UPDATE accounts SET name = ?2, level = ?3, exp = ?4, vip_level = ?5, vip_point = ?6, ticket = ?7,"
               " lottery = ?8, pass_number = ?9, icon_id = ?10, icon_fb_id = ?11, items = ?12, pictures = ?13,"
               " ads = ?14 WHERE pid = ?1");
  if (!st) return false;
  st.Bind(1, a.pid);
  st.Bind(2, a.name);
  st.Bind(3, static_cast<int64_t>(a.level));
  st.Bind(4, static_cast<int64_t>(a.exp));
  st.Bind(5, static_cast<int64_t>(a.vipLevel));
  st.Bind(6, static_cast<int64_t>(a.vipPoint));
  st.Bind(7, static_cast<int64_t>(a.ticket));
  st.Bind(8, static_cast<int64_t>(a.lottery));
  st.Bind(9, static_cast<int64_t>(a.passNumber));
  st.Bind(10, static_cast<int64_t>(a.iconId));
  st.Bind(11, a.iconFBId);
  st.Bind(12, JoinItems(a.items));
  st.Bind(13, JoinPictures(a.pictures));
  st.Bind(14, JoinAds(a.adTuning));
  return st.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

int64_t AccountStore::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return 0;
  Statement st(db_, "SELECT COUNT(*) FROM accounts");
  return st && st.Step() == SQLITE_ROW ? st.Int(0) : 0;
}

}  // namespace devserver
