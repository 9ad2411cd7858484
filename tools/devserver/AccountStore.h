// The development hall server's accounts: one SQLite file (or an in-memory database), so that a guest
// id keeps its account across restarts. Prepared statements only: login texts come from the wire.
// An account may have several logins (its guest id and a bound social or Apple id). A file written by
// an older server (accounts without the record's later fields and without the login table) is
// upgraded in place when it opens: the new fields take the defaults of a new account.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace devserver {

struct PictureEntry {
  int16_t gameId = 0;
  uint8_t count = 0;
  int16_t progress = 0;
};

struct HallEntry {
  int16_t id = 0;
  int32_t countDown = 0;  // seconds; below 1: no count-down
  bool operator==(const HallEntry&) const = default;
};

struct LimitedActivity {
  int16_t value = 0;
  int16_t activityId = 0;
  int16_t dayCount = 0;
  bool operator==(const LimitedActivity&) const = default;
};

struct Account {
  int64_t pid = 0;
  int kind = 0;  // of the first login: 0 guest, 1 social or Apple id
  std::string loginKey;
  std::string name;
  int16_t level = 1;
  int32_t exp = 0;
  int16_t vipLevel = 0;
  int32_t vipPoint = 0;
  int32_t ticket = 1000;
  int32_t lottery = 0;
  uint16_t passNumber = 0;
  int32_t iconId = 1;
  std::string iconFBId;
  std::string firstLoginTime;
  std::vector<std::pair<int16_t, int16_t>> items{{1, 3}, {2, 5}};
  std::vector<PictureEntry> pictures;
  // The sixteen ad tuning values of reply 270, in its order; the first three are the remaining
  // interstitial, rewarded-video and many-bingo rewarded-video counts.
  std::array<int16_t, 16> adTuning{3, 10, 0, 100, 100, 100, 2, 100, 100, 100, 100, 100, 5, 300, 3, 2};

  // Bingos, cards, pictures, excellent marks, boosters used, chests opened, gifts sent.
  std::array<int32_t, 7> statistics{};
  bool noviceGift = true;
  int32_t dailyAwardSeconds = 3600;  // until the next daily award
  int16_t dailyAdClicks = 0;
  uint8_t extensionFlag = 1;  // 1: the record carries the extension block
  // Login interval warning, consumption interval warning, amount grade, frequency grade, worth.
  std::array<int16_t, 5> profile{};
  double lastConsumePrice = 0;
  std::vector<int16_t> consume;
  std::vector<int16_t> recommend;  // system button ids
  // Hall entries 6 and 7 are rows of the sample system-button table that the hall relies on.
  std::vector<HallEntry> hallEntries{{6, 0}, {7, 0}};
  std::vector<LimitedActivity> activities;
  double totalRecharge = 0;
  int16_t holidayId = -1;  // none
  int16_t discountMallOpen = 0;
  int32_t discountMallSeconds = 0;
  std::string gift;  // not empty: the client queues the gift window
  int16_t petRound = 1;
  int16_t challengeProgress = 0;  // the day's daily-challenge progress
};

class AccountStore {
 public:
  // Empty path: an in-memory store that ends with the server.
  explicit AccountStore(std::string path = {});
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  bool Open(std::string* error);
  // The account of this login, made with the defaults when it is new.
  std::optional<Account> FindOrCreate(int kind, const std::string& loginKey, const std::string& name, bool* created);
  std::optional<Account> Find(int64_t pid);
  std::optional<Account> FindByLogin(int kind, const std::string& loginKey);
  struct Binding {
    int64_t owner = 0;   // the account that holds the login afterwards
    bool added = false;  // the login was new and now belongs to the account asked for
  };
  // Adds the login to the account unless some account holds it already; nothing when the store failed.
  std::optional<Binding> BindLogin(int64_t pid, int kind, const std::string& loginKey);
  bool Save(const Account& account);
  int64_t Count();

 private:
  bool Upgrade(std::string* error);
  // ?1 is the number, the texts follow.
  std::optional<Account> Load(const std::string& where, const std::vector<std::string>& texts, int64_t number);
  std::string path_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

// Sets one field of an account from control text. Scalars: name, level, exp, ticket, gift,
// dailyAward, holiday, petRound, extension, challenge; lists as JSON arrays: consume and recommend
// ([id, ...]), entries ([[id, countDown], ...]), activities ([[value, activityId, dayCount], ...]).
// A text value may be given as a JSON string ("" for an empty gift). False, with the reason in
// *error, when the key is unknown or the value does not fit the field; the account is then unchanged.
bool SetAccountField(Account& account, std::string_view key, std::string_view value, std::string* error);

}  // namespace devserver
