// Script files on disk and the signed digest list that decides which script texts may run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Digest.h"
#include "engine/platform/Settings.h"
#include "network/CryptologyHelper.h"
#include "scripting/DigestList.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/ScriptFixture.h"

namespace {

using bingo::CryptologyHelper;
using bingo::ScriptTrust;

// Checks the scrambling of script files, the reading and signature check of digests.txt, and the
// decision whether a script text runs. The first fixture writes list files byte for byte and loads
// them, both lists that are accepted and lists that are refused. The second plants a script in one
// of five states and runs it as a required module and as a version file. ScriptTrust keeps the
// current list in static state, so the tests call Reload() after changing the file themselves.
class ScriptTrustTest : public testsupport::ScriptWorld {
 protected:
  // Binary mode keeps CR and LF as given, and the stream closes at the end of the statement, so
  // the file is complete before a Reload().
  void WriteList(const std::string& bytes) { std::ofstream(persistent / "digests.txt", std::ios::binary) << bytes; }
};

TEST_F(ScriptTrustTest, ScramblingChangesEveryTenthByteAndUndoesItself) {
  struct Case {
    size_t length;
    std::vector<size_t> changed;
  };
  // Positions 0, 10, 20 and so on are touched: 10 bytes contain one such position, 11 contain two
  // and 25 contain three.
  const Case cases[] = {{0, {}}, {1, {0}}, {10, {0}}, {11, {0, 10}}, {25, {0, 10, 20}}};
  for (int key : {0x5A, 0x01}) {
    engine::Settings::Current().scriptFileKey = key;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "key " << key << ", length " << c.length);
      std::vector<uint8_t> original(c.length);
      for (size_t i = 0; i < c.length; ++i) original[i] = static_cast<uint8_t>('a' + i);
      std::vector<uint8_t> bytes = original;
      // Starting with the decryption of plain text works because the step is an XOR with the key:
      // applying it a second time, here through LuaFileEncrypt, gives the original back.
      CryptologyHelper::LuaFileDecrypt(bytes);
      std::vector<size_t> changed;
      for (size_t i = 0; i < c.length; ++i) {
        if (bytes[i] != original[i]) {
          changed.push_back(i);
          EXPECT_EQ(bytes[i], original[i] ^ key);
        }
      }
      EXPECT_EQ(changed, c.changed);
      CryptologyHelper::LuaFileEncrypt(bytes);
      EXPECT_EQ(bytes, original);
    }
  }
}

TEST_F(ScriptTrustTest, AValidListIsAcceptedAndKeepsItsEntries) {
  signer.Add("LuaScript/a.lua.txt", "A");
  signer.Add("Game/Game1/HotfixMain.lua.txt", "B");
  WriteList(signer.Build("2.3.4"));
  ScriptTrust::Reload();
  ASSERT_TRUE(ScriptTrust::HasList());
  const bingo::DigestList* list = ScriptTrust::List();
  EXPECT_EQ(list->Version(), "2.3.4");
  EXPECT_EQ(list->Size(), 2u);
  ASSERT_NE(list->DigestOf("LuaScript/a.lua.txt"), nullptr);
  EXPECT_EQ(*list->DigestOf("LuaScript/a.lua.txt"), engine::Sha256Hex(std::string_view("A")));
  // HasDigest asks by content alone, without the name the text was listed under.
  EXPECT_TRUE(list->HasDigest(engine::Sha256Hex(std::string_view("B"))));
  // The writer sorts by name; the reader takes any order.
  const std::string body = signer.Body();
  EXPECT_LT(body.find("Game/Game1"), body.find("LuaScript/a"));
}

