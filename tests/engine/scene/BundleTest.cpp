/*
 * Checks that asset bundles written by the test builder can be opened, loaded, closed and refused
 * as expected, and that folder manifests describe them correctly. One fixed set of assets is
 * packed to a file or to bytes, opened by path, from memory, through a queued open or a web
 * request, and its loaded assets are compared with the values put in. Open bundles, queued opens
 * and web requests are reached through static functions, so the main fixture cleans them up after
 * each test. Queued opens and web requests progress when they are pumped or polled, which a test
 * does by hand unless it runs the frame loop. Later tests feed damaged archives, oversized values
 * and malformed manifests and expect a reason together with an empty list of open bundles.
 */
#include "engine/scene/Bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "engine/platform/Digest.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Image.h"
#include "engine/scene/Template.h"
#include "engine/platform/Web.h"
#include "engine/platform/Zip.h"
#include "engine/scene/Runtime.h"
#include "support/BundleBuilder.h"
#include "support/EngineWorld.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::AssetKind;
using engine::Bundle;
using Json = nlohmann::json;

// Serves both as a template of its own and as the one root of the scene below. The round trip
// compares the loaded trees with these constants for equality, so the format has to keep every
// field.
const Json kPanel = {{"name", "Panel"},
                     {"active", true},
                     {"transform", {{"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}}},
                     {"components", Json::array()},
                     {"children", Json::array()}};
const Json kScene = {{"scene", "Level1"}, {"roots", Json::array({kPanel})}};
const Json kController = {{"states", {{{"name", "Idle"}}, {{"name", "PopIn"}}}}, {"default", "Idle"}};

// Builds the content shared by most tests here. The order of the calls matters, because the round
// trip expects AllAssetNames to list the assets in the order they were added. A new asset
// therefore needs its name at the matching place in that list.
testsupport::BundleBuilder RoundTripContent() {
  testsupport::BundleBuilder b("level1");
  b.AddDependency("common.respak");
  b.AddTemplate("Panel", kPanel);
  b.PictureSprite("icon_1", 24, 16, {0, 0});
  b.AddSpriteSize("frame", 120, 80);
  b.Clip("Audio/Hall/Click_effect", 0.5);
  b.AddText("notice", "hello bingo");
  b.AddAnimation("PopIn", kController);
  b.AddScene("Level1", kScene);
  b.AddMaterial("ImageGrey", "UI/Grey", Json{{"_Strength", 1}, {"_Tint", {0.5, 0.5, 0.5, 1}}});
  b.AddFont("Digits", "info face=\"Digits\" size=32");
  return b;
}

// Drives the request from the calling thread until it is done. The loop's 15 seconds exceed the
// request's own 10, so a stalled transfer normally ends with the request's timeout error. If the
// loop deadline does pass first, the request comes back unfinished and the caller has to cope with
// that.
std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
  auto request = engine::Web::Get(url, {.timeoutSeconds = 10});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    engine::Web::Poll();
    engine::Web::WaitForActivity(10);
  }
  return request;
}

class BundleFixture : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so open bundles, queued opens and requests do not
  // carry over into the next test. It also runs before the members are destroyed, while the
  // temporary folder and the log capture still exist.
  void TearDown() override {
    Bundle::CloseAll(true);
    Bundle::PumpPending();
    engine::Web::CancelAll();
  }

  testsupport::TempDir dir_;
  testsupport::LogCapture log_;
};

// --- Round trip ---------------------------------------------------------------------------------------

enum class OpenMode { File, Bytes, Later, FileUrl, Http };

// Runs each test body once per way of opening, so all the ways must give a bundle that behaves the
// same.
class BundleRoundTrip : public BundleFixture, public ::testing::WithParamInterface<OpenMode> {
 protected:
  // Turns the file at the given path into an open bundle by the route the test parameter names. A
  // failure gives null along with a recorded expectation, so callers still have to check the
  // result.
  std::shared_ptr<Bundle> OpenInMode(const std::filesystem::path& path) {
    std::string error;
    std::shared_ptr<Bundle> bundle;
    switch (GetParam()) {
      case OpenMode::File:
        bundle = Bundle::Open(path, &error);
        break;
      case OpenMode::Bytes:
        bundle = Bundle::OpenBytes(*engine::ReadFile(path), "level1 bytes", &error);
        break;
      // The open is queued here and nothing happens until the pump, so progress goes from 0
      // straight to 1. Error and Result are read after the pump, when they have been filled in.
      case OpenMode::Later: {
        auto opening = Bundle::OpenLater(path);
        EXPECT_FALSE(opening->IsDone());
        EXPECT_EQ(opening->Progress(), 0.0f);
        Bundle::PumpPending();
        EXPECT_TRUE(opening->IsDone());
        EXPECT_EQ(opening->Progress(), 1.0f);
        error = opening->Error();
        bundle = opening->Result();
        break;
      }
      case OpenMode::FileUrl:
        // The temporary shared pointer returned by Fetch lives until the end of this full
        // expression, so the request stays alive while OpenRequest reads it.
        bundle = Bundle::OpenRequest(*Fetch("file://" + path.string()), &error);
        break;
      case OpenMode::Http: {
        // The server publishes the folder that holds the bundle, which is why the URL takes the
        // file name alone and not the whole path.
        server_ = std::make_unique<testsupport::HttpServer>(path.parent_path());
        bundle = Bundle::OpenRequest(*Fetch(server_->Url(path.filename().string())), &error);
        break;
      }
    }
    // An ASSERT would not compile here, since it returns without a value and this function has to
    // return one.
    EXPECT_TRUE(bundle) << error;
    return bundle;
  }

