// The window-closing component and the gift window that uses it: a queued window closes into the next
// one, a direct window hides the background only when it was the last one on it, and the shipped
// "GIFT" template closes from its own button with no script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/PopUpWindowClose.h"
#include "resources/ABManager.h"
#include "support/BundleBuilder.h"
#include "support/HallUiWorld.h"

namespace {

using bingo::ABName;
using bingo::MidCanvasControl;
using bingo::PopUpWindowClose;

constexpr const char* kGiftPath = "UI/UIGIFT/uigift.respak";
constexpr const char* kWins = "UI/Test/wins.respak";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A bundle made from a source folder of content/bundles: its index and the files it names.
std::shared_ptr<engine::Bundle> BundleFromSource(const std::filesystem::path& folder) {
  std::string error;
  auto index = engine::AssetIndex::Parse(ReadFile(folder / "index.json"), &error);
  EXPECT_TRUE(index) << error;
  if (!index) return nullptr;
  testsupport::BundleBuilder builder(index->bundle);
  for (const std::string& dependency : index->dependencies) builder.AddDependency(dependency);
  for (const auto& entry : index->assets) {
    builder.AddAsset(entry.name, entry.kind, entry.file, entry.fields);
    if (!entry.file.empty()) builder.AddFile(entry.file, ReadFile(folder / entry.file));
  }
  return engine::Bundle::OpenBytes(builder.Bytes(), index->bundle);
}

// A window with the component and a close button, or a bare one.
nlohmann::json Window(const std::string& name, bool withButton = true) {
  nlohmann::json rect = {{"rect", {{"anchoredPosition", {0, 0}}, {"sizeDelta", {400, 300}}}}};
  nlohmann::json closer = {{"type", "PopUpWindowClose"}};
  nlohmann::json window = {{"name", name}, {"active", true}, {"transform", rect}, {"components", nlohmann::json::array()}};
  if (withButton) {
    closer["fields"] = {{"closeBtn", {{"ref", "closeBtn"}, {"component", "Button"}}}};
    window["children"] = nlohmann::json::array(
        {{{"name", "closeBtn"}, {"active", true}, {"transform", {{"rect", {{"sizeDelta", {100, 50}}}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}});
  }
  window["components"].push_back(closer);
  return window;
}

class PopUpWindowCloseTest : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    mid = MakeMidCanvas();
    testsupport::BundleBuilder wins("wins");
    wins.AddTemplate("A", Window("A"));
    wins.AddTemplate("B", Window("B"));
    wins.AddTemplate("Bare", Window("Bare", false));
    bingo::ABManager::SaveAddMoreAB(kWins, engine::Bundle::OpenBytes(wins.Bytes(), "wins"));
  }

  void Queue(const std::string& name, int type = 3) {
    mid->AddPush(ABName::None, kWins, name, 0, nullptr, nullptr, false, true, type, true);
  }

  // The windows under the background, without "(Clone)".
  std::string OnScreen() const {
    if (!mid->blackBg->ActiveSelf()) return "";
    std::string names;
    for (int i = 0; i < mid->blackBg->ChildCount(); ++i) {
      std::string name = mid->blackBg->Child(i)->Name();
      if (auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
      names += (names.empty() ? "" : ",") + name;
    }
    return names;
  }

  PopUpWindowClose* Closer(int child = 0) const {
    return mid->blackBg->Child(child)->Get<PopUpWindowClose>();
  }

  // A copy of a window placed straight under the background, as direct windows are.
  PopUpWindowClose* PlaceDirect(const std::string& name) {
    auto bundle = bingo::ABManager::GetABFromEachDic(0, kWins);
    auto prefab = bundle->Load<engine::TemplateAsset>(name);
    mid->blackBg->SetActive(true);
    return engine::Clone(prefab, mid->blackBg.Get(), engine::Placement::KeepLocal)->Get<PopUpWindowClose>();
  }

  MidCanvasControl* mid = nullptr;
};

TEST_F(PopUpWindowCloseTest, CloseButtonOfAQueuedWindowShowsTheNext) {
  Queue("A");
  Queue("B");
  mid->ShowPush();
  engine::Runtime::RunFrames(1);
  ASSERT_EQ(OnScreen(), "A");
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/A(Clone)/closeBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(OnScreen(), "B");
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/B(Clone)/closeBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(OnScreen(), "");
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_TRUE(mid->pushPrefabArr.empty());
}

// A second close of the same window before it is gone must not close the window queued behind it.
TEST_F(PopUpWindowCloseTest, ClosingTwiceInOneFrameClosesOneWindow) {
  Queue("A");
  Queue("B");
  Queue("A");
  mid->ShowPush();
  engine::Runtime::RunFrames(1);
  PopUpWindowClose* closer = Closer();
  closer->Close();
  closer->Close();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(OnScreen(), "B");
  EXPECT_EQ(mid->pushPrefabArr.size(), 2u);
}

TEST_F(PopUpWindowCloseTest, CloseDirectHidesTheBackgroundOnlyAfterTheLastWindow) {
  struct Case {
    const char* label;
    std::vector<std::string> placed;  // direct windows, in order
    std::string after;                // what stays on screen once the first is closed
  };
  const std::vector<Case> cases = {
      {"alone", {"Bare"}, ""},
      {"another window stays", {"Bare", "A"}, "A"},
  };
  for (const Case& c : cases) {
    std::vector<PopUpWindowClose*> closers;
    for (const std::string& name : c.placed) closers.push_back(PlaceDirect(name));
    engine::Runtime::RunFrames(1);
    // By name, as a template's button binding or a script calls it.
    auto& registry = engine::ComponentRegistry::Instance();
    const auto* op = registry.FindOperation(*registry.Find("PopUpWindowClose"), "CloseDirect");
    ASSERT_TRUE(op);
    op->call(*closers[0], engine::FieldValue{});
    engine::Runtime::RunFrames(1);
    EXPECT_EQ(OnScreen(), c.after) << c.label;
    EXPECT_EQ(mid->blackBg->ActiveSelf(), !c.after.empty()) << c.label;
    engine::DestroyChildren(mid->blackBg.Get());
    mid->blackBg->SetActive(false);
    engine::Runtime::RunFrames(1);
  }
  EXPECT_TRUE(mid->pushPrefabArr.empty()) << "the queue is not touched";
}

TEST_F(PopUpWindowCloseTest, AWindowWithoutCloseButtonStartsQuietly) {
  Queue("Bare");
  mid->ShowPush();
  engine::Runtime::RunFrames(2);
  EXPECT_EQ(OnScreen(), "Bare");
  EXPECT_FALSE(log.Contains("Error")) << "no close button is fine";
  Closer()->Close();
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(OnScreen(), "");
}

// The gift window as the account record queues it: type 1 ahead of the waiting windows, its caption
// and close button on screen, closed from its own button into the next window.
TEST_F(PopUpWindowCloseTest, ShippedGiftWindowClosesFromItsButton) {
  auto gift = BundleFromSource(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "bundles" / kGiftPath);
  ASSERT_TRUE(gift);
  bingo::ABManager::SaveAddMoreAB(kGiftPath, gift);
  Queue("A");
  mid->AddPush(ABName::None, kGiftPath, "GIFT", 0, nullptr, nullptr, false, true, 1, true);
  size_t before = log.Entries().size();
  mid->ShowPush();
  engine::Runtime::RunFrames(2);
  auto entries = log.Entries();
  for (size_t i = before; i < entries.size(); ++i) {
    EXPECT_NE(entries[i].type, engine::LogType::Warning) << entries[i].message;
    EXPECT_NE(entries[i].type, engine::LogType::Error) << entries[i].message;
  }
  ASSERT_EQ(OnScreen(), "GIFT");
  auto* window = mid->blackBg->Child(0);
  ASSERT_TRUE(window->FindChild("Caption"));
  auto* caption = window->FindChild("Caption")->Get<engine::Text>();
  ASSERT_TRUE(caption);
  EXPECT_FALSE(caption->GetText().empty());
  EXPECT_EQ(engine::UiDriver::WhyNotTappable("MidCanvas/blackBg/GIFT(Clone)/closeBtn"), "");
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/GIFT(Clone)/closeBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_EQ(OnScreen(), "A") << "the gift never blocks the queue";
}

}  // namespace
