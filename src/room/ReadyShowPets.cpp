/*
 * Shows a list of pets as pages of cards inside a queued pop-up window. OnStart prepares a paused
 * sequence and queues the window when the list has entries; the queue later calls ShowPet, which
 * puts the panel on the background, builds the pages, empties the list and starts the sequence.
 * CreateModel fills the pages and AddAnimation appends each full page's steps to sq, so they play
 * in the order they were made. showModelArr records the pages, and both the sequence and
 * CloseClick remove from it.
 */
#include "room/ReadyShowPets.h"

#include <algorithm>
#include <string>

#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "hall_ui/FadeByNames.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

// A page can be marked for destruction while a reference to it still resolves, so both conditions
// are tested.
bool Live(const engine::SceneObject* o) { return o && !o->IsMarkedForDestroy(); }

}  // namespace

void ReadyShowPets::OnStart() {
  engine::Log::Info("ReadyShowPets start: " + std::to_string(Player::GetPetArrInJieSuan.size()) + " pets");
  // Held until the pages are made, so that the full pages' steps play from the start.
  sq = engine::Tweens::NewSequence();
  sq.SetAutoPlay(false);
  sq.Pause();
  showModelArr.clear();
  if (closeBtn) closeBtn->onClick.Add(this, [this] { CloseClick(); });
  if (!Player::GetPetArrInJieSuan.empty()) QueuePetWindow();
}

void ReadyShowPets::QueuePetWindow() {
  if (!MidCanvasControl::Instance) {
    engine::Log::Error("ReadyShowPets: no pop-up layer; the pets are not shown");
    return;
  }
  // The queue may run the action after this object is gone, so the action holds a reference it can
  // test instead of a bare pointer.
  engine::Ref<ReadyShowPets> self(this);
  MidCanvasControl::Instance->AddPush(ABName::None, "ShowPet", "", 0, nullptr,
                                      [self] {
                                        if (self) self->ShowPet();
                                      },
                                      false, true, 3, true);
}

engine::SceneObject* ReadyShowPets::PageParent() { return bg.Get(); }

void ReadyShowPets::ShowPet() {
  bg = MidCanvasControl::Instance ? MidCanvasControl::Instance->GetBlackBg() : engine::Ref<engine::SceneObject>{};
  if (bg) bg->SetActive(true);
  if (petModel) {
    if (bg) petModel->GetTransform().SetParent(bg.Get(), false);
    petModel->SetActive(true);
  }
  // The pages must be built before the list is emptied, since CreateModel reads it, and before the
  // sequence plays, since AddAnimation appends to it.
  CreateModel();
  Player::GetPetArrInJieSuan.clear();
  sq.Play();
}

void ReadyShowPets::CreateModel() {
  for (;;) {
    if (!ShowPetModel) {
      engine::Log::Error("ReadyShowPets: no page template; no cards");
      return;
    }
    engine::SceneObject* page = engine::Clone(*ShowPetModel, nullptr, engine::Placement::KeepLocal);
    showModelArr.emplace_back(page);
    page->SetActive(false);
    if (engine::SceneObject* parent = PageParent()) page->GetTransform().SetParent(parent, false);

    cardPrefab = std::dynamic_pointer_cast<engine::TemplateAsset>(
        LuaCallVelk::GetAssetFromAB(kPetBundle, kCardAsset, engine::AssetKind::Template, 0, false));
    if (!cardPrefab) {
      engine::Log::Error(std::string("ReadyShowPets: no card template \"") + kCardAsset + "\" in \"" + kPetBundle +
                         "\"; no cards");
      return;
    }
    const auto& pets = Player::GetPetArrInJieSuan;
    const int32_t remaining = static_cast<int32_t>(pets.size()) - start;
    // With nothing left to deal, the page just made stays inactive until CloseClick destroys it.
    if (remaining <= 0) return;
    // With 13 pets the passes see 13, 7 and 1 remaining and make pages of 6, 6 and 1. With 12 they
    // see 12 and 6, so the second page, though full, takes the last-page path below and stays.
    if (remaining >= 7) {
      for (int32_t i = start; i < start + 6; ++i) CreateCardWithId(pets[static_cast<size_t>(i)], page, cardPrefab);
      start += 6;
      AddAnimation(page);
      continue;
    }
    for (int32_t i = start; i < static_cast<int32_t>(pets.size()); ++i)
      CreateCardWithId(pets[static_cast<size_t>(i)], page, cardPrefab);
    start = static_cast<int32_t>(pets.size());
    page->SetActive(true);
    Helper::UIOpenSwoosherWithReturn(&page->GetTransform());
    return;
  }
}

void ReadyShowPets::CreateCardWithId(int32_t petId, engine::SceneObject* showModel,
                                     const std::shared_ptr<engine::TemplateAsset>& prefab) {
  if (!prefab) return;
  engine::SceneObject* card = engine::Clone(prefab, nullptr, engine::Placement::KeepLocal);
  card->SetActive(true);
  card->SetName(std::to_string(petId));
  if (showModel) card->GetTransform().SetParent(showModel, false);
}

void ReadyShowPets::AddAnimation(engine::SceneObject* showModel) {
  if (!showModel) return;
  engine::Ref<engine::SceneObject> page(showModel);
  engine::Ref<ReadyShowPets> self(this);
  auto show = [page] {
    if (Live(page.Get())) page->SetActive(true);
  };
  sq.AppendCallback(show);
  sq.Append(Helper::UIOpenSwoosherWithReturn(&showModel->GetTransform()));
  sq.AppendCallback(show);
  sq.AppendCallback([page] {
    if (Live(page.Get())) FadeByNames(page.Get(), 0, 1);
  });
  sq.AppendInterval(1);
  // Joined to the one-second interval, so the page moves up by 120 during that second and the
  // removal below waits for both.
  sq.Join(engine::Tweens::MoveY(showModel->GetTransform(), 120, 1).SetRelative(true));
  sq.AppendCallback([self, page] {
    if (!self) return;
    auto& pages = self->showModelArr;
    // CloseClick empties the list, so a removal step that still fires after closing finds no entry
    // and stops.
    auto found = std::find(pages.begin(), pages.end(), page);
    if (found == pages.end()) return;
    pages.erase(found);
    if (Live(page.Get())) engine::Destroy(page.Get());
  });
}

void ReadyShowPets::CloseClick() {
  if (petModel) {
    // ShowPet moved the panel under the queue's background; it comes back here so that it does not
    // remain there when the queue goes on.
    petModel->GetTransform().SetParent(&Object(), false);
    petModel->SetActive(false);
  }
  for (auto it = showModelArr.rbegin(); it != showModelArr.rend(); ++it)
    if (Live(it->Get())) engine::Destroy(it->Get());
  showModelArr.clear();
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->CloseAndShowNext();
}

void ReadyShowPets::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ReadyShowPets")) return;
  registry.Register<ReadyShowPets>("ReadyShowPets", "Behaviour")
      .Field("ShowPetModel", &ReadyShowPets::ShowPetModel)
      .Field("start", &ReadyShowPets::start)
      .Field("bg", &ReadyShowPets::bg)
      .Field("petModel", &ReadyShowPets::petModel)
      .Field("closeBtn", &ReadyShowPets::closeBtn)
      .Operation("ShowPet", &ReadyShowPets::ShowPet)
      .Operation("CreateModel", &ReadyShowPets::CreateModel)
      .Operation("CloseClick", &ReadyShowPets::CloseClick);
}

}  // namespace bingo
