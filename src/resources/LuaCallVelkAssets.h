// The script API's bundle-asset getters. Compiled screens call them by these names too. Every getter
// tries the bundle cache first and otherwise opens the bundle file of the persistent data folder
// synchronously, so each bundle is opened at most once while it stays cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Assets.h"

namespace bingo::LuaCallVelk {

// The asset of that name and kind from the bundle at path (relative to the persistent data folder), or
// null. gameId 0 stands for Player::gameId. A newly opened bundle is cached under its ABName for a fixed
// path, by path when isMoreDic is set, else under the game.
std::shared_ptr<engine::Asset> GetAssetFromAB(const std::string& path, const std::string& AssetName,
                                              engine::AssetKind type, int32_t gameId, bool isMoreDic);

std::shared_ptr<engine::Sprite> GetItemImage(const std::string& imageName);
std::shared_ptr<engine::Sprite> GetIconImage(const std::string& imageName);
std::shared_ptr<engine::Sprite> GetPetImage(const std::string& imageName);
std::shared_ptr<engine::Sprite> GetAchievementImage(const std::string& imageTypeName);
std::shared_ptr<engine::Sprite> GetDailychallengeImage(const std::string& imageTypeName);
std::shared_ptr<engine::Sprite> GetHeadKuangImage(const std::string& imageTypeName);
std::shared_ptr<engine::Sprite> GetVipIconImage(const std::string& imageTypeName);

// From the bundle named by the map-table row of gameid, searched and cached like GetAssetFromAB with
// game 0 and isMoreDic set; null without a row.
std::shared_ptr<engine::Sprite> GetThumbnailIconImage(const std::string& imageName, int32_t gameid);

}  // namespace bingo::LuaCallVelk
