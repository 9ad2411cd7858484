// The store-update window's button: opens the application's store page.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace bingo {

class GoToGoogleUpdate : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> sureBtn;

  // Wires sureBtn and logs the application identifier, the first time only.
  void OnEnable() override;
  void BtnClick();

  // The setting storeUrlFormat with the application identifier in place of {0}.
  static std::string StoreUrl();
  static void Register();

 private:
  bool wired_ = false;
};

}  // namespace bingo
