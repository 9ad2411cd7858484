/*
 * Forwards each static call to the matching std::function in one process-wide set. CallVoid and
 * CallOr test the member first, so a layer that has not registered costs a log line instead of an
 * exception. Callers therefore need no check of their own, but they cannot tell a fallback answer
 * from a real one by its value. The root object is the exception: it is stored as a reference, not
 * as a function, and has its own check.
 */
#include "network/UiHooks.h"

#include "engine/base/Log.h"

namespace bingo {

namespace {

// A function-local static is built on first use, so a caller running during static initialisation
// still finds a constructed set.
UiHookSet& Set() {
  static UiHookSet set;
  return set;
}

void Missing(const char* name) { engine::Log::Warning(std::string("UiHooks: nothing registered for ") + name); }

// Calls the member when set, else logs its name; returns the fallback for queries.
template <class F, class R, class... A>
R CallOr(const F& fn, const char* name, R fallback, A&&... args) {
  // Calling an empty std::function throws std::bad_function_call, so this test has to come before
  // the call.
  if (!fn) {
    Missing(name);
    return fallback;
  }
  // R is deduced from the fallback, so the fallback's type also fixes what the hook's answer is
  // converted to.
  return fn(std::forward<A>(args)...);
}

template <class F, class... A>
void CallVoid(const F& fn, const char* name, A&&... args) {
  if (!fn) {
    Missing(name);
    return;
  }
  fn(std::forward<A>(args)...);
}

}  // namespace

// The reference is to the live set: a layer assigns its members through it, and the next call sees
// the change at once.
UiHookSet& UiHooks::Current() { return Set(); }

// Assigning a fresh set empties the functions and the root object together.
void UiHooks::ResetForTests() { Set() = UiHookSet{}; }

void UiHooks::AddPush(int32_t abName, const std::string& localPath, const std::string& prefabName, int32_t msgId,
                      std::shared_ptr<Package> pack, std::function<void()> doSth, bool insertToFirst,
                      bool showBlackBgAlph, int32_t type, bool isClearBgBeforeShow) {
  // The pack and the callback are moved on to the hook. With no hook they are released when this
  // method returns, and doSth is never run.
  CallVoid(Set().AddPush, "AddPush", abName, localPath, prefabName, msgId, std::move(pack), std::move(doSth),
           insertToFirst, showBlackBgAlph, type, isClearBgBeforeShow);
}

void UiHooks::ShowPush() { CallVoid(Set().ShowPush, "ShowPush"); }
void UiHooks::CloseAndShowNext() { CallVoid(Set().CloseAndShowNext, "CloseAndShowNext"); }
void UiHooks::DestroyAllAndHidden() { CallVoid(Set().DestroyAllAndHidden, "DestroyAllAndHidden"); }

engine::Ref<engine::SceneObject> UiHooks::GetMidCanvasObject() {
  // The fallback is an empty reference, so callers must test the result before using it.
  return CallOr(Set().GetMidCanvasObject, "GetMidCanvasObject", engine::Ref<engine::SceneObject>{});
}

engine::Ref<engine::SceneObject> UiHooks::GetBlackBg() {
  return CallOr(Set().GetBlackBg, "GetBlackBg", engine::Ref<engine::SceneObject>{});
}

bool UiHooks::BlackBgActive() { return CallOr(Set().BlackBgActive, "BlackBgActive", false); }
// A 0 means either an empty queue or no registered hook; only the log tells them apart.
int32_t UiHooks::PushCount() { return CallOr(Set().PushCount, "PushCount", int32_t{0}); }

void UiHooks::ShowProgressUI() { CallVoid(Set().ShowProgressUI, "ShowProgressUI"); }
void UiHooks::HiddenProgressUI() { CallVoid(Set().HiddenProgressUI, "HiddenProgressUI"); }
void UiHooks::ShowDisconnect() { CallVoid(Set().ShowDisconnect, "ShowDisconnect"); }
void UiHooks::SetDisconnectType(DisconnUIType type) { CallVoid(Set().SetDisconnectType, "SetDisconnectType", type); }
void UiHooks::ShowMessage(const std::string& text) { CallVoid(Set().ShowMessage, "ShowMessage", text); }
void UiHooks::HideDisconnect() { CallVoid(Set().HideDisconnect, "HideDisconnect"); }

void UiHooks::LoadHallScene() { CallVoid(Set().LoadHallScene, "LoadHallScene"); }
void UiHooks::LoadReadyScene() { CallVoid(Set().LoadReadyScene, "LoadReadyScene"); }

void UiHooks::AddRecommendModel(std::shared_ptr<SystemUIBtnModel> recModel) {
  CallVoid(Set().AddRecommendModel, "AddRecommendModel", std::move(recModel));
}

void UiHooks::SetGuideTarget(engine::Ref<engine::SceneObject> target) {
  CallVoid(Set().SetGuideTarget, "SetGuideTarget", std::move(target));
}

void UiHooks::ShowDailyProgressWithDownAnimation() {
  CallVoid(Set().ShowDailyProgressWithDownAnimation, "ShowDailyProgressWithDownAnimation");
}

void UiHooks::ShowUIadvertising() { CallVoid(Set().ShowUIadvertising, "ShowUIadvertising"); }
void UiHooks::AccountLogOut(int32_t kind) { CallVoid(Set().AccountLogOut, "AccountLogOut", kind); }

engine::Ref<engine::SceneObject> UiHooks::RootObject() {
  // The warning does not change the result: the empty reference is still returned.
  if (!Set().rootObject) Missing("the root object");
  return Set().rootObject;
}

}  // namespace bingo
