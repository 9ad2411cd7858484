/*
 * Checks how built-in resources are found by the name in index.json, and what happens when the
 * index or a file is bad. The fixture points the process-wide folder setting at a temporary
 * directory, and the tests fill it with BundleBuilder or by hand. After a change on disk they call
 * Resources::Reload, while a change of the folder setting is picked up by the next Load without
 * it. Failures show up as null results together with a logged reason.
 */
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Template.h"
#include "support/BundleBuilder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::AssetKind;
using engine::Resources;
using Json = nlohmann::json;

class ResourcesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Folders::BuiltinResources();
    engine::Folders::SetBuiltinResources(dir_.Path());
  }
  void TearDown() override {
    // The folder is put back before the reload, so the store does not stay tied to a temporary
    // directory that is deleted with the fixture.
    engine::Folders::SetBuiltinResources(previous_);
    Resources::Reload();
  }

  void WriteIndex(const Json& assets) {
    Json index = {{"format", 1}, {"bundle", "resources"}, {"assets", assets}};
    // A failed assertion here leaves this helper only, without reloading; the calling test carries
    // on.
    ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "index.json", index.dump()));
    Resources::Reload();
  }

  testsupport::TempDir dir_;
  testsupport::LogCapture log_;
  std::filesystem::path previous_;
};

TEST_F(ResourcesFixture, LoadsByIndexNameIncludingSlashes) {
  testsupport::BundleBuilder("resources")
      .Clip("Audio/Hall/Click_effect", 0.25)
      .AddTemplate("effect/10003", Json{{"name", "10003"}, {"children", Json::array()}})
      .AddMaterial("ImageGrey", "UI/Grey", Json{{"_Amount", 1}})
      .AddSpriteSize("blank", 4, 2)
      .WriteFolder(dir_.Path());
  // A second bundle with its own index inside the first one's folder. Its sprite must stay
  // unreachable, both by its own name and with the folder in front.
  testsupport::BundleBuilder("more").PictureSprite("ui/star", 8, 6).WriteFolder(dir_.Path() / "x");

  auto clip = Resources::Load<engine::AudioClip>("Audio/Hall/Click_effect");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.25f);
  // Loading the same name again gives the same object, not a second copy.
  EXPECT_EQ(Resources::Load<engine::AudioClip>("Audio/Hall/Click_effect"), clip);

  auto tree = Resources::Load<engine::TemplateAsset>("effect/10003");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Tree()["name"], "10003");
  EXPECT_EQ(tree->Source().lock(), Resources::Builtin());

  auto grey = Resources::Load<engine::Material>("ImageGrey");
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->shader, "UI/Grey");
  EXPECT_EQ(grey->GetFloat("_Amount"), 1.0f);

  EXPECT_EQ(Resources::Load<engine::Sprite>("blank")->NativeSize(), engine::Vector2(4, 2));
  // The name exists but as another kind, which gives null just as an unknown name does.
  EXPECT_FALSE(Resources::Load<engine::Sprite>("ImageGrey"));
  EXPECT_FALSE(Resources::Load<engine::AudioClip>("Audio/Hall"));
  // Names are looked up in the index, never joined into a path: a file that exists but is not listed
  // under that name, or the index file itself, gives nothing.
  EXPECT_FALSE(Resources::Load<engine::AudioClip>("Audio/Hall/Click_effect.wav"));
  EXPECT_FALSE(Resources::Load<engine::TextAsset>("index.json"));
  EXPECT_FALSE(Resources::Load<engine::Sprite>("x/ui/star"));
  EXPECT_FALSE(Resources::Load<engine::Sprite>("ui/star"));
  // In index order, not sorted: by byte value ImageGrey would come before effect/10003.
  EXPECT_EQ(Resources::Builtin()->AllAssetNames(),
            (std::vector<std::string>{"Audio/Hall/Click_effect", "effect/10003", "ImageGrey", "blank"}));
}

