// The screens that tell the player about versions: the next-version notice (a gallery of the pictures
// the notice table names, one page at a time from the fixed notice bundle), the button that opens it,
// and the placement of the loading picture from the screen height.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Button;
class ScrollPanel;
}  // namespace engine

namespace bingo {

class ShowNextVersion : public engine::Behaviour {
 public:
  static constexpr const char* kNoticeBundle = "Common/NextVersion/nextversion.respak";

  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Button> leftBtn;
  engine::Ref<engine::Button> rightBtn;
  engine::Ref<engine::ScrollPanel> scrollRect;
  engine::Ref<engine::SceneObject> LoadObj;
  int32_t MaxNum = 1;
  int32_t imageIndex = 1;
  float scrollW = 888;
  float scrollH = 482;
  std::vector<engine::Ref<engine::SceneObject>> imgObjArr;
  bool CanShowLoading = false;

  void LeftClick();
  void RightClick();
  void CloseClick();
  // The page load for imageIndex.
  void CreateImage();
  // The same after 0.5 s.
  engine::Routine CreateImageLater();

  void OnStart() override;
  static void Register();

 private:
  void MoveContent();
};

class NextVersionClick : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> btn;
  void BtnClick();
  void OnEnable() override;
  static void Register();

 private:
  bool wired_ = false;
};

class LoadImgCustom : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> loadUI;
  float screenH = 0;
  float posYScale = 0.31388888f;
  float posY = 0;
  float bottomMargin = 0;
  float progressHeight = 0;

  void OnStart() override;
  static void Register();
};

}  // namespace bingo
