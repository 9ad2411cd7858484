/*
 * Keeps a list of items and the size of the grid content that holds them in step. Items are hidden
 * rather than taken off the list, and the content is measured from the active ones after an add or
 * a removal. Init must run first, because it looks up the panel, bar and grid the other methods
 * share; methods that pass through Ready only log a warning until then. Scrolling is separate: the
 * frame step moves the bar's value and leaves the items alone.
 */
#include "hall_map/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Input.h"
#include "hall_map/HallMapParts.h"
#include "hall_map/InputManager.h"

namespace bingo {

// May run again: the parts are looked up afresh and the listed items forgotten without being
// destroyed. A missing part still leaves the view initialised, so later methods test the
// references as well as Ready.
void ScrollView::Init() {
  scrollRect = Object().Get<engine::ScrollPanel>();
  scrollbar = scrollRect ? scrollRect->verticalScrollbar : engine::Ref<engine::Scrollbar>{};
  rect = &Object();
  content = scrollRect ? scrollRect->content : engine::Ref<engine::SceneObject>{};
  layoutGroup = content ? content->Get<engine::GridLayout>() : nullptr;
  objList.clear();
  initialised_ = true;
  if (!scrollRect || !content || !layoutGroup)
    engine::Log::Warning("ScrollView: " + Object().Path() + " lacks a scroll panel, its content or a grid layout");
}

bool ScrollView::Ready(const char* operation) const {
  if (initialised_) return true;
  engine::Log::Warning(std::string("ScrollView.") + operation + " before Init on " + Object().Path());
  return false;
}

void ScrollView::OnFrame() {
  if (!scrollbar) return;
  if (isPressed) {
    float dy = engine::Input::Axis("Mouse Y");
    if (engine::Device::IsMobile()) dy = InputManager::GetTouchDeltaPosition().y;
    const engine::Vector3 p = InputManager::GetTouchPosition(InputManager::GetTouchId(TouchEvent::Move));
    // The bar moves against the drag: a dy of 2 changes its value by -0.1.
    if (IsPositionInScrollRect({p.x, p.y})) scrollbar->SetValue(scrollbar->Value() + dy * -0.05f);
  }
  // The wheel needs no press and no position over the list.
  if (engine::Device::Platform() == "win") scrollbar->SetValue(scrollbar->Value() + engine::Input::Axis("Mouse ScrollWheel"));
}

// Tests against a shifted rectangle: x moves right by a quarter of the screen width (320 on a 1280
// screen) and y is rebuilt from the anchors. The left and bottom edges count as inside, the right
// and top edges do not.
bool ScrollView::IsPositionInScrollRect(engine::Vector2 pos) const {
  if (!rect) return false;
  const engine::Transform& t = rect->GetTransform();
  engine::Rect r = t.RectInSelf();
  r.x += static_cast<float>(engine::Screen::Width() / 4);
  r.y = t.OffsetMax().y + t.AnchoredPosition().y;
  return pos.x >= r.xMin() && pos.x < r.xMax() && pos.y >= r.yMin() && pos.y < r.yMax();
}

void ScrollView::UpdateContentRect() {
  if (!Ready("UpdateContentRect") || !content || !layoutGroup || !scrollRect) return;
  const int32_t n = GetCount();
  engine::Vector2 size = map_parts::RectSize(*content);
  const engine::GridLayout& grid = *layoutGroup;
  if (scrollRect->vertical) {
    // At least one column, so that the division below never divides by zero.
    const int32_t columns = std::max(1, grid.constraintCount);
    // The row count is n / columns + 1 in whole numbers: 7 items in 3 columns get 3 rows, and an
    // empty list still gets one.
    size.y = static_cast<float>(grid.padding.top) +
             (grid.cellSize.y + grid.spacing.y) * static_cast<float>(n / columns + 1);
  }
  if (scrollRect->horizontal)
    size.x = static_cast<float>(n) * (grid.cellSize.x + grid.spacing.x) + static_cast<float>(grid.padding.left);
  map_parts::SetRectSize(*content, size);
}

// Hidden items and empty references stay in objList but are not counted.
int32_t ScrollView::GetCount() const {
  int32_t n = 0;
  for (const auto& item : objList)
    if (item && item->ActiveSelf()) ++n;
  return n;
}

// Changes the grid only; the content keeps its size until the next UpdateContentRect. SetCellSize
// and SetSpacing work the same way.
void ScrollView::SetRectOffset(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (!Ready("SetRectOffset") || !layoutGroup) return;
  layoutGroup->padding = engine::Padding{left, right, top, bottom};
}

void ScrollView::SetCellSize(engine::Vector2 size) {
  if (!Ready("SetCellSize") || !layoutGroup) return;
  // A size of (0, 0) means keep the grid's own cells; a single zero component is accepted.
  if (size.x == 0 && size.y == 0) return;
  layoutGroup->cellSize = size;
}

void ScrollView::SetSpacing(engine::Vector2 size) {
  if (!Ready("SetSpacing") || !layoutGroup) return;
  layoutGroup->spacing = size;
}

engine::SceneObject* ScrollView::UpdateItem(engine::SceneObject* obj, int32_t index) {
  if (!Ready("UpdateItem")) return nullptr;
  engine::SceneObject* existing = Contains(index) ? objList[static_cast<size_t>(index)].Get() : nullptr;
  if (existing) {
    existing->SetActive(true);
  } else if (obj) {
    // Appended at the end of the list, whatever index was asked for.
    AddItem(obj);
  } else {
    engine::Log::Warning("ScrollView.UpdateItem: no item at " + std::to_string(index) + " and no object to add");
    return nullptr;
  }
  return obj ? obj : existing;
}

bool ScrollView::Contains(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < objList.size(); }

void ScrollView::AddItem(engine::SceneObject* obj) {
  if (!Ready("AddItem") || !obj) return;
  if (content) obj->GetTransform().SetParent(content.Get(), false);
  objList.emplace_back(obj);
  UpdateContentRect();
}

// Hides the item but leaves it in objList, so the indices of the others hold and UpdateItem can
// show it again.
void ScrollView::RemoveItem(engine::SceneObject* obj) {
  if (!Ready("RemoveItem") || !obj) return;
  obj->SetActive(false);
  UpdateContentRect();
}

engine::SceneObject* ScrollView::GetChild(int32_t index) const {
  return Contains(index) ? objList[static_cast<size_t>(index)].Get() : nullptr;
}

void ScrollView::RemoveInHierarchy() {
  for (const auto& item : objList)
    if (item) item->SetActive(false);
}

void ScrollView::Clear() {
  if (!Ready("Clear")) return;
  // Destroys whatever is under the content, including children that were never in objList.
  if (content) engine::DestroyChildren(content.Get());
  objList.clear();
}

engine::Sequence ScrollView::rank_num_roll(int32_t original, int32_t info, engine::Text* text) {
  engine::Sequence seq = engine::Tweens::NewSequence();
  seq.SetAutoKill(false);
  // Shared by the two closures below, which outlive this call.
  auto progress = std::make_shared<float>(0.0f);
  engine::Ref<engine::Text> target(text);
  const double from = original;
  const double change = static_cast<double>(info) - from;
  // Worked out in double from the eased progress: a float holds integers exactly only up to 2^24.
  seq.Append(engine::Tweens::Number([progress] { return *progress; },
                                    [progress, target, from, change](float p) {
                                      *progress = p;
                                      if (!target) return;
                                      target->SetText(std::to_string(static_cast<long long>(std::floor(from + change * p))));
                                    },
                                    1.0f, 1.0f));
  // Added in 64 bits, since the sum of two int32 values can overflow.
  if (text) text->SetText(std::to_string(static_cast<int64_t>(original) + info));
  return seq;
}

void ScrollView::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ScrollView")) return;
  using C = ScrollView;
  registry.Register<C>("ScrollView", "Behaviour")
      .Field("scrollRect", &C::scrollRect)
      .Field("scrollbar", &C::scrollbar)
      .Field("rect", &C::rect)
      .Field("content", &C::content)
      .Field("layoutGroup", &C::layoutGroup)
      .Field("objList", &C::objList)
      .Field("isPressed", &C::isPressed)
      .Operation("Init", &C::Init)
      .Operation("UpdateContentRect", &C::UpdateContentRect)
      .Operation("RemoveInHierarchy", &C::RemoveInHierarchy)
      .Operation("Clear", &C::Clear);
}

}  // namespace bingo
