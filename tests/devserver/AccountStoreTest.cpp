// The account record as written for a client, and the account store: the record's fields kept in the
// file, and a file of the first layout upgraded in place.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "RecordReading.h"
#include "devserver/AccountRecord.h"
#include "devserver/AccountStore.h"
#include "devserver/ControlLine.h"
#include "support/DevServerFixture.h"
#include "support/TempDir.h"

namespace devserver {
namespace {

using bingo::PackCommand;
using records::ReadAccountRecord;
using records::ReadRecord;

// Every field away from its default, so that a field written from the wrong source or in the wrong
// place shows.
Account FullAccount() {
  Account a;
  a.pid = 424242;
  a.name = "Full Name";
  a.level = 17;
  a.exp = 12345;
  a.vipLevel = 3;
  a.vipPoint = 777;
  a.ticket = 98765;
  a.lottery = 44;
  a.passNumber = 9;
  a.items = {{1, 11}, {4, 44}, {9, 99}};
  a.iconFBId = "fb-avatar";
  a.iconId = 6;
  // Seven different numbers, so that two swapped statistics cannot pass unnoticed. The profile
  // values below follow the same rule.
  a.statistics = {101, 102, 103, 104, 105, 106, 107};
  a.firstLoginTime = "2024-01-02 03:04:05";
  a.noviceGift = false;
  // One day, one hour, one minute and one second: 86400 + 3600 + 60 + 1.
  a.dailyAwardSeconds = 90061;
  a.dailyAdClicks = 7;
  // Has to be 1, because with another value the extension block, and with it the consume and hall
  // entry fields, is not written.
  a.extensionFlag = 1;
  a.profile = {21, 22, 23, 24, 25};
  a.lastConsumePrice = 4.99;
  a.consume = {3, 1, 2};
  a.recommend = {12, 13};
  a.hallEntries = {{6, 0}, {8, 3600}};
  a.activities = {{1, 201, 3}, {2, 202, 0}};
  a.totalRecharge = 123.5;
  a.holidayId = 5;
  a.discountMallOpen = 1;
  a.discountMallSeconds = 7200;
  a.gift = "Welcome back";
  a.petRound = 3;
  return a;
}

TEST(AccountRecord, WritesEveryFieldInTheClientsOrder) {
  bingo::Package pack(PackCommand::SC_Login_Ret);
  Account a = FullAccount();
  WriteAccountRecord(pack, a, "lobby.dev", 9100);
  // Reads from a second package built out of the written bytes, so the check rests on what would
  // travel to a client and not on the state of the writing package.
  bingo::Package received(pack.GetBuffer(), static_cast<int>(pack.GetBuffer().size()));
  received.Reset();
  // The record is read back in sequence, without field names in the data. One field too many, too
  // few or of the wrong width shifts what follows it, which the whole flag and the later values
  // reveal.
  ReadRecord r = ReadAccountRecord(received);
  EXPECT_TRUE(r.whole) << "nothing left over, nothing missing";
  EXPECT_EQ(r.pid, 424242);
  EXPECT_EQ(r.name, "Full Name");
  EXPECT_EQ(r.level, 17);
  EXPECT_EQ(r.exp, 12345);
  EXPECT_EQ(r.vipLevel, 3);
  EXPECT_EQ(r.vipPoint, 777);
  EXPECT_EQ(r.ticket, 98765);
  EXPECT_EQ(r.lottery, 44);
  EXPECT_EQ(r.passNumber, 9);
  EXPECT_EQ(r.items, a.items);
  EXPECT_EQ(r.iconFBId, "fb-avatar");
  EXPECT_EQ(r.iconId, 6);
  EXPECT_EQ(r.statistics, a.statistics);
  EXPECT_EQ(r.firstLoginTime, "2024-01-02 03:04:05");
  EXPECT_EQ(r.noviceGift, 0);
  EXPECT_EQ(r.dailyAward, 90061);
  EXPECT_EQ(r.dailyAdClicks, 7);
  // The lobby host and port come from the arguments of WriteAccountRecord, not from the account.
  EXPECT_EQ(r.lobbyHost, "lobby.dev");
  EXPECT_EQ(r.lobbyPort, 9100);
  EXPECT_EQ(r.extension, 1);
  EXPECT_EQ(r.profile, a.profile);
  EXPECT_DOUBLE_EQ(r.lastPrice, 4.99);
  EXPECT_EQ(r.consume, a.consume);
  EXPECT_EQ(r.recommend, a.recommend);
  EXPECT_EQ(r.entries, (std::vector<std::pair<int16_t, int32_t>>{{6, 0}, {8, 3600}}));
  EXPECT_EQ(r.activities, (std::vector<std::array<int16_t, 3>>{{1, 201, 3}, {2, 202, 0}}));
  EXPECT_DOUBLE_EQ(r.recharge, 123.5);
  EXPECT_EQ(r.holiday, 5);
  EXPECT_EQ(r.discountOpen, 1);
  EXPECT_EQ(r.discountSeconds, 7200);
  EXPECT_EQ(r.gift, "Welcome back");
  // This field has no source in the account and is expected as 0 even when everything else is
  // filled.
  EXPECT_EQ(r.reserved, 0);
  EXPECT_EQ(r.petRound, 3);
}

TEST(AccountRecord, AnExtensionFlagOtherThanOneLeavesTheBlockOut) {
  // The value 2 shows that the block depends on the flag being exactly 1, not merely different
  // from 0.
  for (uint8_t flag : {uint8_t{0}, uint8_t{2}}) {
    Account a = FullAccount();
    a.extensionFlag = flag;
    bingo::Package pack(PackCommand::SC_Login_Ret);
    WriteAccountRecord(pack, a, "h", 1);
    bingo::Package received(pack.GetBuffer(), static_cast<int>(pack.GetBuffer().size()));
    received.Reset();
    ReadRecord r = ReadAccountRecord(received);
    EXPECT_TRUE(r.whole) << int(flag);
    // The flag itself is still sent, so the reader knows whether the block follows.
    EXPECT_EQ(r.extension, flag);
    EXPECT_TRUE(r.consume.empty() && r.entries.empty());
    EXPECT_DOUBLE_EQ(r.recharge, 123.5) << "field 38 follows field 27";
    EXPECT_EQ(r.petRound, 3);
  }
}

TEST(AccountStore, ANewAccountStartsWithTheDefaultsAndKeepsEveryField) {
  testsupport::TempDir dir;
  std::string path = (dir.Path() / "accounts.sqlite").string();
  int64_t pid = 0;
  {
    // The enclosing block ends this store's life before the file is opened again, so the second
    // store can only know what was saved.
    AccountStore store(path);
    ASSERT_TRUE(store.Open(nullptr));
    bool created = false;
    // No account has this login yet, so one is made and created is set.
    auto a = store.FindOrCreate(0, "fresh-device", "", &created);
    ASSERT_TRUE(a && created);
    pid = a->pid;
    bingo::Package pack(PackCommand::SC_Login_Ret);
    WriteAccountRecord(pack, *a, "127.0.0.1", 1);
    bingo::Package received(pack.GetBuffer(), static_cast<int>(pack.GetBuffer().size()));
    received.Reset();
    ReadRecord r = ReadAccountRecord(received);
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.noviceGift, 1);
    EXPECT_EQ(r.dailyAward, 3600);
    EXPECT_EQ(r.extension, 1);
    EXPECT_EQ(r.entries, (std::vector<std::pair<int16_t, int32_t>>{{6, 0}, {7, 0}}));
    EXPECT_TRUE(r.consume.empty() && r.recommend.empty() && r.activities.empty());
    EXPECT_EQ(r.holiday, -1);
    EXPECT_EQ(r.petRound, 1);
    EXPECT_EQ(r.gift, "");
    EXPECT_EQ(a->challengeProgress, 0);

    Account full = FullAccount();
    // The full account takes over the pid, kind and login key of the stored one, so that Save
    // changes that account and not one numbered 424242.
    full.pid = pid;
    full.kind = a->kind;
    full.loginKey = a->loginKey;
    // Not part of the client record, so comparing records cannot cover it; it is checked by itself
    // at the end.
    full.challengeProgress = 4;
    ASSERT_TRUE(store.Save(full));
  }
  AccountStore reopened(path);
  ASSERT_TRUE(reopened.Open(nullptr));
  auto back = reopened.Find(pid);
  ASSERT_TRUE(back);
  // Both accounts are written with the same host and port, and the bytes are compared. This covers
  // the whole record at once, and a field added to the record later is included without a change
  // here.
  bingo::Package a(PackCommand::SC_Login_Ret), b(PackCommand::SC_Login_Ret);
  Account expected = FullAccount();
  expected.pid = pid;
  expected.loginKey = "fresh-device";
  WriteAccountRecord(a, *back, "h", 1);
  WriteAccountRecord(b, expected, "h", 1);
  EXPECT_EQ(a.GetBuffer(), b.GetBuffer()) << "every record field survives the file";
  EXPECT_EQ(back->challengeProgress, 4);
  // The ad tuning was never set, so this compares the default with what came back from the file.
  EXPECT_EQ(back->adTuning, expected.adTuning);
}

// The file layout before the record's later fields and the login table, as an older server wrote it.
void WriteFirstLayoutFile(const std::string& path) {
  sqlite3* db = nullptr;
  // An ASSERT returns from this function only; the calling test goes on after it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The login is stored in the account row itself, as kind and login_key. The lists are packed
  // into text: '1:9;3:2' stands for item 1 with 9 pieces and item 3 with 2. The second account
  // leaves its lists empty, so the upgrade meets both forms.
  const char* sql =
      "CREATE TABLE accounts ("
      " pid INTEGER PRIMARY KEY, kind INTEGER NOT NULL, login_key TEXT NOT NULL, name TEXT NOT NULL,"
      " level INTEGER, exp INTEGER, vip_level INTEGER, vip_point INTEGER, ticket INTEGER, lottery INTEGER,"
      " pass_number INTEGER, icon_id INTEGER, icon_fb_id TEXT, first_login TEXT, items TEXT, pictures TEXT,"
      " ads TEXT, UNIQUE(kind, login_key));"
      "INSERT INTO accounts VALUES (10001, 0, 'old-device', 'Old Timer', 4, 250, 1, 20, 777, 3, 2, 5, '',"
      " '2023-05-06 07:08:09', '1:9;3:2', '12:4:50', '1#2#0#100#100#100#2#100#100#100#100#100#5#300#3#2');"
      "INSERT INTO accounts VALUES (10002, 1, 'fb-old', 'Social Old', 2, 0, 0, 0, 50, 0, 0, 1, 'fb-old',"
      " '2023-05-07 07:08:09', '', '', '');";
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // SQLite allocates the message, so it is released with SQLite's own function, which accepts null
  // when there was no error.
  sqlite3_free(message);
  sqlite3_close(db);
}

TEST(AccountStore, AFileOfTheFirstLayoutOpensAndKeepsItsAccounts) {
  testsupport::TempDir dir;
  std::string path = (dir.Path() / "accounts.sqlite").string();
  WriteFirstLayoutFile(path);
  for (int run = 0; run < 2; ++run) {  // the second open finds the upgraded file
    auto server = testsupport::StartHallServer(path);
    ASSERT_TRUE(server) << "run " << run;
    // The first run finds the two old accounts. The second also finds the one that the first run
    // added, and no duplicates from a repeated upgrade.
    EXPECT_EQ(server->Accounts().Count(), run == 0 ? 2 : 3);
    testsupport::RawHallClient client(server->Port());
    // Logging in with the old device key must lead to account 10001 and not create a new one.
    ASSERT_TRUE(client.Send(testsupport::GuestLogin("old-device")));
    auto reply = client.NextOf(PackCommand::SC_Login_Ret);
    ASSERT_TRUE(reply);
    ReadRecord r = ReadAccountRecord(*reply);
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.pid, 10001);
    EXPECT_EQ(r.name, "Old Timer");
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.exp, 250);
    EXPECT_EQ(r.ticket, 777);
    // The packed text '1:9;3:2' from the old row, read as pairs.
    EXPECT_EQ(r.items, (std::vector<std::pair<int16_t, int16_t>>{{1, 9}, {3, 2}}));
    EXPECT_EQ(r.firstLoginTime, "2023-05-06 07:08:09");
    // The record's later fields take a new account's defaults.
    EXPECT_EQ(r.noviceGift, 1);
    EXPECT_EQ(r.dailyAward, 3600);
    EXPECT_EQ(r.extension, 1);
    EXPECT_EQ(r.entries, (std::vector<std::pair<int16_t, int32_t>>{{6, 0}, {7, 0}}));
    EXPECT_EQ(r.holiday, -1);
    EXPECT_EQ(r.petRound, 1);
    ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_Puzzle)));
    auto puzzle = client.NextOf(PackCommand::SC_Puzzle_Ret);
    ASSERT_TRUE(puzzle);
    // The old row holds one picture entry, '12:4:50', so the reply begins with the count 1.
    EXPECT_EQ(puzzle->ReadInt(), 1) << "the stored pictures stay";
    ASSERT_TRUE(client.Send(bingo::Package(PackCommand::CS_GetAdsSource)));
    auto ads = client.NextOf(PackCommand::SC_GetAdsSource_Ret);
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->ReadShort(), 1) << "the stored ad tuning stays";

    // The old social account is reached through the login table.
    auto social = server->Accounts().FindByLogin(1, "fb-old");
    ASSERT_TRUE(social);
    EXPECT_EQ(social->pid, 10002);
    EXPECT_EQ(social->name, "Social Old");
    // Only the first run changes the file; the second run checks what was kept.
    if (run == 0) {
      ASSERT_TRUE(client.Send(testsupport::GuestLogin("new-device")));
      auto fresh = client.NextOf(PackCommand::SC_Login_Ret);
      ASSERT_TRUE(fresh);
      // Numbering continues after the highest old pid, 10002. The pid is the first field of the
      // reply, so one read is enough.
      EXPECT_EQ(fresh->ReadLong(), 10003);
      // The quotes keep the two words together as one gift value.
      ASSERT_EQ(ExecuteControlLine(*server, "account 10001 gift \"A present\""), "ok");
    } else {
      EXPECT_EQ(r.gift, "A present") << "a field of the upgraded file is saved";
    }
  }
}

TEST(AccountStore, AFileThatIsNoAccountStoreIsRefused) {
  testsupport::TempDir dir;
  std::string path = (dir.Path() / "accounts.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The table has the expected name but not the columns of the first layout, so it must not be
  // taken for an old file and upgraded. The error names the first column found missing.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE accounts (pid INTEGER PRIMARY KEY, colour TEXT);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  AccountStore store(path);
  std::string error;
  EXPECT_FALSE(store.Open(&error));
  EXPECT_EQ(error, "account store: the accounts table has no column kind");
}

}  // namespace
}  // namespace devserver
