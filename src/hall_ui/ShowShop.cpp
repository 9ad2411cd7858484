/*
 * QueueShopWindow only adds an entry and leaves starting the queue to its caller; OpenOnTab is the
 * caller here that also starts it. The tab travels through the shared Player::shop_tab and not in
 * the entry, so a later tap overwrites it for entries still waiting.
 */
#include "hall_ui/ShowShop.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"

namespace bingo {

void ShowShop::QueueShopWindow(const char* prefabName) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (!mid) {
    engine::Log::Warning(std::string("ShowShop: no pop-up layer; \"") + prefabName + "\" is not queued");
    return;
  }
  mid->AddPush(ABName::Shop, kBundlePath, prefabName, -1, nullptr, nullptr, false, true, kQueueType, true);
}

void ShowShop::OpenOnTab(int32_t tab) {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  // Tab and flag are written before queueing, so they are in place if the window opens at once.
  Player::shop_tab = tab;
  Player::isOpenShopWithHallTopClick = true;
  QueueShopWindow(kTemplate);
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  // A size of 1 means the entry just added is alone. With 2 or more, older entries go first and
  // this tap does not start the queue.
  if (mid && mid->pushPrefabArr.size() == 1 && !(mid->blackBg && mid->blackBg->ActiveSelf())) mid->ShowPush();
}

void ShowShop::Btn1Click() { OpenOnTab(1); }

void ShowShop::Btn2Click() { OpenOnTab(2); }

void ShowShop::OnStart() {
  if (btn1) btn1->onClick.Add(this, [this] { Btn1Click(); });
  // The discount button shares tab 1 with btn1.
  if (DiscountBtn) DiscountBtn->onClick.Add(this, [this] { Btn1Click(); });
  if (btn2) btn2->onClick.Add(this, [this] { Btn2Click(); });
}

void ShowShop::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ShowShop")) return;
  registry.Register<ShowShop>("ShowShop", "Behaviour")
      .Field("btn1", &ShowShop::btn1)
      .Field("btn2", &ShowShop::btn2)
      .Field("DiscountBtn", &ShowShop::DiscountBtn)
      .Operation("Btn1Click", &ShowShop::Btn1Click)
      .Operation("Btn2Click", &ShowShop::Btn2Click);
}

}  // namespace bingo
