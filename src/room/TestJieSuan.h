// Development aid: writes the hall server's settlement reply 105 to the log.
#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "network/Package.h"

namespace bingo {

class TestJieSuan : public engine::Behaviour {
 public:
  // Its clicks do nothing.
  engine::Ref<engine::Button> Btn;

  void BtnClick() {}
  // Attribute gains, item gains and five trailing shorts; one line when it arrives, then one per gain.
  void GetJieSuanData(const std::shared_ptr<Package>& pack);

  void OnStart() override;
  void OnDestroy() override;

  static void Register();

 private:
  bool listening_ = false;
};

}  // namespace bingo
