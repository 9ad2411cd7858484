/*
 * Subscribes the send page to two server answers, one about friends who already got a gift and one
 * about gifts sent by friends, and unsubscribes it when the component is destroyed. The flag
 * registered_ pairs the two steps. Register exposes the page's references, selection state and
 * button operations by name.
 */
#include "hall_ui/Friend_SendGift.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"

namespace bingo {

namespace {

// The helper is shared by OnCreate and OnDestroy, so a changed name or method cannot make the
// removal differ from the registration.
PackageEventHandler HasSentHandler(Friend_SendGift* self) {
  return PackageEventHandler::Of(self, "GetHasSendGiftFriends", &Friend_SendGift::GetHasSendGiftFriends);
}
PackageEventHandler SentHandler(Friend_SendGift* self) {
  return PackageEventHandler::Of(self, "GetGift_FriendsSend", &Friend_SendGift::GetGift_FriendsSend);
}

}  // namespace

void Friend_SendGift::OnCreate() {
  NetEventHandler::AddNetEvent(PackCommand::SC_GetHasSendGiftFriends, HasSentHandler(this));
  // Friend_CollectGift listens to the same command under the same handler name; the two
  // registrations differ in their owner and method.
  NetEventHandler::AddNetEvent(PackCommand::SC_GetGift_FriendsSend, SentHandler(this));
  registered_ = true;
}

void Friend_SendGift::OnDestroy() {
  // Destroying a component whose OnCreate never ran leaves the event table alone.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetHasSendGiftFriends, HasSentHandler(this));
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetGift_FriendsSend, SentHandler(this));
  // Cleared so that another OnDestroy does not remove the handlers twice.
  registered_ = false;
}

void Friend_SendGift::OnGotFBFriendInGame(const std::string& result) { engine::Log::Info(result); }

void Friend_SendGift::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Ends a repeated call before the fields and operations are added again.
  if (registry.Find("Friend_SendGift")) return;
  registry.Register<Friend_SendGift>("Friend_SendGift", "Behaviour")
      .Field("ticketBtn", &Friend_SendGift::ticketBtn)
      .Field("powerBtn", &Friend_SendGift::powerBtn)
      .Field("index", &Friend_SendGift::index)
      .Field("FriendView", &Friend_SendGift::FriendView)
      .Field("hasSendGiftFBId_Arr", &Friend_SendGift::hasSendGiftFBId_Arr)
      .Field("isGetHasSendGiftFBIdFromServer", &Friend_SendGift::isGetHasSendGiftFBIdFromServer)
      .Field("ItemPrefabObj", &Friend_SendGift::ItemPrefabObj)
      .Field("ScrollContentObj", &Friend_SendGift::ScrollContentObj)
      .Field("SendBtn", &Friend_SendGift::SendBtn)
      .Field("select_type", &Friend_SendGift::select_type)
      .Field("SelectAllBtn", &Friend_SendGift::SelectAllBtn)
      .Field("SelectSp", &Friend_SendGift::SelectSp)
      .Field("UnSelectSp", &Friend_SendGift::UnSelectSp)
      .Field("SendSuccessModel", &Friend_SendGift::SendSuccessModel)
      .Field("SendSuccessModel_CloseBtn", &Friend_SendGift::SendSuccessModel_CloseBtn)
      .Operation("AddTestData", &Friend_SendGift::AddTestData)
      .Operation("TicketBtnClick", &Friend_SendGift::TicketBtnClick)
      .Operation("PowerBtnClick", &Friend_SendGift::PowerBtnClick)
      .Operation("SendBtnClick", &Friend_SendGift::SendBtnClick)
      .Operation("SelectAllBtnClick", &Friend_SendGift::SelectAllBtnClick)
      .Operation("ShowFriendsView", &Friend_SendGift::ShowFriendsView);
}

}  // namespace bingo
