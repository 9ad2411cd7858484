// The script API's bundle-asset getters: where a newly opened bundle is cached, that each bundle is
// opened at most once, missing files and assets, and paths that would leave the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "ResourcesWorld.h"
#include "config/csvBigMapModel.h"
#include "engine/scene/Template.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace {

using bingo::ABManager;
using bingo::ABName;
namespace api = bingo::LuaCallVelk;

// Calls the C++ getters on bundles written to the persistent folder, then looks into ABManager's
// maps to see where each bundle was cached. The maps are static: dict is keyed by fixed name,
// addMoreDic by path, and gameResDic by level and then path. Player::gameId supplies the level
// when a caller passes 0. The two tests that run a table of getters or paths reset the manager for
// each row, and they delete the file after the first call to prove that later answers come from
// the cached bundle.
class AssetGetters : public resourcestest::ResourcesWorld {};

TEST_F(AssetGetters, GetAssetFromABCachesANewBundleWhereItsPathBelongs) {
  // One call and the lookup that must find its bundle afterwards. gameId is the argument passed to
  // the getter, while currentGame is what Player::gameId holds during the call.
  struct Case {
    const char* path;
    int gameId;
    bool isMoreDic;
    int currentGame;
    // Where the bundle must be afterwards.
    std::function<ABManager::AB()> cached;
  };
  // The rows show how the cache is chosen. A fixed path goes to dict whatever the flag or level.
  // Any other path goes to addMoreDic when isMoreDic is true, and to a level's map when it is
  // false. There gameId 0 means the current level, so row four lands under 5, while row five lands
  // under the given 9 although 5 is current.
  const Case cases[] = {
      {"Common/Icon/icon.respak", 0, true, 1, [] { return ABManager::GetABWithABName(ABName::Icon); }},
      {"Common/Icon/icon.respak", 5, false, 1, [] { return ABManager::GetABWithABName(ABName::Icon); }},
      {"Game/Shared/extra.respak", 0, true, 1, [] { return ABManager::GetABFromAddMoreDic("Game/Shared/extra.respak"); }},
      {"Game/Game5/level.respak", 0, false, 5,
       [] { return ABManager::GetGameResABWithLocalPath(5, "Game/Game5/level.respak"); }},
      {"Game/Game9/level.respak", 9, false, 5,
       [] { return ABManager::GetGameResABWithLocalPath(9, "Game/Game9/level.respak"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The first two rows share a path, so without this the second would be served from the first
    // row's cache and would not test the save at all.
    ABManager::ResetForTests();
    bingo::Player::gameId = c.currentGame;
    auto file = WritePersistentBundle(c.path);
    auto pic = api::GetAssetFromAB(c.path, "pic", engine::AssetKind::Sprite, c.gameId, c.isMoreDic);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Kind(), engine::AssetKind::Sprite);
    auto ab = c.cached();
    ASSERT_NE(ab, nullptr);
    // gameResDic holds one map per level, so the sizes of the inner maps are added up rather than
    // the number of levels. A total of 1 together with the successful lookup rules out a second
    // entry elsewhere.
    size_t entries = ABManager::dict.size() + ABManager::addMoreDic.size();
    for (const auto& [id, m] : ABManager::gameResDic) entries += m.size();
    EXPECT_EQ(entries, 1u) << "cached in exactly one place";

    // Served from the cache once the file is gone; the same asset object comes back.
    std::filesystem::remove(file);
    EXPECT_EQ(api::GetAssetFromAB(c.path, "pic", engine::AssetKind::Sprite, c.gameId, c.isMoreDic), pic);
    // "Panel" was not asked for before the file was removed, so this also shows that the cached
    // bundle is still open and can load further assets.
    auto panel = api::GetAssetFromAB(c.path, "Panel", engine::AssetKind::Template, c.gameId, c.isMoreDic);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<engine::TemplateAsset>(panel), nullptr);
  }
}

TEST_F(AssetGetters, ALevelsBundleIsOpenedAgainAfterTheLevelIsLeft) {
  bingo::Player::gameId = 6;
  WritePersistentBundle("Game/Game6/level.respak");
  auto first = api::GetAssetFromAB("Game/Game6/level.respak", "pic", engine::AssetKind::Sprite, 0, false);
  ASSERT_NE(first, nullptr);
  // Holding this pointer keeps the old bundle object alive after the manager drops it. IsClosed
  // can then be read, and the new bundle cannot reuse the same address, which would spoil the
  // comparison at the end.
  auto cached = ABManager::GetGameResABWithLocalPath(6, "Game/Game6/level.respak");
  ASSERT_NE(cached, nullptr);
  ABManager::DestoryGameResABWithGameId(bingo::Player::gameId);
  EXPECT_TRUE(cached->IsClosed());
  auto again = api::GetAssetFromAB("Game/Game6/level.respak", "pic", engine::AssetKind::Sprite, 0, false);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first) << "from a new open of the file";
  EXPECT_NE(ABManager::GetGameResABWithLocalPath(6, "Game/Game6/level.respak"), cached);
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Sprite>(first)->NativeSize().x, 4) << "the old asset stays usable";
}

