// The shipped content of the ready room's panels: the two built-in templates and the user-info window
// build and start without a warning or an error, every reference field of the panels' components is
// wired, their buttons can be tapped, and the clips and common-bundle pictures the panels ask for exist.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "config/csvLevelModel.h"
#include "engine/media/Audio.h"
#include "engine/platform/Settings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "room/ShowReadyUserInfo.h"
#include "room/RoomPanelsWorld.h"
#include "scripting/LuaBehaviourEx.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"

namespace roomtest {
namespace {

// Adds two checks to the panel world: one that a stretch of the log is quiet, and one that walks
// an object tree and tests the reference fields of chosen components.
class RoomPanelsContent : public RoomPanelsWorld {
 protected:
  void SetUp() override {
    RoomPanelsWorld::SetUp();
    // Settings are shared by the whole process, and the user-info test writes a digest key into
    // them. This copy lets TearDown put the old values back, so that the key does not reach later
    // tests.
    savedSettings_ = engine::Settings::Current();
  }
  void TearDown() override {
    RoomPanelsWorld::TearDown();
    engine::Settings::Current() = savedSettings_;
  }
  // Fails on every warning or error logged since the mark.
  void ExpectQuietSince(size_t mark, const std::string& what) const {
    // The mark is the log's length taken before the step under test, so earlier lines are ignored.
    // The log must not be cleared in between, or the indices would no longer match.
    auto entries = log.Entries();
    for (size_t i = mark; i < entries.size(); ++i) {
      EXPECT_NE(entries[i].type, engine::LogType::Warning) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Error) << what << ": " << entries[i].message;
      EXPECT_NE(entries[i].type, engine::LogType::Exception) << what << ": " << entries[i].message;
    }
  }
  // Every object, component and asset reference of the named types' own fields, in the tree.
  static int ExpectWired(engine::SceneObject& tree, const std::set<std::string>& types) {
    // The walk goes through the component registry, so a component is checked only if it is
    // registered and its registered name is in the given set. The return value counts the
    // reference fields met, and callers compare it with a fixed number: without that, a missing
    // component or an unregistered field would pass unnoticed.
    auto& registry = engine::ComponentRegistry::Instance();
    int checked = 0;
    auto visit = [&](engine::SceneObject& obj) {
      for (int i = 0; i < obj.ComponentCount(); ++i) {
        engine::Component* c = obj.ComponentAt(i);
        const engine::ClassInfo* info = registry.FindByType(typeid(*c));
        if (!info || !types.contains(info->name)) continue;
        for (const engine::FieldInfo& field : info->fields) {
          using K = engine::FieldKind;
          const K kind = field.type.kind;
          if (kind != K::ObjectRef && kind != K::ComponentRef && kind != K::AssetRef) continue;
          const engine::FieldValue value = field.get(c);
          // The value holds one of the three reference types, so at most one branch below applies.
          // An empty reference leaves the flag false and fails with the class, field and object
          // path.
          bool set = false;
          if (auto* o = std::get_if<engine::Ref<engine::SceneObject>>(&value.v)) set = static_cast<bool>(*o);
          if (auto* r = std::get_if<engine::Ref<engine::Component>>(&value.v)) set = static_cast<bool>(*r);
          if (auto* a = std::get_if<std::shared_ptr<engine::Asset>>(&value.v)) set = static_cast<bool>(*a);
          EXPECT_TRUE(set) << info->name << "." << field.name << " on " << obj.Path();
          // Unwired fields are counted too, so the total tells how many fields exist and the
          // expectation above tells whether they are set.
          ++checked;
        }
      }
    };
    // The root is visited apart from its descendants because panel components can sit on it, as
    // ShowReadyUserInfo does on ReadyTopBar.
    visit(tree);
    tree.ForEachDescendant(visit, true);
    return checked;
  }

