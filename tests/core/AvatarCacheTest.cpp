// The root object's avatar cache: the social profile picture downloaded over real HTTP, saved as JPEG
// in "<id>.png" in a temporary persistent folder, read back from there, and shown on an image that
// may die meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameManager.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Image.h"
#include "engine/ui/UiImage.h"
#include "network/Player.h"
#include "support/HttpServer.h"
#include "support/RealTimeWait.h"

namespace {

using bingo::GameManager;
using bingo::Player;
using testsupport::PumpUntil;

// A small picture as JPEG bytes, as the profile-picture endpoint serves it.
std::string Jpeg(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4));
  // The cast wraps at 256, so index 37 gives 259 and is stored as 3. The pixels only need to be
  // encodable, as the tests check size and format, not colours.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
  return engine::EncodeJpeg(width, height, rgba);
}

// Points the social picture address at a local HTTP server, so SetUserFBIcon makes a real request,
// saves a file and fills Player::UserFBIconSp. A test registers a route, makes the call and then
// pumps frames until a sprite or log line appears, because the download ends after the call
// returns. Requests and AvatarFile then show whether the network or the saved file was used.
class AvatarCacheTest : public testsupport::CoreWorld {
 protected:
  void SetUp() override {
    CoreWorld::SetUp();
    // The settings are shared beyond this fixture, so they are copied before the change and put
    // back in TearDown; otherwise later tests would keep asking for pictures at this test's
    // server.
    savedSettings_ = engine::Settings::Current();
    engine::Settings::Current().socialPictureUrl = http.Url("/social");
    canvas = MakeCanvas("Canvas");
  }
  void TearDown() override {
    engine::Settings::Current() = savedSettings_;
    CoreWorld::TearDown();
  }

  void Serve(const std::string& id, std::string body, int status = 200) {
    http.Route("/social/" + id + "/picture", testsupport::HttpRoute{.body = std::move(body), .status = status});
  }
  int Requests(const std::string& id) const { return http.Requests("/social/" + id + "/picture"); }
  std::filesystem::path AvatarFile(const std::string& id) const { return persistent / (id + ".png"); }
  // Runs frames until the log has a line with the text.
  bool WaitForLog(const std::string& text) {
    return PumpUntil([&] { return log.Contains(text); });
  }

  // Lines of the cache itself (not the error report that quotes one) holding the text.
  int LinesOf(const std::string& prefix, const std::string& text) const {
    int n = 0;
    for (const auto& e : log.Entries())
      if (e.message.starts_with(prefix) && e.message.find(text) != std::string::npos) ++n;
    return n;
  }

  // Googletest builds a new fixture object for each test, so every test has its own server and its
  // request counts start from zero.
  testsupport::HttpServer http;
  engine::SceneObject* canvas = nullptr;

 private:
  engine::Settings savedSettings_;
};

TEST_F(AvatarCacheTest, TheFirstLoadDownloadsAndSavesAJpegTheNextReadsTheFile) {
  Serve("42", Jpeg(24, 16));
  engine::Image* icon = MakeImage("Icon", canvas, {0, 0}, {100, 100});
  gm->SetUserFBIcon("42", &icon->Object());
  // The call only starts the work. The checks below rely on the file being saved and the icon
  // being set by the time this sprite appears.
  ASSERT_TRUE(PumpUntil([] { return Player::UserFBIconSp != nullptr; }));

  EXPECT_EQ(Requests("42"), 1);
  auto bytes = engine::ReadFile(AvatarFile("42"));
  ASSERT_TRUE(bytes) << "42.png in the persistent folder";
  ASSERT_GE(bytes->size(), 2u);
  // A JPEG file starts with FF D8 and a PNG with 89 50, so two bytes settle the format.
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[1]), 0xD8) << "JPEG bytes whatever the name says";
  auto sprite = Player::UserFBIconSp;
  EXPECT_EQ(sprite->rect.x, 0);
  EXPECT_EQ(sprite->rect.y, 0);
  EXPECT_EQ(sprite->rect.width, 24);
  EXPECT_EQ(sprite->rect.height, 16);
  EXPECT_EQ(sprite->pivot.x, 0);
  EXPECT_EQ(sprite->pivot.y, 0);
  EXPECT_EQ(icon->GetSprite(), sprite) << "shown on the target";

  // The same id again reads the file: no request, a new picture of the same size.
  engine::Image* second = MakeImage("Icon2", canvas, {0, 0}, {100, 100});
  gm->SetUserFBIcon("42", &second->Object());
  // The player picture is already set from the first load, so the wait is for a different sprite,
  // not for a non-null one.
  ASSERT_TRUE(PumpUntil([&] { return Player::UserFBIconSp != sprite; }));
  EXPECT_EQ(Requests("42"), 1);
  EXPECT_EQ(second->GetSprite(), Player::UserFBIconSp);
  EXPECT_EQ(Player::UserFBIconSp->rect.width, 24);
  EXPECT_TRUE(log.Contains("the avatar file exists"));
  EXPECT_EQ(GameManager::GetLocalImagePath("42.png"), (persistent / "42.png").string());
}

