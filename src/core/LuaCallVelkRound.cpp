/*
 * Every call looks the root object up again and keeps nothing; the ball list is handed out by
 * address, so writes through it change the root's own vector.
 */
#include "core/LuaCallVelkRound.h"

#include "core/GameManager.h"

namespace bingo::LuaCallVelk {

int32_t GetGameStatu() {
  GameManager* root = GameManager::Instance.Get();
  return root ? root->gameStatu : 0;
}

float GetGameHasStartTime() {
  GameManager* root = GameManager::Instance.Get();
  return root ? static_cast<float>(root->gameHasStartTime) : 0.0f;
}

std::vector<int32_t>* GetAllBalls() {
  GameManager* root = GameManager::Instance.Get();
  return root ? &root->ballArr : nullptr;
}

}  // namespace bingo::LuaCallVelk
