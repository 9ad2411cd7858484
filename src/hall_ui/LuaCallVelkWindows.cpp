#include "hall_ui/LuaCallVelkWindows.h"

#include <memory>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/Player.h"
#include "resources/ABManager.h"

namespace bingo::LuaCallVelk {

namespace {

constexpr const char* kBoomTemplate = "effect/1003";
constexpr float kReconnectionBundleHold = 0.2f;

// A bundle file of the persistent data folder, read at once; null (logged) when the path would leave
// the folder or the file does not open.
std::shared_ptr<engine::Bundle> OpenLocal(const std::string& path, const char* caller) {
  std::string why;
  auto file = engine::SafeJoin(engine::Folders::Persistent(), path, &why);
  if (!file) {
    engine::Log::Error(std::string(caller) + ": bundle path refused (" + why + "): " + path);
    return nullptr;
  }
  auto ab = engine::Bundle::Open(*file, &why);
  if (!ab) engine::Log::Warning(std::string(caller) + ": bundle not loaded: " + path);
  return ab;
}

// The template's copy under parent with its own local layout, popped in; null (logged) when the bundle
// has no such template.
engine::SceneObject* OpenWindow(engine::Bundle& ab, const std::string& path, const std::string& prefabName,
                                engine::SceneObject* parent, const char* caller) {
  auto prefab = ab.Load<engine::TemplateAsset>(prefabName);
  if (!prefab) {
    engine::Log::Warning(std::string(caller) + ": no template " + prefabName + " in " + path);
    return nullptr;
  }
  engine::SceneObject* copy = engine::Clone(prefab, parent);
  Helper::UIOpenSwoosher(&copy->GetTransform());
  return copy;
}

enum class BundleRelease { Now, AfterHold };

// The shop and the reconnection window: the dimmed background first, then the window from the cached
// bundle or from one read for this call. When no window comes up the background goes back to how it
// was: left up with nothing on it, the pop-up queue would take the screen as occupied for good.
void ShowOnBlackBg(ABName name, const std::string& path, const std::string& prefabName, BundleRelease release,
                   const char* caller) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::SceneObject* blackBg = mid ? mid->blackBg.Get() : nullptr;
  if (!blackBg) {
    engine::Log::Warning(std::string(caller) + ": no pop-up layer");
    return;
  }
  const bool wasShown = blackBg->ActiveSelf();
  blackBg->SetActive(true);
  auto giveUp = [&] {
    if (!wasShown) blackBg->SetActive(false);
    engine::Log::Warning(std::string(caller) + ": no window from " + path + " / " + prefabName);
  };

  if (auto cached = ABManager::GetABWithABName(name)) {
    if (!OpenWindow(*cached, path, prefabName, blackBg, caller)) giveUp();
    return;
  }
  auto ab = OpenLocal(path, caller);
  if (!ab) {
    giveUp();
    return;
  }
  if (!OpenWindow(*ab, path, prefabName, blackBg, caller)) giveUp();
  // The window's objects outlive the bundle; only its file is let go.
  GameManager* root = GameManager::Instance.Get();
  if (release == BundleRelease::AfterHold && root) {
    root->WaitAndDoSthWithStartCoroutine(kReconnectionBundleHold, [ab] { ab->Close(false); });
  } else {
    ab->Close(false);
  }
}

}  // namespace

engine::Ref<engine::SceneObject> GetMidCanvasBlackBg() {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  return mid ? mid->blackBg : engine::Ref<engine::SceneObject>();
}

void ShowShop() {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  ShowOnBlackBg(ABName::Shop, std::string(ABNamePath(ABName::Shop)), "ShopPrefabUI", BundleRelease::Now, "ShowShop");
}

void ShowReconnection() {
  ShowOnBlackBg(ABName::UIreconnection, std::string(ABNamePath(ABName::UIreconnection)), "reconnection",
                BundleRelease::AfterHold, "ShowReconnection");
}

void ShowPushPrefabView(const std::string& abLocalPath, const std::string& prefabName) {
  hall_links::PlayHallAudio(1, "Click_effect", false);
  // The pop-up layer's own canvas: the loading scene places it as a copy, so its name may carry the
  // copy's suffix.
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::SceneObject* midCanvas = mid ? &mid->Object() : engine::SceneObject::FindGlobal("MidCanvas", true);
  if (!midCanvas) {
    engine::Log::Warning("ShowPushPrefabView: no MidCanvas");
    return;
  }
  midCanvas->SetActive(true);
  ABManager::AB ab = ABManager::GetABFromEachDic(Player::gameId, abLocalPath);
  if (!ab) {
    ab = OpenLocal(abLocalPath, "ShowPushPrefabView");
    if (!ab) return;
    ABManager::SaveGameResABWithLocalPath(Player::gameId, abLocalPath, ab);
  }
  OpenWindow(*ab, abLocalPath, prefabName, midCanvas, "ShowPushPrefabView");
}

void ShowBoom(engine::SceneObject* obj) {
  if (!obj) {
    engine::Log::Warning("ShowBoom: no object to put the effect under");
    return;
  }
  auto effect = engine::Resources::Load<engine::TemplateAsset>(kBoomTemplate);
  if (!effect) {
    engine::Log::Warning(std::string("ShowBoom: no built-in template ") + kBoomTemplate);
    return;
  }
  engine::SceneObject* copy = engine::Clone(effect, obj);
  if (auto* image = copy->Get<engine::Image>()) image->SetNativeSize();
}

}  // namespace bingo::LuaCallVelk
