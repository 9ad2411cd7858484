// The hall's VIP button: its icon follows the player's VIP level (every account record and every
// refresh a script pushes), and a tap queues the VIP window.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "network/Package.h"

namespace bingo {

class ShowVip : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "UI/UIVip/uivip.respak";
  static constexpr const char* kTemplate = "VIP_Prefab_UI";

  void BtnClick();
  void ChangeBtnIcon();
  void RefreshUserInfoShowUI(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool registered_ = false;
};

}  // namespace bingo
