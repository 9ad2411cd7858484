// The script API's map-point functions: setting up a level point a script has placed, drawing the
// picture badges of the points of a map, and a level's rewards and finished picture rows. The picture
// layout and the owned pieces (GetPicRowsAndColumns, GetPicsArr) live with the tables and the player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/scene/SceneObject.h"

namespace bingo::LuaCallVelk {

// A placed level point from its row: scale, lock marks, icon, names, coming-soon state, server
// address and join flag. The point is not moved; its own set-up runs when it first runs.
void HandleGamePoint(std::shared_ptr<BigMapModel> model, engine::SceneObject* pointObj, float scale);
// The picture badge of every level point on the map whose scroll view is on BgScrollView.
void RefreshHallMapPicProgressFromPlayerData(engine::SceneObject* BgScrollView);
// Draws (or, with isShowPicProgress false, hides) the picture badge of one point.
void HandlePointObj(engine::SceneObject* pointObj, bool isShowPicProgress);
// A new root object "pintuImage" with an image of that size anchored at the top-left corner.
engine::SceneObject* CreatePinTuImage(float posX, float posY, float wid, float height);
std::optional<std::vector<BigMapReward>> GetRowProgressRewardArr(std::int32_t gameId, std::int32_t row);
std::optional<std::vector<BigMapReward>> GetCompleteRewardArr(std::int32_t gameId);
std::vector<std::int32_t> GetFinshRow(std::int32_t gameId);

}  // namespace bingo::LuaCallVelk
