/*
 * Runs the pop-up layer as a queue whose front entry stays at position 0 while its window is up.
 * AddPush inserts and sorts, ShowPush clones the front entry's template onto blackBg, and
 * CloseAndShowNext removes that entry and shows the one after it. An active blackBg is the sign
 * that position 0 is taken, so the background and the queue have to change together. AddRank puts
 * a window on the same background without going through the queue. Other code reaches the layer
 * through UiHooks, which OnCreate fills and OnDestroy empties.
 */
#include "hall_ui/MidCanvasControl.h"

#include <algorithm>

#include "engine/scene/Bundle.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/base/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo {

namespace {

// Lower types come first. The comparison must stay strict: stable_sort requires it, and equal
// types then keep their order.
bool ByType(const std::shared_ptr<PushModel>& a, const std::shared_ptr<PushModel>& b) { return a->type < b->type; }

// Hands on the server message that came with a window. Show and AddRank call it only after the
// window is cloned, so an entry whose template is missing never forwards its message.
void Forward(const PushModel& model) {
  if (model.msgId > 0 && model.pack && NetLobby::Instance)
    NetLobby::Instance->PushServerInfoToGameWithIdAndPackage(model.msgId, model.pack);
}

}  // namespace

void MidCanvasControl::AddPush(ABName abname, const std::string& localPath, const std::string& prefabName,
                               int32_t msgId, std::shared_ptr<Package> pack, std::function<void()> doSth,
                               bool insertToFirst, bool showBlackBgAlph, int32_t type, bool isClearBgBeforeShow) {
  engine::Log::Info("AddPush ------" + localPath + " --  " + prefabName);
  auto model = std::make_shared<PushModel>();
  model->abName = abname;
  model->localPath = localPath;
  model->prefabName = prefabName;
  model->showBlackBgAlph = showBlackBgAlph;
  model->type = type;
  model->clearBgBeforeShow = isClearBgBeforeShow;
  if (doSth) model->doLocalPush = std::move(doSth);
  // Id and package are kept only as a pair; otherwise msgId stays 0 and Forward skips the entry.
  if (msgId > 0 && pack) {
    model->msgId = msgId;
    model->pack = std::move(pack);
  }

  // Read once, because both the insert position and the range sorted below depend on the same
  // answer.
  const bool showing = BlackBgActive();
  if (!insertToFirst) {
    pushPrefabArr.push_back(model);
  } else if (showing && !pushPrefabArr.empty()) {
    // Goes right behind the window on screen. The stable sort then leaves it ahead of its equals
    // but not of lower types: with type 5 on screen and 1, 3, 3 waiting, a new 3 gives 5, 1, new
    // 3, 3, 3.
    pushPrefabArr.insert(pushPrefabArr.begin() + 1, model);
  } else {
    // Also a waiting queue: placed first, so it goes ahead of its equal types.
    pushPrefabArr.insert(pushPrefabArr.begin(), model);
  }

  if (pushPrefabArr.size() < 2) return;
  // The window on screen is position 0 and must stay there; equal types keep their queueing order.
  auto from = showing ? pushPrefabArr.begin() + 1 : pushPrefabArr.begin();
  std::stable_sort(from, pushPrefabArr.end(), ByType);
}

// Shows the front entry without removing it. Calling this while a window is up clears that window
// and shows the front entry again, so moving on to the next one is the job of CloseAndShowNext.
void MidCanvasControl::ShowPush() {
  if (!blackBg) {
    // Without its background the layer cannot show anything; the queue waits as it is.
    engine::Log::Error("MidCanvasControl: no blackBg, nothing shown");
    return;
  }
  ClearBlackBg();
  // An entry whose template is missing is dropped so that no empty blocking background stays up.
  while (!pushPrefabArr.empty()) {
    // A copy, not a reference into the queue: a local action may close, stop or clear the queue.
    std::shared_ptr<PushModel> head = pushPrefabArr.front();
    if (Show(head)) return;
    // Erased only if it is still in front, so that a queue changed during Show does not lose a
    // different entry.
    if (!pushPrefabArr.empty() && pushPrefabArr.front() == head) pushPrefabArr.erase(pushPrefabArr.begin());
  }
  // Reached only with an empty queue, which is also how the background goes down after the last
  // window closes.
  SetBlackBgActive(false);
}

