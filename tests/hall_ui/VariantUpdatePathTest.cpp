// The variant button's update path against the development resource server: the file digest decides,
// an unchanged pack enters at once, a changed one (a lower version but different bytes included) is
// downloaded, checked, staged and replaces the pack folder whole before the completion runs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Digest.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/BottomGameItemClick.h"
#include "resources/FileDigest.h"
#include "support/HallUiWorld.h"
#include "support/PackServer.h"
#include "support/RealTimeWait.h"

namespace fs = std::filesystem;

namespace {

using bingo::BottomGameItemClick;

// Fixture that joins one button to a private server. A test edits packs.tree, calls Publish, then
// Tap, and waits with Pump. The tree is what the server offers, and persistent is what is
// installed, so the checks compare one with the other.
class VariantUpdatePath : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    BottomGameItemClick::Register();
    MakeMidCanvas();
    auto* canvas = MakeCanvas("Hall");
    auto* object = MakeImage("BottomGameListBtn", canvas, {0, 0}, {200, 200});
    auto* view = MakeRect("progressModel", &object->Object(), {0, 0}, {180, 40});
    // Hidden from the start, so a tap that has nothing to download can be checked to leave the
    // view hidden.
    view->SetActive(false);
    button = object->Object().Add<BottomGameItemClick>();
    button->progressModel = view;
    button->progressImg = MakeImage("fill", view, {0, 0}, {180, 40});
    button->progressText = MakeRect("text", view, {0, 0}, {180, 40})->Add<engine::Text>();
    button->gameId = 201;
    button->RootAssetName = "Game201";
    button->SceneAssetName = "game201scene.respak";
    engine::Runtime::RunFrames(1);
    packs.Start(temp->Path() / "web");
  }
  void TearDown() override {
    // The served folder lies under temp, so the server stops before the base class tears down.
    packs.Stop();
    HallUiWorld::TearDown();
  }
  void Publish() {
    packs.Point();
    packs.tree->Install(persistent);
  }
  // Starts the check as a routine and does not wait for its end. The actions passed in capture
  // test locals by reference, so a test pumps frames before it leaves their scope.
  void Tap(std::function<void()> action) {
    button->StartRoutine(button->CheckGameUpdate(packs.Base() + "/BottomGame/GameSceneAsset/Game201",
                                                 "HotfixMain.lua.txt",
                                                 (persistent / "BottomGame/GameSceneAsset/Game201").string(),
                                                 "Game201", "game201scene.respak", std::move(action)));
  }
  // Reads in binary so that bytes compare exactly. A missing file gives an empty string, not a
  // failure.
  std::string Read(const std::string& relative) {
    std::ifstream in(persistent / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Returns false when the time runs out, so callers wrap it in ASSERT_TRUE. Taps that download
  // get 30 seconds instead of the default 20.
  static bool Pump(const std::function<bool()>& done, int seconds = 20) {
    return testsupport::PumpUntil(done, std::chrono::seconds(seconds));
  }
  static constexpr const char* kPack = "BottomGame/GameSceneAsset/Game201";

  testsupport::PackServer packs;
  BottomGameItemClick* button = nullptr;
};

// The MD5 of "abc" begins 90 01 50 98, and the second hex digit of each of those bytes gives 0108,
// the start of the expected text. Sixteen bytes thus give sixteen characters.
TEST_F(VariantUpdatePath, TheFileDigestIsTheLowNibbleOfEachMd5Byte) {
  const fs::path abc = temp->Path() / "abc";
  const fs::path empty = temp->Path() / "empty";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the digest is taken.
  std::ofstream(abc) << "abc";
  std::ofstream(empty).close();
  EXPECT_EQ(BottomGameItemClick::GetFileMD5Hash(abc.string()), "0108c2f066fd81f2");
  EXPECT_EQ(BottomGameItemClick::GetFileMD5Hash(empty.string()), "4dc9f0249098c82e");
  EXPECT_EQ(BottomGameItemClick::GetFileMD5Hash((temp->Path() / "missing").string()), "");
  // Only the low four bits of each byte count, so two digests apart in their high nibbles only match.
  const std::string md5 = engine::Md5Hex(std::string_view("abc"));
  std::string lows;
  // Md5Hex writes two digits per byte with the high one first, so the odd positions hold the low
  // nibbles.
  for (size_t i = 1; i < md5.size(); i += 2) lows += md5[i];
  EXPECT_EQ(lows, "0108c2f066fd81f2");
}

TEST_F(VariantUpdatePath, AnUnchangedPackEntersAtOnceWithoutItsProgressView) {
  packs.tree->Variant(201, "1.0.1");
  Publish();
  int entered = 0;
  Tap([&] { ++entered; });
  ASSERT_TRUE(Pump([&] { return entered == 1; }, 30));
  // The first tap's requests are dropped here. Otherwise the exact list below would also hold the
  // downloads that brought the pack up to date.
  packs.server->ClearRequests();
  Tap([&] { ++entered; });
  ASSERT_TRUE(Pump([&] { return entered == 2; }));
  // One request, for the version file alone, shows that no pack file was fetched again.
  EXPECT_EQ(packs.Paths(kPack), (std::vector<std::string>{std::string(kPack) + "/HotfixMain.lua.txt"}));
  EXPECT_FALSE(fs::exists(persistent / kPack / "temp_HotfixMain.lua.txt"));
  EXPECT_FALSE(button->progressModel->ActiveSelf());
}

TEST_F(VariantUpdatePath, AChangedVersionFileDownloadsAndReplacesThePackBeforeTheCompletion) {
  packs.tree->Variant(201, "1.0.1");
  Publish();
  int entered = 0;
  Tap([&] { ++entered; });
  ASSERT_TRUE(Pump([&] { return entered == 1; }, 30));
  // This file is not in the served tree. It survives if new files are merely copied over the old
  // folder and vanishes only if the folder is swapped.
  std::ofstream(persistent / kPack / "stale.txt") << "left by an older pack";
  // A lower version, but other bytes: the digest decides.
  packs.tree->Variant(201, "1.0.0");
  Publish();
  std::string versionAtEntry;
  bool viewHidden = false;
  // The state is captured inside the completion. Reading it after the pump would also pass if the
  // files were committed, or the view hidden, a little later.
  Tap([&] {
    ++entered;
    versionAtEntry = Read(std::string(kPack) + "/HotfixMain.lua.txt");
    viewHidden = !button->progressModel->ActiveSelf();
  });
  ASSERT_TRUE(Pump([&] { return entered == 2; }, 30));
  EXPECT_EQ(versionAtEntry, packs.tree->Read(std::string(kPack) + "/HotfixMain.lua.txt"))
      << "the version file is committed before the completion runs";
  EXPECT_TRUE(viewHidden) << "the view hides at a report of 100";
  EXPECT_TRUE(button->isNeedUpdate);
  EXPECT_FALSE(fs::exists(persistent / kPack / "stale.txt")) << "the pack folder is replaced whole";
  EXPECT_EQ(Read(std::string(kPack) + "/game201scene.respak"), packs.tree->Read(std::string(kPack) + "/game201scene.respak"));
}

TEST_F(VariantUpdatePath, WrongBytesAreRefusedAndTheInstalledPackStaysAsItWas) {
  packs.tree->Variant(201, "1.0.1");
  Publish();
  int entered = 0;
  Tap([&] { ++entered; });
  ASSERT_TRUE(Pump([&] { return entered == 1; }, 30));
  const std::string before = Read(std::string(kPack) + "/game201scene.respak");
  packs.tree->Variant(201, "1.0.2");
  Publish();
  // Only the scene file is damaged. The version file still arrives intact and differs from the
  // installed one, so the update starts and fails at the file check.
  packs.Fault(std::string(kPack) + "/game201scene.respak", devserver::FaultMode::Corrupt);
  Tap([&] { ++entered; });
  ASSERT_TRUE(Pump([&] { return log.Contains("pack file refused (digest mismatch): " + std::string(kPack) + "/game201scene.respak"); }, 30));
  ASSERT_TRUE(Pump([&] { return button->progressText->GetText() == "Downloading Failed"; }));
  // An absent call cannot be waited for, so some extra time runs to let a late completion show
  // itself.
  engine::Runtime::RunFor(0.5);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(Read(std::string(kPack) + "/game201scene.respak"), before);
  // A version fetch that fails ends the tap without a word.
  packs.Fault(std::string(kPack) + "/HotfixMain.lua.txt", devserver::FaultMode::NotFound);
  Tap([&] { ++entered; });
  engine::Runtime::RunFor(0.5);
  EXPECT_EQ(entered, 1);
}

}  // namespace
