// The hall's shop buttons: each queues the shop window on its tab and shows it when nothing else is on
// screen.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace bingo {

class ShowShop : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "UI/UIShop/uishop.respak";
  static constexpr const char* kTemplate = "ShopPrefabUI";
  // The sales push's third offer, a window of the same bundle.
  static constexpr const char* kOfferTemplate = "ShopOfferUI";
  static constexpr int32_t kQueueType = 3;

  engine::Ref<engine::Button> btn1;
  engine::Ref<engine::Button> btn2;
  engine::Ref<engine::Button> DiscountBtn;

  void Btn1Click();
  void Btn2Click();

  // The shop window (or the offer window) queued with the shop's values.
  static void QueueShopWindow(const char* prefabName);

  void OnStart() override;

  static void Register();

 private:
  void OpenOnTab(int32_t tab);
};

}  // namespace bingo