  // Null in the modes other than Http. As a member of the derived class it is destroyed before the
  // base's temporary folder, so the server stops before the folder it serves goes away.
  std::unique_ptr<testsupport::HttpServer> server_;
};

TEST_P(BundleRoundTrip, EveryKindLoadsByNameAndKind) {
  auto bundle = OpenInMode(RoundTripContent().WriteTo(dir_ / "level1.respak"));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "level1");
  EXPECT_EQ(bundle->Dependencies(), std::vector<std::string>{"common.respak"});
  EXPECT_EQ(bundle->AllAssetNames(),
            (std::vector<std::string>{"Panel", "icon_1", "frame", "Audio/Hall/Click_effect", "notice", "PopIn", "Level1",
                                      "ImageGrey", "Digits"}));

  // Templates and scenes keep their bundle, where their asset references resolve first.
  auto tree = bundle->Load<engine::TemplateAsset>("Panel");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->name, "Panel");
  EXPECT_EQ(tree->Tree(), kPanel);
  EXPECT_EQ(tree->Source().lock(), bundle);
  auto scene = bundle->Load<engine::SceneAsset>("Level1");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->Data(), kScene);
  EXPECT_EQ(scene->Source().lock(), bundle);

  auto icon = bundle->Load<engine::Sprite>("icon_1");
  ASSERT_TRUE(icon);
  ASSERT_TRUE(icon->texture);
  EXPECT_EQ(icon->NativeSize(), engine::Vector2(24, 16));
  EXPECT_EQ(icon->pivot, engine::Vector2(0, 0));
  // The red channel follows x times 16, wrapped to a byte: 23 * 16 = 368, and 368 % 256 = 112, so
  // red is 112 / 255. Reading the last column and row would expose a picture that was flipped or
  // cut short.
  EXPECT_EQ(icon->texture->GetPixel(23, 15), engine::Color((23 * 16 % 256) / 255.0f, 0, 128 / 255.0f, 1));  // top-right

  auto frame = bundle->Load<engine::Sprite>("frame");
  ASSERT_TRUE(frame);
  // A sprite given by size alone has no texture, so its native size has to come from the index. No
  // pivot was supplied either, and the centre is the default.
  EXPECT_FALSE(frame->texture);
  EXPECT_EQ(frame->NativeSize(), engine::Vector2(120, 80));
  EXPECT_EQ(frame->pivot, engine::Vector2(0.5f, 0.5f));

  auto clip = bundle->Load<engine::AudioClip>("Audio/Hall/Click_effect");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  EXPECT_EQ(clip->frequency, 8000);

  auto text = bundle->Load<engine::TextAsset>("notice");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "hello bingo");

  auto controller = bundle->Load<engine::AnimationControllerAsset>("PopIn");
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->data, kController);

  auto grey = bundle->Load<engine::Material>("ImageGrey");
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->shader, "UI/Grey");
  EXPECT_EQ(grey->GetFloat("_Strength"), 1.0f);
  EXPECT_EQ(grey->GetVector("_Tint"), engine::Vector4(0.5f, 0.5f, 0.5f, 1));

  auto font = bundle->Load<engine::FontAsset>("Digits");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->description, "info face=\"Digits\" size=32");

  // The same object for repeated loads, nothing for the wrong kind or an unknown name.
  EXPECT_EQ(bundle->Load<engine::Sprite>("icon_1"), icon);
  // The kind must match exactly. The sprite does have a texture, but asking for the name as a
  // texture gives nothing.
  EXPECT_FALSE(bundle->Load("icon_1", AssetKind::Texture));
  EXPECT_FALSE(bundle->Load<engine::AudioClip>("notice"));
  EXPECT_FALSE(bundle->Load("Panel", AssetKind::Scene));
  EXPECT_FALSE(bundle->Load<engine::Sprite>("icon_2"));
  // A folder prefix of an asset name is not a name itself, so the lookup must not match
  // "Audio/Hall/Click_effect".
  EXPECT_FALSE(bundle->Load<engine::Sprite>("Audio/Hall"));
  // A wrong kind or an unknown name is an ordinary miss and leaves no log line, unlike a load from
  // a closed bundle or an asset that fails to decode.
  EXPECT_EQ(log_.Count("Bundle"), 0);
}

