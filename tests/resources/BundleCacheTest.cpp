// The bundle cache: fixed names and paths, the three maps, their save and lookup rules and the two
// unloads.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "ResourcesWorld.h"
#include "resources/ABManager.h"

namespace {

using bingo::ABManager;
using bingo::ABName;

// Drives ABManager directly with bundles the fixture opens, and checks its state by lookups and by
// the log. Bundles live in dict by ABName, in addMoreDic by path, or in gameResDic by level and
// path, and GetABFromEachDic searches across all three. A save never replaces an entry, and a
// level save with a fixed path is diverted to dict. The two unloads close bundles and remove their
// entries, one for a whole level and one for a single fixed name. All this state is static, so the
// table of rules resets it before each row.
class BundleCache : public resourcestest::ResourcesWorld {};

TEST_F(BundleCache, EveryFixedPathMapsToItsNameAndNearMissesToNone) {
  // The published table, written out here so that a wrong path or number in the code's own table shows.
  struct Fixed {
    ABName value;
    int number;
    const char* name;
    const char* path;
  };
  // Names, numbers and paths cannot be derived from one another: Hall_LeftActive is stored in
  // activity.respak and HeadKuang in headimage.respak. A new fixed bundle therefore needs a full
  // row here as well as in the code's table.
  const Fixed fixed[] = {
      {ABName::Hall_PlayMainLine, 1, "Hall_PlayMainLine", "PlayMainline/playmainline.respak"},
      {ABName::Hall_Map, 2, "Hall_Map", "Common/Map/map.respak"},
      {ABName::Hall_LeftActive, 3, "Hall_LeftActive", "Common/Activity/activity.respak"},
      {ABName::Hall_BottomGame, 4, "Hall_BottomGame", "BottomGame/Asset/asset.respak"},
      {ABName::Icon, 5, "Icon", "Common/Icon/icon.respak"},
      {ABName::Item, 6, "Item", "Common/Item/item.respak"},
      {ABName::Achievement, 7, "Achievement", "Common/Achievement/achievement.respak"},
      {ABName::UserInfo, 8, "UserInfo", "UI/UIUserInfo/uiuserinfo.respak"},
      {ABName::Challenge, 9, "Challenge", "Common/Dailychallenge/dailychallenge.respak"},
      {ABName::HeadKuang, 10, "HeadKuang", "Common/HeadImage/headimage.respak"},
      {ABName::VipIcon, 11, "VipIcon", "Common/VIP/vip.respak"},
      {ABName::VipPrefab, 12, "VipPrefab", "UI/UIVip/uivip.respak"},
      {ABName::Shop, 13, "Shop", "UI/UIShop/uishop.respak"},
      {ABName::UIDailyAward, 14, "UIDailyAward", "UI/UIDailyAward/uidailyaward.respak"},
      {ABName::Pet, 15, "Pet", "Common/Pet/pet.respak"},
      {ABName::UIPetPrefab, 16, "UIPetPrefab", "UI/UIPet/uipet.respak"},
      {ABName::UIRankList, 17, "UIRankList", "UI/UIRank/uirank.respak"},
      {ABName::UIHoliday, 18, "UIHoliday", "UI/UIHoliday/uiholiday.respak"},
      {ABName::UIRecommend, 19, "UIRecommend", "UI/Recommend/recommend.respak"},
      {ABName::UIreconnection, 20, "UIreconnection", "UI/UIreconnection/uireconnection.respak"},
      {ABName::UINextVersion, 21, "UINextVersion", "UI/UINextVersion/uinextversion.respak"},
      {ABName::NextVersion, 22, "NextVersion", "Common/NextVersion/nextversion.respak"},
  };
  // Counts the test's own rows first, so that a dropped row cannot quietly shrink what the loop
  // covers. These 22 rows plus None must match the 23 entries of kABNames.
  ASSERT_EQ(std::size(fixed), 22u);
  EXPECT_EQ(bingo::kABNames.size(), 23u) << "None and the 22 fixed bundles";
  for (const Fixed& f : fixed) {
    SCOPED_TRACE(f.path);
    EXPECT_EQ(static_cast<int>(f.value), f.number);
    // Path to name and name to path are checked separately, so an error in either direction shows
    // up on its own row.
    EXPECT_EQ(ABManager::GetABNameFromABPath(f.path), f.value);
    EXPECT_EQ(bingo::ABNamePath(f.value), f.path);
    EXPECT_EQ(bingo::ABNameText(f.value), f.name);
  }
  struct Case {
    const char* path;
    ABName expected;
  };
  // The match is exact. The first row is the hit; a change of case, a missing extension, a leading
  // slash or a trailing space each turn the same path into None.
  const Case cases[] = {
      {"Common/Map/map.respak", ABName::Hall_Map},
      {"common/map/map.respak", ABName::None},
      {"Common/Map/map", ABName::None},
      {"/Common/Map/map.respak", ABName::None},
      {"Common/Map/map.respak ", ABName::None},
      {"", ABName::None},
      {"Game/Game7/icon.respak", ABName::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ABManager::GetABNameFromABPath(c.path), c.expected) << c.path;
  EXPECT_EQ(bingo::ABNamePath(ABName::None), "");
  // 23 is one past the last fixed number, so a value outside the table gives an empty path, just
  // as None does.
  EXPECT_EQ(bingo::ABNamePath(static_cast<ABName>(23)), "");
  EXPECT_EQ(bingo::ABNameText(ABName::UIreconnection), "UIreconnection");
}

// One row per rule: the cache state after the steps, checked by lookups.
TEST_F(BundleCache, SaveAndLookupRules) {
  struct Case {
    const char* rule;
    // The lambdas capture nothing, so the fixture is passed in to let them open test bundles.
    std::function<void(BundleCache&)> run;
  };
  const Case cases[] = {
      {"a second SaveAB under a cached name keeps the first bundle",
       [](BundleCache& t) {
         auto first = t.OpenTestBundle("first"), second = t.OpenTestBundle("second");
         ABManager::SaveAB(ABName::Shop, first);
         // Ignored by the cache: the name is taken, so callers that already use the first bundle
         // keep getting the same one.
         ABManager::SaveAB(ABName::Shop, second);
         EXPECT_EQ(ABManager::GetABWithABName(ABName::Shop), first);
         EXPECT_TRUE(ABManager::DicContainsAB(ABName::Shop));
         EXPECT_FALSE(ABManager::DicContainsAB(ABName::Pet));
         EXPECT_EQ(ABManager::GetABWithABName(ABName::Pet), nullptr);
       }},
      {"SaveAddMoreAB twice with one path keeps the first bundle",
       [](BundleCache& t) {
         auto first = t.OpenTestBundle("first"), second = t.OpenTestBundle("second");
         ABManager::SaveAddMoreAB("UI/Adv/adv.respak", first);
         ABManager::SaveAddMoreAB("UI/Adv/adv.respak", second);
         EXPECT_EQ(ABManager::GetABFromAddMoreDic("UI/Adv/adv.respak"), first);
         EXPECT_EQ(ABManager::addMoreDic.size(), 1u);
       }},
      {"a fixed path saved for a level lands in dict under its name",
       [](BundleCache& t) {
         auto ab = t.OpenTestBundle("icon");
         // The path maps to ABName::Icon, so level 7 plays no part in where the bundle is stored.
         // That is why the lookup for level 3 below finds it too, while gameResDic stays empty.
         ABManager::SaveGameResABWithLocalPath(7, "Common/Icon/icon.respak", ab);
         EXPECT_EQ(ABManager::GetABWithABName(ABName::Icon), ab);
         EXPECT_EQ(ABManager::GetGameResABWithLocalPath(7, "Common/Icon/icon.respak"), nullptr);
         EXPECT_TRUE(ABManager::gameResDic.empty());
         EXPECT_EQ(ABManager::GetABFromEachDic(7, "Common/Icon/icon.respak"), ab);
         EXPECT_EQ(ABManager::GetABFromEachDic(3, "Common/Icon/icon.respak"), ab);
       }},
      {"a level path saved twice keeps the first; other levels do not see it",
       [](BundleCache& t) {
         auto first = t.OpenTestBundle("first"), second = t.OpenTestBundle("second");
         ABManager::SaveGameResABWithLocalPath(7, "Game/Game7/a.respak", first);
         ABManager::SaveGameResABWithLocalPath(7, "Game/Game7/a.respak", second);
         // Entries are keyed by level and path together. The path is taken under 7 but free under
         // 8, so this save stores the second bundle there and level 7 keeps the first.
         ABManager::SaveGameResABWithLocalPath(8, "Game/Game7/a.respak", second);
         EXPECT_EQ(ABManager::GetGameResABWithLocalPath(7, "Game/Game7/a.respak"), first);
         EXPECT_EQ(ABManager::GetGameResABWithLocalPath(8, "Game/Game7/a.respak"), second);
         EXPECT_EQ(ABManager::GetGameResABWithLocalPath(9, "Game/Game7/a.respak"), nullptr);
       }},
      {"GetABFromEachDic prefers the path cache over the level's bundles",
       [](BundleCache& t) {
         auto shared = t.OpenTestBundle("shared"), level = t.OpenTestBundle("level");
         ABManager::SaveGameResABWithLocalPath(4, "X/x.respak", level);
         // Looked up before the path cache has an entry, to prove that the level's bundle can be
         // reached. The different answer after the next save is then due to precedence and not to
         // a miss.
         EXPECT_EQ(ABManager::GetABFromEachDic(4, "X/x.respak"), level);
         ABManager::SaveAddMoreAB("X/x.respak", shared);
         EXPECT_EQ(ABManager::GetABFromEachDic(4, "X/x.respak"), shared);
         EXPECT_EQ(ABManager::GetABFromEachDic(5, "Y/y.respak"), nullptr);
       }},
      {"a fixed path cached by path is still found when its name is not cached",
       [](BundleCache& t) {
         auto ab = t.OpenTestBundle("pet");
         // The path has a fixed name, but nothing was saved under that name with SaveAB. The
         // lookup must not give up when the name is absent from dict.
         ABManager::SaveAddMoreAB("Common/Pet/pet.respak", ab);
         EXPECT_EQ(ABManager::GetABFromEachDic(1, "Common/Pet/pet.respak"), ab);
       }},
      {"a null bundle is never cached",
       [](BundleCache&) {
         ABManager::SaveAB(ABName::Item, nullptr);
         ABManager::SaveAddMoreAB("A/a.respak", nullptr);
         // Not even an empty inner map may appear for level 2, which indexing the outer map before
         // checking for null would create; the check on gameResDic below would catch that.
         ABManager::SaveGameResABWithLocalPath(2, "B/b.respak", nullptr);
         EXPECT_FALSE(ABManager::DicContainsAB(ABName::Item));
         EXPECT_TRUE(ABManager::addMoreDic.empty());
         EXPECT_TRUE(ABManager::gameResDic.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // Entries left by earlier rows would break later ones; the last row, for example, expects
    // addMoreDic to be empty although two rows before it fill that map.
    ABManager::ResetForTests();
    c.run(*this);
  }
}

TEST_F(BundleCache, LeavingALevelClosesOnlyThatLevelsBundles) {
  auto a = OpenTestBundle("a"), b = OpenTestBundle("b"), other = OpenTestBundle("other"),
       fixed = OpenTestBundle("map");
  // Taken before the level is left and used again afterwards, to show that closing a bundle does
  // not invalidate assets already loaded from it.
  auto kept = a->Load<engine::Sprite>("pic");
  ASSERT_NE(kept, nullptr);
  ABManager::SaveGameResABWithLocalPath(7, "Game/Game7/a.respak", a);
  ABManager::SaveGameResABWithLocalPath(7, "Game/Game7/b.respak", b);
  ABManager::SaveGameResABWithLocalPath(8, "Game/Game8/a.respak", other);
  // Saved for level 7, but the fixed path sends it to dict, so leaving level 7 must neither close
  // it nor drop it.
  ABManager::SaveGameResABWithLocalPath(7, "Common/Map/map.respak", fixed);

  ABManager::DestoryGameResABWithGameId(7);

  EXPECT_EQ(ABManager::GetABFromEachDic(7, "Game/Game7/a.respak"), nullptr);
  EXPECT_EQ(ABManager::GetABFromEachDic(7, "Game/Game7/b.respak"), nullptr);
  // The level's own entry has to be gone, not merely emptied. count is used because it cannot
  // insert the key it looks for.
  EXPECT_EQ(ABManager::gameResDic.count(7), 0u);
  EXPECT_TRUE(a->IsClosed());
  EXPECT_TRUE(b->IsClosed());
  EXPECT_EQ(kept->NativeSize().x, 4);  // assets taken before stay usable
  EXPECT_EQ(ABManager::GetABFromEachDic(8, "Game/Game8/a.respak"), other);
  EXPECT_FALSE(other->IsClosed());
  EXPECT_EQ(ABManager::GetABFromEachDic(7, "Common/Map/map.respak"), fixed);
  EXPECT_FALSE(fixed->IsClosed());
  // The part shared by the unload log lines, up to the level number and "ab:"; the bundle's name
  // follows it. Counting this prefix gives one line for each bundle closed for level 7, so a and b
  // make 2, and a line for the fixed bundle would make it 3.
  const std::string line =
      "===============ABManager  230行   ab.Unload(false);根据关卡id 释放并从gameResDic中删除所有该关卡的AB包  gameId:7ab:";
  EXPECT_EQ(log.Count(line), 2);
  EXPECT_TRUE(log.Contains(line + "a"));
  EXPECT_TRUE(log.Contains(line + "b"));

  // Without this the two lines from the first call would be counted below. Leaving a level again,
  // or leaving one that never had bundles, must do nothing and log nothing.
  log.Clear();
  ABManager::DestoryGameResABWithGameId(7);
  ABManager::DestoryGameResABWithGameId(99);
  EXPECT_EQ(log.Count("ABManager"), 0);
}

TEST_F(BundleCache, UnloadingAFixedNameClosesItAndLogsTheMap) {
  auto shop = OpenTestBundle("uishop"), icon = OpenTestBundle("icon");
  ABManager::SaveAB(ABName::Shop, shop);
  ABManager::SaveAB(ABName::Icon, icon);
  ABManager::DestoryABWithABName(ABName::Shop);
  EXPECT_FALSE(ABManager::DicContainsAB(ABName::Shop));
  EXPECT_TRUE(shop->IsClosed());
  EXPECT_FALSE(icon->IsClosed());
  // The logged map pairs each name's text with the name of its bundle, so the entry saved under
  // ABName::Icon and opened as "icon" reads Icon=icon.
  EXPECT_TRUE(log.Contains("ABManager dict: Icon=icon"));

  log.Clear();
  // The name is no longer cached, so the call returns without logging the map again and leaves the
  // Icon entry alone.
  ABManager::DestoryABWithABName(ABName::Shop);
  EXPECT_EQ(log.Count("ABManager"), 0);
  EXPECT_EQ(ABManager::GetABWithABName(ABName::Icon), icon);
}

}  // namespace
