/*
 * Stores accounts in SQLite and edits single fields of an account in memory. One list of columns
 * ties Account members to SQL names, types, getters and setters; the SELECT, INSERT, UPDATE and
 * upgrade statements are built from it. Open comes first and brings the tables up to date. The
 * operations on the shared handle each lock one mutex, while Load and Upgrade expect it to be
 * held. Logins have their own table, so several can lead to one account. SetAccountField changes
 * only the Account it is given; Save writes that back.
 */
#include "devserver/AccountStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <set>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/ValueRules.h"

namespace devserver {

namespace {

using Json = nlohmann::json;
using SqlValue = std::variant<int64_t, double, std::string>;

// Given to the first account of an empty store; later ones get the highest stored pid plus one.
constexpr int64_t kFirstPid = 10001;
// Bounds that keep a record inside the client's frame cache.
constexpr size_t kMaxListEntries = 64;
// Counted in bytes after a quoted value is decoded, so a non-ASCII letter in UTF-8 uses up more
// than one.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxGiftBytes = 512;

// Owns one prepared statement. A failed prepare leaves stmt_ null, so callers test the object
// before they bind or step. Parameter numbers start at 1 and result columns at 0, as in SQLite
// itself.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
  // SQLITE_TRANSIENT makes SQLite take its own copy, since the string may be gone before Step:
  // BindAll passes a temporary that dies right after the call.
  void Bind(int i, const std::string& v) { sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
  void Bind(int i, const SqlValue& v) {
    std::visit([&](const auto& x) { Bind(i, x); }, v);
  }
  int Step() { return sqlite3_step(stmt_); }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  double Real(int col) const { return sqlite3_column_double(stmt_, col); }
  std::string Text(int col) const {
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    // The byte count is asked for after the text, because fetching the text may convert the value.
    // A NULL column reads as an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// --- Encodings of the list fields -------------------------------------------------------------------

std::string JoinItems(const std::vector<std::pair<int16_t, int16_t>>& items) {
  // The items {3,5} and {7,1} become 3:5;7:1, and an empty list becomes an empty string.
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

// No ; is written, so SplitNumbers with ; as the outer separator reads the text back as one row of
// sixteen cells.
std::string JoinAds(const std::array<int16_t, 16>& ads) {
  std::string out;
  for (int16_t v : ads) {
    if (!out.empty()) out += '#';
    out += std::to_string(v);
  }
  return out;
}

// Reverses the Join functions: 3:5;7:1 gives the rows {3,5} and {7,1}. A cell that does not parse
// counts as 0, so the row keeps its length and callers can still check it.
std::vector<std::vector<int32_t>> SplitNumbers(std::string_view text, char outer, char inner) {
  std::vector<std::vector<int32_t>> rows;
  // An empty text stands for an empty list and must give no rows at all.
  if (text.empty()) return rows;
  for (std::string_view entry : engine::SplitKeepEmpty(text, outer)) {
    std::vector<int32_t> row;
    for (std::string_view cell : engine::SplitKeepEmpty(entry, inner)) row.push_back(engine::ParseInt32(cell).value_or(0));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Compares before the cast, so a value that would change in it is caught: 40000 does not fit
// int16_t, which ends at 32767.
template <typename T>
bool Fits(int64_t v) {
  return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
}

// Reads one JSON integer into the field's own type. On failure *out is untouched, and error, if
// given, names the range that T allows. A JSON 3.0 is refused too, because the library holds it as
// a floating-point number.
template <typename T>
bool NumberOf(const Json& j, T* out, const char* what, std::string* error) {
  // The type is tested first because get would throw on a string or an array.
  if (!j.is_number_integer() || !Fits<T>(j.get<int64_t>())) {
    if (error) *error = std::string(what) + " must be a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                        " to " + std::to_string(std::numeric_limits<T>::max());
    return false;
  }
  *out = static_cast<T>(j.get<int64_t>());
  return true;
}

// Shared first check of the decoders for lists of varying length; 64 entries pass and 65 do not.
bool ListOf(const Json& j, std::string* error) {
  if (!j.is_array()) {
    if (error) *error = "a JSON array is expected";
    return false;
  }
  if (j.size() > kMaxListEntries) {
    if (error) *error = "at most " + std::to_string(kMaxListEntries) + " entries";
    return false;
  }
  return true;
}

// Collects into a local vector and moves it out at the end, so one bad entry leaves *out as it
// was. LoadJson and SetAccountField rely on this to keep the old value.
bool DecodeShorts(const Json& j, std::vector<int16_t>* out, std::string* error) {
  if (!ListOf(j, error)) return false;
  std::vector<int16_t> values;
  for (const Json& e : j) {
    int16_t v = 0;
    if (!NumberOf(e, &v, "an entry", error)) return false;
    values.push_back(v);
  }
  *out = std::move(values);
  return true;
}

bool DecodeEntries(const Json& j, std::vector<HallEntry>* out, std::string* error) {
  if (!ListOf(j, error)) return false;
  std::vector<HallEntry> values;
  for (const Json& e : j) {
    HallEntry h;
    // The size is checked before e[0] and e[1] are read, since the library does not check an index
    // into a const array.
    if (!e.is_array() || e.size() != 2) {
      if (error) *error = "each hall entry is [id, countDown]";
      return false;
    }
    if (!NumberOf(e[0], &h.id, "an id", error) || !NumberOf(e[1], &h.countDown, "a count-down", error)) return false;
    values.push_back(h);
  }
  *out = std::move(values);
  return true;
}

// Follows the same all-or-nothing rule, with three numbers per entry in the order that
// EncodeActivities writes.
bool DecodeActivities(const Json& j, std::vector<LimitedActivity>* out, std::string* error) {
  if (!ListOf(j, error)) return false;
  std::vector<LimitedActivity> values;
  for (const Json& e : j) {
    LimitedActivity a;
    if (!e.is_array() || e.size() != 3) {
      if (error) *error = "each activity is [value, activityId, dayCount]";
      return false;
    }
    if (!NumberOf(e[0], &a.value, "a value", error) || !NumberOf(e[1], &a.activityId, "an activity id", error) ||
        !NumberOf(e[2], &a.dayCount, "a day count", error))
      return false;
    values.push_back(a);
  }
  *out = std::move(values);
  return true;
}

// For arrays of fixed length, such as the seven statistics or five profile values: a shorter or
// longer list is refused. The result is copied out only after each entry has passed.
template <typename T, size_t N>
bool DecodeFixed(const Json& j, std::array<T, N>* out, std::string* error) {
  if (!j.is_array() || j.size() != N) {
    if (error) *error = "an array of " + std::to_string(N) + " numbers is expected";
    return false;
  }
  std::array<T, N> values{};
  for (size_t i = 0; i < N; ++i) {
    if (!NumberOf(j[i], &values[i], "an entry", error)) return false;
  }
  *out = values;
  return true;
}

Json EncodeEntries(const std::vector<HallEntry>& entries) {
  // Starting from an array and not from a null value makes an empty list dump as [], which ListOf
  // accepts.
  Json j = Json::array();
  // As j is an array, the braces append one nested array [id, countDown], the shape DecodeEntries
  // expects.
  for (const HallEntry& e : entries) j.push_back({e.id, e.countDown});
  return j;
}

Json EncodeActivities(const std::vector<LimitedActivity>& activities) {
  Json j = Json::array();
  for (const LimitedActivity& a : activities) j.push_back({a.value, a.activityId, a.dayCount});
  return j;
}

// A stored list that does not parse keeps the account's default: the file may have been edited by hand.
template <typename T, typename Decode>
void LoadJson(const std::string& text, T* out, Decode decode) {
  // With exceptions off, bad text comes back as a discarded value. Text that parses but has the
  // wrong shape changes nothing either, because the decoders write only on success.
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_discarded()) decode(j, out, nullptr);
}

// --- Columns ------------------------------------------------------------------------------------------

enum class ColumnType { Integer, Real, Text };

// One stored field: get turns the member into a value to bind, and set reads it back from the
// result column with the given index.
struct Column {
  const char* name;
  ColumnType type;
  bool firstLayout;  // present in files of the first layout, which have no defaults for them
  std::function<SqlValue(const Account&)> get;
  std::function<void(Account&, const Statement&, int)> set;
};

// Serves integer members of different widths: the value goes to SQLite as 64 bits and is cast back
// to T when a row is read.
template <typename T>
Column IntColumn(const char* name, bool first, T Account::*field) {
  return Column{name, ColumnType::Integer, first, [field](const Account& a) -> SqlValue { return static_cast<int64_t>(a.*field); },
                [field](Account& a, const Statement& st, int col) { a.*field = static_cast<T>(st.Int(col)); }};
}

Column RealColumn(const char* name, double Account::*field) {
  return Column{name, ColumnType::Real, false, [field](const Account& a) -> SqlValue { return a.*field; },
                [field](Account& a, const Statement& st, int col) { a.*field = st.Real(col); }};
}

Column TextColumn(const char* name, bool first, std::string Account::*field) {
  return Column{name, ColumnType::Text, first, [field](const Account& a) -> SqlValue { return a.*field; },
                [field](Account& a, const Statement& st, int col) { a.*field = st.Text(col); }};
}

// Callers have to name T, because it cannot be deduced from a plain function passed as a
// std::function. The list is stored as JSON text and read back through LoadJson.
template <typename T, typename Decode>
Column JsonColumn(const char* name, T Account::*field, std::function<Json(const T&)> encode, Decode decode) {
  return Column{name, ColumnType::Text, false, [field, encode](const Account& a) -> SqlValue { return encode(a.*field).dump(); },
                [field, decode](Account& a, const Statement& st, int col) { LoadJson(st.Text(col), &(a.*field), decode); }};
}

// Gives the types that the JSON library converts by itself a function to pass as encode.
template <typename T>
Json AsJson(const T& v) {
  return Json(v);
}

// Every column in the order of the SELECT and of the statement parameters (?1 is pid).
const std::vector<Column>& Columns() {
  // Built once, on first use. The order matters: entry i is result column i and parameter i + 1,
  // and pid has to stay first because Save skips entry 0 and uses ?1 as the key.
  static const std::vector<Column> columns = [] {
    std::vector<Column> c;
    c.push_back(IntColumn("pid", true, &Account::pid));
    c.push_back(IntColumn("kind", true, &Account::kind));
    c.push_back(TextColumn("login_key", true, &Account::loginKey));
    c.push_back(TextColumn("name", true, &Account::name));
    c.push_back(IntColumn("level", true, &Account::level));
    c.push_back(IntColumn("exp", true, &Account::exp));
    c.push_back(IntColumn("vip_level", true, &Account::vipLevel));
    c.push_back(IntColumn("vip_point", true, &Account::vipPoint));
    c.push_back(IntColumn("ticket", true, &Account::ticket));
    c.push_back(IntColumn("lottery", true, &Account::lottery));
    c.push_back(IntColumn("pass_number", true, &Account::passNumber));
    c.push_back(IntColumn("icon_id", true, &Account::iconId));
    c.push_back(TextColumn("icon_fb_id", true, &Account::iconFBId));
    c.push_back(TextColumn("first_login", true, &Account::firstLoginTime));
    c.push_back(Column{"items", ColumnType::Text, true, [](const Account& a) -> SqlValue { return JoinItems(a.items); },
                       [](Account& a, const Statement& st, int col) {
                         a.items.clear();
                         // A row without exactly two numbers is dropped, and the rest of the list
                         // is kept.
                         for (const auto& row : SplitNumbers(st.Text(col), ';', ':'))
                           if (row.size() == 2) a.items.emplace_back(static_cast<int16_t>(row[0]), static_cast<int16_t>(row[1]));
                       }});
    c.push_back(Column{"pictures", ColumnType::Text, true, [](const Account& a) -> SqlValue { return JoinPictures(a.pictures); },
                       [](Account& a, const Statement& st, int col) {
                         a.pictures.clear();
                         for (const auto& row : SplitNumbers(st.Text(col), ';', ':'))
                           if (row.size() == 3)
                             a.pictures.push_back({static_cast<int16_t>(row[0]), static_cast<uint8_t>(row[1]), static_cast<int16_t>(row[2])});
                       }});
    c.push_back(Column{"ads", ColumnType::Text, true, [](const Account& a) -> SqlValue { return JoinAds(a.adTuning); },
                       [](Account& a, const Statement& st, int col) {
                         auto ads = SplitNumbers(st.Text(col), ';', '#');
                         // Anything but one row of sixteen numbers leaves the account's default
                         // values in place.
                         if (ads.size() == 1 && ads[0].size() == 16)
                           for (size_t i = 0; i < 16; ++i) a.adTuning[i] = static_cast<int16_t>(ads[0][i]);
                       }});
    // The record's later fields.
    c.push_back(JsonColumn<std::array<int32_t, 7>>("statistics", &Account::statistics, AsJson<std::array<int32_t, 7>>,
                                                   DecodeFixed<int32_t, 7>));
    c.push_back(IntColumn("novice_gift", false, &Account::noviceGift));
    c.push_back(IntColumn("daily_award", false, &Account::dailyAwardSeconds));
    c.push_back(IntColumn("daily_ads", false, &Account::dailyAdClicks));
    c.push_back(IntColumn("extension", false, &Account::extensionFlag));
    c.push_back(JsonColumn<std::array<int16_t, 5>>("profile", &Account::profile, AsJson<std::array<int16_t, 5>>,
                                                   DecodeFixed<int16_t, 5>));
    c.push_back(RealColumn("last_price", &Account::lastConsumePrice));
    c.push_back(JsonColumn<std::vector<int16_t>>("consume", &Account::consume, AsJson<std::vector<int16_t>>, DecodeShorts));
    c.push_back(JsonColumn<std::vector<int16_t>>("recommend", &Account::recommend, AsJson<std::vector<int16_t>>, DecodeShorts));
    c.push_back(JsonColumn<std::vector<HallEntry>>("entries", &Account::hallEntries, EncodeEntries, DecodeEntries));
    c.push_back(JsonColumn<std::vector<LimitedActivity>>("activities", &Account::activities, EncodeActivities, DecodeActivities));
    c.push_back(RealColumn("recharge", &Account::totalRecharge));
    c.push_back(IntColumn("holiday", false, &Account::holidayId));
    c.push_back(IntColumn("discount_open", false, &Account::discountMallOpen));
    c.push_back(IntColumn("discount_seconds", false, &Account::discountMallSeconds));
    c.push_back(TextColumn("gift", false, &Account::gift));
    c.push_back(IntColumn("pet_round", false, &Account::petRound));
    c.push_back(IntColumn("challenge", false, &Account::challengeProgress));
    // A further column marked false reaches existing files on their next Open, when Upgrade adds
    // it with its default.
    return c;
  }();
  return columns;
}

std::string ColumnList() {
  // Gives pid, kind, login_key and so on; Load and FindOrCreate depend on this being the order of
  // Columns().
  std::string out;
  for (const Column& c : Columns()) out += (out.empty() ? "" : ", ") + std::string(c.name);
  return out;
}

// The SQL literal of a new account's value, the default of a column added to an older file.
std::string DefaultLiteral(const Column& c) {
  // Reading from a fresh Account keeps the table's default in step with the struct's own.
  SqlValue v = c.get(Account{});
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  // The JSON writer gives digits that read back as the same double, where std::to_string would
  // stop at six decimals.
  if (auto* r = std::get_if<double>(&v)) return Json(*r).dump();
  std::string quoted = "'";
  // SQL escapes a quote by doubling it, so it's becomes 'it''s'.
  for (char ch : std::get<std::string>(v)) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
  return quoted + "'";
}

const char* TypeName(ColumnType t) {
  switch (t) {
    case ColumnType::Integer: return "INTEGER";
    case ColumnType::Real: return "REAL";
    case ColumnType::Text: return "TEXT";
  }
  return "TEXT";
}

void BindAll(Statement& st, const Account& a) {
  const auto& columns = Columns();
  // Entry 0, the pid, goes to ?1, since SQLite numbers parameters from 1.
  for (size_t i = 0; i < columns.size(); ++i) st.Bind(static_cast<int>(i + 1), columns[i].get(a));
}

// The time is UTC, not local. gmtime_r fills the caller's struct, where gmtime would use a shared
// one.
std::string NowText() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Runs one or more statements separated by semicolons and ignores any rows. Pass a null error
// where an earlier message must survive.
bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  // SQLite may leave message null, and then the handle's own error text is used. Freeing a null
  // message below does nothing.
  if (error) *error = "account store: " + std::string(message ? message : sqlite3_errmsg(db));
  sqlite3_free(message);
  return false;
}

}  // namespace

AccountStore::AccountStore(std::string path) : path_(std::move(path)) {}

// sqlite3_close refuses a handle that still has open statements; the methods here keep theirs as
// locals, finalised on return.
AccountStore::~AccountStore() {
  if (db_) sqlite3_close(db_);
}

bool AccountStore::Open(std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty path gives an in-memory database that vanishes with its handle.
  const std::string where = path_.empty() ? ":memory:" : path_;
  if (sqlite3_open(where.c_str(), &db_) != SQLITE_OK) {
    // SQLite hands back a handle even when opening fails, and it carries the message; it is null
    // only when memory ran out.
    if (error) *error = "cannot open account store: " + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory");
    return false;
  }
  return Upgrade(error);
}

// The first layout's table, then every later column that the file lacks, with the new-account
// default, and the login table filled from the accounts' own logins. Fresh files take the same road.
bool AccountStore::Upgrade(std::string* error) {
  // The journal mode cannot be switched to WAL inside a transaction, so this comes before BEGIN.
  if (!Exec(db_, "PRAGMA journal_mode=WAL;", error)) return false;
  // Takes the write lock at once, so no other connection can alter the table between reading its
  // columns and adding the absent ones.
  if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return false;
  // Undoes the table changes made so far. The null error keeps the message of the step that
  // failed.
  auto fail = [&] {
    Exec(db_, "ROLLBACK;", nullptr);
    return false;
  };
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS accounts ("
            " pid INTEGER PRIMARY KEY, kind INTEGER NOT NULL, login_key TEXT NOT NULL, name TEXT NOT NULL,"
            " level INTEGER, exp INTEGER, vip_level INTEGER, vip_point INTEGER, ticket INTEGER, lottery INTEGER,"
            " pass_number INTEGER, icon_id INTEGER, icon_fb_id TEXT, first_login TEXT, items TEXT, pictures TEXT,"
            " ads TEXT, UNIQUE(kind, login_key));",
            error))
    return fail();
  std::set<std::string> present;
  {
    // Column 1 of a table_info row is the column's name. The inner scope finalises the statement
    // before the table is altered.
    Statement st(db_, "PRAGMA table_info(accounts)");
    if (!st) return fail();
    while (st.Step() == SQLITE_ROW) present.insert(st.Text(1));
  }
  for (const Column& c : Columns()) {
    if (present.count(c.name)) continue;
    // Only later columns can be added; a table without one from the first layout is refused.
    if (c.firstLayout) {
      if (error) *error = "account store: the accounts table has no column " + std::string(c.name);
      return fail();
    }
    // SQLite accepts an added NOT NULL column only with a non-null default, which the rows already
    // in the table then show. For pet_round the text is ADD COLUMN pet_round INTEGER NOT NULL
    // DEFAULT and the literal.
    std::string sql = "ALTER TABLE accounts ADD COLUMN " + std::string(c.name) + " " + TypeName(c.type) +
                      " NOT NULL DEFAULT " + DefaultLiteral(c) + ";";
    if (!Exec(db_, sql, error)) return fail();
  }
  // Runs on each open. OR IGNORE leaves logins that are already present with their owner and adds
  // just the absent ones.
  if (!Exec(db_,
            "CREATE TABLE IF NOT EXISTS logins (kind INTEGER NOT NULL, login_key TEXT NOT NULL,"
            " pid INTEGER NOT NULL REFERENCES accounts(pid), PRIMARY KEY(kind, login_key));"
            "INSERT OR IGNORE INTO logins (kind, login_key, pid) SELECT kind, login_key, pid FROM accounts;"
            "PRAGMA user_version = 2;",
            error))
    return fail();
  return Exec(db_, "COMMIT;", error) || fail();
}

// Reads at most one account; the caller must hold mutex_. The text of where goes into the SQL as
// it stands, so values belong in number and texts, not in it.
std::optional<Account> AccountStore::Load(const std::string& where, const std::vector<std::string>& texts, int64_t number) {
  Statement st(db_, "SELECT " + ColumnList() + " FROM accounts WHERE " + where);
  if (!st) return std::nullopt;
  // number is always ?1, and the texts follow from ?2 in their order.
  int at = 1;
  st.Bind(at++, number);
  for (const std::string& t : texts) st.Bind(at++, t);
  if (st.Step() != SQLITE_ROW) return std::nullopt;
  Account a;
  const auto& columns = Columns();
  for (size_t i = 0; i < columns.size(); ++i) columns[i].set(a, st, static_cast<int>(i));
  return a;
}

std::optional<Account> AccountStore::Find(int64_t pid) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return std::nullopt;
  return Load("pid = ?1", {}, pid);
}

// Searches the logins table, so a login added by BindLogin finds the account as well as the one it
// was created with.
std::optional<Account> AccountStore::FindByLogin(int kind, const std::string& loginKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return std::nullopt;
  // For an unknown login the subquery is NULL, and a comparison with NULL matches no row.
  return Load("pid = (SELECT pid FROM logins WHERE kind = ?1 AND login_key = ?2)", {loginKey}, kind);
}

// Lookup and insert run under one lock, so two threads using this store with the same login cannot
// both create an account. Load is called directly because FindByLogin would lock the non-recursive
// mutex_ again.
std::optional<Account> AccountStore::FindOrCreate(int kind, const std::string& loginKey, const std::string& name, bool* created) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (created) *created = false;
  if (!db_) return std::nullopt;
  if (auto found = Load("pid = (SELECT pid FROM logins WHERE kind = ?1 AND login_key = ?2)", {loginKey}, kind)) return found;

