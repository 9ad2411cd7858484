/*
 * Writes the counter text from state held in Player and GameManager and refreshes it on a network
 * event. OnStart subscribes to CC_RefreshTopPicCount, binds the background button and starts a
 * routine that draws the counter once after a short delay; a later event runs ShowNumStr again.
 * ShowNumStr chooses its source by Player::currentScene, and when data is missing it logs a
 * warning and leaves the old text. OnDestroy takes the subscription back.
 */
#include "hall_ui/HallShowTopPic.h"

#include <string>

#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"
#include "network/Player.h"

namespace bingo {

namespace {

// Built in one place so that OnStart and OnDestroy pass the same owner, name and method when they
// add and remove the handler.
PackageEventHandler RefreshHandler(HallShowTopPic* owner) {
  return PackageEventHandler::Of(owner, "RefreshTopPicNum", &HallShowTopPic::RefreshTopPicNum);
}

}  // namespace

void HallShowTopPic::ShowNumStr() {
  if (!NumText) {
    engine::Log::Warning("HallShowTopPic: \"" + Object().Name() + "\" has no NumText; the counter stays");
    return;
  }
  if (Player::currentScene == PlayerCurrentScene::PlayerAtHallScene) {
    if (!GameManager::Instance) {
      engine::Log::Warning("HallShowTopPic: no root object; the counter stays");
      return;
    }
    NumText->SetText(std::to_string(GameManager::Instance->GetNumWhichGamePointGetAllPic()));
    return;
  }
  if (Player::currentScene != PlayerCurrentScene::PlayerAtReadyScene) return;

  const int32_t gameId = Player::gameId;
  const int64_t count = Player::pictureCountDict[gameId];
  auto row = csvBigMapModel::GetBigMapData(gameId);
  if (!row) {
    engine::Log::Warning("HallShowTopPic: no map row for level " + std::to_string(gameId) + "; the counter stays");
    return;
  }
  // The product below reads entries 0 and 1, so any other length is turned away first.
  if (row->RowsAndColumns.size() != 2) {
    engine::Log::Warning("HallShowTopPic: the picture size of level " + std::to_string(gameId) +
                         " is not two numbers; the counter stays");
    return;
  }
  // The first factor is widened to 64 bits before the multiplication. A 4 by 5 picture gives 20: a
  // count of 7 shows 7/20, while a count of 23 is capped and shows 20/20.
  const int64_t total = int64_t{row->RowsAndColumns[0]} * row->RowsAndColumns[1];
  int64_t shown = count;
  if (count > total) {
    engine::Log::Warning("HallShowTopPic: level " + std::to_string(gameId) + " has " + std::to_string(count) +
                         " pieces of a picture of " + std::to_string(total) + "; the counter shows " +
                         std::to_string(total));
    shown = total;
  }
  NumText->SetText(std::to_string(shown) + "/" + std::to_string(total));
}

void HallShowTopPic::ShowPicView() {
  if (!GameManager::Instance) {
    engine::Log::Warning("HallShowTopPic: no root object to open the picture window");
    return;
  }
  const bool hall = Player::currentScene == PlayerCurrentScene::PlayerAtHallScene;
  // Any scene other than the hall gets the CardDetials template, not just the ready room.
  GameManager::Instance->ShowPrefabClick(ABName::UserInfo, kBundlePath, hall ? "Puzzle" : "CardDetials");
}

// The package is ignored, because ShowNumStr reads the current numbers itself.
void HallShowTopPic::RefreshTopPicNum(const std::shared_ptr<Package>&) { ShowNumStr(); }

engine::Routine HallShowTopPic::ShowLater() {
  co_await engine::Wait(kFirstShowDelay);
  ShowNumStr();
}

void HallShowTopPic::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshTopPicCount, RefreshHandler(this));
  registered_ = true;
  if (BgBtn) BgBtn->onClick.Add(this, [this] { ShowPicView(); });
  StartRoutine(ShowLater());
}

void HallShowTopPic::OnDestroy() {
  // An object destroyed before its OnStart ran has no handler to remove.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshTopPicCount, RefreshHandler(this));
  registered_ = false;
}

void HallShowTopPic::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("HallShowTopPic")) return;
  registry.Register<HallShowTopPic>("HallShowTopPic", "Behaviour")
      .Field("NumText", &HallShowTopPic::NumText)
      .Field("BgBtn", &HallShowTopPic::BgBtn)
      .Operation("ShowNumStr", &HallShowTopPic::ShowNumStr)
      .Operation("ShowPicView", &HallShowTopPic::ShowPicView);
}

}  // namespace bingo
