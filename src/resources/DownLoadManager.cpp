#include "resources/DownLoadManager.h"

#include <string>

#include "engine/base/Log.h"

namespace bingo {

void DownLoadManager::DownLoadGame(int32_t gameId, engine::Transform* /*trans*/, engine::Vector2 /*localPos*/,
                                   bool /*isNeedToJumpToReady*/, std::function<void()> /*DownLoadEnd*/,
                                   std::function<void()> /*DownLoadFail*/,
                                   std::function<void()> /*EndWithOutDownLoad*/, int32_t /*indexForTasksUI*/) {
  // An ignored request calls no callback; the caller's view must not wait for one.
  engine::Log::Warning("DownLoadManager: level queue not built, level " + std::to_string(gameId) + " ignored");
}

void DownLoadManager::DeleteNullObj() {}

void DownLoadManager::SetTheProgressViewToBigMapPoint(engine::SceneObject* /*gamePoint*/) {}

void DownLoadManager::SaveDownloadObj() {}

engine::Routine DownLoadManager::GetTimeActiveAndDownLoadAll1() { co_return; }

void DownLoadManager::ResetForTests() {
  Instance = nullptr;
  isRestartDownload = false;
  ActiveArrHasDownLoadOver = false;
}

}  // namespace bingo
