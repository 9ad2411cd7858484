// The shipped built-in resources of the hall interface: every persistent canvas and window template
// builds without a logged problem and wires its layer's fields; the clips and the grey material load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/scene/Assets.h"
#include "engine/scene/Bundle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Button.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "app/Autoplay.h"
#include "config/TableRegistry.h"
#include "config/csvAchievementModel.h"
#include "engine/base/ValueRules.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/Guide.h"
#include "hall_ui/HallAdsControl.h"
#include "hall_ui/IronManager.h"
#include "hall_ui/ShowSetting.h"
#include "hall_ui/UISettings.h"
#include "hall_ui/UIadvertising.h"
#include "hall_ui/UIadvertising2.h"
#include "hall_ui/EvaluateModelControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/PopUpWindowClose.h"
#include "hall_ui/TopUI.h"
#include "network/NetToSever.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;

// Points the built-in resource folder at the source tree, so the tests judge the content as it is
// checked in. Build clones one template and turns any warning or error logged while cloning into a
// test failure; the tests then look at the components on the clone or at the static Instance of
// its layer. BundleSourcesTest derives from this class and so runs with the same resource folder.
class BuiltinContentTest : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    engine::Folders::SetBuiltinResources(std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "resources");
    // The reload has to follow the folder change, so that the loads in the tests look in the new
    // folder.
    engine::Resources::Reload();
  }

  // Returns the root of the clone, or nullptr when the template does not load. The failure is then
  // already recorded, and callers wrap the call in ASSERT_TRUE so that they stop before using the
  // pointer.
  engine::SceneObject* Build(const std::string& name) {
    auto prefab = engine::Resources::Load<engine::TemplateAsset>(name);
    EXPECT_TRUE(prefab) << name;
    if (!prefab) return nullptr;
    // The log is marked after the load and before the clone, so that only entries written while
    // cloning are judged. With 4 entries before and 6 after, the loop looks at entries 4 and 5.
    // Log types other than warning and error pass.
    size_t before = log.Entries().size();
    engine::SceneObject* copy = engine::Clone(prefab);
    auto entries = log.Entries();
    for (size_t i = before; i < entries.size(); ++i) {
      const auto& entry = entries[i];
      EXPECT_NE(entry.type, engine::LogType::Warning) << name << ": " << entry.message;
      EXPECT_NE(entry.type, engine::LogType::Error) << name << ": " << entry.message;
    }
    return copy;
  }
};

TEST_F(BuiltinContentTest, PersistentCanvasesWireTheirLayers) {
  ASSERT_TRUE(Build("MidCanvas"));
  // No frame has run yet: the canvas must have set its static Instance by the time Clone returns.
  ASSERT_TRUE(MidCanvasControl::Instance);
  EXPECT_TRUE(MidCanvasControl::Instance->blackBg);
  // The dimmed background is wired but starts hidden; it is switched on when a window is shown.
  EXPECT_FALSE(MidCanvasControl::Instance->blackBg->ActiveSelf());

  ASSERT_TRUE(Build("TopCanvas"));
  ASSERT_TRUE(TopUI::Instance);
  TopUI& top = *TopUI::Instance;
  // The whole chain is one expectation, so a failure says that some field is unwired but not which
  // one.
  EXPECT_TRUE(top.error_text && top.UIError && top.quiteBtn && top.reconnBtn && top.MidBtnPos && top.RightBtnPos &&
              top.progressBg);
  ASSERT_TRUE(top.disconnUI);
  // The button is found by its name below the disconnect window, so renaming it in the template
  // breaks this lookup.
  auto* reconn = top.disconnUI->Object().FindChild("Btn_reconn");
  ASSERT_TRUE(reconn);
  EXPECT_TRUE(reconn->Get<engine::Button>());
  EXPECT_EQ(top.error_text->Object().Parent()->Name(), "ErrorBg");
  ASSERT_TRUE(NetToSever::Instance);
  // This compares identity: the network object must hold the very object the top canvas holds, not
  // just some wired one.
  EXPECT_EQ(NetToSever::Instance->progressBg, top.progressBg);

  ASSERT_TRUE(Build("GuideCanvas"));
  ASSERT_TRUE(GuideCanvasControl::Instance);
  GuideCanvasControl& guide = *GuideCanvasControl::Instance;
  EXPECT_TRUE(guide.blackBg && guide.NPCModel && guide.NPCSayKuangImage && guide.SayText && guide.NPCPos0 &&
              guide.NPCPos1 && guide.NPCPos2 && guide.NPCPos4 && guide.NPCPos5);

  ASSERT_TRUE(Build("AchievementCanvas"));
  ASSERT_TRUE(AchievementCanvasControl::Instance);
  AchievementCanvasControl& banners = *AchievementCanvasControl::Instance;
  EXPECT_TRUE(banners.AchievementObjModel && banners.leftIconImage && banners.midText && banners.rightIconImage &&
              banners.numText && banners.defaultPos && banners.showPos);

  // A frame runs first, so the survivor flag is judged after the canvases have lived through an
  // update and not straight after cloning.
  engine::Runtime::RunFrames(1);
  for (auto* layer : {&MidCanvasControl::Instance->Object(), &top.Object(), &guide.Object(), &banners.Object()})
    EXPECT_TRUE(layer->IsSurvivor()) << layer->Name();
}

