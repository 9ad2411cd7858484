// The shipped content of the room's panels: the bingo list, the row, the sample effects, the pet card
// and the rank window build without a warning or an error, and in "Ready" every field of the new
// panels is wired.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/media/Audio.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/MidCanvasControl.h"
#include "room/BackToHall.h"
#include "room/EffectStop.h"
#include "room/JieSuan.h"
#include "room/LightRotation.h"
#include "room/ReadyHalloweenControl.h"
#include "room/ReadySceneShowPic.h"
#include "room/ReadyShowPets.h"
#include "room/UpdateRoomInformation.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"
#include "support/RoomWorld.h"

namespace bingo {
namespace {

// Opens the shipped scenes, templates and bundles inside the room world and checks that they build
// quietly and hold the objects the scripts reach for. The tests share one pattern: note the
// current length of the log, build something, run a few frames, then inspect the entries added
// since. Wiring is checked by field, by object name and by path, so a rename in the content shows
// up here even when nothing is logged. The last test goes further and taps the close buttons, with
// the window scripts signed by a key made for the test.
class ExtraPanelsContent : public testsupport::RoomWorld {
 protected:
  // `before` is a count of entries, which doubles as the index of the first new one: with 12
  // entries noted and 15 now, entries 12 to 14 are checked. Problems logged earlier are not blamed
  // on this step. The expectations don't abort, so one run lists every offending message.
  void ExpectNoProblemsSince(size_t before, const std::string& what) {
    auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i) {
      EXPECT_NE(entries[i].type, engine::LogType::Warning) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Error) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Exception) << what << ": " << entries[i].message;
    }
  }
  template <class T>
  static T* Only() {
    // Passing true takes in inactive objects too, as several panels start hidden. A second
    // instance fails the test but still returns the first; none at all returns null, so callers
    // assert on the result before using it.
    auto all = engine::SceneObject::FindAll<T>(true);
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all.front();
  }
};

TEST_F(ExtraPanelsContent, ReadyCarriesTheNewPanelsWithEveryFieldWired) {
  const size_t before = log.Entries().size();
  ASSERT_TRUE(EnterReady());
  ExpectNoProblemsSince(before, "Ready");

  auto* list = Only<UpdateRoomInformation>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Object().Path(), "Canvas/UIBingoUserList");
  EXPECT_TRUE(list->bingoNumText && list->playerNumText && list->parentObj && list->PraiseImage);
  // Object names are compared letter for letter with the scene data, so respelling this one here
  // alone breaks the match.
  EXPECT_EQ(list->bingoNumText->Object().Name(), "BingoNumTetx");
  EXPECT_EQ(list->playerNumText->Object().Name(), "UserNumText");
  EXPECT_EQ(list->parentObj->Name(), "BingoList");
  engine::SceneObject* slots[] = {list->firstUserObj.Get(), list->secondUserObj.Get(), list->thirdUserObj.Get(),
                                  list->fourthUserObj.Get(), list->fiveUserObj.Get()};
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(slots[k]) << k;
    EXPECT_EQ(slots[k]->Parent(), list->parentObj.Get());
    // The row layout changes at the fourth place: slots 0 to 2 have an icon, a frame and a
    // highlight, while slots 3 and 4 keep the name below a rank text.
    if (k < 3) {
      // The highlight is reached by position, first child of the first child, so putting another
      // object ahead of either one changes what is found.
      EXPECT_TRUE(slots[k]->Child(0)->Child(0)) << "the own-claim highlight";
      EXPECT_FALSE(slots[k]->Child(0)->Child(0)->ActiveSelf());
      EXPECT_TRUE(slots[k]->Find("NameText") && slots[k]->Find("IconImage/IconKuangImage"));
    } else {
      EXPECT_TRUE(slots[k]->Find("RankText/NameText"));
    }
  }
  EXPECT_TRUE(list->PraiseImage->Get<engine::Image>());
  EXPECT_FALSE(list->PraiseImage->ActiveSelf());
  // The scripts find the global count texts.
  list->InitObjects();
  ASSERT_TRUE(list->cardNumText);
  // This text sits directly under the canvas, outside the list's own branch, so it is looked up at
  // run time instead of being part of the list's content.
  EXPECT_EQ(list->cardNumText->Object().Path(), "Canvas/CardNumText");

  auto* pets = Only<ReadyShowPets>();
  ASSERT_TRUE(pets && pets->ShowPetModel && pets->petModel && pets->closeBtn);
  EXPECT_FALSE(pets->ShowPetModel->ActiveSelf());
  EXPECT_FALSE(pets->petModel->ActiveSelf());
  EXPECT_EQ(pets->petModel->Parent(), &pets->Object());
  EXPECT_TRUE(pets->closeBtn->Object().IsDescendantOf(*pets->petModel));

  auto* badge = Only<ReadyHalloweenControl>();
  ASSERT_TRUE(badge && badge->halloweenBg && badge->text && badge->rankListBtn && badge->TipsBgObj && badge->TipsText);
  EXPECT_FALSE(badge->TipsBgObj->ActiveSelf());
  auto* pictures = Only<ReadySceneShowPic>();
  ASSERT_TRUE(pictures && pictures->showBtn && pictures->numberText);
  auto* back = Only<BackToHall>();
  ASSERT_TRUE(back && back->backBtn);
}

