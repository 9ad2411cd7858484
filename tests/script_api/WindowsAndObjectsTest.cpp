// The script API's windows over the pop-up layer and its scene-object helpers: the shop, reconnection
// and pushed windows from a cached bundle, a bundle file, a missing file and a bundle without the
// template; the burst effect; components added by class name; the point-in-rect test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/Audio.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/LuaCallVelkWindows.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "scripting/LuaCallVelkEngine.h"
#include "script_api/ScriptApiWorld.h"
#include "support/BundleBuilder.h"

namespace {

using namespace bingo;
using nlohmann::json;

// The name given here is the one the object carries, which may differ from the key the template is
// filed under. The odd position lets a test see that a window kept the layout of its template.
json WindowTemplate(const std::string& name) {
  return json{{"name", name},
              {"transform", {{"rect", {{"anchoredPosition", {12, -34}}, {"sizeDelta", {400, 300}}}}}}};
}

// Cached means on disk and already open in ABManager; File means on disk alone; Missing means
// neither. TemplateMissing has a bundle on disk, not cached, whose one template has another key.
enum class Source { Cached, File, Missing, TemplateMissing };

const char* SourceName(Source s) {
  switch (s) {
    case Source::Cached: return "cached";
    case Source::File: return "file";
    case Source::Missing: return "missing";
    case Source::TemplateMissing: return "template missing";
  }
  return "";
}

// Runs the window helpers against the fixture's middle canvas. Tests first call Arrange to put the
// bundle in one of the four states, then open the window and look at the canvas, the log, the
// sound channel and the number of bundles still open.
class Windows : public scriptapitest::ScriptApiWorld {
 protected:
  // The bundle holding `prefab` (or only another template) at the path below the persistent folder,
  // cached the way the case asks.
  void Arrange(Source source, const std::string& path, const std::string& prefab, ABName name) {
    // Clears what an earlier case left, in the cache, among the open bundles and on disk.
    // Otherwise a leftover could bring up a window in the Missing case or spoil the count of open
    // bundles.
    ABManager::ResetForTests();
    for (const auto& ab : engine::Bundle::AllOpen())
      if (ab->Label().ends_with(path)) ab->Close(false);
    std::filesystem::remove(persistent / path);
    if (source == Source::Missing) return;
    testsupport::BundleBuilder builder("window");
    // In the TemplateMissing case just the key changes, so the bundle opens normally and the
    // lookup of the template is the step that fails.
    builder.AddTemplate(source == Source::TemplateMissing ? "SomethingElse" : prefab, WindowTemplate(prefab));
    builder.WriteTo(persistent / path);
    if (source != Source::Cached) return;
    auto ab = engine::Bundle::Open(persistent / path);
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on
    // without a cached bundle.
    ASSERT_TRUE(ab);
    // Named bundles and those of a game live in separate caches. ABName::None picks the second
    // one, keyed by the current game id and the path.
    if (name != ABName::None)
      ABManager::SaveAB(name, ab);
    else
      ABManager::SaveGameResABWithLocalPath(Player::gameId, path, ab);
  }

