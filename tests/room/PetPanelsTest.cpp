// The ready room's pet panel: pages of six cards made from the pets won in the last round, full pages
// popping in, rising and fading one after another, the last page staying until the panel is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "room/ReadyShowPets.h"
#include "room/ReadyShowPetsForTwoChooseOne.h"
#include "PanelWorld.h"

namespace bingo {
namespace {

// Drives the ready room's pet panel from end to end, against a real card bundle and the shared
// window queue in mid. Each test fills the player's list of won pets, builds a small panel layout
// and runs one frame, in which the panel queues its window. Showing the queue then moves the panel
// under mid's background and turns the list into pages of cards, and a tap on the close button
// takes it all down. The list must be filled before that first frame, because an empty list queues
// nothing.
class PetPanels : public testsupport::PanelWorld {
 protected:
  void SetUp() override {
    PanelWorld::SetUp();
    // The last test deletes this file again to get a panel without a card template.
    PlaceBundle(ShippedBundle("UI/UIPet/uipet.respak"), "UI/UIPet/uipet.respak");
    canvas = MakeCanvas("ReadyCanvas");
  }

  // The panel's layout: a page template, and the frame with its close button, both hidden.
  template <class Panel>
  Panel* MakePanel() {
    // The holder owns both the page template and the panel. The panel is moved out from under it
    // while shown and comes back on closing, so destroying the holder after a close also removes
    // the panel.
    holder = MakeRect("PetHolder", canvas, {0, 0}, {100, 100});
    auto* page = MakeRect("ShowPetModel", holder, {0, 0}, {900, 300});
    MakeRect("PageText", page, {0, 130}, {300, 40})->Add<engine::Text>();
    page->SetActive(false);
    panel = MakeRect("PetPanel", holder, {0, 0}, {1000, 700});
    auto* close = MakeButton("CloseBtn", panel, {420, 300}, {80, 80});
    panel->SetActive(false);
    // The component is added before its fields are set, so they must be filled in here, before the
    // caller runs the first frame.
    auto* pets = holder->Add<Panel>();
    pets->ShowPetModel = page;
    pets->petModel = panel;
    pets->closeBtn = close;
    return pets;
  }
  static void Won(int count) {
    // The list is static and outlives a panel, so leftovers go first. Won(7) leaves the ids 300 to
    // 306.
    Player::GetPetArrInJieSuan.clear();
    for (int i = 0; i < count; ++i) Player::GetPetArrInJieSuan.push_back(300 + i);
  }
  static std::vector<std::string> CardNames(engine::SceneObject* page) {
    std::vector<std::string> names;
    // PageText comes from the page template and is no card, so a page without cards gives an empty
    // result.
    for (int i = 0; i < page->ChildCount(); ++i)
      if (page->Child(i)->Name() != "PageText") names.push_back(page->Child(i)->Name());
    return names;
  }
  // Builds the expected card names for the half-open range from..to, since a card is named after
  // its pet's id: Ids(6, 7) is just "306".
  static std::vector<std::string> Ids(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i < to; ++i) out.push_back(std::to_string(300 + i));
    return out;
  }

