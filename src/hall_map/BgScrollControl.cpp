/*
 * Builds the backdrop page by page from a sprite bundle and keeps it level with the point strip.
 * OnStart takes the bundle from the cache or reads it in a routine, and either way the first page
 * follows once the bundle is there. From then on OnFrame copies the strip's x and asks for another
 * page near the right end. The page number lives in Player::maxMapPage, and three flags (bundle
 * ready, last sprite found, page in progress) decide whether a page may be added.
 */
#include "hall_map/BgScrollControl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiImage.h"
#include "hall_map/HallMapParts.h"
#include "network/Player.h"
#include "resources/ABName.h"

namespace bingo {

void BgScrollControl::OnStart() {
  engine::Log::Info("BgScrollControl");
  // The count restarts with each new backdrop, and must be set before AddBgImage builds the sprite
  // name from it.
  Player::maxMapPage = 1;
  if (map_parts::TakeCachedBundle(ABName::Hall_Map, assetBundle, isReadyAB))
    AddBgImage();
  else
    StartRoutine(LoadAB());
}

engine::Routine BgScrollControl::LoadAB() {
  std::shared_ptr<engine::Bundle> ab;
  engine::Routine read = map_parts::ReadCachedBundle(map_parts::kMapBundle, ABName::Hall_Map, "BgScrollControl", &ab);
  co_await std::move(read);
  // If the read fails, isReadyAB is not set here, so OnFrame does not ask for pages from a bundle
  // that is not there.
  if (!ab) co_return;
  assetBundle = ab;
  isReadyAB = true;
  AddBgImage();
}

void BgScrollControl::AddBgImage() {
  const std::string name = "HallBg" + std::to_string(Player::maxMapPage);
  auto sprite = assetBundle ? assetBundle->Load<engine::Sprite>(name) : nullptr;
  if (!sprite) {
    engine::Log::Info("从AB包中取出背景图失败:" + name);
    // A missing sprite marks the end of the pages: OnFrame checks this flag and stops asking.
    hasFindBgImage = false;
    isBegainLoadNextMap = false;
    return;
  }
  hasFindBgImage = true;
  engine::SceneObject* content = bgScroll && bgScroll->content ? bgScroll->content.Get() : nullptr;
  auto tmpl = map_parts::BuiltinTemplate("BgImageModel", "BgScrollControl");
  if (tmpl && content) {
    engine::SceneObject* page = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    // The page's place comes from the template's width, before the sprite sets its own size.
    const float w = map_parts::RectSize(*page).x;
    if (auto* image = page->Get<engine::Image>()) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
    // Pages are centred half a width past their slot: with w = 1000, page 1 goes to x = 1500 and
    // page 2 to 2500. The content then grows by the same w, so every page must use the template's
    // width.
    page->GetTransform().SetAnchoredPosition({w * (static_cast<float>(Player::maxMapPage) + 0.5f), 0});
    const engine::Vector2 size = map_parts::RectSize(*content);
    map_parts::SetRectSize(*content, {size.x + w, size.y});
    if (hallPointScroll && hallPointScroll->content) {
      // The point strip takes the backdrop's height but is never narrowed below what the map placed.
      engine::SceneObject& points = *hallPointScroll->content;
      const engine::Vector2 bg = map_parts::RectSize(*content);
      map_parts::SetRectSize(points, {std::max(bg.x, map_parts::RectSize(points).x), bg.y});
    }
  }
  Player::maxMapPage += 1;
  isBegainLoadNextMap = false;
}

void BgScrollControl::OnFrame() {
  if (!bgScroll || !bgScroll->content) return;
  engine::Transform& bg = bgScroll->content->GetTransform();
  const engine::Vector3 own = bg.LocalPosition();
  if (hallPointScroll && hallPointScroll->content) {
    const float x = hallPointScroll->content->GetTransform().LocalPosition().x;
    if (x != own.x) bg.SetLocalPosition({x, own.y, own.z});
  }
  const float x = bg.LocalPosition().x;
  // Adds a page once the view's right side is within 30 units of the content's end. With x = -700
  // and a width of 2000, 1980 >= 1970 holds; a further page of 1000 makes the limit 2970 and the
  // test fails again.
  if (1280 - x >= map_parts::RectSize(*bgScroll->content).x - 30 && !isBegainLoadNextMap && isReadyAB &&
      hasFindBgImage) {
    isBegainLoadNextMap = true;
    AddBgImage();
  }
}

void BgScrollControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // A second call returns here, so the type is registered once.
  if (registry.Find("BgScrollControl")) return;
  using C = BgScrollControl;
  registry.Register<C>("BgScrollControl", "Behaviour")
      .Field("hallPointScroll", &C::hallPointScroll)
      .Field("bgScroll", &C::bgScroll)
      .Field("hasFindBgImage", &C::hasFindBgImage)
      .Field("isBegainLoadNextMap", &C::isBegainLoadNextMap)
      .Field("isReadyAB", &C::isReadyAB)
      .Field("totalScrollWid", &C::totalScrollWid)
      .Operation("AddBgImage", &C::AddBgImage);
}

}  // namespace bingo