  int64_t pid = kFirstPid;
  {
    Statement st(db_, "SELECT MAX(pid) FROM accounts");
    // MAX over an empty table still returns one row, holding NULL, so the type is tested and not
    // just the row. A highest pid of 10007 gives 10008.
    if (st && st.Step() == SQLITE_ROW && sqlite3_column_type(st.get(), 0) != SQLITE_NULL) pid = st.Int(0) + 1;
  }
  Account a;
  a.pid = pid;
  a.kind = kind;
  a.loginKey = loginKey;
  // With pid 10001 and no name, the account is called Guest10001.
  a.name = name.empty() ? "Guest" + std::to_string(pid) : name;
  // Only kind 1 uses its login key as iconFBId; other kinds start with an empty one.
  a.iconFBId = kind == 1 ? loginKey : std::string();
  a.firstLoginTime = NowText();

  std::string params;
  // Gives ?1, ?2, ?3 and so on, one for each column, to match the numbers BindAll uses.
  for (size_t i = 1; i <= Columns().size(); ++i) params += (i == 1 ? "?" : ", ?") + std::to_string(i);
  // The savepoint groups the two inserts, since an account without its logins row could not be
  // found by login.
  if (!Exec(db_, "SAVEPOINT create_account;", nullptr)) return std::nullopt;
  Statement insert(db_, "INSERT INTO accounts (" + ColumnList() + ") VALUES (" + params + ")");
  Statement login(db_, "INSERT INTO logins (kind, login_key, pid) VALUES (?1, ?2, ?3)");
  bool ok = insert && login;
  if (ok) {
    BindAll(insert, a);
    // The cast is needed: a plain int converts equally well to int64_t and double, so the call to
    // Bind would be ambiguous.
    login.Bind(1, static_cast<int64_t>(kind));
    login.Bind(2, loginKey);
    login.Bind(3, pid);
    ok = insert.Step() == SQLITE_DONE && login.Step() == SQLITE_DONE;
  }
  if (!ok) {
    // ROLLBACK TO undoes the inserts but leaves the savepoint itself open, so RELEASE has to
    // follow.
    Exec(db_, "ROLLBACK TO create_account; RELEASE create_account;", nullptr);
    return std::nullopt;
  }
  Exec(db_, "RELEASE create_account;", nullptr);
  if (created) *created = true;
  return a;
}

// Adds a login to an account and reports who owns it afterwards. A login held by 10001 stays there
// when 10002 asks for it: added is false and owner is 10001. If neither the login nor the pid
// exists, the result is empty.
std::optional<AccountStore::Binding> AccountStore::BindLogin(int64_t pid, int kind, const std::string& loginKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return std::nullopt;
  Binding binding;
  {
    // Selecting from accounts inserts nothing when the pid does not exist, so no login can point
    // to an unknown account.
    Statement st(db_, "INSERT OR IGNORE INTO logins (kind, login_key, pid) SELECT ?1, ?2, pid FROM accounts WHERE pid = ?3");
    if (!st) return std::nullopt;
    st.Bind(1, static_cast<int64_t>(kind));
    st.Bind(2, loginKey);
    st.Bind(3, pid);
    if (st.Step() != SQLITE_DONE) return std::nullopt;
    // An ignored insert completes normally, so the number of changed rows is what tells a new
    // login from an existing one.
    binding.added = sqlite3_changes(db_) == 1;
  }
  Statement owner(db_, "SELECT pid FROM logins WHERE kind = ?1 AND login_key = ?2");
  if (!owner) return std::nullopt;
  owner.Bind(1, static_cast<int64_t>(kind));
  owner.Bind(2, loginKey);
  if (owner.Step() != SQLITE_ROW) return std::nullopt;
  binding.owner = owner.Int(0);
  return binding;
}

// Overwrites the whole accounts row with the same pid, so start from a loaded account. The logins
// table is not touched.
bool AccountStore::Save(const Account& a) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return false;
  std::string sets;
  const auto& columns = Columns();
  for (size_t i = 1; i < columns.size(); ++i)
    sets += (sets.empty() ? "" : ", ") + std::string(columns[i].name) + " = ?" + std::to_string(i + 1);
  Statement st(db_, "UPDATE accounts SET " + sets + " WHERE pid = ?1");
  if (!st) return false;
  BindAll(st, a);
  // An unknown pid also completes with SQLITE_DONE but changes no row. Saving an unchanged account
  // still counts as one.
  return st.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

// Returns 0 for an empty store and also when the store is not open or the query fails.
int64_t AccountStore::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!db_) return 0;
  Statement st(db_, "SELECT COUNT(*) FROM accounts");
  return st && st.Step() == SQLITE_ROW ? st.Int(0) : 0;
}