TEST_F(BuiltinContentTest, WindowsClipsAndMaterial) {
  ASSERT_TRUE(Build("WATCH_MORE"));
  auto* rate = Build("EvaluateModel");
  ASSERT_TRUE(rate);
  // The control must sit on the root of the window, as Get is asked of the object that Build
  // returned.
  auto* control = rate->Get<EvaluateModelControl>();
  ASSERT_TRUE(control);
  EXPECT_TRUE(control->leftBtn && control->midBtn && control->rightBtn);

  // Only loading is checked here; no clip is played.
  for (const char* clip : {"Audio/Hall/Click_effect", "Audio/Hall/Hall_music", "Audio/Game/NumberChange_effect"})
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  EXPECT_TRUE(engine::Resources::Load<engine::Material>("ImageGrey"));
}

TEST_F(BuiltinContentTest, TheHallInterfaceWindowsWireTheirFields) {
  auto* settingsWindow = Build("UISetting");
  ASSERT_TRUE(settingsWindow);
  auto* settings = settingsWindow->Get<UISettings>();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->MusicButton_Off && settings->MusicButton_ON && settings->SoundButton_Off &&
              settings->SoundButton_ON && settings->VoiceButton_Off && settings->VoiceButton_ON && settings->showBut &&
              settings->text_Lg && settings->text_Version && settings->text_ID && settings->ForIosObj &&
              settings->ForIos_FB_Btn && settings->ForIos_Apple_Btn && settings->ForIos_LogOut_Btn);
  EXPECT_EQ(settings->text_Lg->GetText(), "facebook Login");
  EXPECT_FALSE(settings->ForIosObj->ActiveSelf());
  // The template binds every button but the iOS group's Apple and log-out buttons.
  std::set<std::string> bound;
  // The trailing true takes in inactive objects as well. The iOS group is hidden at this point,
  // yet its ForIos_FB_BtnClick belongs to the expected set.
  settingsWindow->ForEachDescendant(
      [&](engine::SceneObject& o) {
        if (auto* b = o.Get<engine::Button>())
          for (const auto& call : b->onClickCalls) bound.insert(call.operation);
      },
      true);
  // The sets must match exactly, so an additional binding fails just as a missing one does. Equal
  // operation names collapse into one, so this says nothing about how many calls a button has.
  EXPECT_EQ(bound, (std::set<std::string>{"OnMusicButton_Off", "OnMusicButton_ON", "OnSoundButton_Off",
                                          "OnSoundButton_ON", "OnVoiceButton_Off", "OnVoiceButton_ON", "OnLoginButton",
                                          "OnLanguageButton", "OnMouseButtonSupport", "OnMouseButtonRatcUs",
                                          "OnLobbyButton", "OnButton_X", "ForIos_FB_BtnClick"}));

  auto* watch = Build("WATCH_MORE");
  ASSERT_TRUE(watch);
  // The offer and the reward are two components on the root of the same window.
  auto* offer = watch->Get<UIadvertising>();
  auto* reward = watch->Get<UIadvertising2>();
  ASSERT_TRUE(offer && reward);
  EXPECT_TRUE(offer->Image_WATCH && offer->watchMore && offer->Text_time && offer->GrayBg);
  EXPECT_TRUE(reward->GrayBg && reward->CollectBtn);
  EXPECT_EQ(reward->GrayBg->ChildCount(), 2);
  // The text is reached by position, as the second child of the first child, so the order of
  // children in the template matters here.
  EXPECT_TRUE(reward->GrayBg->Child(0)->Child(1)->Get<engine::Text>());
  EXPECT_TRUE(reward->CollectBtn->onClickCalls.empty()) << "the reward window binds its collect button itself";
  // The offer's button, unlike the collect button, is bound in the template, and exactly once: a
  // second call would make one click act twice.
  EXPECT_EQ(offer->watchMore->Object().Get<engine::Button>()->onClickCalls.size(), 1u);

  auto* adButton = Build("AdButton");
  ASSERT_TRUE(adButton);
  auto* ads = adButton->Get<HallAdsControl>();
  // The order of the chain matters: each pointer is tested before the next part goes through it.
  ASSERT_TRUE(ads && ads->AdBtn && ads->AdBtn->Get<engine::Button>());
  EXPECT_FALSE(ads->AdBtn->ActiveSelf()) << "hidden until a poll finds a video";
  auto* settingButton = Build("SettingButton");
  ASSERT_TRUE(settingButton);
  EXPECT_TRUE(settingButton->Get<ShowSetting>() && settingButton->Get<engine::Button>());

  auto* boom = Build("effect/10003");
  ASSERT_TRUE(boom);
  ASSERT_TRUE(boom->Get<engine::Image>()->GetSprite());
