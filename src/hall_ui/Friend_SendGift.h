// The send page of the friends window. The friend-gift feature is not built yet: the page keeps its
// records, fields and registrations for 367 and 369, and its operations and handlers are empty.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "network/Package.h"

namespace bingo {

// A friend row of the send page.
struct SendGiftModel {
  std::string fbId;  // the friend's social id
  bool isSelect = false;
  engine::Ref<engine::SceneObject> itemObj;  // the row
};

class Friend_SendGift : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> ticketBtn;
  engine::Ref<engine::Button> powerBtn;
  int32_t index = 0;
  engine::Ref<engine::SceneObject> FriendView;
  std::vector<std::string> hasSendGiftFBId_Arr;
  bool isGetHasSendGiftFBIdFromServer = false;
  std::map<std::shared_ptr<SendGiftModel>, engine::Ref<engine::SceneObject>> ShowDic;
  engine::Ref<engine::SceneObject> ItemPrefabObj;
  engine::Ref<engine::SceneObject> ScrollContentObj;
  engine::Ref<engine::Button> SendBtn;
  int32_t select_type = 0;
  engine::Ref<engine::Button> SelectAllBtn;
  std::shared_ptr<engine::Sprite> SelectSp;
  std::shared_ptr<engine::Sprite> UnSelectSp;
  engine::Ref<engine::SceneObject> SendSuccessModel;
  engine::Ref<engine::Button> SendSuccessModel_CloseBtn;
  std::vector<std::shared_ptr<SendGiftModel>> SendGiftArr;

  void AddTestData() {}
  void TicketBtnClick() {}
  void PowerBtnClick() {}
  void SendBtnClick() {}
  void SelectAllBtnClick() {}
  void ShowFriendsView() {}
  void AddItemWithShowModel(const std::shared_ptr<SendGiftModel>&) {}
  void RefreshSelectState(const std::shared_ptr<SendGiftModel>&, engine::SceneObject*) {}
  // Logs the answer.
  void OnGotFBFriendInGame(const std::string& result);

  void GetHasSendGiftFriends(const std::shared_ptr<Package>&) {}  // 369
  void GetGift_FriendsSend(const std::shared_ptr<Package>&) {}    // 367

  void OnCreate() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