TEST_P(BundleRoundTrip, ClosingKeepsTakenAssetsAndLaterLoadsGiveNothing) {
  auto bundle = OpenInMode(RoundTripContent().WriteTo(dir_ / "level1.respak"));
  ASSERT_TRUE(bundle);
  auto icon = bundle->Load<engine::Sprite>("icon_1");
  // The clone is taken from a temporary pointer, so the test holds no reference of its own to the
  // original clip. The samples checked after closing must belong to the clone.
  auto clipCopy = engine::CloneAsset(bundle->Load<engine::AudioClip>("Audio/Hall/Click_effect"));
  ASSERT_TRUE(icon);
  ASSERT_TRUE(clipCopy);
  // Confirms that this is the one open bundle, which also shows that the previous test left
  // nothing behind.
  ASSERT_EQ(Bundle::AllOpen().size(), 1u);

  bundle->Close(false);
  EXPECT_TRUE(bundle->IsClosed());
  EXPECT_TRUE(Bundle::AllOpen().empty());
  EXPECT_EQ(icon->NativeSize(), engine::Vector2(24, 16));
  EXPECT_EQ(icon->texture->GetPixel(0, 15), engine::Color(0, 0, 128 / 255.0f, 1));
  EXPECT_FLOAT_EQ(clipCopy->length, 0.5f);
  EXPECT_FALSE(clipCopy->samples.empty());

  EXPECT_FALSE(bundle->Load<engine::Sprite>("icon_1"));
  EXPECT_FALSE(bundle->Load<engine::TextAsset>("notice"));
  EXPECT_FALSE(bundle->Contains("notice", AssetKind::Text));
  // Three calls were made on the closed bundle but two lines are expected: a refused load is
  // reported, while asking whether an asset is contained is a quiet question.
  EXPECT_EQ(log_.Count("is closed"), 2);

  // Releasing as well never frees what somebody holds.
  bundle->Close(true);
  // Drops the test's own reference as well, so the icon and its texture have to live on through
  // the icon pointer alone.
  bundle.reset();
  EXPECT_EQ(icon->texture->width, 24);
}

// Gives each parameter a readable test name, such as
// OpenModes/BundleRoundTrip.EveryKindLoadsByNameAndKind/Http. The array is indexed by the enum
// value, so it must keep the enum's order and grow with it. GoogleTest accepts letters, digits and
// underscores in these names.
std::string OpenModeName(const ::testing::TestParamInfo<OpenMode>& info) {
  const char* names[] = {"File", "Bytes", "Later", "FileUrl", "Http"};
  return names[static_cast<int>(info.param)];
}

// A new mode has to be added to this list too, as enumerators are not picked up by themselves.
INSTANTIATE_TEST_SUITE_P(OpenModes, BundleRoundTrip,
                         ::testing::Values(OpenMode::File, OpenMode::Bytes, OpenMode::Later, OpenMode::FileUrl,
                                           OpenMode::Http),
                         OpenModeName);

// --- Registry and the later open ------------------------------------------------------------------------

TEST_F(BundleFixture, OpenBundlesAreListedInOpeningOrderUntilClosed) {
  auto path = RoundTripContent().WriteTo(dir_ / "level1.respak");
  testsupport::BundleBuilder("ui").AddText("t", "x").WriteTo(dir_ / "ui.respak");
  auto a = Bundle::Open(path);
  auto b = Bundle::Open(dir_ / "ui.respak");
  auto c = Bundle::Open(path);  // the same file again: a second, independent bundle
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, c);
  EXPECT_EQ(Bundle::AllOpen(), (std::vector<std::shared_ptr<Bundle>>{a, b, c}));

  auto fromA = a->Load<engine::TextAsset>("notice");
  auto fromC = c->Load<engine::TextAsset>("notice");
  // Each bundle makes its own asset objects, even for the same file. That is what lets one copy be
  // closed and released below without touching what the other has loaded.
  EXPECT_NE(fromA, fromC);
  a->Close(true);
  EXPECT_EQ(Bundle::AllOpen(), (std::vector<std::shared_ptr<Bundle>>{b, c}));
  EXPECT_TRUE(c->Load<engine::TextAsset>("notice"));
  EXPECT_EQ(fromA->text, "hello bingo");

  // A bundle stays open while nobody holds it, as the scene loader searches the open ones.
  b.reset();
  ASSERT_EQ(Bundle::AllOpen().size(), 2u);
  // The first bundle was removed and the order of the rest kept, so the "ui" bundle has moved from
  // the second place to the first.
  EXPECT_EQ(Bundle::AllOpen()[0]->Name(), "ui");
  Bundle::CloseAll(false);
  EXPECT_TRUE(Bundle::AllOpen().empty());
}

