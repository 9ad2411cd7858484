// One button of the hall's activity column: a tap opens the activity's window directly over the
// pop-up layer's dimmed background (not queued), or first has the activity pack updater bring the
// activity's pack up to date and then opens the window from it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace bingo {

struct SystemUIBtnModel;

class ActiveBtnPrefab : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> canvasBlackBg;
  std::shared_ptr<engine::TemplateAsset> activePrefab;
  // Set by scripts; the column leaves it empty.
  std::shared_ptr<SystemUIBtnModel> model;
  // The window of the last tap; a null Ref once it has been destroyed.
  engine::Ref<engine::SceneObject> showObj;

  void BtnClick();
  void GetGiftClick();
  void DownLoadEnd();
  void DownLoadEndWithSysId(int32_t sysId);
  void DownLoadFail();

  void OnStart() override;

  static void Register();

 private:
  void RecordGiftClick() const;
};

}  // namespace bingo