TEST_F(ScriptTrustTest, AnyDeviationRefusesTheWholeList) {
  const std::string digest = engine::Sha256Hex(std::string_view("x"));
  // The well-formed body that the cases alter or imitate. It is accepted at the end of the test,
  // which shows that the refusals come from the deviations and not from the body.
  const std::string good = "digest-list 1\nversion 1.0\nsha256 " + digest + " a.lua.txt\n";
  testsupport::DigestSigner other;
  struct Case {
    const char* label;
    std::function<std::string()> file;
    std::function<void()> settings;
    const char* line;
  };
  const Case cases[] = {
      {"a body byte changed",
       [&] {
         std::string f = signer.Sign(good);
         // The third byte from the end is the x of .txt; flipping its lowest bit makes it a y, so
         // the body stays well formed and only the signature no longer fits.
         f[f.size() - 3] ^= 1;
         return f;
       },
       {}, "digest list refused (bad signature)"},
      {"signed with another key", [&] { return other.Sign(good); }, {}, "digest list refused (bad signature)"},
      {"malformed signature line", [&] { return "ed25519 abc\n" + good; }, {},
       "digest list refused (malformed signature line)"},
      {"upper-case signature", [&] {
         std::string f = signer.Sign(good);
         // The keyword and its space take 8 characters and the 64-byte signature takes 128 hex
         // digits, so the signature spans positions 8 to 135. The keyword itself stays in lower
         // case.
         for (size_t i = 8; i < 136; ++i) f[i] = static_cast<char>(std::toupper(f[i]));
         return f;
       }, {}, "digest list refused (malformed signature line)"},
      {"CR line end", [&] { return signer.Sign("digest-list 1\r\nversion 1.0\n"); }, {}, "digest list refused (CR byte)"},
      {"blank line", [&] { return signer.Sign(good + "\n"); }, {}, "digest list refused (blank line)"},
      {"no final line end", [&] { return signer.Sign(good.substr(0, good.size() - 1)); }, {},
       "digest list refused (missing line end)"},
      {"duplicate name", [&] { return signer.Sign(good + "sha256 " + digest + " a.lua.txt\n"); }, {},
       "digest list refused (duplicate name)"},
      {"bad hex", [&] { return signer.Sign("digest-list 1\nversion 1.0\nsha256 " + std::string(64, 'g') + " a\n"); },
       {}, "digest list refused (bad hex)"},
      {"upper-case hex digest",
       [&] { return signer.Sign("digest-list 1\nversion 1.0\nsha256 " + std::string(64, 'A') + " a\n"); }, {},
       "digest list refused (bad hex)"},
      {"unknown keyword", [&] { return signer.Sign(good + "md5 " + digest + " b\n"); }, {},
       "digest list refused (unknown keyword)"},
      {"another format", [&] { return signer.Sign("digest-list 2\nversion 1.0\n"); }, {},
       "digest list refused (not a digest list of format 1)"},
      {"over 16 MiB", [&] { return signer.Sign(good + "sha256 " + digest + " " + std::string(1000, 'n') + "\n") +
                                   std::string(16u * 1024u * 1024u, '#'); },
       {}, "digest list refused (file over 16777216 bytes"},
      {"empty key setting", [&] { return signer.Sign(good); },
       [] { engine::Settings::Current().digestListPublicKey = ""; }, "digest list public key missing or invalid"},
      {"invalid key setting", [&] { return signer.Sign(good); },
       [] { engine::Settings::Current().digestListPublicKey = std::string(64, 'z'); },
       "digest list public key missing or invalid"},
  };
  const std::string key = engine::Settings::Current().digestListPublicKey;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Two cases replace the key, so each round starts from the saved one before its own settings
    // apply.
    engine::Settings::Current().digestListPublicKey = key;
    if (c.settings) c.settings();
    WriteList(c.file());
    log.Clear();
    ScriptTrust::Reload();
    EXPECT_FALSE(ScriptTrust::HasList());
    EXPECT_EQ(ScriptTrust::List(), nullptr);
    // The log was cleared just before Reload(), so a refusal must write its reason once and not
    // repeat it.
    EXPECT_EQ(log.Count(c.line), 1);
  }
  // The same list under the right key is taken again.
  engine::Settings::Current().digestListPublicKey = key;
  WriteList(signer.Sign(good));
  ScriptTrust::Reload();
  EXPECT_TRUE(ScriptTrust::HasList());
}

TEST_F(ScriptTrustTest, TheWriterRefusesWhatTheReaderWould) {
  const std::string digest(64, 'a');
  // A name must have 1 to 1024 bytes, contain no line end and appear once: 1024 letters pass
  // below, 1025 are refused. ABC fails as a digest, being neither 64 digits long nor in lower
  // case.
  EXPECT_THROW(bingo::DigestList::Format("1", {{digest, ""}}), std::invalid_argument);
  EXPECT_THROW(bingo::DigestList::Format("1", {{digest, "a\nb"}}), std::invalid_argument);
  EXPECT_THROW(bingo::DigestList::Format("1", {{digest, std::string(1025, 'n')}}), std::invalid_argument);
  EXPECT_THROW(bingo::DigestList::Format("1", {{digest, "a"}, {digest, "a"}}), std::invalid_argument);
  EXPECT_THROW(bingo::DigestList::Format("1", {{"ABC", "a"}}), std::invalid_argument);
  EXPECT_NO_THROW(bingo::DigestList::Format("1", {{digest, std::string(1024, 'n')}}));
}

// The roads this layer runs script text on, against the states a file can be in.
enum class State { Listed, Unlisted, ChangedAfterSigning, Precompiled, NoList };

