// The pack version check over real files, a real resource server and signed lists: the outcomes of a
// server copy against a local one, the integrity checks of both copies, the temporary copy, kept lists
// that vouch for a local copy after the installed list was replaced, and "QuilHotfix" afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "PackWorld.h"
#include "devserver/ResourceControlLine.h"
#include "engine/platform/Digest.h"
#include "resources/PackPlaces.h"
#include "resources/PackVersionCheck.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"

namespace {

using bingo::PackCheck;
using bingo::PackPlaces;
using bingo::PackVersionCheck;
using Outcome = bingo::PackCheck::Outcome;

// The place and the caller are taken by value, so they live in the coroutine's frame across its
// suspensions. The result and the flag are plain pointers, and whoever starts the routine must
// keep both alive until done is set.
engine::Routine RunCheck(bingo::PackPlace place, PackCheck* out, bool* done, bingo::PushCaller caller) {
  co_await PackVersionCheck::Run(&bingo::ScriptEnv::Shared(), std::move(caller), std::move(place), out);
  *done = true;
}

class PackVersionCheckTest : public resourcestest::PackWorld {
 protected:
  // Runs one check to its end on the scene's frames. The routine needs a behaviour to own it, so a
  // recorder object is made for each call. The flag, not the outcome, tells that the check has
  // ended, because NoResult is a valid ending too.
  PackCheck Check(bingo::PushCaller caller = {}) {
    PackCheck out;
    bool done = false;
    auto* owner = MakeRecorder("checker", "checker")->Get<testsupport::RecordingBehaviour>();
    owner->StartRoutine(RunCheck(PackPlaces::Level(2), &out, &done, std::move(caller)));
    EXPECT_TRUE(Pump([&] { return done; })) << "the check did not end";
    return out;
  }
  // The level's version file as a local copy, vouched for by a list that is then kept and replaced.
  void LocalUnderEarlierList(const std::string& version) {
    // The same text goes into the served tree and into the local file, so the list published here
    // holds the digest of the local copy. A later Publish with another text replaces the installed
    // list, and from then on only the kept one can vouch for the local copy.
    const std::string text = testsupport::PackTree::VersionText(version);
    packs.tree->File("Game/Game2/HotfixMain.lua.txt", text);
    Publish();
    // The list must be kept before the caller publishes again, as that installs a new list over
    // this one.
    bingo::ScriptTrust::KeepInstalled();
    std::filesystem::create_directories(persistent / "Game/Game2");
    std::ofstream(persistent / "Game/Game2/HotfixMain.lua.txt", std::ios::binary) << text;
  }
  static constexpr const char* kLocal = "Game/Game2/HotfixMain.lua.txt";
  static constexpr const char* kTemp = "Game/Game2/temp_HotfixMain.lua.txt";
};

TEST_F(PackVersionCheckTest, OutcomesOfTheServerCopyAgainstTheLocalOne) {
  struct Case {
    const char* what;
    const char* local;  // version of a trusted local copy, "" for none
    const char* server;
    Outcome outcome;
    const char* localVersion;
  };
  // Versions that differ only in their number of parts are not equal: 1.2.0 is newer than 1.2. A
  // missing local copy is compared as 0.0.0, so a server copy of 0.0.0 does not beat it.
  const Case cases[] = {
      {"no local copy", "", "1.0.0", Outcome::Newer, "0.0.0"},
      {"equal", "1.0.1", "1.0.1", Outcome::NotNewer, "1.0.1"},
      {"server lower", "1.0.2", "1.0.1", Outcome::NotNewer, "1.0.2"},
      {"server newer", "1.0.0", "1.0.10", Outcome::Newer, "1.0.0"},
      {"an added part is newer", "1.2", "1.2.0", Outcome::Newer, "1.2"},
      {"a dropped part is not", "1.2.0", "1.2", Outcome::NotNewer, "1.2.0"},
      {"0.0.0 beats no copy only when greater", "", "0.0.0", Outcome::NotNewer, "0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The local copy and the kept lists of the case before both go, or an earlier version could
    // still be found and vouched for.
    std::filesystem::remove_all(persistent / "Game");
    std::filesystem::remove_all(persistent / "digest-lists");
    // This has to come before the server's file is set, since both use the same path in the tree.
    // For "server lower" the tree first holds 1.0.2, which is kept and written locally, and then
    // 1.0.1, which is served.
    if (*c.local) LocalUnderEarlierList(c.local);
    const std::string server = testsupport::PackTree::VersionText(c.server);
    packs.tree->File(kLocal, server);
    Publish();
    PackCheck check = Check();
    EXPECT_EQ(check.outcome, c.outcome);
    EXPECT_EQ(check.localVersion, c.localVersion);
    EXPECT_EQ(check.bytes, server);
    // The temporary copy stays only when the server copy is newer; the local copy is never touched.
    EXPECT_EQ(PersistedExists(kTemp), c.outcome == Outcome::Newer);
    if (c.outcome == Outcome::Newer) {
      EXPECT_EQ(Persisted(kTemp), server);
    }
    EXPECT_EQ(PersistedExists(kLocal), *c.local != '\0');
  }
}

TEST_F(PackVersionCheckTest, ARefusedLocalCopyCountsAsMissing) {
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  Publish();
  std::filesystem::create_directories(persistent / "Game/Game2");
  // The listed digest belongs to the 1.0.1 text, so these bytes match no list. Were the file
  // believed, 9.9.9 would make the server's copy not newer; the outcome Newer shows that its
  // version was ignored.
  std::ofstream(persistent / kLocal, std::ios::binary) << testsupport::PackTree::VersionText("9.9.9");
  PackCheck check = Check();
  EXPECT_EQ(check.outcome, Outcome::Newer);
  EXPECT_EQ(check.localVersion, "0.0.0");
  EXPECT_EQ(LogCount("pack file refused (digest mismatch): Game/Game2/HotfixMain.lua.txt"), 1);
}

TEST_F(PackVersionCheckTest, ARefusedOrMissingServerCopyIsAFetchErrorAndWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(PackVersionCheckTest&)> arrange;
    const char* logged;
  };
  const Case cases[] = {
      {"unlisted", [](PackVersionCheckTest& t) { t.packs.tree->File(kLocal, "version_code = {version='2.0'}", false); },
       "pack file refused (unlisted)"},
      {"wrong bytes",
       [](PackVersionCheckTest& t) {
         t.packs.tree->File(kLocal, testsupport::PackTree::VersionText("2.0"));
         // The list still carries the digest of the proper text while the server sends altered
         // bytes, so the refusal comes from the digest and not from a missing entry.
         t.packs.Fault(kLocal, devserver::FaultMode::Corrupt);
       },
       "pack file refused (digest mismatch)"},
      {"not found",
       [](PackVersionCheckTest& t) { t.packs.tree->File(kLocal, testsupport::PackTree::VersionText("2.0")); t.packs.Fault(kLocal, devserver::FaultMode::NotFound); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case shares one server and one path, so a fault set by the case before would otherwise
    // still apply.
    packs.server->ClearFaults();
    c.arrange(*this);
    Publish();
    // Cleared after publishing and before the check, so that the count of 1 below belongs to this
    // case alone.
    log.Clear();
    PackCheck check = Check();
    EXPECT_EQ(check.outcome, Outcome::FetchError);
    EXPECT_FALSE(PersistedExists(kTemp));
    EXPECT_FALSE(PersistedExists(kLocal));
    if (*c.logged) {
      EXPECT_EQ(LogCount(c.logged), 1);
    }
  }
}

TEST_F(PackVersionCheckTest, TheResourceServerForgetsItsRequestsOnAControlLine) {
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  Publish();
  Check();
  // One check makes one request. The second check, after the clear, asks for the file again, so
  // the first result was not reused.
  EXPECT_EQ(devserver::ExecuteResourceControlLine(packs.server.get(), {"res", "requests"}), "requests 1");
  EXPECT_EQ(devserver::ExecuteResourceControlLine(packs.server.get(), {"res", "requests", "clear"}), "ok");
  EXPECT_EQ(devserver::ExecuteResourceControlLine(packs.server.get(), {"res", "requests"}), "requests 0");
  Check();
  EXPECT_EQ(packs.Paths(), (std::vector<std::string>{kLocal}));
}

TEST_F(PackVersionCheckTest, BadVersionFilesEndWithoutAResult) {
  // These texts are listed and served unchanged, so they pass the integrity checks and fail only
  // when run or when their version is read. That is why the outcome is NoResult and not
  // FetchError.
  const std::pair<const char*, const char*> cases[] = {
      {"malformed version", "version_code = { version = \"1.x\" }\n"},
      {"no version_code", "version_lua_list = {}\n"},
      {"a script error", "error('broken')\n"},
      {"five parts", "version_code = { version = \"1.0.0.0.1\" }\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    packs.tree->File(kLocal, text);
    Publish();
    EXPECT_EQ(Check().outcome, Outcome::NoResult);
  }
}

TEST_F(PackVersionCheckTest, TheCallerIsQuilHotfixAfterTheCheckAndTheServerCopysGlobalsStay) {
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1", {"Main"}));
  Publish();
  // The caller is a function that pushes one Lua value, and the check leaves that value in the
  // global QuilHotfix. A plain string is enough here to recognise it afterwards.
  Check([](lua_State* L) { lua_pushstring(L, "the checking job"); });
  auto& env = bingo::ScriptEnv::Shared();
  auto r = env.DoString("assert(QuilHotfix == 'the checking job'); assert(version_code.version == '1.0.1');"
                        "assert(version_lua_list[1] == 'Main')",
                        "t", "t");
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(PackVersionCheckTest, AKeptListStillVouchesAfterTheInstalledListIsReplacedAndOnlyTheNewestEightStay) {
  LocalUnderEarlierList("1.0.5");
  // Ten later lists that list the server's copy, each installed and kept.
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  for (int i = 0; i < 10; ++i) {
    // The filler changes the content of every list. Kept lists are named by their digest, so ten
    // equal ones would be a single file and push nothing out.
    packs.tree->File("filler.txt", std::to_string(i));
    Publish();
    bingo::ScriptTrust::KeepInstalled();
  }
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(persistent / "digest-lists")) kept += e.is_regular_file();
  // One list from LocalUnderEarlierList and ten from the loop make eleven. The three oldest go,
  // and the first of them is the one that listed version 1.0.5.
  EXPECT_EQ(kept, 8);
  // The list that vouched for the local copy is gone now: the copy counts as missing.
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  Publish();
  EXPECT_EQ(Check().localVersion, "0.0.0");

  // Within the eight, it still reads its version.
  std::filesystem::remove_all(persistent / "digest-lists");
  std::filesystem::remove_all(persistent / "Game");
  // The same local copy again, now with a single kept list, which lies well within the eight.
  LocalUnderEarlierList("1.0.5");
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  Publish();
  EXPECT_EQ(Check().localVersion, "1.0.5");
}

TEST_F(PackVersionCheckTest, AKeptListThatFailsItsSignatureIsDeletedAndVouchesForNothing) {
  LocalUnderEarlierList("1.0.5");
  // Only one list has been kept so far, so the first entry of the folder is that list.
  auto kept = std::filesystem::directory_iterator(persistent / "digest-lists")->path();
  std::string bytes = Persisted("digest-lists/" + kept.filename().string());
  // One flipped bit leaves the length as it was but changes the content, so the signature no
  // longer fits.
  bytes[bytes.size() - 2] ^= 1;
  // Named by its new digest, as a planted list would be.
  std::filesystem::remove(kept);
  // The name is computed from the altered bytes, so name and content agree and the refusal can
  // only come from the signature.
  const auto planted = persistent / "digest-lists" / (engine::Sha256Hex(bytes) + ".txt");
  std::ofstream(planted, std::ios::binary) << bytes;
  packs.tree->File(kLocal, testsupport::PackTree::VersionText("1.0.1"));
  Publish();
  EXPECT_EQ(Check().localVersion, "0.0.0");
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_EQ(LogCount("kept digest list refused"), 1);
}

}  // namespace
