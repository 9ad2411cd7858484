/*
 * Thin script-facing functions over the static fields of Player, with the map table helping to
 * decide the two festival queries.
 */
#include "network/LuaCallVelkPlayer.h"

#include <string>

#include "config/csvBigMapModel.h"
#include "engine/base/Log.h"
#include "engine/scene/Scenes.h"
#include "network/Player.h"

namespace bingo::LuaCallVelk {

int32_t GetUserChooseCardNum() { return Player::userChooseCardNum > 0 ? Player::userChooseCardNum : 0; }

void AddEnterTheGame(int32_t gameId) {
  if (Player::currentScene != PlayerCurrentScene::PlayerAtHallScene) return;
  const std::string id = std::to_string(gameId);
  // For gameId 7 the path becomes Game/Game7/Game7Scene/game7scene.respak, with the file name in
  // lower case.
  Player::gameSceneABLocalPath = "Game/Game" + id + "/Game" + id + "Scene/game" + id + "scene.respak";
  Player::gameSceneName = "Game" + id;
  engine::Log::Info("进了  DownLoadEnd(),先连接游戏服务器，再获取房间信息，获取到房间信息后进 Ready 场景");
  Player::isFromLoginToHall = false;
  Player::gameId = gameId;
  // Loading comes last, so the new level's id, scene name and bundle path are already in Player
  // when the load begins.
  engine::Scenes::Load("Ready");
}

std::map<int32_t, int32_t>& GetBingoRank() { return Player::bingoRankDict; }

int32_t GetLastRank() { return Player::lastBingoRank; }

void AddPetToArr(int32_t petId) { Player::GetPetArrInJieSuan.push_back(petId); }

bool ShowOpenHalloweenProgress() {
  auto progress = Player::gameId_HalloweenProgressDic.find(Player::gameId);
  if (progress == Player::gameId_HalloweenProgressDic.end()) return false;
  auto row = csvBigMapModel::GetBigMapData(Player::gameId);
  // A missing map row counts as no festival. Progress of 99 can still give true, 100 gives false.
  return row && row->hasHalloween && progress->second < 100;
}

bool ShowHalloweenScore() {
  auto row = csvBigMapModel::GetBigMapData(Player::gameId);
  return row && row->gameType == 1;
}

}  // namespace bingo::LuaCallVelk