TEST_F(ExtraPanelsContent, TemplatesEffectsAndClipsBuildClean) {
  const size_t before = log.Entries().size();
  for (const char* name : {"UIBingoUserList", "BingoListTextModel", "Effect_Light", "Effect_Star"}) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(name);
    ASSERT_TRUE(prefab) << name;
    engine::Clone(prefab);
  }
  // Scripts on the clones get two frames to run, so that messages logged after the cloning itself
  // are caught as well.
  engine::Runtime::RunFrames(2);
  ExpectNoProblemsSince(before, "templates");
  auto row = engine::Resources::Load<engine::TemplateAsset>("BingoListTextModel");
  EXPECT_TRUE(row->Root()->FindInChildren("RankText", true) && row->Root()->FindInChildren("NameText", true));
  // Both scripts are looked up in the live scene, so this depends on the clones made in the loop
  // above.
  EXPECT_TRUE(engine::SceneObject::FindFirst<LightRotation>());
  auto* star = engine::SceneObject::FindFirst<EffectStop>();
  ASSERT_TRUE(star);
  ASSERT_TRUE(star->Object().Get<engine::AnimationPlayer>());
  EXPECT_TRUE(star->Object().Get<engine::AnimationPlayer>()->Controller());
  // The clip names run without a gap from Bingo1_effect to Bingo10_effect; a missing one is
  // reported by name and the rest are still tried.
  for (int n = 1; n <= 10; ++n) {
    const std::string clip = "Audio/Game/Bingo" + std::to_string(n) + "_effect";
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  }
}

TEST_F(ExtraPanelsContent, BundlesCarryThePetCardTheRankWindowAndTheSettlementPanel) {
  auto pets = engine::Bundle::Open(persistent / "UI/UIPet/uipet.respak");
  ASSERT_TRUE(pets);
  auto card = pets->Load<engine::TemplateAsset>(ReadyShowPets::kCardAsset);
  ASSERT_TRUE(card);
  auto ranks = engine::Bundle::Open(persistent / ReadyHalloweenControl::kRankBundle);
  ASSERT_TRUE(ranks);
  ASSERT_TRUE(ranks->Load<engine::TemplateAsset>(ReadyHalloweenControl::kRankWindow));
  // The mark is taken after the bundles are opened and read, so what follows judges just the
  // cloning and the first frame of the card.
  const size_t before = log.Entries().size();
  engine::Clone(card);
  engine::Runtime::RunFrames(1);
  ExpectNoProblemsSince(before, "PetCard_OBJ");

  auto game = engine::Bundle::Open(persistent / "Game/Game1/Game1Scene/game1scene.respak");
  ASSERT_TRUE(game);
  ASSERT_TRUE(engine::Scenes::Load("Game1"));
  engine::Runtime::RunFrames(2);
  // The panel starts inactive, as the next checks require, so the search has to include inactive
  // objects.
  auto* settlement = engine::SceneObject::FindFirst<JieSuan>(true);
  ASSERT_TRUE(settlement);
  EXPECT_FALSE(settlement->Object().ActiveSelf());
  ASSERT_TRUE(settlement->closeBtn);
  EXPECT_EQ(settlement->closeBtn->Object().Path(), "Canvas/JieSuanPanel/CloseBtn");
  game->Close(false);
  pets->Close(false);
  ranks->Close(false);
}