bool MidCanvasControl::Show(std::shared_ptr<PushModel> model) {
  if (!model) return false;
  hall_links::PlayHallAudio(1, "Click_effect", false);
  if (blackBg) {
    // Without dimming the background is fully transparent but can still be active, so it counts as
    // showing for AddPush.
    if (auto* image = blackBg->Get<engine::Image>())
      image->SetColor(engine::Color{0, 0, 0, model->showBlackBgAlph ? kDimAlpha : 0.0f});
  }
  // A local action replaces the template: this path neither activates blackBg nor forwards the
  // message. It reports success whatever the action did, so ShowPush stops here instead of trying
  // the next entry.
  if (model->doLocalPush) {
    // model holds the entry, and with it the running action, until the action returns: the action
    // may close the window, stop or clear the queue, which drops the queue's own hold.
    model->doLocalPush();
    return true;
  }

  std::shared_ptr<engine::TemplateAsset> prefab;
  // The first bundle found decides: the one cached under the name, then the one cached for the
  // current game, then a load by path. If that bundle lacks the template, the later sources are
  // not tried.
  if (auto ab = ABManager::GetABWithABName(model->abName); ab && model->abName != ABName::None) {
    prefab = ab->Load<engine::TemplateAsset>(model->prefabName);
    engine::Log::Info("model.prefabName:" + model->prefabName + "  model.localPath:" + model->localPath);
  } else if (auto each = ABManager::GetABFromEachDic(Player::gameId, model->localPath)) {
    prefab = each->Load<engine::TemplateAsset>(model->prefabName);
  } else {
    bool extra = ABManager::GetABNameFromABPath(model->localPath) == ABName::None;
    // The cast gives null for an asset of another kind, which is then handled like a missing
    // template.
    prefab = std::dynamic_pointer_cast<engine::TemplateAsset>(LuaCallVelk::GetAssetFromAB(
        model->localPath, model->prefabName, engine::AssetKind::Template, 0, extra));
  }
  if (!prefab || !blackBg) {
    engine::Log::Error("MidCanvasControl: no window template \"" + model->prefabName + "\" in \"" + model->localPath +
                       "\"; the entry is skipped");
    return false;
  }

  // Activated only once the template is in hand, so a failed entry does not raise an empty
  // background.
  SetBlackBgActive(true);
  engine::SceneObject* window = engine::Clone(prefab, blackBg.Get(), engine::Placement::KeepLocal);
  hall_links::UIOpenSwoosher(window);
  Forward(*model);
  return true;
}

void MidCanvasControl::CloseAndShowNext() {
  // An empty queue can still have a window on the background, such as one from AddRank or one left
  // after Stop; it is closed here.
  if (pushPrefabArr.empty()) {
    ClearBlackBg();
    SetBlackBgActive(false);
    return;
  }
  pushPrefabArr.erase(pushPrefabArr.begin());
  if (!pushPrefabArr.empty() && pushPrefabArr.front()->clearBgBeforeShow) ClearBlackBg();
  ShowPush();
}

// Leaves the queue alone, including the entry that was on screen, so a later ShowPush starts with
// that entry again.
void MidCanvasControl::DestroyAllAndHidden() {
  ClearBlackBg();
  SetBlackBgActive(false);
}

// Drops the entries but leaves the current window and background up; the next CloseAndShowNext
// finds the queue empty and takes them down.
void MidCanvasControl::Stop() { pushPrefabArr.clear(); }

// Only hides: the windows under the background and the queue are kept.
void MidCanvasControl::HiddenBlackBg() { SetBlackBgActive(false); }

// Loads and shows a window outside the queue. The model is taken by value so that the coroutine
// holds it across the wait for the bundle, and the background is up during that wait.
engine::Routine MidCanvasControl::AddRank(std::shared_ptr<PushModel> model) {
  if (!model) co_return;
  SetBlackBgActive(true);
  std::string error;
  auto path = engine::SafeJoin(engine::Folders::Persistent(), model->localPath, &error);
  std::shared_ptr<engine::Bundle> bundle;
  if (path) {
    auto opening = engine::Bundle::OpenLater(*path);
    co_await opening;
    bundle = opening->Result();
    if (!bundle) error = opening->Error();
  }
  std::shared_ptr<engine::TemplateAsset> prefab;
  if (bundle) {
    if (model->abName != ABName::None)
      ABManager::SaveAB(model->abName, bundle);
    else
      ABManager::SaveAddMoreAB(model->localPath, bundle);
    prefab = bundle->Load<engine::TemplateAsset>(model->prefabName);
  }
  // blackBg is tested after the wait because the object may have been destroyed while the bundle
  // was opening.
  if (!prefab || !blackBg) {
    engine::Log::Error("AddRank: cannot load \"" + model->prefabName + "\" from \"" + model->localPath + "\"" +
                       (error.empty() ? std::string() : ": " + error));
    // A background with no window on it would block the screen with nothing to close.
    if (blackBg && blackBg->ChildCount() == 0) SetBlackBgActive(false);
    co_return;
  }
  engine::SceneObject* window = engine::Clone(prefab, blackBg.Get(), engine::Placement::KeepLocal);
  hall_links::UIOpenSwoosher(window);
  Forward(*model);
}