TEST_F(AssetGetters, MissingFilesAssetsAndKindsGiveNothing) {
  EXPECT_EQ(api::GetAssetFromAB("Game/Game1/none.respak", "pic", engine::AssetKind::Sprite, 0, true), nullptr);
  EXPECT_EQ(api::GetAssetFromAB("Common/Pet/pet.respak", "pic", engine::AssetKind::Sprite, 0, false), nullptr);
  // A failed open must leave no entry in any map, whether the path is free or fixed, so that a
  // later call can still find a file that has since arrived.
  EXPECT_TRUE(ABManager::dict.empty());
  EXPECT_TRUE(ABManager::addMoreDic.empty());
  EXPECT_TRUE(ABManager::gameResDic.empty());

  // A bundle without the asset stays cached.
  WritePersistentBundle("Game/Game1/level.respak");
  // Passing gameId 0 caches the bundle under the current level, which this test expects to be 1,
  // as the lookup below shows.
  EXPECT_EQ(api::GetAssetFromAB("Game/Game1/level.respak", "absent", engine::AssetKind::Sprite, 0, false), nullptr);
  // "pic" exists, but as a sprite; asking for another kind gives null instead of an asset of the
  // wrong type.
  EXPECT_EQ(api::GetAssetFromAB("Game/Game1/level.respak", "pic", engine::AssetKind::Audio, 0, false), nullptr);
  EXPECT_NE(ABManager::GetGameResABWithLocalPath(1, "Game/Game1/level.respak"), nullptr);

  // A file that is not a bundle fails like a missing one.
  std::filesystem::create_directories(persistent / "Game/Game1");
  { std::ofstream(persistent / "Game/Game1/broken.respak") << "not a zip"; }
  EXPECT_EQ(api::GetAssetFromAB("Game/Game1/broken.respak", "pic", engine::AssetKind::Sprite, 0, true), nullptr);
  EXPECT_EQ(ABManager::GetABFromAddMoreDic("Game/Game1/broken.respak"), nullptr);
}

