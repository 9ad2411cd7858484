// The game-scene loaders: a round is played in the level's game scene, which ships as a bundle of its
// own below the persistent data folder. The bundle path comes from the scripts, so it is confined to
// that folder before an address is formed.
#include <string>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Scenes.h"
#include "network/BIRecord.h"
#include "network/Player.h"

namespace bingo {

namespace {

constexpr const char* kGame1SceneBundle = "Game/Game1/Game1Scene/game1scene.respak";
constexpr const char* kGame1Scene = "Game1";

}  // namespace

engine::Routine GameManager::ReadPersistentBundle(std::string localPath, std::shared_ptr<engine::Bundle>* bundle,
                                                  std::string caller) {
  *bundle = nullptr;
  std::string why;
  if (!engine::SafeJoin(engine::Folders::Persistent(), localPath, &why)) {
    engine::Log::Error(caller + ": bundle path refused (" + why + "): " + localPath);
    co_return;
  }
  const std::string address = GetPersistentDataPath(localPath);
  if (address.empty()) {
    engine::Log::Error(caller + ": no persistent data folder for " + localPath);
    co_return;
  }
  auto request = engine::Web::Get(address);
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Warning(caller + ": " + request->Url() + " not read: " + request->Error());
    co_return;
  }
  std::string error;
  *bundle = engine::Bundle::OpenRequest(*request, &error);
  if (!*bundle) engine::Log::Warning(caller + ": " + request->Url() + " is not a bundle: " + error);
}

engine::Routine GameManager::EnterGameScene(std::string sceneName) {
  Player::bingoRankDict.clear();
  Player::hasGetSettlement = false;
  Player::lastBingoRank = 0;
  Player::currentScene = PlayerCurrentScene::PlayerAtGameScene;
  BIRecord::Log(BIClick::Game_Begin);
  auto load = engine::Scenes::LoadInBackground(sceneName);
  co_await load;
  if (load->Failed()) engine::Log::Error("EnterGameScene: no scene " + sceneName + " in the open bundles");
}

void GameManager::LoadGameScene() {
  if (GameSceneAB) {
    GameSceneAB->Close(false);
    GameSceneAB = nullptr;
  }
  StartRoutine(LoadGameScene2());
}

engine::Routine GameManager::LoadGameScene2() {
  if (gameHasStartTime > 0) co_await engine::Wait(kLateJoinWait);
  std::shared_ptr<engine::Bundle> ab;
  co_await ReadPersistentBundle(kGame1SceneBundle, &ab, "LoadGameScene2");
  if (!ab) {
    hasPushGameScene = false;
    co_return;
  }
  StopMusic(0);
  GameSceneAB = ab;
  // Elsewhere (the hall) the bundle stays loaded for a later switch.
  if (Player::currentScene != PlayerCurrentScene::PlayerAtReadyScene) co_return;
  co_await EnterGameScene(kGame1Scene);
}

}  // namespace bingo