#if defined(BINGO_DEV_TOOLS)
  // The panel is built only when the developer tools are compiled in.
  ASSERT_TRUE(Build("TestEditPanel"));
#endif

  for (const char* clip : {"Audio/Game/RewardAppear_effect", "Audio/Game/GetRewards_effect"})
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  auto hole = engine::Resources::Load<engine::Material>("GuideHole");
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->shader, "UI/GuideHole");
  // The property names must match letter for letter, spelling included, because the mask's radius
  // and centre are read back from its material under these same names.
  EXPECT_TRUE(hole->floats.contains("_Silder"));
  EXPECT_TRUE(hole->vectors.contains("_Center"));
}

TEST_F(BuiltinContentTest, TheMaskCarriesTheHoleAndThePopUpLayerTheAdManager) {
  ASSERT_TRUE(Build("GuideCanvas"));
  // The mask is reached through the static Instance, which the clone above has set; the clone's
  // own return value is not needed.
  auto* mask = GuideCanvasControl::Instance->blackBg.Get();
  ASSERT_TRUE(mask->Get<Guide>());
  ASSERT_TRUE(mask->Get<MyPassEvent>());
  ASSERT_TRUE(mask->Get<engine::Image>()->GetMaterial());
  EXPECT_EQ(mask->Get<engine::Image>()->GetMaterial()->shader, "UI/GuideHole");
  ASSERT_TRUE(Build("MidCanvas"));
  EXPECT_TRUE(MidCanvasControl::Instance->Object().Get<IronManager>());
  // The static reference must point at the manager on the pop-up canvas itself, not at another
  // copy.
  EXPECT_EQ(IronManager::instanse.Get(), MidCanvasControl::Instance->Object().Get<IronManager>());
}

// The bundle sources of these windows, as the content build packs them.
class BundleSourcesTest : public BuiltinContentTest {
 protected:
  static std::filesystem::path Bundles() { return std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "bundles"; }
  // A missing or malformed file makes parse throw, which the test framework reports as a failure
  // of the running test.
  static nlohmann::json Json(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }
  // Opens the bundle source folder as a bundle and builds each template of it.
  void BuildAll(const std::string& folder) {
    // The index gives the bundle's name and lists its assets. Templates are packed from their own
    // JSON files, sprites by size alone, and other kinds are passed over.
    auto index = Json(Bundles() / folder / "index.json");
    testsupport::BundleBuilder bundle(index["bundle"].get<std::string>());
    std::vector<std::string> templates;
    for (const auto& asset : index["assets"]) {
      if (asset["kind"] == "template") {
        bundle.AddTemplate(asset["name"], Json(Bundles() / folder / asset["file"].get<std::string>()));
        templates.push_back(asset["name"]);
      } else if (asset["kind"] == "sprite") {
        // Only the two size numbers go in; no picture file is read.
        bundle.AddSpriteSize(asset["name"], asset["size"][0], asset["size"][1]);
      }
    }
    auto opened = engine::Bundle::Open(WriteBundle(bundle, "b.respak"));
    // A failed ASSERT leaves only this helper, not the calling test. The test goes on with an
    // incomplete map, which is why it checks the entries of built itself.
    ASSERT_TRUE(opened);
    for (const auto& name : templates) {
      SCOPED_TRACE(folder + " " + name);
      // Unlike in Build, the mark is set before the load, so problems logged while loading the
      // template count too.
      size_t before = log.Entries().size();
      auto prefab = opened->Load<engine::TemplateAsset>(name);
      ASSERT_TRUE(prefab);
      engine::SceneObject* copy = engine::Clone(prefab);
      auto entries = log.Entries();
      for (size_t i = before; i < entries.size(); ++i) {
        EXPECT_NE(entries[i].type, engine::LogType::Warning) << entries[i].message;
        EXPECT_NE(entries[i].type, engine::LogType::Error) << entries[i].message;
      }
      // The clones are used after this method returns, when the opened bundle has gone out of
      // scope. A later template of the same name would replace the entry.
      built[name] = copy;
    }
  }
  // Looking up a name that was never built with the index operator yields a null pointer, so an
  // ASSERT_TRUE on the entry is enough to catch it.
  std::map<std::string, engine::SceneObject*> built;
};

