/*
 * Resolves a bundle file and an asset name to a loaded asset, keeping opened bundles in ABManager.
 * The getters for one fixed bundle go through FixedBundleSprite, which works by ABName;
 * GetAssetFromAB takes a free path and chooses where to cache the bundle. On a cache miss both use
 * OpenLocalBundle, the one place where a path becomes a file. A failed open is not cached, so the
 * next call for the same bundle tries the disk again.
 */
#include "resources/LuaCallVelkAssets.h"

#include "config/csvBigMapModel.h"
#include "engine/scene/Bundle.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "network/Player.h"
#include "resources/ABManager.h"

namespace bingo::LuaCallVelk {

namespace {

// Paths come from scripts and table cells: they are confined to the persistent data folder.
ABManager::AB OpenLocalBundle(const std::string& path, std::string_view caller) {
  // A refused path is logged as an error and a bundle that does not open as a warning, but both
  // give null, so callers need only one test.
  std::string why;
  auto file = engine::SafeJoin(engine::Folders::Persistent(), path, &why);
  if (!file) {
    engine::Log::Error(std::string(caller) + ": bundle path refused (" + why + "): " + path);
    return nullptr;
  }
  std::string error;
  auto ab = engine::Bundle::Open(*file, &error);
  if (!ab) engine::Log::Warning(std::string(caller) + ": bundle not loaded: " + path);
  return ab;
}

std::shared_ptr<engine::Sprite> FixedBundleSprite(ABName name, const std::string& imageName, std::string_view caller) {
  if (!ABManager::DicContainsAB(name)) {
    auto ab = OpenLocalBundle(std::string(ABNamePath(name)), caller);
    if (!ab) return nullptr;
    ABManager::SaveAB(name, std::move(ab));
  }
  // The bundle was moved into the cache above, so it is read back from there, and the first call
  // takes the same way as later ones.
  auto ab = ABManager::GetABWithABName(name);
  return ab ? ab->Load<engine::Sprite>(imageName) : nullptr;
}

}  // namespace

std::shared_ptr<engine::Asset> GetAssetFromAB(const std::string& path, const std::string& AssetName,
                                              engine::AssetKind type, int32_t gameId, bool isMoreDic) {
  // Resolved before the search, so that the lookup and a later save use the same game number.
  if (gameId == 0) gameId = Player::gameId;
  ABManager::AB ab = ABManager::GetABFromEachDic(gameId, path);
  if (!ab) {
    ab = OpenLocalBundle(path, "GetAssetFromAB");
    if (!ab) return nullptr;
    ABName fixed = ABManager::GetABNameFromABPath(path);
    // A fixed path wins over isMoreDic: even with the flag set, such a bundle goes under its
    // ABName, where FixedBundleSprite looks for it too.
    if (fixed != ABName::None)
      ABManager::SaveAB(fixed, ab);
    else if (isMoreDic)
      ABManager::SaveAddMoreAB(path, ab);
    else
      ABManager::SaveGameResABWithLocalPath(gameId, path, ab);
  }
  return ab->Load(AssetName, type);
}

std::shared_ptr<engine::Sprite> GetItemImage(const std::string& imageName) {
  return FixedBundleSprite(ABName::Item, imageName, "GetItemImage");
}
std::shared_ptr<engine::Sprite> GetIconImage(const std::string& imageName) {
  return FixedBundleSprite(ABName::Icon, imageName, "GetIconImage");
}
std::shared_ptr<engine::Sprite> GetPetImage(const std::string& imageName) {
  return FixedBundleSprite(ABName::Pet, imageName, "GetPetImage");
}
std::shared_ptr<engine::Sprite> GetAchievementImage(const std::string& imageTypeName) {
  return FixedBundleSprite(ABName::Achievement, imageTypeName, "GetAchievementImage");
}
std::shared_ptr<engine::Sprite> GetDailychallengeImage(const std::string& imageTypeName) {
  return FixedBundleSprite(ABName::Challenge, imageTypeName, "GetDailychallengeImage");
}
std::shared_ptr<engine::Sprite> GetHeadKuangImage(const std::string& imageTypeName) {
  return FixedBundleSprite(ABName::HeadKuang, imageTypeName, "GetHeadKuangImage");
}
std::shared_ptr<engine::Sprite> GetVipIconImage(const std::string& imageTypeName) {
  return FixedBundleSprite(ABName::VipIcon, imageTypeName, "GetVipIconImage");
}

std::shared_ptr<engine::Sprite> GetThumbnailIconImage(const std::string& imageName, int32_t gameid) {
  auto row = csvBigMapModel::GetBigMapData(gameid);
  if (!row) return nullptr;
  // The cast gives null both for a null asset and for one that is not a sprite.
  return std::dynamic_pointer_cast<engine::Sprite>(
      GetAssetFromAB(row->IconAndSuoLueABPath, imageName, engine::AssetKind::Sprite, 0, true));
}

}  // namespace bingo::LuaCallVelk
