/*
 * Feeds the settings loader JSON, either as text through ParseSettings or as files that
 * SettingsBuilder writes into a temporary folder, and checks the result. A load gives either a
 * settings object or an error text, so the tests look at load.settings first and then at the
 * values or the message. Loading also touches the shared log, through warnings and registered
 * secrets, while ApplySettings changes process-wide state that the last test has to put back.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/SettingsBuilder.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Resets the log on both sides of a test, because loading leaves traces in it that would otherwise
// carry over into tests that count or read log lines.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::ResetForTests();
    engine::Log::SetStderr(false);
  }
  void TearDown() override { engine::Log::ResetForTests(); }

  // Goes through a real file in which the test chose just this one key, so a refusal can be pinned
  // on that key and its value.
  engine::SettingsLoad LoadWith(const std::string& key, json value) {
    return engine::LoadSettings(testsupport::SettingsBuilder(folder_).Set(key, std::move(value)).Write());
  }

  // Must stay declared before folder_: members are initialised in declaration order, and folder_
  // takes its value from this one.
  testsupport::TempDir dir_{"settings-test"};
  fs::path folder_ = dir_.Path();
};

// No key is mandatory. ParseSettings works on text alone, so these values come from the defaults
// and not from a file's location.
TEST_F(SettingsTest, AnEmptyObjectGivesTheLoopbackDefaults) {
  auto load = engine::ParseSettings("{}");
  ASSERT_TRUE(load.settings) << load.error;
  const engine::Settings& s = *load.settings;
  EXPECT_EQ(s.HostUrl, "http://127.0.0.1:47002/bingo");
  EXPECT_EQ(s.hallHost, "127.0.0.1");
  EXPECT_EQ(s.hallPort, 47001);
  EXPECT_EQ(s.scriptFileKey, 0x5A);
  EXPECT_EQ(s.platform, "android");
  EXPECT_EQ(s.targetFrameRate, 30);
  EXPECT_EQ(s.screenWidth, 1280);
  EXPECT_EQ(s.screenHeight, 720);
  EXPECT_TRUE(s.digestListPublicKey.empty());
  EXPECT_TRUE(s.attributionDevKey.empty());
}

// Several values sit on the edge of their range: 1 is the lowest port, 255 and 0 are the ends of
// the key range. The zero also has to replace the default 0x5A instead of being taken for "not
// set".
TEST_F(SettingsTest, EveryKindOfValueIsRead) {
  std::string key(64, 'a');
  auto path = testsupport::SettingsBuilder(folder_)
                  .Set("HostUrl", "https://res.example.test/bingo")
                  .Set("hallPort", 1)
                  .Set("packetKey", 255)
                  .Set("scriptFileKey", 0)
                  .Set("digestListPublicKey", key)
                  .Set("platform", "ios")
                  .Set("screenWidth", 640)
                  .Set("adAppKeyIos", "0a1B2c3D")
                  .Set("devServerEntries", json::array({"10.0.0.1-Lab"}))
                  .Write();
  auto load = engine::LoadSettings(path);
  ASSERT_TRUE(load.settings) << load.error;
  const engine::Settings& s = *load.settings;
  EXPECT_EQ(s.HostUrl, "https://res.example.test/bingo");
  EXPECT_EQ(s.hallPort, 1);
  EXPECT_EQ(s.packetKey, 255);
  EXPECT_EQ(s.scriptFileKey, 0);
  EXPECT_EQ(s.digestListPublicKey, key);
  EXPECT_EQ(s.platform, "ios");
  EXPECT_EQ(s.screenWidth, 640);
  // Not set above: the default height stays even though the width was changed, so the two are
  // filled in independently.
  EXPECT_EQ(s.screenHeight, 720);
  EXPECT_EQ(s.adAppKeyIos, "0a1B2c3D");
  EXPECT_EQ(s.devServerEntries, std::vector<std::string>{"10.0.0.1-Lab"});
  EXPECT_EQ(s.persistentDataPath, (folder_ / "persistent").string());
}

TEST_F(SettingsTest, MalformedFilesAreRefusedWithOneLine) {
  // The last two texts are valid JSON whose top level is not an object, so a successful parse
  // alone must not be enough for acceptance.
  const char* cases[] = {"{\"hallPort\": 47001", "", "not json", "{\"a\":1,}", "[1, 2]", "\"text\""};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    auto load = engine::LoadSettings(testsupport::SettingsBuilder(folder_).Raw(text).Write());
    EXPECT_FALSE(load.settings);
    // The message has to name the file, and the next check keeps it free of line breaks so that it
    // fits on one log line.
    EXPECT_NE(load.error.find("settings.json"), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
  }
}

TEST_F(SettingsTest, AMissingFileIsRefused) {
  auto load = engine::LoadSettings(folder_ / "absent.json");
  EXPECT_FALSE(load.settings);
  EXPECT_NE(load.error.find("absent.json"), std::string::npos) << load.error;
}

// One row of the table below. The value is held as json so that rows can carry strings, numbers,
// booleans, null or arrays.
struct BadValue {
  const char* key;
  json value;
  const char* problem;  // a part of the error line
};

TEST_F(SettingsTest, WrongTypesAndValuesOutOfRangeNameTheKeyAndTheProblem) {
  // Types are not converted: "47001", 4700.5 and true are refused for a port rather than parsed,
  // cut to 4700 or read as 1. Limits are tried one step outside, such as 65536 and 256.
  // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if forced
  // into a signed one, yet it must still be reported as out of range. In the array {"a-b", 3} the
  // bad element is "item 1", so items count from zero.
  const BadValue cases[] = {
      {"hallPort", "47001", "expected an integer, got string"},
      {"hallPort", 4700.5, "expected an integer, got number"},
      {"hallPort", true, "expected an integer, got boolean"},
      {"hallPort", 0, "out of range 1-65535"},
      {"hallPort", 65536, "out of range 1-65535"},
      {"hallPort", 18446744073709551615ull, "out of range"},
      {"packetKey", 256, "out of range 0-255"},
      {"packetKey", -1, "out of range 0-255"},
      {"scriptFileKey", 300, "out of range 0-255"},
      {"platform", "windows", "must be \"android\", \"ios\" or \"win\""},
      {"platform", nullptr, "expected a string, got null"},
      {"HostUrl", "ftp://host/bingo", "address"},
      {"HostUrl", 5, "expected a string"},
      {"digestListPublicKey", std::string(63, 'a'), "64 hex digits"},
      {"digestListPublicKey", std::string(63, 'a') + "g", "64 hex digits"},
      {"applicationId", "com.x/../y", "only letters"},
      {"storeUrlFormat", "market://details", "{0}"},
      {"targetFrameRate", 0, "out of range"},
      {"screenHeight", -720, "out of range"},
      {"devServerEntries", "127.0.0.1-Local", "expected an array of strings"},
      {"devServerEntries", json::array({"a-b", 3}), "item 1 expected a string"},
      {"adAppKeyAndroid", "1234567", "8 hex digits"},
  };
  for (const BadValue& c : cases) {
    // dump() prints the JSON form, which keeps the string "47001" apart from the number 47001 in a
    // failure message.
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    auto load = LoadWith(c.key, c.value);
    EXPECT_FALSE(load.settings);
    // Searching with the quotes included matches the whole key, not a longer key that happens to
    // contain it.
    EXPECT_NE(load.error.find(std::string("\"") + c.key + "\""), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.problem), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
  }
}

// A misspelt key must not cost the user the other settings: hallPort still becomes 5000.
TEST_F(SettingsTest, AnUnknownKeyIsAWarningAndTheRestIsKept) {
  testsupport::LogCapture log;
  auto load = engine::ParseSettings(R"({"hallPrt": 1, "hallPort": 5000})");
  ASSERT_TRUE(load.settings) << load.error;
  EXPECT_EQ(load.settings->hallPort, 5000);
  // Has to be an ASSERT: with no matching entry the loop below would check nothing and the test
  // would pass.
  ASSERT_EQ(log.Count("hallPrt"), 1);
  for (const auto& entry : log.Entries()) {
    if (entry.message.find("hallPrt") != std::string::npos) {
      EXPECT_EQ(entry.type, engine::LogType::Warning);
    }
  }
}

// Loading alone is what makes the log hide these values; the test never registers them itself. The
// line logged afterwards holds four secrets and one public id.
TEST_F(SettingsTest, SecretsAreRegisteredWithTheLogWhenLoaded) {
  testsupport::LogCapture log;
  auto load = engine::ParseSettings(
      R"({"attributionDevKey": "attr-dev-key-771", "usageAnalyticsClientId": "usage-client-42",
          "productAnalyticsAppId": "product-app-9", "adAppKeyAndroid": "5f3e2d1c", "socialAppId": "pub-app-1"})");
  ASSERT_TRUE(load.settings) << load.error;
  engine::Log::Info("keys attr-dev-key-771 usage-client-42 product-app-9 5f3e2d1c pub-app-1");
  auto entries = log.Entries();
  // The capture was already running during the parse, so a single entry also shows that known keys
  // cause no log lines.
  ASSERT_EQ(entries.size(), 1u);
  const std::string& line = entries[0].message;
  for (const char* secret : {"attr-dev-key-771", "usage-client-42", "product-app-9", "5f3e2d1c"})
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
  // An application id is public: it stays readable.
  EXPECT_NE(line.find("pub-app-1"), std::string::npos) << line;
}

// The value fails the 8-hex-digit rule. The message may name the key but not quote the value,
// since a refused secret can be a real one with a typing error.
TEST_F(SettingsTest, ARefusedSecretIsNotEchoedInTheError) {
  auto load = LoadWith("adAppKeyAndroid", "secret-key-value");
  ASSERT_FALSE(load.settings);
  EXPECT_NE(load.error.find("adAppKeyAndroid"), std::string::npos);
  EXPECT_EQ(load.error.find("secret-key-value"), std::string::npos) << load.error;
}

TEST_F(SettingsTest, ApplyingSetsTheFoldersAndTheCurrentSettings) {
  auto load = engine::LoadSettings(testsupport::SettingsBuilder(folder_).Set("platform", "win").Write());
  ASSERT_TRUE(load.settings) << load.error;
  // A copy, not a reference: the calls below replace the current settings, and the old ones are
  // needed at the end.
  engine::Settings before = engine::Settings::Current();
  engine::ApplySettings(*load.settings);
  EXPECT_EQ(engine::Settings::Current().platform, "win");
  EXPECT_EQ(engine::Folders::Persistent(), folder_ / "persistent");
  EXPECT_EQ(engine::Folders::Streaming(), folder_ / "streaming");
  EXPECT_EQ(engine::Folders::BuiltinResources(), folder_ / "resources");

  // Default settings must bring back the default persistent folder instead of leaving the one
  // applied before.
  engine::ApplySettings(engine::Settings{});
  EXPECT_EQ(engine::Folders::Persistent(), engine::Folders::DefaultPersistent());
  // Later tests in this process would otherwise run with changed settings. The checks after the
  // first apply are EXPECTs, which do not return early, so a failing one does not skip this line.
  engine::ApplySettings(before);
}

}  // namespace
