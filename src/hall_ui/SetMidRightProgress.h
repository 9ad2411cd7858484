// The keeper of the download progress views of the two fixed level points at the right of the hall:
// at start, and whenever the pop-up queue closes over them (1017), each queued level download of a
// point's level shows its view under that point again.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"

namespace bingo {

class SetMidRightProgress : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> gamePoint1;
  engine::Ref<engine::SceneObject> gamePoint2;

  // Handler of 1017.
  void RefreshDownLoadProgressProgress(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
