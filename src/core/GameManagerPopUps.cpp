// The pop-up loaders: a window from a cached bundle (or one read from the persistent data folder)
// under the dimmed background of the pop-up layer, and an icon animation for a level point. Bundle
// paths come from tables and scripts, so they are confined to the persistent data folder before an
// address is formed; the cache keys stay the paths as given.
#include <string>

#include "config/csvBigMapModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Log.h"
#include "engine/media/AnimationPlayer.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Web.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"

namespace bingo {

namespace {

// The "file://" address of a bundle below the persistent data folder; empty (and logged) when the
// path would leave it.
std::string BundleAddress(const std::string& localPath, const char* caller) {
  std::string why;
  if (!engine::SafeJoin(engine::Folders::Persistent(), localPath, &why)) {
    engine::Log::Error(std::string(caller) + ": bundle path refused (" + why + "): " + localPath);
    return {};
  }
  return GameManager::GetPersistentDataPath(localPath);
}

// The bundle of a finished request, or null (logged).
std::shared_ptr<engine::Bundle> OpenFinished(const engine::WebRequest& request, const char* caller) {
  if (!request.Succeeded()) {
    engine::Log::Warning(std::string(caller) + ": " + request.Url() + " not read: " + request.Error());
    return nullptr;
  }
  std::string error;
  auto ab = engine::Bundle::OpenRequest(request, &error);
  if (!ab) engine::Log::Warning(std::string(caller) + ": " + request.Url() + " is not a bundle: " + error);
  return ab;
}

}  // namespace

void GameManager::ShowPrefabClick(ABName abName, const std::string& localPath, const std::string& prefabName) {
  PlayHallAudio(1, "Click_effect", false);
  ABManager::AB ab = ABManager::GetABWithABName(abName);
  if (!ab) ab = ABManager::GetABFromAddMoreDic(localPath);
  if (!ab) {
    StartRoutine(LoadPrefabRoutine(abName, localPath, prefabName));
    return;
  }
  OpenPrefab(ab, prefabName);
}

void GameManager::OpenPrefab(const std::shared_ptr<engine::Bundle>& ab, const std::string& prefabName) {
  auto prefab = ab->Load<engine::TemplateAsset>(prefabName);
  if (!prefab) {
    engine::Log::Warning("ShowPrefabClick: no template " + prefabName + " in " + ab->Label());
    return;
  }
  engine::SceneObject* copy = engine::Clone(prefab);
  // The background shows only once there is a window to put on it.
  engine::Ref<engine::SceneObject> blackBg = UiHooks::GetBlackBg();
  if (blackBg) {
    blackBg->SetActive(true);
    copy->GetTransform().SetParent(blackBg.Get(), false);
  }
  Helper::UIOpenSwoosher(&copy->GetTransform());
}

engine::Routine GameManager::LoadPrefabRoutine(ABName abName, std::string localPath, std::string prefabName) {
  engine::Log::Info("1173行 abName：" + std::string(ABNameText(abName)) + "  localPath:" + localPath +
                    "  prefabName:" + prefabName);
  const std::string address = BundleAddress(localPath, "ShowPrefabClick");
  if (address.empty()) co_return;
  auto request = engine::Web::Get(address);
  co_await request;
  ABManager::AB ab = OpenFinished(*request, "ShowPrefabClick");
  if (!ab) co_return;
  // A second tap may have cached the same path while this read ran: that bundle wins and this copy is
  // closed, because the cache never replaces an entry.
  const ABName fixed = ABManager::GetABNameFromABPath(localPath);
  ABManager::AB cached = fixed != ABName::None ? ABManager::GetABWithABName(fixed) : ABManager::GetABFromAddMoreDic(localPath);
  if (cached) {
    ab->Close(false);
    ab = cached;
  } else if (fixed != ABName::None) {
    ABManager::SaveAB(fixed, ab);
  } else {
    ABManager::SaveAddMoreAB(localPath, ab);
  }
  OpenPrefab(ab, prefabName);
}

void GameManager::ShowPet() { ShowPrefabClick(ABName::UIPetPrefab, "UI/UIPet/uipet.respak", "Pet"); }

void GameManager::ShowIconAnimationWithBigMapModel(const std::shared_ptr<BigMapModel>& model,
                                                   engine::SceneObject* pointObj, const std::string& IconAniObjName) {
  StartRoutine(IconAnimationRoutine(model, pointObj, IconAniObjName));
}

engine::Routine GameManager::IconAnimationRoutine(std::shared_ptr<BigMapModel> model,
                                                  engine::Ref<engine::SceneObject> pointObj, std::string IconAniObjName) {
  if (!model || !model->IconAnimationABPath) {
    engine::Log::Warning("ShowIconAnimationWithBigMapModel: the map row has no IconAnimationABPath");
    co_return;
  }
  const std::string address = BundleAddress(*model->IconAnimationABPath, "ShowIconAnimationWithBigMapModel");
  if (address.empty()) co_return;
  auto request = engine::Web::Get(address);
  co_await request;
  ABManager::AB ab = OpenFinished(*request, "ShowIconAnimationWithBigMapModel");
  if (!ab) co_return;
  std::shared_ptr<engine::AnimationControllerAsset> controller;
  if (auto prefab = ab->Load<engine::TemplateAsset>(IconAniObjName)) {
    engine::SceneObject* root = prefab->Root();
    if (auto* player = root ? root->Get<engine::AnimationPlayer>() : nullptr) controller = player->Controller();
  }
  if (!controller) engine::Log::Warning("ShowIconAnimationWithBigMapModel: no animation " + IconAniObjName + " in " + address);
  if (controller && pointObj) {
    for (int i = 0; i < pointObj->ChildCount(); ++i) {
      engine::SceneObject* child = pointObj->Child(i);
      if (child->Name() != "IconButton") continue;
      auto* player = child->Get<engine::AnimationPlayer>();
      if (!player) player = child->Add<engine::AnimationPlayer>();
      player->SetController(controller);
      break;
    }
  }
  // The controller stays in use after the bundle is closed.
  ab->Close(false);
}

void GameManager::HiddenEachDontDestoryCanvasBlackBgAndDestoryAllChild() {
  engine::Ref<engine::SceneObject> blackBg = UiHooks::GetBlackBg();
  if (!blackBg) return;
  engine::DestroyChildren(blackBg.Get());
  blackBg->SetActive(false);
}

}  // namespace bingo
