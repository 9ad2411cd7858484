/*
 * Puts the download progress view on two fixed level points, once at start and again on each push
 * of one event. OnStart adds the event handler and OnDestroy takes it off, with registered_ tying
 * the two together.
 */
#include "hall_ui/SetMidRightProgress.h"

#include "engine/scene/ComponentRegistry.h"
#include "network/NetEventHandler.h"
#include "resources/DownLoadManager.h"

namespace bingo {

namespace {

// Adding and removing both build their handler here, so the owner, operation name and method are
// the same in both calls.
PackageEventHandler RefreshHandler(SetMidRightProgress* owner) {
  return PackageEventHandler::Of(owner, "RefreshDownLoadProgressProgress",
                                 &SetMidRightProgress::RefreshDownLoadProgressProgress);
}

}  // namespace

void SetMidRightProgress::RefreshDownLoadProgressProgress(const std::shared_ptr<Package>&) {
  // A push needs both points set, whereas OnStart serves each point on its own.
  if (!gamePoint1 || !gamePoint2) return;
  DownLoadManager::SetTheProgressViewToBigMapPoint(gamePoint1.Get());
  DownLoadManager::SetTheProgressViewToBigMapPoint(gamePoint2.Get());
}

void SetMidRightProgress::OnStart() {
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush,
                               RefreshHandler(this));
  registered_ = true;
  if (gamePoint1) DownLoadManager::SetTheProgressViewToBigMapPoint(gamePoint1.Get());
  if (gamePoint2) DownLoadManager::SetTheProgressViewToBigMapPoint(gamePoint2.Get());
}

void SetMidRightProgress::OnDestroy() {
  // Without a start there is no handler to take off.
  if (!registered_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshRightMidDownLoadProgressWhenCloseMidCanvasPush,
                                  RefreshHandler(this));
  registered_ = false;
}

void SetMidRightProgress::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("SetMidRightProgress")) return;
  registry.Register<SetMidRightProgress>("SetMidRightProgress", "Behaviour")
      .Field("gamePoint1", &SetMidRightProgress::gamePoint1)
      .Field("gamePoint2", &SetMidRightProgress::gamePoint2);
}

}  // namespace bingo