// refusal is null just for the state that runs, so the two fields have to be changed together.
struct RoadCase {
  State state;
  bool runs;
  const char* refusal;  // the log line's reason, or null
};

const RoadCase kStates[] = {
    {State::Listed, true, nullptr},
    {State::Unlisted, false, "unlisted"},
    {State::ChangedAfterSigning, false, "digest mismatch"},
    {State::Precompiled, false, "precompiled chunk"},
    {State::NoList, false, "no digest list"},
};

class ScriptRoadsTest : public testsupport::ScriptWorld {
 protected:
  // Lets the running Lua compile the body and dump it as bytecode. The long brackets spare any
  // escaping of quotes, but the body must not contain a closing pair itself.
  std::string BinaryChunk(const std::string& body) {
    return Eval<std::string>("string.dump(load([[" + body + "]]))");
  }
  // Plants text at relative for the state and trusts the list accordingly.
  void Prepare(State state, const std::string& relative, const std::string& text, bool scramble) {
    const std::string planted = state == State::Precompiled ? BinaryChunk(text) : text;
    // Unlisted leaves the name out while a list still exists, which separates it from NoList.
    // Precompiled is listed with the digest of its own bytes, so it can only be refused for its
    // form.
    PlantScript(relative, planted, scramble, state != State::Unlisted);
    // Writes a longer text over the file without listing it, so the list still holds the digest of
    // the first one.
    if (state == State::ChangedAfterSigning) PlantScript(relative, planted + "\n-- changed", scramble, false);
    if (state != State::NoList) Trust();
  }
};

TEST_F(ScriptRoadsTest, ARequiredModuleRunsOnlyWhenListedAndUnchanged) {
  for (const RoadCase& c : kStates) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // A new environment drops the global ran and the modules that require has cached; clearing the
    // signer, deleting digests.txt and reloading drops the list of the round before. Without these
    // steps one state could pass or fail on what the previous one left.
    bingo::ScriptEnv::ResetForTests();
    bingo::ScriptEnv::Init();
    signer.Clear();
    std::filesystem::remove(persistent / "digests.txt");
    bingo::ScriptTrust::Reload();
    Prepare(c.state, "LuaScript/mod.lua.txt", "ran = 'module'", true);
    log.Clear();
    // pcall turns a refusal into ok = false, so the chunk itself succeeds in each state and the
    // test can go on to the log.
    ASSERT_TRUE(Run("ok = pcall(require, 'LuaScript/mod')"));
    EXPECT_EQ(Eval<bool>("ran == 'module'"), c.runs);
    EXPECT_EQ(Eval<bool>("ok"), c.runs);
    if (c.refusal) {
      EXPECT_EQ(log.Count("script refused (" + std::string(c.refusal) + "): LuaScript/mod.lua.txt"), 1);
    }
  }
}

TEST_F(ScriptRoadsTest, AVersionFileGivesAVersionOnlyWhenListedAndUnchanged) {
  for (const RoadCase& c : kStates) {
    SCOPED_TRACE(static_cast<int>(c.state));
    bingo::ScriptEnv::ResetForTests();
    bingo::ScriptEnv::Init();
    signer.Clear();
    std::filesystem::remove(persistent / "digests.txt");
    bingo::ScriptTrust::Reload();
    // One text sets both the version and ran, so the test can tell a file that was not run at all
    // from one that ran and merely had its version withheld.
    Prepare(c.state, "Game/Game3/HotfixMain.lua.txt", "version_code = { version = '1.2.3' } ran = 'version'", false);
    log.Clear();
    EXPECT_EQ(bingo::ScriptEnv::GetGameVersion(3), c.runs ? "1.2.3" : "");
    EXPECT_EQ(Eval<bool>("ran == 'version'"), c.runs);
    if (c.refusal) {
      EXPECT_EQ(log.Count("script refused (" + std::string(c.refusal) + "): Game/Game3/HotfixMain.lua.txt"), 1);
    }
  }
}

TEST_F(ScriptRoadsTest, TextsWithoutAPathPassByDigest) {
  ListText("Game/Game1/x.respak#Main", "marker = 1");
  Trust();
  EXPECT_TRUE(ScriptTrust::AllowText("Game/Game1/x.respak#Main", "marker = 1"));
  // The key only labels the text: the same bytes pass under another key, while other bytes are
  // refused below and the log names the key that was asked for.
  EXPECT_TRUE(ScriptTrust::AllowText("another key, same bytes", "marker = 1"));
  log.Clear();
  EXPECT_FALSE(ScriptTrust::AllowText("key", "marker = 2"));
  EXPECT_TRUE(log.Contains("script refused (digest mismatch): key"));
}

}  // namespace
