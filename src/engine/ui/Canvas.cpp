/*
 * Keeps root canvases matched to the screen and answers what nested canvases inherit. Construction
 * and destruction maintain one list of canvases, which FitRoots walks to call FitToScreen on the
 * live roots. FitToScreen takes its size from Scale and its placement from EffectiveCamera. Nested
 * canvases use the scale and camera of the outermost canvas, but look for a sort order one canvas
 * at a time.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Layout.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Any program that uses widgets gets them registered by name (templates and scenes build them) and
// their frame steps plugged in, without an explicit install; Install runs once.
[[maybe_unused]] static const bool kUiInstalled = (UiSystem::Install(), true);

namespace {
// Never destroyed: canvases held by static caches (template roots) unregister during exit.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }
Canvas::~Canvas() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::FitRoots() {
  auto all = Registry();  // fitting never creates canvases, but stay safe
  for (Canvas* c : all)
    if (c->IsActiveAndEnabled() && c->Object().InWorld() && c->IsRoot()) c->FitToScreen();
}

bool Canvas::IsRoot() const {
  const SceneObject* p = Object().Parent();
  // The search starts at the parent because GetInParents also looks at the object it is called on,
  // which would find this canvas itself.
  return !p || !p->GetInParents<Canvas>();
}

Canvas* Canvas::RootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The loop does not stop at the first canvas it meets, so the outermost one wins.
  for (SceneObject* p = Object().Parent(); p; p = p->Parent())
    if (auto* c = p->Get<Canvas>()) root = c;
  return root;
}

float Canvas::Scale() const {
  const Canvas* root = RootCanvas();
  if (root != this) return root->Scale();
  if (scaleMode == ScaleMode::ConstantFactor) return scaleFactor;
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // The logarithms below need positive ratios, so a missing screen or reference size falls back to
  // 1.
  if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float lw = std::log2(w / referenceResolution.x);
  float lh = std::log2(h / referenceResolution.y);
  // Blending exponents makes doubling and halving weigh the same. A 2560 x 720 screen against 1280
  // x 720 has lw = 1 and lh = 0: match 0 gives 2, match 1 gives 1 and match 0.5 gives about 1.41.
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

int Canvas::EffectiveSortOrder() const {
  if (overrideSorting || IsRoot()) return sortingOrder;
  const SceneObject* p = Object().Parent();
  Canvas* parent = p ? p->GetInParents<Canvas>() : nullptr;
  return parent ? parent->EffectiveSortOrder() : sortingOrder;
}

Camera* Canvas::EffectiveCamera() const {
  const Canvas* root = RootCanvas();
  if (root->renderMode != RenderMode::Camera) return nullptr;
  Camera* cam = root->camera.Get();
  // A disabled or inactive camera counts as none, so FitToScreen then places the canvas as an
  // overlay.
  return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

void Canvas::FitToScreen() {
  if (!IsRoot()) return;
  Transform& t = GetTransform();
  if (!t.HasUiRect()) t.SetUiRect();
  float s = Scale();
  // A constant factor can be zero or negative, and the size below divides by it.
  if (s <= 0) s = 1;
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  // With both anchors at one point the parent's size adds nothing, so the size delta is the whole
  // size: 1920 x 1080 at scale 1.5 gives 1280 x 720.
  t.SetAnchorMin({0.5f, 0.5f});
  t.SetAnchorMax({0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({w / s, h / s});
  if (Camera* cam = EffectiveCamera()) {
    // One canvas unit covers s pixels, and each pixel covers UnitsPerPixel world units, so the
    // scaled rect exactly fills the camera's view.
    float k = cam->UnitsPerPixel() * s;
    t.SetLocalScale({k, k, k});
    t.SetRotation(cam->GetTransform().Rotation());
    t.SetPosition(cam->GetTransform().Position() + cam->Forward() * planeDistance);
  } else {
    t.SetLocalScale({s, s, s});
    t.SetRotation(Quaternion::Identity());
    t.SetPosition({w / 2, h / 2, 0});
  }
}

void Canvas::ForceUpdate() {
  // Roots are fitted first so that the pending layout starts from rects that already match the
  // screen.
  FitRoots();
  Layout::ApplyPending();
}

void Canvas::OnCreate() { FitToScreen(); }

void Canvas::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<RenderMode>({{"Overlay", 0}, {"Camera", 1}});
  r.RegisterEnum<ScaleMode>({{"ConstantFactor", 0}, {"ReferenceSize", 1}});
  r.Register<Canvas>("Canvas", "Component")
      .Field("renderMode", &Canvas::renderMode)
      .Field("camera", &Canvas::camera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