  engine::SceneObject* canvas = nullptr;
  // MakePanel overwrites holder and panel, so they refer to the newest layout only.
  engine::SceneObject* holder = nullptr;
  engine::SceneObject* panel = nullptr;
};

TEST_F(PetPanels, PagesOfSixWhereOnlyTheLastPageStays) {
  struct Case {
    int pets;
    std::vector<std::vector<std::string>> pages;  // card names per page
  };
  // The counts sit on both sides of the page limit: 6 and 12 must not add an empty page at the
  // end, while 7 and 13 put a single card on a page of its own.
  const Case cases[] = {
      {0, {}},
      {6, {Ids(0, 6)}},
      {7, {Ids(0, 6), Ids(6, 7)}},
      {12, {Ids(0, 6), Ids(6, 12)}},
      {13, {Ids(0, 6), Ids(6, 12), Ids(12, 13)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pets) + " pets");
    Won(c.pets);
    auto* pets = MakePanel<ReadyShowPets>();
    engine::Runtime::RunFrames(1);
    // The cases share one queue, so a count of 1 here also shows that closing the previous case's
    // window took its entry out.
    ASSERT_EQ(mid->pushPrefabArr.size(), c.pets ? 1u : 0u);
    if (c.pets == 0) {
      EXPECT_FALSE(panel->ActiveSelf());
      engine::Destroy(holder);
      engine::Runtime::RunFrames(1);
      continue;
    }
    EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "ShowPet");
    EXPECT_EQ(mid->pushPrefabArr[0]->type, 3);
    EXPECT_TRUE(mid->pushPrefabArr[0]->clearBgBeforeShow);
    mid->ShowPush();
    EXPECT_TRUE(Player::GetPetArrInJieSuan.empty());
    EXPECT_EQ(panel->Parent(), mid->blackBg.Get());
    EXPECT_TRUE(panel->ActiveSelf());
    ASSERT_EQ(pets->showModelArr.size(), c.pages.size());
    // The panel drops pages from its own array as they finish, so the test keeps copies. A Ref
    // turns false once its object is destroyed, which is how the later checks see it.
    std::vector<engine::Ref<engine::SceneObject>> pages = pets->showModelArr;
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(CardNames(pages[i].Get()), c.pages[i]) << "page " << i;
      // Pages are siblings of the panel under the background, not its children, so moving the
      // panel back does not take them along.
      EXPECT_EQ(pages[i]->Parent(), mid->blackBg.Get());
      // Full pages wait hidden for their turn in the sequence; the last shows at once.
      EXPECT_EQ(pages[i]->ActiveSelf(), i + 1 == pages.size()) << "page " << i;
    }
    EXPECT_EQ(pets->start, c.pets);

    // Counts the pages before the last, not the pages with six cards: 6 pets give 0, 12 give 1 and
    // 13 give 2. The zero case has left the loop already, so the subtraction cannot wrap.
    const size_t full = pages.size() - 1;
    if (full > 0) {
      // Half way through the first page's rise: popped in, shown, on its way up and fading.
      const float y0 = pages[0]->GetTransform().Position().y;
      engine::Runtime::RunFrames(21 + 15);
      EXPECT_TRUE(pages[0]->ActiveSelf());
      EXPECT_EQ(pages[0]->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
      const float risen = pages[0]->GetTransform().Position().y - y0;
      EXPECT_GT(risen, 30);
      EXPECT_LT(risen, 120);
      EXPECT_NEAR(pages[0]->Find("PageText")->Get<engine::Text>()->Alpha(), 0.5f, 0.05f);
      if (full > 1) {
        EXPECT_FALSE(pages[1]->ActiveSelf()) << "the next page waits";
      }
    }
    // Allows 1.7 seconds for each page that leaves, plus a margin: 3.6 seconds for 13 pets. With a
    // single page the 0.2 seconds still check that it does not go away by itself.
    engine::Runtime::RunFor(1.7 * static_cast<double>(full) + 0.2);
    ASSERT_EQ(pets->showModelArr.size(), 1u);
    EXPECT_EQ(pets->showModelArr[0], pages.back());
    for (size_t i = 0; i < full; ++i) EXPECT_FALSE(pages[i]) << "page " << i << " is destroyed";
    EXPECT_TRUE(pages.back()->ActiveSelf());

    // The path runs through blackBg because the panel hangs there while it is shown.
    ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/PetPanel/CloseBtn"));
    engine::Runtime::RunFrames(1);
    EXPECT_FALSE(pages.back());
    EXPECT_TRUE(pets->showModelArr.empty());
    EXPECT_EQ(panel->Parent(), holder);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(mid->blackBg->ActiveSelf());
    engine::Destroy(holder);
    engine::Runtime::RunFrames(1);
  }
}

