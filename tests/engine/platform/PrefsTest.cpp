/*
 * The preference store is driven here through its static interface against an SQLite file in a
 * fresh folder for each test. Values are written, the store is closed and reopened, and the values
 * are read back, which separates what reached the file from what was only in memory. Other tests
 * replace, damage, lock or block the file and check whether Open recovers, moves it aside or falls
 * back to memory. One test forks a writer and kills it, using a pipe to learn which writes had
 * been confirmed. The open store and the persistent folder are process-wide state, so the order of
 * Close, SetPersistent and Open matters throughout.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so a following Open sees the complete content.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::Folders::SetPersistent(dir_);
    ASSERT_TRUE(engine::Prefs::Open(File()));
  }
  // The store is closed before its folder is removed, so SQLite no longer has the file open. The
  // error_code form keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    engine::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    engine::Log::ResetForTests();
  }
  fs::path File() const { return dir_ / "prefs.sqlite"; }
  // Finds main files that were moved aside; rfind at position 0 is a starts-with test. Side files
  // with -wal or -shm in the name are left out, so that one move counts as one result.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }
  void Reopen() {
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(File()));
  }

  fs::path dir_;
};

enum class Kind { Int, Float, String };

// Only the value field that matches kind is used; the other two stay at their defaults.
struct TypedCase {
  const char* name;
  std::string key;
  Kind kind;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Each key is written as one type and then read as every type: only its own type sees the value.
TEST_F(PrefsTest, TypedGetSetHasDelete) {
  // Keys and texts with an embedded NUL need the s suffix, which keeps the literal's full length;
  // a plain literal would be cut at the NUL. Keys are compared as exact bytes, so "" and " " are
  // two separate entries.
  const std::vector<TypedCase> cases = {
      {"empty key", "", Kind::String, 0, 0, "guest-id"},
      {"blank key is not the empty key", " ", Kind::Int, 7, 0, ""},
      {"int", "HasGetForTab", Kind::Int, 1, 0, ""},
      {"int min", "min", Kind::Int, INT_MIN, 0, ""},
      {"int max", "max", Kind::Int, INT_MAX, 0, ""},
      {"zero int is still a key", "compensate", Kind::Int, 0, 0, ""},
      {"float", "volume", Kind::Float, 0, 0.75f, ""},
      {"negative float", "offset", Kind::Float, 0, -1234.5678f, ""},
      {"text", "guideProgress", Kind::String, 0, 0, "1,2,3,4"},
      {"empty text is still a key", "UserName", Kind::String, 0, 0, ""},
      {"text with NUL and UTF-8", "l_cardDict1", Kind::String, 0, 0, "a\0b$键$"s},
      {"key that looks like SQL", "x'); DROP TABLE prefs; --", Kind::Int, 42, 0, ""},
      {"key with NUL", "a\0b"s, Kind::String, 0, 0, "nul key"},
      {"long text", "big", Kind::String, 0, 0, std::string(200000, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Checking before the write shows that no earlier case used this key, and that a missing key
    // reads as 0, 0.0 or empty text.
    ASSERT_FALSE(engine::Prefs::HasKey(c.key));
    EXPECT_EQ(engine::Prefs::GetInt(c.key), 0);
    EXPECT_EQ(engine::Prefs::GetFloat(c.key), 0.0f);
    EXPECT_EQ(engine::Prefs::GetString(c.key), "");
    switch (c.kind) {
      case Kind::Int: ASSERT_TRUE(engine::Prefs::SetInt(c.key, c.intValue)); break;
      case Kind::Float: ASSERT_TRUE(engine::Prefs::SetFloat(c.key, c.floatValue)); break;
      case Kind::String: ASSERT_TRUE(engine::Prefs::SetString(c.key, c.stringValue)); break;
    }
    // The first pass reads through the connection that made the write and then reopens, so the
    // second pass reads what is in the file. The reopen at the end of the second pass leaves the
    // store ready for the next case.
    for (int pass = 0; pass < 2; ++pass) {  // before and after a reopen
      EXPECT_TRUE(engine::Prefs::HasKey(c.key));
      // The defaults differ from every stored value, so a refused type cannot be mistaken for a
      // stored zero. For "compensate", which holds the integer 0, the three reads give 0, -9.5 and
      // "dflt".
      EXPECT_EQ(engine::Prefs::GetInt(c.key, -9), c.kind == Kind::Int ? c.intValue : -9);
      EXPECT_EQ(engine::Prefs::GetFloat(c.key, -9.5f), c.kind == Kind::Float ? c.floatValue : -9.5f);
      EXPECT_EQ(engine::Prefs::GetString(c.key, "dflt"), c.kind == Kind::String ? c.stringValue : "dflt");
      Reopen();
    }
  }
  // Every case is still there: no key overwrote another.
  for (const auto& c : cases) EXPECT_TRUE(engine::Prefs::HasKey(c.key)) << c.name;

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine::Prefs::DeleteKey(c.key));
    EXPECT_FALSE(engine::Prefs::HasKey(c.key));
    EXPECT_EQ(engine::Prefs::GetInt(c.key, 3), 3);
    EXPECT_EQ(engine::Prefs::GetString(c.key), "");
  }
  // Deleting a key that was never written is reported as success.
  EXPECT_TRUE(engine::Prefs::DeleteKey("never-written"));
}

// A key holds one value of one type at a time, and reads do not convert: after the text "5"
// replaces the integer 5, GetInt returns its default of 0.
TEST_F(PrefsTest, RewritingAKeyAsAnotherTypeReplacesIt) {
  ASSERT_TRUE(engine::Prefs::SetInt("k", 5));
  ASSERT_TRUE(engine::Prefs::SetString("k", "5"));
  EXPECT_EQ(engine::Prefs::GetInt("k"), 0);
  EXPECT_EQ(engine::Prefs::GetString("k"), "5");
  ASSERT_TRUE(engine::Prefs::SetFloat("k", 5.0f));
  EXPECT_EQ(engine::Prefs::GetString("k", "none"), "none");
  EXPECT_EQ(engine::Prefs::GetFloat("k"), 5.0f);
  ASSERT_TRUE(engine::Prefs::SetInt("k", 6));
  EXPECT_EQ(engine::Prefs::GetInt("k"), 6);
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreWhichKeepsWorking) {
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(engine::Prefs::SetInt("k" + std::to_string(i), i));
  ASSERT_TRUE(engine::Prefs::DeleteAll());
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(engine::Prefs::HasKey("k" + std::to_string(i)));
  ASSERT_TRUE(engine::Prefs::SetString("after", "yes"));
  engine::Prefs::Save();
  Reopen();
  EXPECT_EQ(engine::Prefs::GetString("after"), "yes");
  EXPECT_FALSE(engine::Prefs::HasKey("k0"));
}

TEST_F(PrefsTest, OpensLazilyInThePersistentFolder) {
  // The fixture opened the store explicitly, so it has to be closed before first use can open
  // another one in the persistent folder.
  engine::Prefs::Close();
  engine::Folders::SetPersistent(dir_ / "not-yet" / "made");
  ASSERT_FALSE(engine::Prefs::IsOpen());
  ASSERT_TRUE(engine::Prefs::SetString("init", "true"));
  EXPECT_TRUE(engine::Prefs::IsOpen());
  EXPECT_EQ(engine::Prefs::CurrentPath(), dir_ / "not-yet" / "made" / "prefs.sqlite");
  EXPECT_TRUE(fs::exists(dir_ / "not-yet" / "made" / "prefs.sqlite"));
  engine::Prefs::Close();
  // No Open comes after the Close above: the read itself opens the store again and finds the value
  // on disk.
  EXPECT_EQ(engine::Prefs::GetString("init"), "true");

  // A store opened by first use follows the persistent folder; one opened explicitly stays put.
  engine::Folders::SetPersistent(dir_ / "second");
  // The new folder has no store yet, so the key reads as empty there; the value written before
  // remains in the earlier folder's file.
  EXPECT_EQ(engine::Prefs::GetString("init"), "");
  EXPECT_EQ(engine::Prefs::CurrentPath(), dir_ / "second" / "prefs.sqlite");
  ASSERT_TRUE(engine::Prefs::Open(File()));
  engine::Folders::SetPersistent(dir_ / "third");
  ASSERT_TRUE(engine::Prefs::SetInt("stays", 1));
  EXPECT_EQ(engine::Prefs::CurrentPath(), File());
  // That the folder does not exist shows that the explicitly opened store ignored the change, both
  // for the write and for its path.
  EXPECT_FALSE(fs::exists(dir_ / "third"));
}

// A reader that asks again only when the generation moved sees every change a call could bring.
TEST_F(PrefsTest, TheGenerationMovesWithEveryChangeAndOnlyThen) {
  ASSERT_TRUE(engine::Prefs::SetString("init", "true"));
  // The steps run in order on one store. By "delete all" the only key is already gone, yet the
  // generation still has to move. "close" comes last because the reads at the top of a further
  // turn would open the store again, which could move the generation before the change under test.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"set", [] { engine::Prefs::SetString("init", "false"); }},
      {"set to the same value", [] { engine::Prefs::SetString("init", "false"); }},
      {"set as another type", [] { engine::Prefs::SetInt("init", 1); }},
      {"delete", [] { engine::Prefs::DeleteKey("init"); }},
      {"delete all", [] { engine::Prefs::DeleteAll(); }},
      {"open", [this] { engine::Prefs::Open(File()); }},
      {"close", [] { engine::Prefs::Close(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const auto before = engine::Prefs::Generation();
    engine::Prefs::GetString("init");
    engine::Prefs::HasKey("init");
    EXPECT_EQ(engine::Prefs::Generation(), before) << "reads change nothing";
    change();
    EXPECT_NE(engine::Prefs::Generation(), before);
  }

  // A store opened by first use moves with the persistent folder: the generation says so before the
  // next read does.
  engine::Folders::SetPersistent(dir_ / "first");
  ASSERT_TRUE(engine::Prefs::SetString("init", "true"));
  const auto opened = engine::Prefs::Generation();
  // Asking twice gives the same number, so the query itself does not count as a change.
  EXPECT_EQ(engine::Prefs::Generation(), opened);
  engine::Folders::SetPersistent(dir_ / "second");
  EXPECT_NE(engine::Prefs::Generation(), opened);
  EXPECT_EQ(engine::Prefs::GetString("init"), "");
}

TEST_F(PrefsTest, FloatsKeepTheirSpecialValues) {
  const float values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), -0.0f};
  for (float v : values) {
    ASSERT_TRUE(engine::Prefs::SetFloat("f", v));
    Reopen();
    float back = engine::Prefs::GetFloat("f", 1.0f);
    EXPECT_EQ(back, v);
    // -0.0 and 0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  ASSERT_TRUE(engine::Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
  Reopen();
  // A NaN is unequal even to itself, so only isnan can confirm that it came back.
  EXPECT_TRUE(std::isnan(engine::Prefs::GetFloat("f")));
  EXPECT_EQ(engine::Prefs::GetInt("f", 4), 4);
}

// A writer killed at a random moment loses nothing it had been told was written.
TEST_F(PrefsTest, WritesSurviveAKilledWriter) {
  // The fixed seed repeats the same sequence of random draws on each run, though the exact moment
  // of the kill still depends on scheduling.
  std::mt19937 rng(12345);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    engine::Prefs::Close();  // a connection must not cross fork
    // The child sends each number through this pipe after both writes for it have returned true,
    // so the parent knows what the store had confirmed.
    int ack[2];
    ASSERT_EQ(::pipe(ack), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this branch: it writes until it is killed, or stops through _exit,
    // which skips the test framework and the fixture's teardown that belong to the parent.
    if (child == 0) {
      ::close(ack[0]);
      engine::Prefs::Open(File());
      engine::Prefs::SetString("written-before-kill", "round " + std::to_string(round));
      for (int i = 1;; ++i) {
        if (!engine::Prefs::SetInt("counter", i) || !engine::Prefs::SetString("text", std::to_string(i))) ::_exit(3);
        if (::write(ack[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(ack[1]);
    // The parent has closed its own write end, so once the child is dead a read reports end of
    // file after the remaining numbers; with that end open, the draining loop below would block
    // for ever.
    const int wanted = std::uniform_int_distribution<int>(1, 60)(rng);
    int last = 0, value = 0;
    while (last < wanted && ::read(ack[0], &value, sizeof value) == sizeof value) last = value;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that ended by itself hit a failed write (code 3) or a failed report (code 4), and
    // then the round has not tested a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own with " << WEXITSTATUS(status);
    while (::read(ack[0], &value, sizeof value) == sizeof value) last = value;  // acks sent before the kill
    ::close(ack[0]);
    ASSERT_GE(last, wanted);

    ASSERT_TRUE(engine::Prefs::Open(File()));
    EXPECT_EQ(engine::Prefs::GetString("written-before-kill"), "round " + std::to_string(round));
    int counter = engine::Prefs::GetInt("counter");
    // If the kill lands after the counter became 8 but before that number was sent, last is 7 and
    // the counter reads 8. A lower value than last would mean that a confirmed write was lost.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);  // at most the one write in flight at the kill
    EXPECT_TRUE(MovedAside().empty());
  }
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

TEST_F(PrefsTest, AnUnusableFileIsMovedAsideAndAFreshStoreIsUsed) {
  // A real store with data whose pages are then damaged.
  ASSERT_TRUE(engine::Prefs::SetString("seed", std::string(20000, 'q')));
  for (int i = 0; i < 200; ++i) engine::Prefs::SetInt("key" + std::to_string(i), i);
  // The store is closed before its bytes are copied, because recent writes may sit in SQLite's
  // side log while a connection is open.
  engine::Prefs::Close();
  std::string real = ReadBytes(File());
  // The damage starts at byte 4096 and the truncated case ends at byte 5096, so the real file must
  // be larger for both to touch existing data.
  ASSERT_GT(real.size(), 8192u);
  std::string damaged = real;
  // The first 4096 bytes stay as they were, so the file still begins like a valid database and the
  // fault lies further in. After that, every seventh byte is overwritten.
  for (size_t i = 4096; i < damaged.size(); i += 7) damaged[i] = static_cast<char>(0xA5);

  // A well-formed database whose preference table has another shape.
  fs::path foreign = dir_ / "foreign.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  // In the second case the 16-byte header text, its NUL included, and 4080 filler bytes make
  // exactly 4096. The damage thus ranges from a file that is no database at all to a sound one
  // with the wrong columns.
  const std::vector<CorruptCase> cases = {
      {"text, not a database", "this is not a preference file\n" + std::string(5000, 'x')},
      {"database header then garbage", "SQLite format 3\0"s + std::string(4080, '\x7f')},
      {"damaged pages", damaged},
      {"truncated mid-page", real.substr(0, 4096 + 1000)},
      {"preference table of another shape", ReadBytes(foreign)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::Close();
    // Results of the previous case are removed, so the count of one below belongs to this case
    // alone.
    for (const auto& old : MovedAside()) fs::remove(old);
    fs::remove(File());
    WriteBytes(File(), c.bytes);

    testsupport::LogCapture log;
    EXPECT_TRUE(engine::Prefs::Open(File()));
    EXPECT_TRUE(log.Contains("moved it aside"));
    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    // The comparison sits inside EXPECT_TRUE so that a failure does not print thousands of binary
    // bytes.
    EXPECT_TRUE(ReadBytes(aside[0]) == c.bytes) << "the old file is kept as it was";

    EXPECT_FALSE(engine::Prefs::HasKey("seed"));
    ASSERT_TRUE(engine::Prefs::SetString("account", "new"));
    Reopen();  // the new store is a file, not a stand-in for this run only
    EXPECT_EQ(engine::Prefs::GetString("account"), "new");
    // The count is still one, so the reopen accepted the fresh store and did not move it aside as
    // well.
    EXPECT_EQ(MovedAside().size(), 1u);
  }
}

TEST_F(PrefsTest, ADirectoryInThePlaceOfTheFileIsMovedAside) {
  engine::Prefs::Close();
  fs::remove(File());
  // The inner folder makes the directory non-empty, so it cannot simply be removed as an empty
  // one, and its presence after the move shows that the content went along.
  fs::create_directories(File() / "inner");
  testsupport::LogCapture log;
  EXPECT_TRUE(engine::Prefs::Open(File()));
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_TRUE(fs::is_directory(MovedAside()[0] / "inner"));
  EXPECT_TRUE(engine::Prefs::SetInt("x", 1));
  EXPECT_EQ(engine::Prefs::GetInt("x"), 1);
}

// A good file that another process holds locked is not taken for a broken one.
TEST_F(PrefsTest, ALockedFileIsLeftInPlace) {
  engine::Prefs::Close();
  fs::remove(File());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE with an unfinished insert keeps other connections out until the rollback. The
  // table has the columns and the kind number under which the store later reads "account" as text.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('account', 2, 'kept');"
                         "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('pending', 0, 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  testsupport::LogCapture log;
  EXPECT_FALSE(engine::Prefs::Open(File()));
  EXPECT_TRUE(log.Contains("locked by another process"));
  EXPECT_TRUE(MovedAside().empty());
  // Open returned false, yet writes still succeed, because the store goes on in memory.
  EXPECT_TRUE(engine::Prefs::SetInt("in-memory", 1));

  // The rollback discards the pending row and releases the lock, so the next Open can use the
  // file.
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(engine::Prefs::Open(File()));
  EXPECT_EQ(engine::Prefs::GetString("account"), "kept");
  // What was set during the in-memory spell is not carried over into the file.
  EXPECT_FALSE(engine::Prefs::HasKey("in-memory"));
}

TEST_F(PrefsTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  engine::Prefs::Close();
  // A regular file stands where the parent folder would be, so the folder can neither be used nor
  // created.
  WriteBytes(dir_ / "plain-file", "x");
  testsupport::LogCapture log;
  EXPECT_FALSE(engine::Prefs::Open(dir_ / "plain-file" / "prefs.sqlite"));
  EXPECT_TRUE(log.Contains("kept in memory"));
  // The store counts as open although Open returned false: the result tells whether the file is in
  // use, not whether preferences work.
  EXPECT_TRUE(engine::Prefs::IsOpen());
  ASSERT_TRUE(engine::Prefs::SetString("guide", "true"));
  EXPECT_EQ(engine::Prefs::GetString("guide"), "true");
  EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "x");
}

}  // namespace