 private:
  engine::Settings savedSettings_;
};

TEST_F(RoomPanelsContent, ReadyTemplatesBuildQuietlyAndWireEveryField) {
  // Taken before the templates are loaded, so that messages from cloning and from the first frame
  // count as well as those of the three frames below.
  const size_t mark = log.Entries().size();
  engine::SceneObject* lower = Load("ReadyLowerHalf");
  engine::SceneObject* bar = Load("ReadyTopBar");
  ASSERT_TRUE(lower && bar);
  engine::Runtime::RunFrames(3);
  ExpectQuietSince(mark, "ready templates");
  const std::set<std::string> panels = {"CardChooseClick", "ShowPayOut", "ReadyDetailControl", "ShowReadyUserInfo"};
  // The lower half must show 51 reference fields in all. Adding or removing a reference field in
  // one of these panels means changing the count here.
  EXPECT_EQ(ExpectWired(*lower, panels), 42 + 4 + 5) << "the card panel's, the pay-out panel's and the detail's";
  EXPECT_EQ(ExpectWired(*bar, panels), 11);

  // WhyNotTappable gives a reason as text and an empty string for a button that can be tapped, so
  // a failure prints what is in the way. The paths rely on Load naming the clone after its
  // template.
  for (const char* button : {"UICardChoose/Btn1", "UICardChoose/Btn2", "UICardChoose/Btn3", "UICardChoose/Btn4",
                             "UICardChoose/leftEasyBtn", "UICardChoose/rightHardBtn", "UICardChoose/CardChooseDetailBtn"})
    EXPECT_EQ(engine::UiDriver::WhyNotTappable(std::string("Canvas/ReadyLowerHalf/") + button), "") << button;
  for (const char* button : {"userCenterBtn", "userCenterBtn2"})
    EXPECT_EQ(engine::UiDriver::WhyNotTappable(std::string("Canvas/ReadyTopBar/") + button), "") << button;
}

TEST_F(RoomPanelsContent, UserInfoWindowBuildsQuietlyWithItsCloseScript) {
  const std::string bytes = BundleBytesFromSource(bingo::ShowReadyUserInfo::kUserInfoBundle);
  auto bundle = engine::Bundle::OpenBytes(bytes, "uiuserinfo");
  ASSERT_TRUE(bundle);
  auto script = bundle->Load<engine::TextAsset>("UIUserInfoClose");
  ASSERT_TRUE(script);
  // The first newline has to be the last character, so a script with a second line fails.
  EXPECT_EQ(script->text.find('\n'), script->text.size() - 1) << "one line";
  testsupport::DigestSigner signer;
  // The script is signed under its bundle path, a '#' and its asset name. The public key and the
  // signed list are both in place before the reload, and the reload comes before the window is
  // cloned, so the closer finds its script covered when it starts.
  signer.Add(std::string(bingo::ShowReadyUserInfo::kUserInfoBundle) + "#UIUserInfoClose", script->bytes);
  engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
  signer.WriteTo(persistent);
  bingo::ScriptTrust::Reload();

  auto prefab = bundle->Load<engine::TemplateAsset>(bingo::ShowReadyUserInfo::kUserInfoTemplate);
  ASSERT_TRUE(prefab);
  // The mark comes after the signing steps, so that only the building of the window is judged.
  const size_t mark = log.Entries().size();
  engine::SceneObject* window = engine::Clone(prefab, mid->blackBg.Get());
  // The window hangs below the pop-up layer's backdrop, so the backdrop is switched on before the
  // frames run.
  mid->blackBg->SetActive(true);
  engine::Runtime::RunFrames(2);
  ExpectQuietSince(mark, "UIUserInfo");
  EXPECT_TRUE(window->FindChild("NameText"));
  EXPECT_TRUE(window->FindChild("KuangImage"));
  auto* closer = window->Find("closeBtn")->Get<bingo::LuaBehaviourEx>();
  ASSERT_TRUE(closer);
  EXPECT_TRUE(closer->HasScript());
  ASSERT_EQ(closer->injections.size(), 1u);
  // The injected object must be the cloned window itself. A reference still pointing into the
  // template would fail here.
  EXPECT_EQ(closer->injections[0].value.Get(), window);
  bundle->Close(false);
}

TEST_F(RoomPanelsContent, ClipsAndCommonPicturesThePanelsReadExist) {
  for (const char* clip : {"Audio/Game/SelectCard_effect", "Audio/Game/BetChange_effect", "Audio/Hall/Click_effect"})
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(clip)) << clip;
  // The bundles are rebuilt from the source folder in memory, so this checks the content as it
  // stands there and not the copies placed in the persistent folder.
  auto open = [](const std::string& path) { return engine::Bundle::OpenBytes(BundleBytesFromSource(path), path); };
  auto icons = open("Common/Icon/icon.respak");
  auto frames = open("Common/HeadImage/headimage.respak");
  auto items = open("Common/Item/item.respak");
  ASSERT_TRUE(icons && frames && items);
  EXPECT_TRUE(icons->Load<engine::Sprite>("jifen"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(frames->Load<engine::Sprite>("kuang_" + std::to_string(i))) << i;
  // Every reward key of the sample level table: items by their picture, keys from 4000 by their icon.
  int keys = 0;
  for (const auto& [level, row] : bingo::csvLevelModel::dict) {
    for (const auto& reward : row->AwardsArr) {
      for (const auto& [key, amount] : reward) {
        ++keys;
        // A key such as 2001 needs the picture "2001_0" in the item bundle, while 4001 needs
        // "4001" in the icon bundle. Keys below 2000 are counted but ask for no picture.
        if (key >= 2000 && key <= 3999) {
          EXPECT_TRUE(items->Load<engine::Sprite>(std::to_string(key) + "_0")) << key;
        } else if (key >= 4000) {
          EXPECT_TRUE(icons->Load<engine::Sprite>(std::to_string(key))) << key;
        }
      }
    }
  }
  // With an empty level table the loops above would check nothing and still pass. SetUp reads the
  // table, so at least one key has to turn up.
  EXPECT_GT(keys, 0);
  for (auto* b : {icons.get(), frames.get(), items.get()}) b->Close(false);
}

}  // namespace
}  // namespace roomtest