TEST_F(BundleSourcesTest, RewardAndAwardWindowsBuildAndCloseThroughTheirComponents) {
  BuildAll("UI/Adv/adv.respak");
  for (const char* name : {"Adv_1", "Adv_2", "Adv_3", "Adv_4"}) {
    ASSERT_TRUE(built[name]) << name;
    auto* reward = built[name]->Get<UIadvertising2>();
    ASSERT_TRUE(reward && reward->GrayBg && reward->CollectBtn) << name;
    EXPECT_EQ(reward->GrayBg->ChildCount(), 2);
  }
  BuildAll("UI/UIDailyAward/uidailyaward.respak");
  ASSERT_TRUE(built["AwardChallengeUI"]);
  EXPECT_TRUE(built["AwardChallengeUI"]->Get<PopUpWindowClose>());
  auto* close = built["AwardChallengeUI"]->FindChild("CloseBtn")->Get<engine::Button>();
  // The count is asserted before the first call is read by index, as an empty list has no element
  // 0.
  ASSERT_EQ(close->onClickCalls.size(), 1u);
  EXPECT_EQ(close->onClickCalls[0].operation, "Close");
  ASSERT_TRUE(built["UItop_chcShow"]);
}

TEST_F(BundleSourcesTest, TheSampleAchievementsFindTheirPictures) {
  auto names = [&](const std::string& folder) {
    std::set<std::string> out;
    // The index is kept in a variable because, before C++23, looping over a member of a temporary
    // would leave the loop with a dangling reference.
    const auto index = Json(Bundles() / folder / "index.json");
    for (const auto& asset : index["assets"]) out.insert(asset["name"]);
    return out;
  };
  auto pictures = names("Common/Achievement/achievement.respak");
  auto icons = names("Common/Icon/icon.respak");
  std::ifstream table(std::filesystem::path(BINGO_SOURCE_DIR) / "content/tables/Mod_Achievement.csv");
  std::string line;
  std::getline(table, line);  // the header
  int rows = 0;
  while (std::getline(table, line)) {
    // With Windows line ends the carriage return would otherwise stay in the last cell. The test
    // for an empty line comes first because back() needs at least one character.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto cells = engine::SplitKeepEmpty(line, ',');
    // Cells 5 and 6 are read by index below, so a row of another length must stop the test here.
    ASSERT_EQ(cells.size(), 7u) << line;
    auto type = engine::SplitKeepEmpty(cells[5], '#');
    // A type cell of "3#10", for example, splits into "3" and "10", and the picture bundle must
    // then hold "Achievement_3".
    EXPECT_TRUE(pictures.contains("Achievement_" + std::string(type[0]))) << line;
    auto award = engine::SplitKeepEmpty(cells[6], '#');
    ASSERT_EQ(award.size(), 3u) << line;
    // Only awards whose first part is "0" name an icon. "0#12#500" needs an icon called "12",
    // while "1#12#500" is not looked up.
    if (award[0] == "0") {
      EXPECT_TRUE(icons.contains(std::string(award[1]))) << line;
    }
    ++rows;
  }
  // If the table cannot be opened, the loop never runs and every check in it is skipped; this line
  // makes that case fail.
  EXPECT_GT(rows, 0);
}

// A plain test without the fixture, since it only parses the two files and runs none of the steps.
TEST(HallInterfaceAutoplay, TheSampleRunParsesAndItsSdkScriptLoads) {
  const auto folder = std::filesystem::path(BINGO_SOURCE_DIR) / "content" / "autoplay";
  auto parsed = app::Autoplay::FromFile((folder / "hall-ui.autoplay").string());
  ASSERT_TRUE(parsed.steps) << parsed.error;
  int taps = 0;
  for (const auto& step : *parsed.steps) taps += step.kind == app::AutoplayStep::Kind::Tap ? 1 : 0;
  // The count is tied to the script, so adding or removing a tap there means changing it here.
  EXPECT_EQ(taps, 7);
  std::ifstream script(folder / "hall-ui-sdk.json");
  auto json = nlohmann::json::parse(script);
  EXPECT_EQ(json["ads.rewardedAvailable"], true);
}

}  // namespace