TEST_F(AvatarCacheTest, ANullOrDeadTargetStillFillsThePlayerPicture) {
  struct Case {
    const char* name;
    bool destroyDuringDownload;
  };
  for (const Case c : {Case{"null target", false}, Case{"target destroyed during the download", true}}) {
    SCOPED_TRACE(c.name);
    // Cleared on each pass, or the second wait would end at once on the sprite of the first.
    Player::UserFBIconSp = nullptr;
    // Each pass has its own id, because a file saved by the first pass would spare the second its
    // download.
    const std::string id = c.destroyDuringDownload ? "7002" : "7001";
    // The delay holds the reply back for 150 ms, so the target is destroyed below while the
    // request is still open.
    http.Route("/social/" + id + "/picture",
               testsupport::HttpRoute{.body = Jpeg(8, 8), .delayBefore = std::chrono::milliseconds(150)});
    engine::SceneObject* target = nullptr;
    if (c.destroyDuringDownload) target = &MakeImage("Doomed", canvas, {0, 0}, {50, 50})->Object();
    gm->SetUserFBIcon(id, target);
    if (target) engine::Destroy(target);
    ASSERT_TRUE(PumpUntil([] { return Player::UserFBIconSp != nullptr; }));
    EXPECT_TRUE(engine::IsFile(AvatarFile(id)));
  }
}

TEST_F(AvatarCacheTest, AnUnsafeIdIsRefusedWithoutARequestOrAFile) {
  // Joined to the folder, "../x" would name x.png beside it and "a/b" a file in a subfolder. An id
  // with a space is refused too.
  for (const std::string id : {"../x", "a/b", "", "..", "a b"}) {
    SCOPED_TRACE(id);
    log.Clear();
    gm->SetUserFBIcon(id, nullptr);
    // A few frames give a wrongly started download the time to show up in the log.
    engine::Runtime::RunFrames(3);
    EXPECT_EQ(log.Count("is not a safe social id"), 1);
    EXPECT_FALSE(log.Contains("download"));
    EXPECT_EQ(Player::UserFBIconSp, nullptr);
  }
  // These are the places where "../x" and "a/b" would have left something; the loop after them
  // looks for a picture in the folder itself.
  EXPECT_FALSE(engine::Exists(persistent.parent_path() / "x.png"));
  EXPECT_FALSE(engine::Exists(persistent / "a"));
  for (const auto& entry : engine::ListFolder(persistent)) EXPECT_EQ(entry.name.find(".png"), std::string::npos) << entry.name;
}

TEST_F(AvatarCacheTest, AFailedLoadChangesNothing) {
  struct Case {
    const char* name;
    std::string served;
    int status;
    std::string existingFile;  // set: the file is there before the call
    const char* logged;
  };
  const Case cases[] = {
      {"download fails", "not found", 404, "", "did not load"},
      {"downloaded bytes do not decode", "<html>no picture</html>", 200, "", "did not load"},
      {"existing file does not decode", Jpeg(4, 4), 200, "broken avatar bytes", "cannot be read"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows get the ids 9000, 9001 and 9002, so no row meets a file or route of another.
    const std::string id = "900" + std::to_string(n++);
    Serve(id, c.served, c.status);
    if (!c.existingFile.empty()) {
      // This row also serves a good picture. If the loader turned to the network after failing on
      // the file, the request count and the sprite would give it away.
      ASSERT_TRUE(engine::WriteFileAtomic(AvatarFile(id), c.existingFile));
    }
    // One marker sprite goes on both the player and the icon, so any replacement, even by an empty
    // one, fails the comparisons below.
    auto before = engine::Sprite::CreateSized("before", 10, 10);
    Player::UserFBIconSp = before;
    engine::Image* icon = MakeImage("Icon" + id, canvas, {0, 0}, {100, 100});
    icon->SetSprite(before);
    log.Clear();
    gm->SetUserFBIcon(id, &icon->Object());
    ASSERT_TRUE(WaitForLog(c.logged));
    // Two more frames after the log line, so that a late change to the sprites or the file would
    // still be caught.
    engine::Runtime::RunFrames(2);
    EXPECT_EQ(Player::UserFBIconSp, before);
    EXPECT_EQ(icon->GetSprite(), before);
    auto file = engine::ReadFile(AvatarFile(id));
    if (c.existingFile.empty()) {
      EXPECT_FALSE(file) << "nothing written";
    } else {
      ASSERT_TRUE(file);
      EXPECT_EQ(*file, c.existingFile) << "the broken file is not replaced";
      EXPECT_EQ(Requests(id), 0);
    }
    EXPECT_EQ(LinesOf("SetUserFBIcon", c.logged), 1) << "one line (an error also goes out as a report)";
  }
}

TEST_F(AvatarCacheTest, ImageSaveLocalConfinesItsNameAndWritesJpeg) {
  auto texture = engine::TextureFromBytes(Jpeg(6, 5));
  ASSERT_TRUE(texture);
  // A name with a subfolder is accepted, and nothing in this test creates "notice" beforehand.
  gm->ImageSaveLocal(*texture, "notice/a001.jpg");
  auto bytes = engine::ReadFile(persistent / "notice" / "a001.jpg");
  ASSERT_TRUE(bytes);
  auto decoded = engine::DecodeImage(*bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 6);
  EXPECT_EQ(engine::DetectImageFormat(*bytes), engine::ImageFormat::Jpeg);

  // A step to the parent, an absolute path, a backslash and an empty name: each is refused with
  // one log line.
  for (const char* name : {"../outside.jpg", "/abs.jpg", "a\\b.jpg", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    gm->ImageSaveLocal(*texture, name);
    EXPECT_EQ(log.Count("ImageSaveLocal: refused file name"), 1);
  }
  EXPECT_FALSE(engine::Exists(persistent.parent_path() / "outside.jpg"));

  // The file name is acceptable here, so the refusal comes from the texture: it cannot be encoded,
  // and no file may be left behind.
  engine::Texture empty;
  log.Clear();
  gm->ImageSaveLocal(empty, "empty.png");
  EXPECT_EQ(log.Count("not encoded"), 1);
  EXPECT_FALSE(engine::Exists(persistent / "empty.png"));
}

}  // namespace