TEST_F(ExtraPanelsContent, TheRankAndCardDetailsWindowsCloseWithTheirOneLineScripts) {
  struct Case {
    const char* bundle;
    const char* window;
    const char* script;
  };
  const Case cases[] = {
      {ReadyHalloweenControl::kRankBundle, ReadyHalloweenControl::kRankWindow, "RankUIDisplayClose"},
      {ReadySceneShowPic::kDetailsBundle, ReadySceneShowPic::kDetailsWindow, "CardDetialsClose"},
  };
  testsupport::DigestSigner signer;
  std::vector<std::shared_ptr<engine::Bundle>> bundles;
  for (const auto& c : cases) {
    auto bundle = engine::Bundle::Open(persistent / c.bundle);
    ASSERT_TRUE(bundle) << c.bundle;
    auto script = bundle->Load<engine::TextAsset>(c.script);
    ASSERT_TRUE(script) << c.script;
    // The first newline must also be the last character. For "a()\n" the size is 4 and find gives
    // 3, which matches; an earlier newline would give a smaller number.
    EXPECT_EQ(script->text.find('\n'), script->text.size() - 1) << "one line";
    // An entry is keyed by bundle path, '#' and script name, and covers the raw bytes rather than
    // the decoded text.
    signer.Add(std::string(c.bundle) + "#" + c.script, script->bytes);
    bundles.push_back(bundle);
  }
  // The key and the signed list are both in place before the reload, and the windows are cloned
  // after it.
  engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
  signer.WriteTo(persistent);
  ScriptTrust::Reload();
  for (size_t i = 0; i < bundles.size(); ++i) {
    SCOPED_TRACE(cases[i].window);
    // The window on screen as a queue entry, another one behind it.
    bool nextShown = false;
    // Clears what the previous pass left behind, otherwise the count of remaining entries at the
    // end of this pass would be wrong.
    mid->Stop();
    mid->DestroyAllAndHidden();
    mid->AddPush(ABName::None, "", cases[i].window, 0, nullptr, [] {}, false, true, 3, true);
    mid->AddPush(ABName::None, "", "Next", 0, nullptr, [&] { nextShown = true; }, false, true, 3, true);
    const size_t mark = log.Entries().size();
    // The first entry's callback is empty, so the test puts the window on screen itself.
    engine::SceneObject* window =
        engine::Clone(bundles[i]->Load<engine::TemplateAsset>(cases[i].window), mid->blackBg.Get());
    mid->blackBg->SetActive(true);
    engine::Runtime::RunFrames(2);
    ExpectNoProblemsSince(mark, cases[i].window);
    ASSERT_TRUE(engine::UiDriver::Tap(window->Path() + "/CloseButton"));
    EXPECT_TRUE(nextShown);
    // Of the two entries pushed, closing the window removes its own and runs the callback of the
    // next, which stays in the queue.
    EXPECT_EQ(mid->pushPrefabArr.size(), 1u);
  }
  for (auto& bundle : bundles) bundle->Close(false);
}

}  // namespace
}  // namespace bingo
