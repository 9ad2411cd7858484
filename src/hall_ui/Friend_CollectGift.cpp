/*
 * Ties the collect page to the two gift answers of the server for as long as the component lives.
 * OnCreate adds the handlers and OnDestroy removes them, both through the same helpers.
 */
#include "hall_ui/Friend_CollectGift.h"

#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"

namespace bingo {

namespace {

// Used for adding and for removing, so both calls describe the same owner, name and method.
PackageEventHandler ListHandler(Friend_CollectGift* self) {
  return PackageEventHandler::Of(self, "GetGiftList", &Friend_CollectGift::GetGiftList);
}
PackageEventHandler SentHandler(Friend_CollectGift* self) {
  return PackageEventHandler::Of(self, "GetGift_FriendsSend", &Friend_CollectGift::GetGift_FriendsSend);
}

}  // namespace

void Friend_CollectGift::OnCreate() {
  NetEventHandler::AddNetEvent(PackCommand::SC_GetGiftList, ListHandler(this));
  NetEventHandler::AddNetEvent(PackCommand::SC_GetGift_FriendsSend, SentHandler(this));
  // Set after both handlers are added; OnDestroy relies on it to know that there is something to
  // remove.
  registered_ = true;
}

void Friend_CollectGift::OnDestroy() {
  // Without a preceding OnCreate, or on a second call, there is nothing to take back.
  if (!registered_) return;
  // The handlers are built from this object's pointer, so they have to leave the event table
  // before the object does.
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetGiftList, ListHandler(this));
  NetEventHandler::RomoveNetEvent(PackCommand::SC_GetGift_FriendsSend, SentHandler(this));
  registered_ = false;
}

void Friend_CollectGift::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Keeps a repeated call from registering the type twice.
  if (registry.Find("Friend_CollectGift")) return;
  registry.Register<Friend_CollectGift>("Friend_CollectGift", "Behaviour")
      .Field("ItemPrefabObj", &Friend_CollectGift::ItemPrefabObj)
      .Field("ContentObj", &Friend_CollectGift::ContentObj)
      .Field("ticketSp", &Friend_CollectGift::ticketSp)
      .Field("powerSp", &Friend_CollectGift::powerSp)
      .Field("CollectTipsModel", &Friend_CollectGift::CollectTipsModel)
      .Field("CollectTipsModel_CloseBtn", &Friend_CollectGift::CollectTipsModel_CloseBtn)
      .Field("CollectTipsModel_TicketModel", &Friend_CollectGift::CollectTipsModel_TicketModel)
      .Field("CollectTipsModel_PowerModel", &Friend_CollectGift::CollectTipsModel_PowerModel)
      .Field("collectAllBtn", &Friend_CollectGift::collectAllBtn)
      .Operation("ShowTestView", &Friend_CollectGift::ShowTestView)
      .Operation("CollectAllBtnClick", &Friend_CollectGift::CollectAllBtnClick);
}

}  // namespace bingo
