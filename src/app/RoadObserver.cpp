/*
 * Compares the status, update count, windows and toast with what the previous call saw, and logs
 * the differences. Each has its own remembered value, so a frame without changes adds no line. The
 * state is polled, so something that comes and goes between two calls leaves no trace in the log.
 */
#include "app/RoadObserver.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/PlayLog.h"
#include "core/GameManager.h"
#include "core/GameUpdate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"

namespace app {
namespace {

// A progress view parked under the pop-up layer waits off screen at this x for its map point.
constexpr float kParkedX = -10000;

}  // namespace

void RoadObserver::Observe() {
  // An emptied status is remembered but not logged, so the same text gets a new line when it comes
  // back.
  if (bingo::GameManager::loadShowTips != status_) {
    status_ = bingo::GameManager::loadShowTips;
    if (!status_.empty()) log_.Add("status", status_);
  }
  // No count before the update has queued its files.
  if (bingo::GameUpdate::totalFile > 0) {
    std::string update =
        std::to_string(bingo::GameUpdate::percent) + "/" + std::to_string(bingo::GameUpdate::totalFile);
    if (update != update_) {
      update_ = std::move(update);
      log_.Add("update", update_);
    }
  }
  ObserveWindows();
  ObserveToast();
}

void RoadObserver::ObserveWindows() {
  std::vector<Window> now;
  if (bingo::MidCanvasControl* mid = bingo::MidCanvasControl::Instance.Get()) {
    engine::SceneObject& canvas = mid->Object();
    engine::SceneObject* dim = mid->blackBg.Get();
    engine::SceneObject* version = mid->versionText ? &mid->versionText->Object() : nullptr;
    auto add = [&](engine::SceneObject* o) {
      // A window marked for destruction counts as closed already, even while it is still active.
      if (o && o->ActiveInHierarchy() && !o->IsMarkedForDestroy()) now.push_back({o->Id(), o->Name()});
    };
    // Windows sit in two places, under the dim background and directly on the canvas, and both go
    // into one list.
    if (dim)
      for (int i = 0; i < dim->ChildCount(); ++i) add(dim->Child(i));
    for (int i = 0; i < canvas.ChildCount(); ++i) {
      engine::SceneObject* child = canvas.Child(i);
      // The canvas's own background and version label are not windows.
      if (!child || child == dim || child == version) continue;
      if (child->GetTransform().LocalPosition().x <= kParkedX) continue;
      add(child);
    }
  }
  auto has = [](const std::vector<Window>& list, uint64_t id) {
    return std::any_of(list.begin(), list.end(), [&](const Window& w) { return w.id == id; });
  };
  // Windows are matched by id, so one that is replaced by another of the same name gives a
  // "closed" and a "shown" line, in that order. When the canvas is gone the new list is empty and
  // each remembered window is logged as closed.
  for (const Window& w : windows_)
    if (!has(now, w.id)) log_.Add("window", "closed " + w.name);
  for (const Window& w : now)
    if (!has(windows_, w.id)) log_.Add("window", "shown " + w.name);
  windows_ = std::move(now);
}

void RoadObserver::ObserveToast() {
  std::string showing;
  if (bingo::TopUI* top = bingo::TopUI::Instance.Get()) {
    engine::SceneObject* panel = top->UIError.Get();
    engine::Text* text = top->error_text.Get();
    if (panel && panel->ActiveInHierarchy() && text) showing = text->GetText();
  }
  // An empty text only resets the memory: a toast that stays gives one line, and the same toast
  // shown again after a gap gives a second.
  if (showing != toast_ && !showing.empty()) log_.Add("toast", showing);
  toast_ = showing;
}

}  // namespace app
