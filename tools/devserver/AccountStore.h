// The development hall server's accounts: one SQLite file (or an in-memory database), so that a guest
// id keeps its account across restarts. Prepared statements only: login texts come from the wire.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace devserver {

struct PictureEntry {
  int16_t gameId = 0;
  uint8_t count = 0;
  int16_t progress = 0;
};

struct Account {
  int64_t pid = 0;
  int kind = 0;  // 0 guest, 1 social or Apple id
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
  // The sixteen ad tuning values of reply 270, in its order.
  std::array<int16_t, 16> adTuning{3, 10, 0, 100, 100, 100, 2, 100, 100, 100, 100, 100, 5, 300, 3, 2};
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
  bool Save(const Account& account);
  int64_t Count();

 private:
  std::optional<Account> Load(const char* where, int kind, const std::string& key, int64_t pid);
  std::string path_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace devserver
