/*
 * Gives scripts free functions that dress the hall map's level points and read their rewards.
 * HandleGamePoint applies a table row to a point: scale, lock marks, icon, names and server
 * address. RefreshHallMapPicProgressFromPlayerData walks the scroll content and passes each point
 * to HandlePointObj, which compares the player's picture count with the table's total. Both work
 * through the point's CheckpointClick component, and the reward and row queries at the end just
 * forward.
 */
#include "hall_map/LuaCallVelkMap.h"

#include <string>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_map/HallMapParts.h"
#include "network/Player.h"

namespace bingo::LuaCallVelk {

void HandleGamePoint(std::shared_ptr<BigMapModel> model, engine::SceneObject* pointObj, float scale) {
  if (!model || !pointObj) {
    engine::Log::Warning("HandleGamePoint: no row or no point object");
    return;
  }
  pointObj->GetTransform().SetLocalScale({scale, scale, scale});
  // Reaching the unlock level is enough: with Level_unlock 5, level 4 is locked and level 5 is
  // open.
  const bool locked = Player::level < model->Level_unlock;
  if (locked) {
    engine::SceneObject* lockImage = map_parts::DirectChild(pointObj, "LockImage");
    engine::SceneObject* iconButton = map_parts::DirectChild(pointObj, "IconButton");
    engine::SceneObject* bottomLock = map_parts::DirectChild(iconButton, "BottomLockModel");
    // A row with 999 gets no lock marks here; it is given the coming-soon state further down
    // instead.
    if (model->Level_unlock != 999) {
      map_parts::SetActive(lockImage, true);
      map_parts::SetActive(bottomLock, true);
    }
    engine::SceneObject* star = map_parts::DirectChild(bottomLock, "StarImage");
    map_parts::SetText(map_parts::DirectChild(star, "UnlockLevelText"), std::to_string(model->Level_unlock));
    map_parts::HidePointNumImages(*pointObj);
  }
  // Without a sprite the point keeps the icon it has and the remaining steps still run. For Id 7
  // the name is "7_icon_1" when locked and "7_icon_0" when open.
  if (auto sprite = map_parts::PointSprite(model->IconAndSuoLueABPath, map_parts::IconName(model->Id, locked),
                                           "HandleGamePoint"))
    map_parts::SetIconButtonSprite(*pointObj, sprite, true);
  auto* point = pointObj->Get<CheckpointClick>();
  // By now the scale, lock marks and icon are already applied; only the names, server address and
  // join flag depend on the component.
  if (!point) {
    engine::Log::Warning("HandleGamePoint: " + pointObj->Name() + " carries no CheckpointClick");
    return;
  }
  map_parts::FillPointNames(*point, model);
  if (model->Level_unlock == 999) point->ShowComingSoonState();
  map_parts::ApplyServerAddress(*point, *model);
  // The flag is only ever cleared here; an open point keeps the value it had.
  if (locked) point->theLevelAllowToJoinGame = false;
}

void RefreshHallMapPicProgressFromPlayerData(engine::SceneObject* BgScrollView) {
  // A game missing from the counts is taken as 0 pictures, so running before the server's counts
  // arrive would show progress as nothing owned.
  if (!Player::hasGetPictrueCountFromServer || !BgScrollView) return;
  auto* scroll = BgScrollView->Get<engine::ScrollPanel>();
  if (!scroll || !scroll->content) return;
  engine::SceneObject* content = scroll->content.Get();
  for (int i = 0; i < content->ChildCount(); ++i) {
    engine::SceneObject* child = content->Child(i);
    // Matching the prefix also accepts points whose names carry a suffix after the template's.
    if (child->Name().starts_with("GamePointModel")) HandlePointObj(child, true);
  }
}

void HandlePointObj(engine::SceneObject* pointObj, bool isShowPicProgress) {
  auto* point = pointObj ? pointObj->Get<CheckpointClick>() : nullptr;
  if (!point) return;
  const int32_t gameId = point->gameId;
  const int32_t* total = csvBigMapModel::scaleID.Find(gameId);
  // A game without a total has nothing to compare with, so its point is logged and left as it is.
  if (!total) {
    engine::Log::Info("csvBigMapModel.scaleID  不包含gamePointId:" + std::to_string(gameId));
    return;
  }
  auto ownedAt = Player::pictureCountDict.find(gameId);
  const int32_t owned = ownedAt == Player::pictureCountDict.end() ? 0 : ownedAt->second;

  engine::SceneObject* countText = nullptr;
  engine::SceneObject* mark = nullptr;
  engine::SceneObject* picture = nullptr;
  pointObj->ForEachDescendant([&](engine::SceneObject& o) {
    const std::string& name = o.Name();
    if (name == "ProgressText") {
      countText = &o;
    } else if (name == "CompleteImage") {
      mark = &o;
    } else if (name == "PointNumImage") {
      picture = map_parts::DirectChild(&o, "PicImage");
      // A "CompleteImage" directly under "PointNumImage" serves only while no mark has been found;
      // one visited later in its own right replaces it.
      if (!mark) mark = map_parts::DirectChild(&o, "CompleteImage");
    }
  });
  if (!countText || !mark) return;

  // With a total of 12, owning 5 shows "5/12", while owning 12 swaps the text and picture for the
  // completion mark.
  if (*total > owned) {
    map_parts::SetText(countText, engine::Format("{0}/{1}", owned, *total));
  } else if (*total == owned) {
    countText->SetActive(false);
    mark->SetActive(true);
    map_parts::SetActive(picture, false);
  }
  // Has to come last, as it hides again what the completed case may just have shown.
  if (!isShowPicProgress) {
    countText->SetActive(false);
    mark->SetActive(false);
    map_parts::SetActive(picture, false);
  }
}

engine::SceneObject* CreatePinTuImage(float posX, float posY, float wid, float height) {
  engine::SceneObject* obj = engine::SceneObject::Create("pintuImage", nullptr, true);
  obj->Add<engine::Image>();
  engine::Transform& t = obj->GetTransform();
  // Both anchors meet in one point, so the size delta is the image's own width and height.
  t.SetAnchorMin({0, 1});
  t.SetAnchorMax({0, 1});
  t.SetSizeDelta({wid, height});
  t.SetAnchoredPosition({posX, posY});
  return obj;
}

// The optional is passed on as it comes, so callers must tell no value from an empty list.
std::optional<std::vector<BigMapReward>> GetRowProgressRewardArr(std::int32_t gameId, std::int32_t row) {
  return csvBigMapModel::GetRowProgressRewardArr(gameId, row);
}

std::optional<std::vector<BigMapReward>> GetCompleteRewardArr(std::int32_t gameId) {
  return csvBigMapModel::GetCompleteRewardArr(gameId);
}

std::vector<std::int32_t> GetFinshRow(std::int32_t gameId) { return Player::GetFinshRow(gameId); }

}  // namespace bingo::LuaCallVelk