TEST_F(ResourcesFixture, FollowsTheFolderSetting) {
  testsupport::TempDir other;
  testsupport::BundleBuilder("a").AddText("greeting", "first").WriteFolder(dir_.Path());
  testsupport::BundleBuilder("b").AddText("greeting", "second").WriteFolder(other.Path());
  auto first = Resources::Load<engine::TextAsset>("greeting");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "first");
  engine::Folders::SetBuiltinResources(other.Path());
  EXPECT_EQ(Resources::Load<engine::TextAsset>("greeting")->text, "second");
  // An asset that is already held keeps its content after the store has moved to another folder.
  EXPECT_EQ(first->text, "first");
}

TEST_F(ResourcesFixture, AMissingFileLosesOnlyItsOwnEntry) {
  testsupport::BundleBuilder("resources").AddText("kept", "here").AddText("lost", "gone").WriteFolder(dir_.Path());
  // The file is deleted after the index was written, so the index still lists an entry with
  // nothing behind it.
  ASSERT_TRUE(engine::DeleteFileConfined(dir_.Path(), "lost.txt"));
  Resources::Reload();
  EXPECT_TRUE(Resources::Load<engine::TextAsset>("kept"));
  EXPECT_FALSE(Resources::Load<engine::TextAsset>("lost"));
  EXPECT_TRUE(log_.Contains("\"lost.txt\""));
  EXPECT_TRUE(log_.Contains("is missing"));
}

TEST_F(ResourcesFixture, UnsafeOrBrokenIndexesGiveAnEmptyStoreWithAReason) {
  // The store sits one level down so that ../outside.txt names a file that really exists. A
  // refusal then has to come from the path and not from a missing file.
  const auto res = dir_ / "res";
  ASSERT_TRUE(engine::MakeFolders(res));
  ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "outside.txt", "secret"));
  engine::Folders::SetBuiltinResources(res);
  auto entry = [](const std::string& file) {
    // The innermost pairs become one JSON object and the braces around them an array, so assets is
    // a list with a single entry.
    return Json{{"format", 1}, {"assets", {{{"name", "t"}, {"kind", "text"}, {"file", file}}}}}.dump();
  };
  struct Case {
    const char* what;
    std::string index;  // empty: no index file at all
    const char* logged;
  };
  const Case cases[] = {
      {"no index", "", "no index.json"},
      {"syntax error", "{\"format\": 1,", "not valid JSON"},
      {"parent folder", entry("../outside.txt"), "\"..\""},
      {"absolute", entry((dir_ / "outside.txt").string()), "absolute"},
      {"backslash", entry("..\\outside.txt"), "backslash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a message from the previous one cannot satisfy the check.
    log_.Clear();
    // There is no index on the first pass, so this relies on deletion reporting success for a file
    // that does not exist.
    ASSERT_TRUE(engine::DeleteFileConfined(res, "index.json"));
    if (!c.index.empty()) {
      ASSERT_TRUE(engine::WriteFileAtomic(res / "index.json", c.index));
    }
    Resources::Reload();
    EXPECT_FALSE(Resources::Load<engine::TextAsset>("t"));
    // One bad path empties the whole store, unlike a missing file, which costs only its own entry.
    EXPECT_TRUE(Resources::Builtin()->AllAssetNames().empty());
    EXPECT_TRUE(log_.Contains(c.logged));
  }
}

TEST_F(ResourcesFixture, AFileThatDoesNotDecodeIsLoggedAndTheRestLoads) {
  // The pics folder does not exist yet, so the write has to create it.
  ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "pics/bad.png", "not a png"));
  ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "hello.txt", "hi"));
  WriteIndex({{{"name", "bad"}, {"kind", "sprite"}, {"file", "pics/bad.png"}},
              {{"name", "hello"}, {"kind", "text"}, {"file", "hello.txt"}},
              {{"name", "beep"}, {"kind", "audio"}, {"length", 1.5}}});
  EXPECT_FALSE(Resources::Load<engine::Sprite>("bad"));
  EXPECT_TRUE(log_.Contains("\"bad\" cannot be loaded"));
  EXPECT_EQ(Resources::Load<engine::TextAsset>("hello")->text, "hi");
  // A clip without data takes its length from the index.
  auto beep = Resources::Load<engine::AudioClip>("beep");
  ASSERT_TRUE(beep);
  EXPECT_FLOAT_EQ(beep->length, 1.5f);
  // The entry names no file, so there is a length but no sound data.
  EXPECT_TRUE(beep->samples.empty());
}

}  // namespace
