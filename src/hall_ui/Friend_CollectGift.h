// The collect page of the friends window. The friend-gift feature is not built yet: the page keeps its
// records, fields and registrations for 367 and 371, and its operations and handlers are empty.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "network/Package.h"

namespace bingo {

// A received gift of the collect page.
struct ShowGiftModel {
  int32_t id = 0;
  std::string fbId;  // the sender's social id
  int32_t itemType = 0;
  int32_t itemNum = 0;
};

class Friend_CollectGift : public engine::Behaviour {
 public:
  std::map<std::shared_ptr<ShowGiftModel>, engine::Ref<engine::SceneObject>> ShowGiftDic;
  engine::Ref<engine::SceneObject> ItemPrefabObj;
  engine::Ref<engine::SceneObject> ContentObj;
  std::shared_ptr<engine::Sprite> ticketSp;
  std::shared_ptr<engine::Sprite> powerSp;
  engine::Ref<engine::SceneObject> CollectTipsModel;
  engine::Ref<engine::Button> CollectTipsModel_CloseBtn;
  engine::Ref<engine::SceneObject> CollectTipsModel_TicketModel;
  engine::Ref<engine::SceneObject> CollectTipsModel_PowerModel;
  engine::Ref<engine::Button> collectAllBtn;

  void ShowTestView() {}
  void AddItemWithShowModel(const std::shared_ptr<ShowGiftModel>&) {}
  void CollectOne(const std::shared_ptr<ShowGiftModel>&) {}
  void CollectAllBtnClick() {}
  void SetCollectTipsModelData(int32_t, int32_t) {}

  void GetGiftList(const std::shared_ptr<Package>&) {}          // 371
  void GetGift_FriendsSend(const std::shared_ptr<Package>&) {}  // 367

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