  // No source and no clip both read as "", so a test can compare with "" to say that nothing was
  // played.
  std::string LastClip(int channel) {
    auto* source = Channel(channel);
    return source && source->clip ? source->clip->name : "";
  }
};

// What one opener is expected to do: the cache name, path and template it uses, and whether it
// plays the click.
struct BlackBgOpener {
  const char* name;
  std::function<void()> open;
  ABName abName;
  const char* path;
  const char* prefab;
  bool clickSound;
  // Seconds after which a bundle the opener read itself is closed.
  double release;
};

TEST_F(Windows, ShopAndReconnectionOpenFromTheCacheOrAFileAndHideTheBackgroundWhenNothingCameUp) {
  // A release of 0 means the bundle is closed again by the time the call returns; the reconnection
  // window holds its bundle for 0.2 seconds.
  const std::vector<BlackBgOpener> openers = {
      {"ShowShop", [] { LuaCallVelk::ShowShop(); }, ABName::Shop, "UI/UIShop/uishop.respak", "ShopPrefabUI", true, 0},
      {"ShowReconnection", [] { LuaCallVelk::ShowReconnection(); }, ABName::UIreconnection,
       "UI/UIreconnection/uireconnection.respak", "reconnection", false, 0.2},
  };
  for (const auto& opener : openers) {
    for (Source source : {Source::Cached, Source::File, Source::Missing, Source::TemplateMissing}) {
      SCOPED_TRACE(std::string(opener.name) + ", " + SourceName(source));
      Arrange(source, opener.path, opener.prefab, opener.abName);
      // Each round starts with an empty, hidden background, no clip and an empty log, so whatever
      // is found afterwards was done by this one call.
      engine::DestroyChildren(mid->blackBg.Get());
      mid->blackBg->SetActive(false);
      engine::Runtime::RunFrames(1);
      Channel(1)->clip = nullptr;
      log.Clear();

      opener.open();
      // The click is expected in the failing cases as well: it answers the press, not the window.
      EXPECT_EQ(LastClip(1), opener.clickSound ? "Audio/Hall/Click_effect" : "");
      const bool window = source == Source::Cached || source == Source::File;
      EXPECT_EQ(WindowsOnScreen(*mid), window ? opener.prefab : "");
      EXPECT_EQ(mid->blackBg->ActiveSelf(), window);
      if (window) {
        engine::SceneObject* copy = mid->blackBg->Child(0);
        EXPECT_EQ(copy->GetTransform().AnchoredPosition(), (engine::Vector2{12, -34}));
      } else {
        EXPECT_TRUE(log.Contains(opener.path)) << "the log names the bundle";
        EXPECT_TRUE(log.Contains(opener.prefab)) << "the log names the template";
      }
      if (source == Source::Cached) {
        EXPECT_TRUE(ABManager::GetABWithABName(opener.abName));
        // Exactly one open bundle shows that the cached one was used and that the file was not
        // opened a second time beside it.
        EXPECT_EQ(OpenBundles(opener.path), 1);
      }
      if (source == Source::File || source == Source::TemplateMissing) {
        // Read for this call and never cached: let go at once, or after its hold.
        EXPECT_FALSE(ABManager::GetABWithABName(opener.abName));
        // With a hold the bundle must still be open straight after the call, and gone once 0.25
        // seconds have run.
        if (opener.release > 0) {
          EXPECT_EQ(OpenBundles(opener.path), 1);
          engine::Runtime::RunFor(opener.release + 0.05);
        }
        EXPECT_EQ(OpenBundles(opener.path), 0);
      }
    }
  }
}

TEST_F(Windows, AWindowAlreadyOnTheBackgroundKeepsItShownWhenTheShopDoesNotComeUp) {
  Arrange(Source::Missing, "UI/UIShop/uishop.respak", "ShopPrefabUI", ABName::Shop);
  // Stands in for a window opened earlier. The failed shop may hide the background only when
  // nothing else is on it.
  engine::SceneObject::Create("Mail", mid->blackBg.Get(), true);
  mid->blackBg->SetActive(true);
  LuaCallVelk::ShowShop();
  EXPECT_TRUE(mid->blackBg->ActiveSelf());
  EXPECT_EQ(WindowsOnScreen(*mid), "Mail");
}

TEST_F(Windows, AShopFileReadForOneCallIsReadAgainForTheNext) {
  Arrange(Source::File, "UI/UIShop/uishop.respak", "ShopPrefabUI", ABName::Shop);
  LuaCallVelk::ShowShop();
  EXPECT_EQ(OpenBundles("UI/UIShop/uishop.respak"), 0);
  // The file changes: the next call reads it again rather than a copy of the first.
  testsupport::BundleBuilder("window").AddTemplate("ShopPrefabUI", WindowTemplate("Second")).WriteTo(persistent / "UI/UIShop/uishop.respak");
  // The first bundle was closed after its call, so this one has to open the rewritten file. The
  // first window stays, which is why both names are listed, in the order they were opened.
  LuaCallVelk::ShowShop();
  EXPECT_EQ(WindowsOnScreen(*mid), "ShopPrefabUI,Second");
}

TEST_F(Windows, APushedWindowGoesOnTheMiddleCanvasAndItsBundleStaysWithTheGame) {
  const std::string path = "Game/Game1/Push/pushview.respak";
  engine::SceneObject* midCanvas = &mid->Object();
  for (Source source : {Source::Cached, Source::File, Source::Missing, Source::TemplateMissing}) {
    SCOPED_TRACE(SourceName(source));
    Arrange(source, path, "PushView", ABName::None);
    // The copy from the round before has the same name and would be found instead of a new one, or
    // in place of none.
    if (auto* old = midCanvas->FindChild("PushView(Clone)")) engine::DestroyNow(old);
    // Switched off first, so that finding it active below proves the call turned it on, even when
    // no window came up.
    midCanvas->SetActive(false);
    Channel(1)->clip = nullptr;

    LuaCallVelk::ShowPushPrefabView(path, "PushView");
    EXPECT_EQ(LastClip(1), "Audio/Hall/Click_effect");
    EXPECT_TRUE(midCanvas->ActiveSelf());
    engine::SceneObject* copy = midCanvas->FindChild("PushView(Clone)");
    const bool window = source == Source::Cached || source == Source::File;
    EXPECT_EQ(copy != nullptr, window);
    if (copy) {
      EXPECT_EQ(copy->GetTransform().AnchoredPosition(), (engine::Vector2{12, -34}));
    }
    EXPECT_FALSE(mid->blackBg->ActiveSelf()) << "not a window of the dimmed background";
    // Unlike the shop's, a bundle read from disk here is kept under the game, and that holds even
    // if the template was not in it.
    EXPECT_EQ(ABManager::GetGameResABWithLocalPath(Player::gameId, path) != nullptr, source != Source::Missing);
  }
  // Leaving the level closes what was cached under it.
  ABManager::DestoryGameResABWithGameId(Player::gameId);
  EXPECT_EQ(OpenBundles(path), 0);
}

TEST_F(Windows, APushedWindowPathThatLeavesTheDataFolderIsRefused) {
  // The bundle really is there, one folder above the data folder, so the missing window is due to
  // the refusal and not to a missing file.
  testsupport::BundleBuilder("window").AddTemplate("PushView", WindowTemplate("PushView")).WriteTo(persistent.parent_path() / "outside.respak");
  LuaCallVelk::ShowPushPrefabView("../outside.respak", "PushView");
  EXPECT_EQ(mid->Object().FindChild("PushView(Clone)"), nullptr);
  EXPECT_TRUE(log.Contains("bundle path refused"));
  EXPECT_EQ(OpenBundles("outside.respak"), 0);
}

TEST_F(Windows, TheBlackBackgroundAndTheBurstAreReachedFromScripts) {
  auto* holder = engine::SceneObject::Create("Holder", &mid->Object(), true);
  // A doubled scale and an offset on the holder would show in the copy's own values if the burst
  // were placed in world terms instead of local ones.
  holder->GetTransform().SetLocalScale({2, 2, 2});
  holder->GetTransform().SetAnchoredPosition({300, 200});
  Run(R"(
    bg = LuaCallVelk.GetMidCanvasBlackBg()
    LuaCallVelk.ShowBoom(SceneObject.Find("MidCanvas(Clone)/Holder"))
  )");
  EXPECT_EQ(Global<engine::SceneObject*>("bg"), mid->blackBg.Get());
  engine::SceneObject* boom = holder->FindChild("1003(Clone)");
  ASSERT_NE(boom, nullptr);
  // The picture's own size, the copy's own local layout under the holder.
  EXPECT_EQ(boom->GetTransform().SizeDelta(), (engine::Vector2{240, 240}));
  EXPECT_EQ(boom->GetTransform().AnchoredPosition(), (engine::Vector2{0, 0}));
  EXPECT_EQ(boom->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
  ASSERT_TRUE(boom->Get<engine::Image>());
  EXPECT_EQ(boom->Get<engine::Image>()->GetSprite()->name, "effect/1003");
}

TEST_F(Windows, ComponentsAreAddedByTheNamesOfTheClassesScriptsMayAdd) {
  struct Case {
    const char* name;
    std::function<bool(engine::SceneObject&)> added;
    bool warned;
  };
  // UiRect changes the transform and adds no component, so its row checks for both. The Rigidbody
  // row expects an untouched object and one log line that quotes the name.
  const std::vector<Case> cases = {
      {"Button", [](engine::SceneObject& o) { return o.Get<engine::Button>() != nullptr; }, false},
      {"LuaAction", [](engine::SceneObject& o) { return o.ComponentCount() == 1; }, false},
      {"UiRect", [](engine::SceneObject& o) { return o.GetTransform().HasUiRect() && o.ComponentCount() == 0; }, false},
      {"Rigidbody", [](engine::SceneObject& o) { return o.ComponentCount() == 0 && !o.GetTransform().HasUiRect(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each object gets a name of its own, because the script finds its target by name and earlier
    // targets are still there.
    auto* obj = engine::SceneObject::Create(std::string("Target") + c.name);
    log.Clear();
    Run(std::string("LuaCallVelk.AddComponent(SceneObject.Find(\"Target") + c.name + "\"), \"" + c.name + "\")");
    EXPECT_TRUE(c.added(*obj));
    EXPECT_EQ(log.Count(std::string("\"") + c.name + "\""), c.warned ? 1 : 0);
  }
  int errors = 0;
  // The log was cleared at the start of each round, so the entries counted here are those of the
  // last row, the unknown name.
  for (const auto& e : log.Entries()) errors += e.type == engine::LogType::Error;
  EXPECT_EQ(errors, 0) << "an unknown name is a warning, not an error";
}

TEST_F(Windows, APointIsInsideTheRectUpToItsEdges) {
  auto* image = engine::SceneObject::Create("Area", nullptr, true);
  image->GetTransform().SetSizeDelta({200, 100});
  image->GetTransform().SetPosition({500, 400, 0});  // x 400..600, y 350..450
  auto* pos = engine::SceneObject::Create("Finger");
  struct Case {
    engine::Vector3 at;
    bool inside;
  };
  // Points exactly on an edge or corner are inside, half a unit past the edge is outside, and z
  // plays no part, as the corner with z 7 shows. The last row mirrors the centre, so a test that
  // dropped the signs would fail.
  for (const Case& c : std::vector<Case>{{{500, 400, 0}, true},
                                         {{400, 350, 0}, true},
                                         {{600, 450, 7}, true},
                                         {{600.5f, 400, 0}, false},
                                         {{500, 349, 0}, false},
                                         {{-500, -400, 0}, false}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    pos->GetTransform().SetPosition(c.at);
    EXPECT_EQ(LuaCallVelk::MyRectangleContainsScreenPoint(image, pos), c.inside);
  }
  pos->GetTransform().SetPosition({450, 420, 0});
  Run(R"(inside = LuaCallVelk.MyRectangleContainsScreenPoint(SceneObject.Find("Area"), SceneObject.Find("Finger")))");
  EXPECT_TRUE(Global<bool>("inside"));
}

}  // namespace
