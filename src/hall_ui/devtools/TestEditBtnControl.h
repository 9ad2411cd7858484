// The developer test panel (development builds only): sets experience, tickets and items on the
// server, sends the test request 7, logs out of the social network and shows or loads test ads.
#pragma once

#if defined(BINGO_DEV_TOOLS)

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace bingo {

class TestEditBtnControl : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "TestEditPanel";

  engine::Ref<engine::InputField> expField;
  engine::Ref<engine::InputField> ticketField;
  engine::Ref<engine::InputField> itemField;
  engine::Ref<engine::Button> sureBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::SceneObject> TestEditBgImage;
  engine::Ref<engine::Button> clearFaceBook;
  engine::Ref<engine::Button> openWSJ;
  engine::Ref<engine::Button> RewardDebugViewBtn;
  engine::Ref<engine::Button> InterstitialDebugViewBtn;
  engine::Ref<engine::Button> LoadInterstitialBtn;
  engine::Ref<engine::Button> SendFirebaseMsgBtn;

  void TestEditBtnClick();
  void CloseBtnClick();
  // Empty fields become "0"; request 5 goes out only when all three are 32-bit whole numbers.
  void SureBtnClick();
  void OpenWSJ();
  void ClearFB();
  void ShowRewardVideo();
  void ShowInterstitialDebugView();
  void LoadInterstitialBtnClick();
  void SendFirebaseMsgBtnClick();

  void OnStart() override;

  static void Register();
};

// Holds the test button's object; nothing else.
class TestEditBtnBoolShow : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> testEditBtn;

  static void Register();
};

// Puts a copy of the built-in template "TestEditPanel" under "Canvas" whenever the hall becomes
// active. Idempotent: a second call replaces the first listener.
void InstallTestPanelPlacement();

}  // namespace bingo

#endif