TEST_F(AssetGetters, PathsLeavingTheDataFolderAreRefused) {
  // A valid bundle waits at every place an escaping path could reach.
  WritePersistentBundle("../outside.respak");
  WritePersistentBundle("a/b.respak");
  // In turn: one step up, one step down followed by two up, a backslash, a doubled slash, an empty
  // path and an absolute path. The backslash and doubled slash forms stay inside the folder but
  // are refused as well.
  const std::string paths[] = {"../outside.respak", "a/../../outside.respak", "a\\b.respak", "a//b.respak", "",
                               (temp->Path() / "outside.respak").string()};
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    // A missing file also returns null, so the log line is what proves a refusal. Clearing the log
    // for each path keeps an earlier refusal from counting.
    log.Clear();
    EXPECT_EQ(api::GetAssetFromAB(p, "pic", engine::AssetKind::Sprite, 0, true), nullptr);
    EXPECT_TRUE(log.Contains("GetAssetFromAB: bundle path refused (")) << p;
  }
  // The length 12 is the 10 characters of "a/b.respak", the NUL and the "x". Code that treated the
  // path as a C string would stop at the NUL and open the real bundle of that name.
  std::string nul("a/b.respak\0x", 12);
  EXPECT_EQ(api::GetAssetFromAB(nul, "pic", engine::AssetKind::Sprite, 0, true), nullptr);
  EXPECT_TRUE(ABManager::addMoreDic.empty());
  EXPECT_TRUE(ABManager::gameResDic.empty());
  // The same bundle by a proper path loads.
  EXPECT_NE(api::GetAssetFromAB("a/b.respak", "pic", engine::AssetKind::Sprite, 0, true), nullptr);
}

TEST_F(AssetGetters, PictureGettersOpenTheirFixedBundleOnce) {
  struct Case {
    const char* getter;
    std::shared_ptr<engine::Sprite> (*fn)(const std::string&);
    ABName name;
  };
  const Case cases[] = {
      {"GetItemImage", &api::GetItemImage, ABName::Item},
      {"GetIconImage", &api::GetIconImage, ABName::Icon},
      {"GetPetImage", &api::GetPetImage, ABName::Pet},
      {"GetAchievementImage", &api::GetAchievementImage, ABName::Achievement},
      {"GetDailychallengeImage", &api::GetDailychallengeImage, ABName::Challenge},
      {"GetHeadKuangImage", &api::GetHeadKuangImage, ABName::HeadKuang},
      {"GetVipIconImage", &api::GetVipIconImage, ABName::VipIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.getter);
    ABManager::ResetForTests();
    std::string path(bingo::ABNamePath(c.name));
    // Asking too early must leave nothing behind: the same getter has to succeed as soon as the
    // file is written below.
    EXPECT_EQ(c.fn("pic"), nullptr) << "no file yet";
    EXPECT_FALSE(ABManager::DicContainsAB(c.name));

    auto file = WritePersistentBundle(path);
    auto pic = c.fn("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->NativeSize().x, 4);
    auto ab = ABManager::GetABWithABName(c.name);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ABManager::dict.size(), 1u);

    // From here only the cached bundle can answer. "pic" must be the very same object, and "other"
    // is a picture not requested before the file was removed.
    std::filesystem::remove(file);
    EXPECT_EQ(c.fn("pic"), pic);
    EXPECT_NE(c.fn("other"), nullptr);
    EXPECT_EQ(c.fn("absent"), nullptr);
    EXPECT_EQ(ABManager::GetABWithABName(c.name), ab) << "a missing picture keeps the bundle cached";
  }
}

TEST_F(AssetGetters, ThumbnailComesFromTheMapRowsBundleCachedByPath) {
  auto row = std::make_shared<bingo::BigMapModel>();
  // The caller passes only a picture name and a map id; the bundle's path comes from the row
  // stored under that id.
  row->IconAndSuoLueABPath = "Game/Game3/thumb.respak";
  bingo::csvBigMapModel::dict.Set(3, row);
  WritePersistentBundle("Game/Game3/thumb.respak");

  EXPECT_EQ(api::GetThumbnailIconImage("pic", 4), nullptr) << "no row";
  auto pic = api::GetThumbnailIconImage("pic", 3);
  ASSERT_NE(pic, nullptr);
  EXPECT_NE(ABManager::GetABFromAddMoreDic("Game/Game3/thumb.respak"), nullptr);
  // Although the path lies under Game/Game3, the bundle is cached by path and not among level 3's
  // bundles.
  EXPECT_TRUE(ABManager::gameResDic.empty());
  EXPECT_EQ(api::GetThumbnailIconImage("absent", 3), nullptr);
}

}  // namespace
