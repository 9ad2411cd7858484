/*
 * Runs each scene change as a fixed sequence: a log line, the player info request where wanted,
 * the release of the game's bundles, then the jump. The hall is reached through the root object's
 * BackToHall, whereas the ready room is loaded by scene name and so opens without a root object
 * too.
 */
#include "core/LuaCallVelkScenes.h"

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scenes.h"
#include "network/Player.h"
#include "resources/ABManager.h"

namespace bingo::LuaCallVelk {

namespace {

// The player info is asked for through the root object; without one the request is skipped.
void RefreshPlayerInfo(const char* caller) {
  if (GameManager* root = GameManager::Instance.Get()) {
    root->RefreshPlayerInfo();
    return;
  }
  engine::Log::Warning(std::string(caller) + ": no root object, the player info is not refreshed");
}

}  // namespace

void LoadHallScene() {
  engine::Log::Info("LuacalHelper  LoadHallScene");
  RefreshPlayerInfo("LoadHallScene");
  // Player::gameId must still name the game being left here, because it selects which bundles are
  // closed.
  ABManager::DestoryGameResABWithGameId(Player::gameId);
  engine::Log::Info("load 1Main");
  if (GameManager* root = GameManager::Instance.Get()) {
    root->BackToHall();
    return;
  }
  engine::Log::Warning("LoadHallScene: no root object, the hall is not loaded");
}

void LoadReadyScene() {
  engine::Log::Info("LuacalHelper  LoadReadyScene");
  RefreshPlayerInfo("LoadReadyScene");
  ABManager::DestoryGameResABWithGameId(Player::gameId);
  engine::Scenes::Load("Ready");
}

void JumpSceneWhenGameOver() {
  engine::Log::Info("LoadScene  Ready   JumpScene");
  ABManager::DestoryGameResABWithGameId(Player::gameId);
  GameManager::ResetUserCompensateNum();
  engine::Scenes::Load("Ready");
}

}  // namespace bingo::LuaCallVelk
