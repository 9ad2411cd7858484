/*
 * Closes a round hole in a mask image onto a target and passes pointer events through it. Guide
 * measures target and canvas when the mask is enabled, writes the hole's centre and an opening
 * radius to the image's material, then shrinks that radius frame by frame. MyPassEvent hit-tests
 * the pointer position again and forwards the event if Guide's target is among the hits and
 * GuideCanvasControl is ready. The target has to be set before the mask is enabled, as its corners
 * are read only then.
 */
#include "hall_ui/Guide.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMath.h"
#include "hall_ui/GuideCanvasControl.h"

namespace bingo {

namespace {

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A screen point mapped into the canvas rect, as the hole works in the canvas's own units.
engine::Vector2 CanvasPoint(engine::Canvas& canvas, engine::Vector3 world) {
  auto local = engine::UiMath::ScreenToLocalInRect(canvas.Object().GetTransform(), {world.x, world.y},
                                                   canvas.EffectiveCamera());
  // A failed mapping yields (0, 0), so callers get a point in every case.
  return local.value_or(engine::Vector2{});
}

// The tolerance is relative: around a radius of 250 it is 0.00025. Two zeros count as equal thanks
// to the <=.
bool Approximately(float a, float b) { return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b)); }

}  // namespace

void Guide::OnEnable() {
  screenW = static_cast<float>(engine::Device::ScreenWidth());
  screenH = static_cast<float>(engine::Device::ScreenHeight());
  widScale = screenW / 1280.0f;

  engine::SceneObject* canvasObject = engine::SceneObject::FindGlobal("Canvas");
  engine::Canvas* canvas = canvasObject ? canvasObject->Get<engine::Canvas>() : nullptr;
  if (!canvas) {
    engine::Log::Warning("Guide: no \"Canvas\" with a canvas; the hole stays as it is");
    return;
  }
  if (!target || target->IsMarkedForDestroy()) {
    engine::Log::Warning("Guide: no live target; the hole stays as it is");
    return;
  }
  corners = target->GetTransform().WorldCorners();
  // Corners 0 and 2 are opposite, so half their distance is the radius of a circle through all
  // four: 300 by 400 canvas units give 250, then times widScale. A non-zero value set through the
  // registered field is kept too.
  if (diameter == 0) {
    diameter = Distance(CanvasPoint(*canvas, corners[0]), CanvasPoint(*canvas, corners[2])) * 0.5f * widScale;
  }
  // The target's midpoint, then shifted so that the middle of the screen is the origin: on a
  // 1280-wide screen, edges at 600 and 700 give 650 - 640 = 10.
  float x = corners[0].x + (corners[3].x - corners[0].x) * 0.5f;
  float y = corners[0].y + (corners[1].y - corners[0].y) * 0.5f;
  center = {x - screenW * 0.5f, y - screenH * 0.5f, 0, 0};

  auto* image = Object().Get<engine::Image>();
  if (!image) {
    engine::Log::Warning("Guide: the mask \"" + Object().Name() + "\" has no image");
    return;
  }
  material = image->GetMaterial();
  image->SetMaterialVector("_Center", center);

  // The farthest corner decides: corners at (±640, ±360) around a centre of (0, 0) give about 734.
  // A larger radius left from an earlier showing is kept.
  for (const auto& corner : canvas->Object().GetTransform().WorldCorners())
    current = std::max(current, Distance(CanvasPoint(*canvas, corner), {center.x, center.y}));
  image->SetMaterialFloat("_Silder", current);
}

void Guide::OnFrame() {
  float r = engine::SmoothApproach(current, diameter, yVelocity, kSmoothTime, static_cast<float>(engine::Time::Delta()));
  if (Approximately(r, current)) return;
  current = r;
  if (auto* image = Object().Get<engine::Image>()) image->SetMaterialFloat("_Silder", r);
}

void Guide::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("Guide")) return;
  registry.Register<Guide>("Guide", "Behaviour")
      .Field("target", &Guide::target)
      .Field("center", &Guide::center)
      .Field("material", &Guide::material)
      .Field("diameter", &Guide::diameter)
      .Field("current", &Guide::current)
      .Field("screenW", &Guide::screenW)
      .Field("screenH", &Guide::screenH)
      .Field("widScale", &Guide::widScale)
      .Field("yVelocity", &Guide::yVelocity);
}

void MyPassEvent::Forward(engine::PointerKind kind, engine::PointerEventData& data) {
  engine::SceneObject* mask = &Object();
  engine::SceneObject* received = data.currentHit.object.Get();
  // Refs are kept instead of raw pointers, since a handler run in the loop below may destroy an
  // object further down the list; the loop checks each one again.
  std::vector<engine::Ref<engine::SceneObject>> under;
  for (const auto& hit : engine::PointerRouter::HitList(data.position)) {
    engine::SceneObject* o = hit.object.Get();
    // Leaving out the mask keeps the event from coming straight back into Forward.
    if (!o || o == mask || o == received) continue;
    under.emplace_back(o);
  }
  auto* guide = mask->Get<Guide>();
  engine::SceneObject* target = guide ? guide->target.Get() : nullptr;
  bool ready = GuideCanvasControl::Instance && GuideCanvasControl::Instance->isReadyToClickNext;
  // The target itself must be hit; a hit on one of its children alone doesn't count. Once it is,
  // the event goes to the other collected objects as well.
  bool onTarget = target && std::any_of(under.begin(), under.end(), [&](const auto& o) { return o.Get() == target; });
  if (!onTarget || !ready) return;

  for (auto& ref : under) {
    engine::SceneObject* o = ref.Get();
    if (!o) continue;
    if (kind != engine::PointerKind::Click) {
      engine::PointerRouter::Execute(o, kind, data);
      continue;
    }
    // A click reaches each object once: as a click where it takes clicks, else as a submit. A button
    // presses on either, so forwarding both would press it twice for one tap.
    if (!engine::PointerRouter::Execute(o, engine::PointerKind::Click, data))
      engine::PointerRouter::Execute(o, engine::PointerKind::Submit, data);
  }
}

void MyPassEvent::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("MyPassEvent")) return;
  registry.Register<MyPassEvent>("MyPassEvent", "Component");
}

}  // namespace bingo
