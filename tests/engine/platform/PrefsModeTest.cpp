// The preference store's files are readable and writable by their user only: a new store is made
// so, and an existing one (with its log file) is narrowed when it is opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Prefs.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A failed stat returns every bit set, so a missing file cannot pass as one with narrow
// permissions.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 07777;
  return st.st_mode & 07777;
}

class PrefsMode : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // Under this mask a file created with the usual 0666 would end up as 0644, so a mode of 0600
    // has to come from the store and not from the environment of the test run.
    savedMask_ = ::umask(022);
  }
  void TearDown() override {
    engine::Prefs::Close();
    ::umask(savedMask_);
  }
  testsupport::TempDir dir{"prefs-mode"};

 private:
  mode_t savedMask_ = 0;
};

TEST_F(PrefsMode, ANewStoreIsCreatedForItsUserOnly) {
  const fs::path file = dir / "prefs.sqlite";
  ASSERT_TRUE(engine::Prefs::Open(file));
  ASSERT_TRUE(engine::Prefs::SetString("account", "guest-id"));
  EXPECT_EQ(ModeOf(file), 0600);
  for (const char* side : {"-wal", "-shm"}) {
    fs::path extra = file;
    extra += side;
    // SQLite's side files come and go with its journal mode and open connections, so they are
    // checked only when present.
    if (fs::exists(extra)) {
      EXPECT_EQ(ModeOf(extra) & 077, 0) << side;
    }
  }
}

TEST_F(PrefsMode, AnExistingStoreAndItsLogAreNarrowedAtOpen) {
  const fs::path file = dir / "prefs.sqlite";
  ASSERT_TRUE(engine::Prefs::Open(file));
  ASSERT_TRUE(engine::Prefs::SetString("account", "guest-id"));
  engine::Prefs::Close();
  fs::path wal = file;
  wal += "-wal";
  // Append mode creates the log if closing the store removed it, and leaves existing content
  // alone, so there is a file whose mode can be widened.
  std::ofstream(wal, std::ios::app).close();
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  ASSERT_EQ(::chmod(wal.c_str(), 0644), 0);

  ASSERT_TRUE(engine::Prefs::Open(file));
  EXPECT_EQ(ModeOf(file), 0600);
  if (fs::exists(wal)) {
    EXPECT_EQ(ModeOf(wal), 0600);
  }
  EXPECT_EQ(engine::Prefs::GetString("account"), "guest-id") << "the values stay";
}

}  // namespace