TEST_F(BundleFixture, LaterOpensRunAtTheNextPumpAndReportFailures) {
  auto path = RoundTripContent().WriteTo(dir_ / "level1.respak");
  auto good = Bundle::OpenLater(path);
  auto missing = Bundle::OpenLater(dir_ / "missing.respak");
  // The missing file counts as pending too: whether the path exists is not found out until the
  // pump, so OpenLater itself reports no failure.
  EXPECT_EQ(Bundle::PendingCount(), 2u);
  EXPECT_TRUE(Bundle::AllOpen().empty());

  Bundle::PumpPending();
  EXPECT_TRUE(good->IsDone());
  ASSERT_TRUE(good->Result());
  EXPECT_TRUE(good->Error().empty());
  // One failing open in the same pump must neither stop the good one nor leave an entry in the
  // list of open bundles.
  EXPECT_EQ(Bundle::AllOpen(), (std::vector<std::shared_ptr<Bundle>>{good->Result()}));
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Result());
  EXPECT_FALSE(missing->Error().empty());
  EXPECT_TRUE(log_.Contains("missing.respak"));

  // An open requested during a pump waits for the next one.
  EXPECT_EQ(Bundle::PendingCount(), 0u);
  auto again = Bundle::OpenLater(path);
  EXPECT_FALSE(again->IsDone());
  Bundle::PumpPending();
  EXPECT_TRUE(again->IsDone());
  EXPECT_NE(again->Result(), good->Result());
}

// Uses the engine world in place of the plain fixture, because here the frame loop has to run the
// queued open, with no call to PumpPending in the test.
class BundleInTheFrameLoop : public testsupport::EngineWorld {};

TEST_F(BundleInTheFrameLoop, ARoutineAwaitsALaterOpenThatRunsInTheNextFrame) {
  auto path = WriteBundle(RoundTripContent(), "level1.respak");
  auto* owner = MakeRecorder("Loader", "loader")->Get<testsupport::RecordingBehaviour>();
  std::vector<std::int64_t> frames;
  std::shared_ptr<engine::Sprite> icon;
  // The coroutine reaches its captures through the lambda object, not through copies in its frame.
  // The lambda therefore has a name and lives to the end of the test; calling a temporary lambda
  // here would leave the routine with dangling references after its first suspension.
  auto load = [&]() -> engine::Routine {
    auto opening = Bundle::OpenLater(path);
    frames.push_back(engine::Time::FrameCount());
    co_await opening;
    frames.push_back(engine::Time::FrameCount());
    if (opening->Result()) icon = opening->Result()->Load<engine::Sprite>("icon_1");
  };
  const auto start = engine::Time::FrameCount();
  owner->StartRoutine(load());
  EXPECT_TRUE(Bundle::AllOpen().empty());
  engine::Runtime::RunFrames(3);
  // The first entry shows that the body ran up to its co_await in the starting frame, the second
  // that it resumed exactly one frame later, for example 10 and 11. Three frames are run so that a
  // late resume shows up as a wrong number.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{start, start + 1}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->NativeSize(), engine::Vector2(24, 16));
  EXPECT_EQ(Bundle::AllOpen().size(), 1u);
}

TEST_F(BundleFixture, FailedDownloadFailsTheOpen) {
  testsupport::HttpServer server;
  // The reply carries a body along with the 404. The open has to fail because of the status, so
  // the error must speak of the download and not of a bad archive.
  server.Route("/gone.respak", {.body = "missing", .status = 404});
  std::string error;
  EXPECT_FALSE(Bundle::OpenRequest(*Fetch(server.Url("/gone.respak")), &error));
  EXPECT_NE(error.find("download failed"), std::string::npos) << error;
  EXPECT_TRUE(Bundle::AllOpen().empty());
  EXPECT_TRUE(log_.Contains("failed to open"));
}

TEST_F(BundleFixture, AnAssetThatDoesNotDecodeIsLoggedAndGivesNothing) {
  // The picture is stored intact in the archive but is not a picture. Opening succeeds because
  // decoding is left to Load, and the text asset beside it must still load.
  auto bundle = Bundle::OpenBytes(testsupport::BundleBuilder("bad")
                                      .AddFile("broken.png", "not a picture")
                                      .AddAsset("broken", AssetKind::Sprite, "broken.png")
                                      .AddText("fine", "ok")
                                      .ToBytes()
                                      .value(),
                                  "bad");
  ASSERT_TRUE(bundle);
  EXPECT_FALSE(bundle->Load<engine::Sprite>("broken"));
  EXPECT_TRUE(log_.Contains("\"broken\" cannot be loaded"));
  EXPECT_TRUE(bundle->Load<engine::TextAsset>("fine"));
}