// Sets one field from text and leaves the account as it was on failure. Nothing reaches the store
// until the caller saves the account.
bool SetAccountField(Account& account, std::string_view key, std::string_view value, std::string* error) {
  value = engine::TrimValueSpace(value);
  auto text = [&](size_t limit, std::string* out) {
    std::string v(value);
    // A leading quote marks a JSON string, which allows escapes and keeps spaces at the ends that
    // the trim above would remove from plain text.
    if (!v.empty() && v.front() == '"') {
      Json j = Json::parse(v, nullptr, false);
      if (j.is_discarded() || !j.is_string()) {
        if (error) *error = "a quoted value must be a JSON string";
        return false;
      }
      v = j.get<std::string>();
    }
    // Checked after decoding, so quotes and escapes do not count towards the limit.
    if (v.size() > limit) {
      if (error) *error = std::string(key) + " takes at most " + std::to_string(limit) + " bytes";
      return false;
    }
    *out = std::move(v);
    return true;
  };
  // T comes from the target member, so each key gets the range of its own field, within the 32
  // bits that ParseInt32 reads.
  auto number = [&](auto* out) {
    using T = std::remove_reference_t<decltype(*out)>;
    auto v = engine::ParseInt32(value);
    if (!v || !Fits<T>(*v)) {
      if (error) *error = std::string(key) + " takes a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                          " to " + std::to_string(std::numeric_limits<T>::max());
      return false;
    }
    *out = static_cast<T>(*v);
    return true;
  };
  auto list = [&](auto* out, auto decode) {
    Json j = Json::parse(value, nullptr, false);
    if (j.is_discarded()) {
      if (error) *error = std::string(key) + " takes a JSON array";
      return false;
    }
    // The decoder's reason is put behind the key, as in "consume: at most 64 entries".
    std::string why;
    if (!decode(j, out, &why)) {
      if (error) *error = std::string(key) + ": " + why;
      return false;
    }
    return true;
  };
  if (key == "name") {
    std::string name;
    if (!text(kMaxNameBytes, &name)) return false;
    // Catches both a blank value and a quoted empty string; gift below accepts either.
    if (name.empty()) {
      if (error) *error = "name must not be empty";
      return false;
    }
    account.name = std::move(name);
    return true;
  }
  if (key == "gift") return text(kMaxGiftBytes, &account.gift);
  if (key == "level") return number(&account.level);
  if (key == "exp") return number(&account.exp);
  if (key == "ticket") return number(&account.ticket);
  if (key == "dailyAward") return number(&account.dailyAwardSeconds);
  if (key == "holiday") return number(&account.holidayId);
  if (key == "petRound") return number(&account.petRound);
  if (key == "extension") return number(&account.extensionFlag);
  if (key == "challenge") return number(&account.challengeProgress);
  if (key == "consume") return list(&account.consume, DecodeShorts);
  if (key == "recommend") return list(&account.recommend, DecodeShorts);
  if (key == "entries") return list(&account.hallEntries, DecodeEntries);
  if (key == "activities") return list(&account.activities, DecodeActivities);
  // The keys in this message are listed by hand and have to follow the tests above.
  if (error)
    *error = "unknown account key " + std::string(key) +
             " (name, level, exp, ticket, gift, dailyAward, holiday, petRound, extension, challenge, consume, recommend,"
             " entries, activities)";
  return false;
}

}  // namespace devserver
