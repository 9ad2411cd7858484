// The process-wide front for level downloads, as the hall map and its level points call it. This is
// the queue's outward face only: until the queue itself is built it holds no jobs, so a level request
// is logged and ignored (no callback), the progress-view operations have no views to move, and the
// activity pre-download ends at once. No manager object is made and no component type registered.
// Code below the hall map never includes this: the queue reads a point's level id through the
// component registry ("CheckpointClick", field "gameId") and calls the point's operations by name.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace bingo {

class DownLoadManager : public engine::Behaviour {
 public:
  static inline engine::Ref<DownLoadManager> Instance;
  // Set while a level download runs outside the hall; the hall map and the ready room clear it.
  static inline bool isRestartDownload = false;
  static inline bool ActiveArrHasDownLoadOver = false;

  // A level request; every callback may be empty and may be called inside this call or later.
  static void DownLoadGame(int32_t gameId, engine::Transform* trans, engine::Vector2 localPos, bool isNeedToJumpToReady,
                           std::function<void()> DownLoadEnd, std::function<void()> DownLoadFail,
                           std::function<void()> EndWithOutDownLoad, int32_t indexForTasksUI);
  // Drops destroyed progress views.
  static void DeleteNullObj();
  // Shows a queued download's progress view on the level point of its level.
  static void SetTheProgressViewToBigMapPoint(engine::SceneObject* gamePoint);
  // Parks the progress views so that they outlive a scene change.
  static void SaveDownloadObj();
  // The activity pre-download, started by the hall map on itself.
  engine::Routine GetTimeActiveAndDownLoadAll1();

  static void ResetForTests();
};

}  // namespace bingo