void MidCanvasControl::SetBlackBgActive(bool active) {
  if (blackBg) blackBg->SetActive(active);
}

void MidCanvasControl::ClearBlackBg() {
  if (blackBg) engine::DestroyChildren(blackBg.Get());
}

void MidCanvasControl::OnCreate() {
  // The first instance wins. A second one destroys its own object and returns before touching
  // Instance or the hooks.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&Object());
    return;
  }
  Instance = this;
  engine::MarkSurvivor(&Object());
  FillHooks();
}

// The hooks capture nothing and look up Instance at each call, so without a layer they do nothing
// or answer null, false or 0.
void MidCanvasControl::FillHooks() {
  auto& h = UiHooks::Current();
  h.AddPush = [](int32_t abName, const std::string& localPath, const std::string& prefabName, int32_t msgId,
                 std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst, bool showBlackBgAlph,
                 int32_t type, bool isClearBgBeforeShow) {
    if (Instance)
      Instance->AddPush(static_cast<ABName>(abName), localPath, prefabName, msgId, std::move(pack), std::move(doSth),
                        insertToFirst, showBlackBgAlph, type, isClearBgBeforeShow);
  };
  h.ShowPush = [] {
    if (Instance) Instance->ShowPush();
  };
  h.CloseAndShowNext = [] {
    if (Instance) Instance->CloseAndShowNext();
  };
  h.DestroyAllAndHidden = [] {
    if (Instance) Instance->DestroyAllAndHidden();
  };
  h.GetBlackBg = [] { return Instance ? Instance->blackBg : engine::Ref<engine::SceneObject>{}; };
  h.BlackBgActive = [] { return Instance && Instance->BlackBgActive(); };
  // Counts the window on screen too, since its entry stays queued until it closes.
  h.PushCount = [] { return Instance ? static_cast<int32_t>(Instance->pushPrefabArr.size()) : 0; };
  h.GetMidCanvasObject = [] {
    return Instance ? engine::Ref<engine::SceneObject>(&Instance->Object()) : engine::Ref<engine::SceneObject>{};
  };
}

void MidCanvasControl::OnDestroy() {
  // A rejected duplicate is destroyed as well and must not clear the hooks of the live instance.
  if (Instance.Get() != this) return;
  Instance = nullptr;
  auto& h = UiHooks::Current();
  h.AddPush = nullptr;
  h.ShowPush = nullptr;
  h.CloseAndShowNext = nullptr;
  h.DestroyAllAndHidden = nullptr;
  h.GetBlackBg = nullptr;
  h.BlackBgActive = nullptr;
  h.PushCount = nullptr;
  h.GetMidCanvasObject = nullptr;
}

void MidCanvasControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless: the component is registered once under its name.
  if (registry.Find("MidCanvasControl")) return;
  registry.Register<MidCanvasControl>("MidCanvasControl", "Behaviour")
      .Field("blackBg", &MidCanvasControl::blackBg)
      .Field("versionText", &MidCanvasControl::versionText)
      .Operation("ShowPush", &MidCanvasControl::ShowPush)
      .Operation("CloseAndShowNext", &MidCanvasControl::CloseAndShowNext)
      .Operation("DestroyAllAndHidden", &MidCanvasControl::DestroyAllAndHidden)
      .Operation("Stop", &MidCanvasControl::Stop)
      .Operation("HiddenBlackBg", &MidCanvasControl::HiddenBlackBg);
}

// Clears only Instance; hooks already filled stay set but answer as if there were no layer.
void MidCanvasControl::ResetForTests() { Instance = nullptr; }

}  // namespace bingo