TEST_F(PetPanels, ClosingWhileAFullPageIsInTheSequenceDestroysEveryPageAtOnce) {
  Won(13);
  auto* pets = MakePanel<ReadyShowPets>();
  engine::Runtime::RunFrames(1);
  mid->ShowPush();
  std::vector<engine::Ref<engine::SceneObject>> pages = pets->showModelArr;
  ASSERT_EQ(pages.size(), 3u);
  // Half a second is well short of one page's 1.7 seconds, so all three pages still exist when the
  // button is tapped.
  engine::Runtime::RunFor(0.5);  // the first page is popping in
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/PetPanel/CloseBtn"));
  engine::Runtime::RunFrames(1);
  for (const auto& page : pages) EXPECT_FALSE(page);
  EXPECT_TRUE(pets->showModelArr.empty());
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  // Clearing the log limits the exception check below to what the interrupted sequence does after
  // the close.
  log.Clear();
  // Two leaving pages need up to 3.4 seconds, so 4 seconds outlast the whole sequence.
  engine::Runtime::RunFor(4);  // the rest of the sequence finds nothing
  EXPECT_TRUE(pets->showModelArr.empty());
  for (const auto& e : log.Entries()) EXPECT_NE(e.type, engine::LogType::Exception) << e.message;
}

TEST_F(PetPanels, TheTwoChoiceTwinHandsTheQueueOnAndKeepsItsPagesUnderItself) {
  // A window is on screen when the twin starts.
  mid->AddPush(ABName::None, "", "Head", 0, nullptr,
               [this] {
                 mid->blackBg->SetActive(true);
                 MakeRect("HeadWindow", mid->blackBg.Get(), {0, 0}, {200, 200});
               },
               false, true, 3, true);
  mid->ShowPush();
  ASSERT_TRUE(mid->blackBg->Find("HeadWindow"));
  Won(7);
  auto* pets = MakePanel<ReadyShowPetsForTwoChooseOne>();
  // There is no ShowPush here, unlike in the other tests: the twin itself must close the head
  // window and bring up its own.
  engine::Runtime::RunFrames(1);
  // The head window is gone and the pets' window is on screen.
  ASSERT_EQ(mid->pushPrefabArr.size(), 1u);
  EXPECT_EQ(mid->pushPrefabArr[0]->localPath, "ShowPet");
  // The plain panel queues its entry with this flag set, the twin with it cleared.
  EXPECT_FALSE(mid->pushPrefabArr[0]->clearBgBeforeShow);
  EXPECT_TRUE(Player::GetPetArrInJieSuan.empty());
  EXPECT_EQ(panel->Parent(), mid->blackBg.Get());
  ASSERT_EQ(pets->showModelArr.size(), 2u);
  // The plain panel puts its pages under the background; here only the panel moves there and the
  // pages stay with the holder.
  for (const auto& page : pets->showModelArr) EXPECT_EQ(page->Parent(), holder);
  EXPECT_EQ(CardNames(pets->showModelArr[1].Get()), Ids(6, 7));
  EXPECT_EQ(std::string(engine::ComponentRegistry::Instance().Find("ReadyShowPetsForTwoChooseOne")->baseName),
            "ReadyShowPets");
}

TEST_F(PetPanels, AMissingCardTemplateMakesNoCardsYetEmptiesTheListAndTheCloseButtonWorks) {
  // The file has to go before the panel is shown, as the cards are made from it then.
  std::filesystem::remove(persistent / "UI/UIPet/uipet.respak");
  Won(3);
  auto* pets = MakePanel<ReadyShowPets>();
  engine::Runtime::RunFrames(1);
  mid->ShowPush();
  EXPECT_TRUE(log.Contains("no card template \"PetCard_OBJ\" in \"UI/UIPet/uipet.respak\""));
  // Three pets still get their one page, only without cards, so the window can open and be closed
  // as usual.
  ASSERT_EQ(pets->showModelArr.size(), 1u);
  EXPECT_TRUE(CardNames(pets->showModelArr[0].Get()).empty());
  EXPECT_TRUE(Player::GetPetArrInJieSuan.empty());
  ASSERT_TRUE(engine::UiDriver::Tap("MidCanvas/blackBg/PetPanel/CloseBtn"));
  engine::Runtime::RunFrames(1);
  EXPECT_FALSE(mid->blackBg->ActiveSelf());
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace bingo
