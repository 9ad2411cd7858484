/*
 * Tests the static device facts: identity, platform, screen, addresses and opened links. Answers
 * come from the settings, the host or a file in the persistent folder, and a value given through a
 * setter takes precedence until ResetForTests drops it. The same reset clears the identity held in
 * memory, so the tests use it to stand for a new run of the program. Each test works in its own
 * temporary folder and puts the shared settings back afterwards.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Settings.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes as they are, with no line-end conversion. A file that cannot be opened gives an
// empty string, which then fails the caller's comparison.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    std::string pattern = (fs::temp_directory_path() / "device-test-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X characters, so it needs a
    // writable buffer and the path is taken from the same string afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::Folders::SetPersistent(dir_ / "data");
    // A copy of the settings, since tests change the shared object directly and TearDown has to
    // restore it.
    savedSettings_ = engine::Settings::Current();
    engine::Device::ResetForTests();
  }
  void TearDown() override {
    engine::Device::ResetForTests();
    engine::Settings::Current() = savedSettings_;
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test or skip the log reset.
    fs::remove_all(dir_, ec);
    engine::Log::ResetForTests();
  }
  fs::path IdFile() const { return dir_ / "data" / engine::Device::IdentityFileName(); }

  fs::path dir_;
  engine::Settings savedSettings_;
};

TEST_F(DeviceTest, IdentityIsMadeOnceAndStableAcrossRuns) {
  std::string first = engine::Device::UniqueIdentifier();
  ASSERT_TRUE(engine::Guid::IsValid(first)) << first;
  EXPECT_EQ(engine::Device::UniqueIdentifier(), first);
  EXPECT_EQ(ReadText(IdFile()), first + "\n");

  engine::Device::ResetForTests();  // a second run reads the file again
  EXPECT_EQ(engine::Device::UniqueIdentifier(), first);

  // What the next run reads is the file's, not something kept in memory.
  const std::string other = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the device reads it.
  std::ofstream(IdFile(), std::ios::trunc) << other << "\n";
  engine::Device::ResetForTests();
  EXPECT_EQ(engine::Device::UniqueIdentifier(), other);

  // Another persistent folder is another install.
  engine::Folders::SetPersistent(dir_ / "other-install");
  // The new folder holds no identity file yet, so another GUID is made there.
  std::string second = engine::Device::UniqueIdentifier();
  EXPECT_TRUE(engine::Guid::IsValid(second));
  EXPECT_NE(second, other);
}

TEST_F(DeviceTest, ADamagedIdentityFileIsReplaced) {
  // Nothing has asked for an identity yet, so the folder has to be made by hand before the damaged
  // file can be placed in it.
  fs::create_directories(dir_ / "data");
  std::ofstream(IdFile()) << "half-written-id";
  testsupport::LogCapture log;
  std::string id = engine::Device::UniqueIdentifier();
  EXPECT_TRUE(engine::Guid::IsValid(id));
  EXPECT_TRUE(log.Contains("not a GUID"));
  // Drops the identity held in memory. Getting the same one again proves that the replacement was
  // written to disk and not just returned.
  engine::Device::ResetForTests();
  EXPECT_EQ(engine::Device::UniqueIdentifier(), id);
  for (const auto& entry : fs::directory_iterator(dir_ / "data"))
    EXPECT_EQ(entry.path().filename(), engine::Device::IdentityFileName()) << "no temporary file is left";
}

TEST_F(DeviceTest, NoIdentityWhenThePersistentFolderCannotBeWritten) {
  std::ofstream(dir_ / "plain-file") << "x";
  // A regular file stands where a folder is needed, so creating "data" below it fails whatever
  // rights the user has. Permission bits would not stop a test run as root.
  engine::Folders::SetPersistent(dir_ / "plain-file" / "data");
  EXPECT_EQ(engine::Device::UniqueIdentifier(), "n/a");
  // A value that is set wins even after the fallback "n/a" has been handed out.
  engine::Device::SetUniqueIdentifier("set-by-test");
  EXPECT_EQ(engine::Device::UniqueIdentifier(), "set-by-test");
}

TEST_F(DeviceTest, MobileFollowsThePlatformIdentity) {
  struct Case {
    const char* platform;
    bool mobile;
  };
  for (const Case c : {Case{"android", true}, Case{"ios", true}, Case{"win", false}}) {
    SCOPED_TRACE(c.platform);
    engine::Settings::Current().platform = c.platform;
    EXPECT_EQ(engine::Device::Platform(), c.platform);
    EXPECT_EQ(engine::Device::IsMobile(), c.mobile);
    // The setting now says android, so for "win" the expected false can come only from the setter.
    engine::Settings::Current().platform = "android";
    engine::Device::SetPlatform(c.platform);  // the setter wins over the setting
    EXPECT_EQ(engine::Device::IsMobile(), c.mobile);
    // nullopt removes the override; otherwise the next case would read this platform instead of
    // its own setting.
    engine::Device::SetPlatform(std::nullopt);
  }
}

TEST_F(DeviceTest, ScreenSizeComesFromTheSettingsUntilSet) {
  engine::Settings::Current().screenWidth = 1920;
  engine::Settings::Current().screenHeight = 1080;
  EXPECT_EQ(engine::Device::ScreenWidth(), 1920);
  EXPECT_EQ(engine::Device::ScreenHeight(), 1080);
  engine::Device::SetScreenSize(720, 1280);
  EXPECT_EQ(engine::Device::ScreenWidth(), 720);
  EXPECT_EQ(engine::Device::ScreenHeight(), 1280);
  testsupport::LogCapture log;
  // One bad dimension refuses the whole call: neither the valid 500 as height here nor the valid
  // 500 as width below is taken over.
  engine::Device::SetScreenSize(0, 500);
  engine::Device::SetScreenSize(500, -1);
  EXPECT_EQ(engine::Device::ScreenWidth(), 720);
  EXPECT_EQ(engine::Device::ScreenHeight(), 1280);
  EXPECT_EQ(log.Count("refused"), 2);
  // The reset removes the size that was set, so the width from the settings shows through again.
  engine::Device::ResetForTests();
  EXPECT_EQ(engine::Device::ScreenWidth(), 1920);
}

TEST_F(DeviceTest, OpenUrlIsLoggedAndRecordedNotLaunched) {
  testsupport::LogCapture log;
  engine::Device::OpenUrl("market://details?id=com.bingo.client");
  // This link has no host and is recorded all the same, so OpenUrl does not ask for an absolute
  // URL with a host.
  engine::Device::OpenUrl("mailto:help@example.org?subject=&body=");
  EXPECT_EQ(engine::Device::OpenedUrls(),
            (std::vector<std::string>{"market://details?id=com.bingo.client", "mailto:help@example.org?subject=&body="}));
  EXPECT_TRUE(log.Contains("OpenUrl: market://details?id=com.bingo.client"));
  engine::Device::ResetForTests();
  EXPECT_TRUE(engine::Device::OpenedUrls().empty());
}

TEST_F(DeviceTest, FactsHaveDesktopAnswersAndCanBeSet) {
  EXPECT_EQ(engine::Device::InternetReachability(), engine::Reachability::ReachableViaLocalAreaNetwork);
  engine::Settings::Current().applicationId = "com.example.bingo";
  EXPECT_EQ(engine::Device::ApplicationIdentifier(), "com.example.bingo");
  // These texts depend on the machine running the test, so only their presence can be checked.
  for (const std::string& text : {engine::Device::DeviceName(), engine::Device::DeviceModel(),
                                  engine::Device::OperatingSystem(), engine::Device::GraphicsDeviceName()})
    EXPECT_FALSE(text.empty());

  engine::Device::SetInternetReachability(engine::Reachability::NotReachable);
  engine::Device::SetApplicationIdentifier("com.test.app");
  engine::Device::SetDeviceName("Pixel");
  engine::Device::SetDeviceModel("Pixel 7");
  engine::Device::SetOperatingSystem("Android OS 14");
  engine::Device::SetGraphicsDeviceName("Mali-G710");
  engine::Device::SetHostAddresses(std::vector<std::string>{"fe80::1"});
  EXPECT_EQ(engine::Device::InternetReachability(), engine::Reachability::NotReachable);
  EXPECT_EQ(engine::Device::ApplicationIdentifier(), "com.test.app");
  EXPECT_EQ(engine::Device::DeviceName(), "Pixel");
  EXPECT_EQ(engine::Device::DeviceModel(), "Pixel 7");
  EXPECT_EQ(engine::Device::OperatingSystem(), "Android OS 14");
  EXPECT_EQ(engine::Device::GraphicsDeviceName(), "Mali-G710");
  EXPECT_EQ(engine::Device::HostAddresses(), std::vector<std::string>{"fe80::1"});

  engine::Device::ResetForTests();
  EXPECT_EQ(engine::Device::InternetReachability(), engine::Reachability::ReachableViaLocalAreaNetwork);
  // The application id was changed in the settings and also through the setter. The reset undoes
  // only the setter, which leaves the id from the settings.
  EXPECT_EQ(engine::Device::ApplicationIdentifier(), "com.example.bingo");
  // The real device name is not known here, so the test only checks that the one set above is
  // gone.
  EXPECT_NE(engine::Device::DeviceName(), "Pixel");
}

TEST_F(DeviceTest, HostAddressesAreNumeric) {
  // A machine without addresses passes, as the loop then has nothing to check.
  for (const auto& address : engine::Device::HostAddresses()) {
    // Sixteen bytes hold an IPv6 address, the larger of the two forms; IPv4 fills only the first
    // four.
    unsigned char buffer[16];
    bool v4 = ::inet_pton(AF_INET, address.c_str(), buffer) == 1;
    bool v6 = ::inet_pton(AF_INET6, address.c_str(), buffer) == 1;
    EXPECT_TRUE(v4 || v6) << address;
  }
}

}  // namespace
