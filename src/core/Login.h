// The login panel, the last screen of the loading scene: guest login, social login, a remembered
// social login that runs by itself, and the hall scene "1Main" loading in the background from the
// panel's start until the server accepts a login. Showing the hall destroys the panel; every SDK
// answer holds it weakly and does nothing once it is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "network/Package.h"
#include "sdk/SocialSdk.h"

namespace bingo {

class Login : public engine::Behaviour {
 public:
  // A remembered login that the server neither accepts nor refuses within this many seconds of
  // unscaled time gives the login buttons back.
  static constexpr double kRememberedLoginWait = 10.0;

  engine::Ref<engine::Dropdown> dropDown;
  engine::Ref<engine::Text> ipInputText;
  engine::Ref<engine::Button> netBtn;  // not used by the panel
  engine::Ref<engine::Text> displayText;
  engine::Ref<engine::Button> facebookBtn;
  engine::Ref<engine::Button> touristBtn;
  engine::Ref<engine::SceneObject> ForIosObj;
  engine::Ref<engine::Button> AppleBtn;  // not used by the panel: the button has its own component
  bool hasNetToServer = false;           // not used
  // The held background load of "1Main".
  std::shared_ptr<engine::SceneLoad> async;

  // The development server entries the drop-down lists: all of them with the development tools
  // built, none without.
  static std::vector<std::string> DevServerList(const std::vector<std::string>& entries, bool devToolsBuilt);

  void LoginAndChanceScene();
  void FaceBookClick();
  void UpdateText(int index);
  void InitCallback();
  void OnHideCorvane(bool isGameShown);
  void AuthCallback(const sdk::LoginResult& result);
  void ProfileCallback(const sdk::GraphResult& result);
  void ProfilePhotoCallback(const sdk::GraphResult& result);
  void Command_Login2(const std::shared_ptr<Package>& pack);  // 101
  engine::Routine AutoFBLogin();
  // While a remembered login waits: the server refused it (400).
  void RememberedLoginRefused(const std::shared_ptr<Package>& pack);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  void FillDropDown();
  void StartRememberedWait();
  void StopRememberedWait();
  // The remembered login failed: "Logining..." goes and the guest and social buttons come back.
  void GiveButtonsBack(const std::string& why);

  bool loginRegistered_ = false;
  bool waitingRemembered_ = false;
  double rememberedSince_ = 0;
};

}  // namespace bingo