#ifndef NDEBUG
// Built when NDEBUG is not defined, as the check under test belongs to debug builds. The worker is
// joined before the log is read, so its line has been written by then.
TEST_F(BundleFixture, UseOffTheMainThreadIsAsserted) {
  std::thread worker([&] { Bundle::OpenLater(dir_ / "x.respak"); });
  worker.join();
  EXPECT_TRUE(log_.Contains("Bundle::OpenLater called off the main thread"));
}
#endif

// These assets carry their values in the index and have no file, hence the empty file name. The
// index is still well formed, so the bundle opens and the bad value is found when that asset is
// loaded.
TEST_F(BundleFixture, InlineValuesThatCannotBeHeldFailTheirOwnLoad) {
  struct Case {
    const char* what;
    AssetKind kind;
    Json fields;
  };
  // A float ends near 3.4e38, so 1e300 and even 1e39 do not fit, and converting such a double to
  // float is undefined in C++. The range has to be checked before the conversion. Json::object()
  // is spelled out for the case without fields, because empty braces would give a JSON null.
  const Case cases[] = {
      {"sprite size beyond a float", AssetKind::Sprite, {{"size", {1e300, 1}}}},
      {"sprite size negative", AssetKind::Sprite, {{"size", {-4, 1}}}},
      {"sprite size not two numbers", AssetKind::Sprite, {{"size", {4}}}},
      {"sprite without size", AssetKind::Sprite, Json::object()},
      {"sprite pivot text", AssetKind::Sprite, {{"size", {4, 4}}, {"pivot", "middle"}}},
      {"clip length negative", AssetKind::Audio, {{"length", -1}}},
      {"clip length beyond a float", AssetKind::Audio, {{"length", 1e39}}},
      {"material shader not text", AssetKind::Material, {{"shader", 3}}},
      {"material param text", AssetKind::Material, {{"shader", "UI/Grey"}, {"params", {{"_Amount", "all"}}}}},
      {"material param vector of five", AssetKind::Material, {{"params", {{"_V", {1, 2, 3, 4, 5}}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the message found below belongs to this case and not to an earlier
    // one.
    log_.Clear();
    auto bytes = testsupport::BundleBuilder("inline").AddAsset("x", c.kind, "", c.fields).AddText("ok", "1").Bytes();
    auto bundle = Bundle::OpenBytes(bytes, "inline");
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->Load("x", c.kind));
    EXPECT_TRUE(log_.Contains("\"x\" cannot be loaded"));
    EXPECT_TRUE(bundle->Load<engine::TextAsset>("ok"));
    bundle->Close(true);
  }
}

// --- Corrupt input ----------------------------------------------------------------------------------

std::string Zip(std::vector<std::pair<std::string, std::string>> entries, int level = 6) {
  // Packs the entries as given, without the checks of the bundle builder, so a test can write
  // names and indexes the builder would refuse. Level 0 stores the bytes uncompressed, which
  // FlipStoredByte relies on.
  engine::ZipWriter zip(level);
  for (auto& [name, bytes] : entries) zip.Add(name, bytes);
  return zip.ToBytes().value();
}

std::string Index(Json assets, Json extra = Json::object()) {
  Json index = {{"format", 1}, {"bundle", "b"}, {"dependencies", Json::array()}, {"assets", std::move(assets)}};
  // Keys in extra replace those already set, so passing {"format", 2} yields an index with format
  // 2 and not a second format key.
  index.update(extra);
  return index.dump();
}

Json TextEntry(const std::string& name, const std::string& file) {
  return {{"name", name}, {"kind", "text"}, {"file", file}};
}

// Flips the lowest bit of the first byte of the content, turning "payload-123" into "qayload-123".
// Sizes and offsets stay right, so a checksum is what can reveal it. The content must be stored
// uncompressed; otherwise it is not found, the archive comes back unchanged and the expected
// failure does not occur.
std::string FlipStoredByte(std::string archive, std::string_view content) {
  auto at = archive.find(content);
  if (at != std::string::npos) archive[at] ^= 0x01;
  return archive;
}

TEST_F(BundleFixture, CorruptInputFailsWithAReasonAndLeavesNothingOpen) {
  const std::string good = RoundTripContent().Bytes();
  // The reason is a fragment that must occur in the error, which ties each case to the check meant
  // to refuse it. Limits left out of a case keep their defaults.
  struct Case {
    const char* what;
    std::string bytes;
    engine::BundleLimits limits;
    const char* reason;
  };
  // Some expectations pin the order of the checks. An empty file counts as an archive without
  // entries, so the index is what is missed. "x/../../a.txt" and "/etc/passwd" are not in their
  // archives, yet the reason concerns the name and not a missing file, so names are judged first.
  // The corrupted data is refused on opening, before any asset is loaded.
  const Case cases[] = {
      {"truncated file", good.substr(0, good.size() / 2), {}, "not a bundle archive"},
      {"empty file", "", {}, "no index.json"},
      {"not a ZIP", "PK but not really a zip archive at all", {}, "not a bundle archive"},
      {"no index", Zip({{"a.txt", "x"}}), {}, "no index.json"},
      {"bad index.json", Zip({{"index.json", "{\"format\": 1, \"assets\": ["}}), {}, "not valid JSON"},
      {"index not an object", Zip({{"index.json", "[1, 2]"}}), {}, "not a JSON object"},
      {"unknown format", Zip({{"index.json", Index(Json::array(), {{"format", 2}})}}), {}, "format"},
      {"unknown kind", Zip({{"index.json", Index({{{"name", "a"}, {"kind", "video"}, {"file", "a"}}})}, {"a", ""}}), {},
       "no known kind"},
      {"asset without name", Zip({{"index.json", Index({{{"kind", "text"}, {"file", "a"}}})}, {"a", ""}}), {},
       "has no name"},
      {"text without file", Zip({{"index.json", Index({{{"name", "a"}, {"kind", "text"}}})}}), {}, "has no file"},
      {"same name twice", Zip({{"index.json", Index({TextEntry("a", "a.txt"), TextEntry("a", "a.txt")})}, {"a.txt", ""}}),
       {}, "listed twice"},
      {"missing asset file", Zip({{"index.json", Index({TextEntry("a", "a.txt")})}}), {}, "is missing"},
      {"name with ..", Zip({{"index.json", Index({TextEntry("a", "../a.txt")})}, {"../a.txt", "x"}}), {}, "\"..\""},
      {"name with .. inside", Zip({{"index.json", Index({TextEntry("a", "x/../../a.txt")})}}), {}, "\"..\""},
      {"absolute name", Zip({{"index.json", Index({TextEntry("a", "/etc/passwd")})}}), {}, "absolute"},
      {"backslash name", Zip({{"index.json", Index({TextEntry("a", "a\\b.txt")})}, {"a\\b.txt", "x"}}), {}, "backslash"},
      {"bad dependencies", Zip({{"index.json", Index(Json::array(), {{"dependencies", {1, 2}}})}}), {}, "dependencies"},
      {"entry over the cap", good, {.maxEntryBytes = 100}, "exceeds the entry limit"},
      {"bundle over the cap", good, {.maxTotalBytes = 2000}, "bundle limit"},
      {"index over the cap", good, {.maxIndexBytes = 64}, "index.json of"},
      {"too many entries", good, {.maxEntries = 3}, "over the limit"},
      {"corrupted stored data",
       FlipStoredByte(Zip({{"index.json", Index({TextEntry("a", "a.txt")})}, {"a.txt", "payload-123"}}, 0),
                      "payload-123"),
       {}, "a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    std::string error;
    auto path = dir_ / "corrupt.respak";
    ASSERT_TRUE(engine::WriteFileAtomic(path, c.bytes));
    EXPECT_FALSE(Bundle::Open(path, &error, c.limits));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(log_.Contains("failed to open")) << error;
    std::string bytesError;
    EXPECT_FALSE(Bundle::OpenBytes(c.bytes, "corrupt", &bytesError, c.limits));
    // The path and the bytes route must give the same text, so the error itself cannot include the
    // differing source names.
    EXPECT_EQ(bytesError, error);
    EXPECT_TRUE(Bundle::AllOpen().empty());
  }
  // The same good bytes open once the caps allow them.
  EXPECT_TRUE(Bundle::OpenBytes(good, "good"));
}

// Bytes from a server are unchecked: whatever a mutation makes of a good bundle, opening and loading
// it either works or fails with a reason, and the sanitizers see no bad access.
TEST_F(BundleFixture, MutatedBundlesOpenOrFailCleanly) {
  // Keeps each entry's name and unpacked bytes, so that archives can be rebuilt below with one
  // file changed.
  std::vector<std::pair<std::string, std::string>> files;
  {
    auto zip = engine::ZipReader::OpenBytes(RoundTripContent().Bytes());
    ASSERT_TRUE(zip);
    for (const auto& entry : zip->Entries()) files.emplace_back(entry.name, zip->Read(entry.index).value());
  }
  // The fixed seed makes a failing run repeat with the same build.
  std::mt19937 random(20261229);
  // Works on its own copy, so the caller's bytes stay whole and damage does not add up over the
  // rounds. Empty input is returned at once, as the remainders below would divide by zero.
  auto mutate = [&](std::string bytes) {
    if (bytes.empty()) return bytes;
    switch (random() % 3) {
      case 0:  // flip a few bytes
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i) {
          bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        break;
      case 1:  // cut
        // The new length lies between 0 and one less than the old, so this case removes at least
        // one byte.
        bytes.resize(random() % bytes.size());
        break;
      default:  // splice a run of one byte value, as a damaged transfer might
        // The position is below the size, so replace cannot throw for its range, and a count that
        // runs past the end is shortened. With 100 bytes, position 95 and count 16, the last 5
        // bytes go and 1 to 16 new ones take their place.
        bytes.replace(random() % bytes.size(), 1 + random() % 16, 1 + random() % 16, static_cast<char>(random()));
        break;
    }
    return bytes;
  };
  // Asks for every listed name under every kind, so each decoder gets its turn and mismatched
  // requests are covered too. Null is an acceptable answer for damaged data; an asset that does
  // come back must have the kind asked for. Closing here keeps the list of open bundles empty for
  // the final check.
  auto loadEverything = [](const std::shared_ptr<Bundle>& bundle) {
    for (const auto& name : bundle->AllAssetNames()) {
      for (int kind = 0; kind < static_cast<int>(engine::kAssetKindCount); ++kind) {
        auto asset = bundle->Load(name, static_cast<AssetKind>(kind));
        if (asset) {
          EXPECT_EQ(asset->Kind(), static_cast<AssetKind>(kind));
        }
      }
    }
    bundle->Close(true);
  };
  int opened = 0, refused = 0;
  // The archive itself damaged (stored entries, so the damage reaches the file data too).
  engine::ZipWriter stored(0);
  for (const auto& [name, bytes] : files) stored.Add(name, bytes);
  const std::string archive = stored.ToBytes().value();
  for (int i = 0; i < 300; ++i) {
    std::string error;
    auto bundle = Bundle::OpenBytes(mutate(archive), "mutated", &error);
    if (bundle) {
      ++opened;
      loadEverything(bundle);
    } else {
      ++refused;
      EXPECT_FALSE(error.empty());
    }
  }
  // One file damaged inside an intact archive: the index and every decoder see the damage.
  for (int i = 0; i < 300; ++i) {
    engine::ZipWriter zip;
    std::size_t victim = random() % files.size();
    for (std::size_t f = 0; f < files.size(); ++f) {
      // The archive is written anew around the damaged file, so its checksums match the damaged
      // bytes. The damage passes the archive layer, which would have refused much of it in the
      // first loop.
      zip.Add(files[f].first, f == victim ? mutate(files[f].second) : files[f].second);
    }
    std::string error;
    auto bundle = Bundle::OpenBytes(zip.ToBytes().value(), "mutated", &error);
    if (bundle) {
      ++opened;
      loadEverything(bundle);
    } else {
      ++refused;
      EXPECT_FALSE(error.empty());
    }
  }
  // Both outcomes must occur among the 600 attempts. If all were refused, the loaders would not
  // have been tried, and if all opened, the refusals would not have been.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(Bundle::AllOpen().empty());
}

TEST_F(BundleFixture, WriterRefusesWhatWouldNotOpen) {
  std::string error;
  // The asset names a file that was never added to the builder, which would make a bundle that the
  // reader refuses.
  EXPECT_FALSE(testsupport::BundleBuilder("b").AddAsset("a", AssetKind::Text, "a.txt").ToBytes(&error));
  EXPECT_NE(error.find("was not added"), std::string::npos) << error;
  EXPECT_FALSE(testsupport::BundleBuilder("b").AddText("../up", "x").ToBytes(&error));
  EXPECT_NE(error.find("\"..\""), std::string::npos) << error;
  EXPECT_FALSE(testsupport::BundleBuilder("b").AddText("a", "x").AddText("a", "y").Write(dir_ / "b.respak", &error));
  // A refused write must leave no file at the target path.
  EXPECT_FALSE(engine::Exists(dir_ / "b.respak"));
}

// --- Manifests --------------------------------------------------------------------------------------

TEST(BundleManifestOrder, DependenciesAreBreadthFirstInListedOrderEachOnce) {
  using Graph = std::vector<std::pair<std::string, std::vector<std::string>>>;
  struct Case {
    const char* what;
    Graph graph;
    std::string bundle;
    std::vector<std::string> expected;
  };
  // For "breadth before depth", a gives b and c, then b gives e and c gives d, so the result is b,
  // c, e, d; going depth first would give b, e, c, d. In the cycle, b points back to a, which is
  // skipped because a bundle is not its own dependency, and the link from c to b is skipped as
  // already seen.
  const Case cases[] = {
      {"none", {{"a", {}}}, "a", {}},
      {"chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, "a", {"b", "c"}},
      {"shared", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "c", "d"}},
      {"breadth before depth", {{"a", {"b", "c"}}, {"b", {"e"}}, {"c", {"d"}}}, "a", {"b", "c", "e", "d"}},
      {"listed order kept", {{"a", {"z", "m"}}}, "a", {"z", "m"}},
      {"cycle", {{"a", {"b"}}, {"b", {"a", "c"}}, {"c", {"b"}}}, "a", {"b", "c"}},
      {"self", {{"a", {"a", "b"}}}, "a", {"b"}},
      {"dependency the manifest does not list", {{"a", {"x"}}}, "a", {"x"}},
      {"unknown bundle", {{"a", {"b"}}}, "q", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ManifestWriter writer;
    for (const auto& [name, deps] : c.graph) writer.Add(name, deps, "");
    // The graph goes through JSON and back before it is queried, so the text form has to keep the
    // order of each dependency list.
    auto parsed = engine::BundleManifest::Parse("m", writer.Manifest().ToJson());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->AllDependencies(c.bundle), c.expected);
  }
}

TEST_F(BundleFixture, ManifestOfAFolderListsEveryBundleWithDependenciesAndDigests) {
  auto folder = dir_ / "Level7";
  // A chain (level -> ui -> common) with common also a direct dependency of level.
  testsupport::BundleBuilder("level").AddDependency("ui.respak").AddDependency("common.respak").AddText("a", "1")
      .WriteTo(folder / "level.respak");
  testsupport::BundleBuilder("ui").AddDependency("common.respak").AddText("b", "2").WriteTo(folder / "ui.respak");
  testsupport::BundleBuilder("common").AddText("c", "3").WriteTo(folder / "common.respak");
  // Placed in a subfolder, so the manifest has to search below the top level and list the bundle
  // by its path relative to the folder.
  testsupport::BundleBuilder("pets").AddDependency("common.respak").AddText("d", "4").WriteTo(folder / "Pet/pets.respak");
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "notes.txt", "not a bundle"));

  std::string error;
  auto written = engine::ManifestWriter::WriteForFolder(folder, &error);
  ASSERT_TRUE(written) << error;
  // The manifest bundle takes the folder's own name, without an extension, and lies inside that
  // folder.
  EXPECT_EQ(*written, folder / "Level7");

  auto bundle = Bundle::Open(*written, &error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Name(), "Level7");
  EXPECT_EQ(bundle->AllAssetNames(), std::vector<std::string>{"BundleManifest"});
  auto manifest = bundle->Load<engine::BundleManifest>("BundleManifest");
  ASSERT_TRUE(manifest);
  // Closed before the checks, so the manifest has to answer from its own data.
  bundle->Close(true);

  // The names come sorted by character code, not in the order written, which puts the capital P of
  // "Pet" ahead of the lower-case names.
  EXPECT_EQ(manifest->AllBundles(),
            (std::vector<std::string>{"Pet/pets.respak", "common.respak", "level.respak", "ui.respak"}));
  EXPECT_EQ(manifest->AllDependencies("Pet/pets.respak"), std::vector<std::string>{"common.respak"});
  // Dependencies keep their listed order and are not sorted. "common.respak" is reached both
  // directly and through "ui.respak" but appears once.
  EXPECT_EQ(manifest->AllDependencies("level.respak"), (std::vector<std::string>{"ui.respak", "common.respak"}));
  EXPECT_EQ(manifest->AllDependencies("ui.respak"), std::vector<std::string>{"common.respak"});
  EXPECT_TRUE(manifest->AllDependencies("common.respak").empty());
  for (const char* name : {"common.respak", "level.respak", "ui.respak", "Pet/pets.respak"}) {
    EXPECT_EQ(manifest->Digest(name), engine::Sha256HexFile(folder / name).value()) << name;
    // SHA-256 gives 32 bytes, written as two hex digits each, so 64 characters.
    EXPECT_EQ(manifest->Digest(name).size(), 64u);
  }
  // An unlisted bundle gives an empty digest and not a failure, so a caller has to test for that
  // before comparing.
  EXPECT_EQ(manifest->Digest("other.respak"), "");
}

TEST_F(BundleFixture, ManifestWriterRefusesAFolderWithABrokenBundle) {
  auto folder = dir_ / "Broken";
  testsupport::BundleBuilder("a").AddText("a", "1").WriteTo(folder / "a.respak");
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "b.respak", "garbage"));
  std::string error;
  // One unreadable bundle fails the whole folder, although the other one is good. The error names
  // the culprit, and no manifest covering just the good part is left behind.
  EXPECT_FALSE(engine::ManifestWriter::WriteForFolder(folder, &error));
  EXPECT_NE(error.find("b.respak"), std::string::npos) << error;
  EXPECT_FALSE(engine::Exists(folder / "Broken"));
}

TEST(BundleManifestParse, RefusesMalformedLists) {
  // Each text is kept small around a single defect. The wording of the error is left open here; it
  // merely must not be empty.
  const std::pair<const char*, const char*> cases[] = {
      {"not JSON", "{"},
      {"no list", "{\"format\": 1}"},
      {"nameless bundle", "{\"bundles\": [{\"dependencies\": []}]}"},
      {"dependency not a name", "{\"bundles\": [{\"name\": \"a\", \"dependencies\": [3]}]}"},
      {"digest not text", "{\"bundles\": [{\"name\": \"a\", \"digest\": 5}]}"},
      {"listed twice", "{\"bundles\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(engine::BundleManifest::Parse("m", text, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
