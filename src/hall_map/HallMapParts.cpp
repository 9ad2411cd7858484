/*
 * Looks up and changes scene objects by name, fills level points from their configuration rows,
 * moves the guide figure, reads bundles from local storage and puts up notices in the hall. Bundle
 * reads share one path: LocalBundleAddress vets the path, a web request reads the file, OpenRead
 * turns it into a bundle, and ABManager keeps the bundles that are to be reused. Missing objects
 * and assets are mostly logged or skipped rather than treated as fatal. The routines look their
 * targets up or test them again after a wait, because the scene may have changed meanwhile.
 */
#include "hall_map/HallMapParts.h"

#include <algorithm>

#include "config/csvIpModel.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_map/CheckpointClick.h"
#include "hall_ui/AchievementCanvasControl.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/ABManager.h"
#include "resources/LuaCallVelkAssets.h"

namespace bingo::map_parts {

bool HasGuideStep(const std::string& step) {
  return std::find(Player::guideProgressArr.begin(), Player::guideProgressArr.end(), step) !=
         Player::guideProgressArr.end();
}

// A null parent gives null, so lookups can be chained without a test in between.
engine::SceneObject* DirectChild(const engine::SceneObject* parent, std::string_view name) {
  return parent ? parent->FindChild(name) : nullptr;
}

void ForEachNamed(const engine::SceneObject* root, std::string_view name, bool includeInactive,
                  const std::function<void(engine::SceneObject&)>& fn) {
  if (!root) return;
  root->ForEachDescendant(
      [&](engine::SceneObject& o) {
        if (o.Name() == name) fn(o);
      },
      includeInactive);
}

// Compares the object's own flag, not its visibility through its parents, and skips the call when
// nothing would change.
void SetActive(engine::SceneObject* obj, bool active) {
  if (obj && obj->ActiveSelf() != active) obj->SetActive(active);
}

void SetText(engine::SceneObject* obj, const std::string& text) {
  if (!obj) return;
  if (auto* t = obj->Get<engine::Text>()) t->SetText(text);
}

engine::Vector2 RectSize(const engine::SceneObject& obj) {
  const engine::Transform& t = obj.GetTransform();
  return t.HasUiRect() ? t.Size() : engine::Vector2{};
}

void SetRectSize(engine::SceneObject& obj, engine::Vector2 size) {
  engine::Transform& t = obj.GetTransform();
  // The anchors' span in the parent is part of the size; the delta is what is left.
  const engine::Vector2 span = t.Size() - t.SizeDelta();
  // If the anchors span 400 and the wanted width is 600, the delta becomes 200. Writing 600 as the
  // delta would make the object 1000 wide.
  t.SetSizeDelta(size - span);
}

std::shared_ptr<engine::TemplateAsset> BuiltinTemplate(const std::string& name, std::string_view caller) {
  auto tmpl = engine::Resources::Load<engine::TemplateAsset>(name);
  if (!tmpl) engine::Log::Error(std::string(caller) + ": no built-in template \"" + name + "\"");
  return tmpl;
}

// The cast also gives null when the asset exists but is not a sprite, so both cases end in the
// same warning.
std::shared_ptr<engine::Sprite> PointSprite(const std::string& path, const std::string& name, std::string_view caller) {
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(
      LuaCallVelk::GetAssetFromAB(path, name, engine::AssetKind::Sprite, 0, true));
  if (!sprite) engine::Log::Warning(std::string(caller) + ": no sprite \"" + name + "\" in \"" + path + "\"");
  return sprite;
}

// The result says whether the point has an icon image to set, not whether the sprite was present.
bool SetIconButtonSprite(engine::SceneObject& point, const std::shared_ptr<engine::Sprite>& sprite, bool nativeSize) {
  engine::SceneObject* icon = DirectChild(&point, "IconButton");
  auto* image = icon ? icon->Get<engine::Image>() : nullptr;
  if (!image) return false;
  image->SetSprite(sprite);
  if (nativeSize) image->SetNativeSize();
  return true;
}

// For level 12 this gives "12_icon_1" when locked and "12_icon_0" when open.
std::string IconName(int32_t id, bool locked) { return std::to_string(id) + (locked ? "_icon_1" : "_icon_0"); }

// Derives the names from the row's Id: 12 gives "Game12Scene", "game12scene.respak" and "Game12".
// A null row leaves the point as it was.
void FillPointNames(CheckpointClick& point, const std::shared_ptr<BigMapModel>& row) {
  if (!row) return;
  const std::string id = std::to_string(row->Id);
  point.BigMapModel = row;
  point.gameId = row->Id;
  point.RootAssetName = "Game" + id + "Scene";
  point.SceneAssetName = "game" + id + "scene.respak";
  point.SceneName = "Game" + id;
}

// Server_Type 1 takes the normal address and 0 the slow one. With another value, or without an
// address row, the point keeps the host and port it had.
void ApplyServerAddress(CheckpointClick& point, const BigMapModel& row) {
  auto ip = csvIpModel::GetFirstModel();
  if (!ip) return;
  if (row.Server_Type == 1) {
    point.gameHost = ip->GameIp;
    point.gamePort = ip->GamePort;
  } else if (row.Server_Type == 0) {
    point.gameHost = ip->GameSlowIp;
    point.gamePort = ip->GameSlowPort;
  }
}

void HidePointNumImages(engine::SceneObject& point) {
  ForEachNamed(&point, "PointNumImage", false, [](engine::SceneObject& o) { o.SetActive(false); });
}

// Shrinks the figure on screens narrower than 1280: a width of 960 gives the scale 0.75. From 1280
// upward the scale is left alone.
void ScaleGuideFigure() {
  const float factor = static_cast<float>(engine::Screen::Width()) / 1280.0f;
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (factor < 1 && guide && guide->NPCModel) guide->NPCModel->GetTransform().SetLocalScale({factor, factor, factor});
}

// Builds the walk-in: one second to the point below or above the first anchor at the second
// anchor's height, one second on to the second anchor, then the bubble, one second of typed text
// and the flag that lets the player go on. If parts of the guide are missing, the sequence comes
// back empty.
engine::Sequence GuideWalkIn() {
  engine::Sequence seq = engine::Tweens::NewSequence();
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (!guide || !guide->NPCModel || !guide->NPCPos0 || !guide->NPCPos1) {
    engine::Log::Warning("GuideAnimation: the guide layer has no figure or anchors; no walk-in");
    return seq;
  }
  engine::Transform& figure = guide->NPCModel->GetTransform();
  const engine::Vector3 pos0 = guide->NPCPos0->GetTransform().Position();
  const engine::Vector3 pos1 = guide->NPCPos1->GetTransform().Position();
  seq.Append(engine::Tweens::Move(figure, {pos0.x, pos1.y, 0}, 1));
  seq.Append(engine::Tweens::Move(figure, pos1, 1));
  // The callbacks run seconds later, so they hold Refs and test them; the guide layer may have
  // been removed by then.
  engine::Ref<engine::SceneObject> bubble = guide->NPCSayKuangImage;
  seq.AppendCallback([bubble] {
    if (bubble) bubble->SetActive(true);
  });
  if (engine::Text* say = guide->SayText ? guide->SayText->Get<engine::Text>() : nullptr) {
    say->richText = true;
    seq.Append(engine::Tweens::Type(*say, "Click and play!", 1, true));
  }
  engine::Ref<GuideCanvasControl> layer(guide);
  seq.AppendCallback([layer] {
    if (layer) layer->isReadyToClickNext = true;
  });
  return seq;
}

// The walk-in is killed before the reset, since a running tween would move the figure away from
// its reset position again.
void StopGuideWalkIn(engine::Sequence& walkIn) {
  if (walkIn) walkIn.Kill(false);
  if (GuideCanvasControl::Instance) GuideCanvasControl::Instance->HiddenAndResetNpcModelPos();
}

// SafeJoin serves purely as a check here; the returned address comes from GameManager. An empty
// result means the path was refused, and callers must test for it before making a request.
std::string LocalBundleAddress(const std::string& localPath, std::string_view caller) {
  std::string why;
  if (!engine::SafeJoin(engine::Folders::Persistent(), localPath, &why)) {
    engine::Log::Error(std::string(caller) + ": bundle path refused (" + why + "): " + localPath);
    return {};
  }
  return GameManager::GetPersistentDataPath(localPath);
}

std::shared_ptr<engine::Bundle> OpenRead(const engine::WebRequest& request, std::string_view caller) {
  if (!request.Succeeded()) {
    engine::Log::Warning(std::string(caller) + ": " + request.Url() + " not read: " + request.Error());
    return nullptr;
  }
  std::string error;
  auto ab = engine::Bundle::OpenRequest(request, &error);
  if (!ab) engine::Log::Warning(std::string(caller) + ": " + request.Url() + " is not a bundle: " + error);
  return ab;
}

// On a miss neither output is touched, so the caller can go on to read the bundle itself.
bool TakeCachedBundle(ABName name, std::shared_ptr<engine::Bundle>& bundle, bool& ready) {
  if (!ABManager::DicContainsAB(name)) return false;
  bundle = ABManager::GetABWithABName(name);
  ready = true;
  return true;
}

// Reads a bundle and puts it in the cache under name. On failure the target of out is left
// unchanged; that target must stay alive until the routine ends.
engine::Routine ReadCachedBundle(std::string localPath, ABName name, std::string caller,
                                 std::shared_ptr<engine::Bundle>* out) {
  const std::string address = LocalBundleAddress(localPath, caller);
  if (address.empty()) co_return;
  auto request = engine::Web::Get(address);
  co_await request;
  auto ab = OpenRead(*request, caller);
  if (!ab) co_return;
  // Another reader may have cached the same bundle during the wait. The cached one wins and the
  // copy just read is closed, so users of that name share one bundle.
  if (auto cached = ABManager::GetABWithABName(name)) {
    ab->Close(false);
    ab = cached;
  } else {
    ABManager::SaveAB(name, ab);
  }
  *out = std::move(ab);
}

// Appends the next background page at the right end of the strip, inactive, and widens the content
// by its width. Without a sprite for that number it returns false and leaves maxMapPage unchanged.
bool AddHiddenBgPage(engine::SceneObject* content, const std::shared_ptr<engine::Bundle>& bundle, float& totalWid,
                     std::string_view owner) {
  const std::string name = "HallBg" + std::to_string(Player::maxMapPage);
  auto sprite = bundle ? bundle->Load<engine::Sprite>(name) : nullptr;
  if (!sprite) {
    engine::Log::Warning(std::string(owner) + ": no background page \"" + name + "\" in \"" + std::string(kMapBundle) +
                         "\"");
    return false;
  }
  auto tmpl = BuiltinTemplate("BgImageModel", owner);
  if (tmpl && content) {
    engine::SceneObject* page = engine::Clone(tmpl, content, engine::Placement::KeepLocal);
    if (auto* image = page->Get<engine::Image>()) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
    const float w = RectSize(*page).x;
    // The page is placed half its width past the current end: with totalWid 2000 and a page 1000
    // wide, x is 2500 and the next page starts from 3000.
    page->GetTransform().SetAnchoredPosition({totalWid + 0.5f * w, 0});
    totalWid += w;
    page->SetActive(false);
    engine::Vector2 size = RectSize(*content);
    SetRectSize(*content, {size.x + w, size.y});
  }
  // Counts the page even if the template or the content was missing, so the next call asks for the
  // following number.
  Player::maxMapPage += 1;
  return true;
}

// Puts the "mainIcon" sprite of a local bundle on the first child named "IconButton". The bundle
// is not cached, so it is closed here.
engine::Routine AddBtnImage(engine::Ref<engine::SceneObject> obj, std::string path, bool logChildren) {
  const std::string address = LocalBundleAddress(path, "AddBtnImage");
  if (address.empty()) co_return;
  auto request = engine::Web::Get(address);
  co_await request;
  auto ab = OpenRead(*request, "AddBtnImage");
  if (!ab) co_return;
  auto sprite = ab->Load<engine::Sprite>("mainIcon");
  // Closed with false because the sprite just loaded from it is still used below.
  ab->Close(false);
  if (!sprite) {
    engine::Log::Warning("AddBtnImage: no sprite \"mainIcon\" in \"" + path + "\"");
    co_return;
  }
  // The object may have been destroyed while the file was being read.
  if (!obj) co_return;
  for (int i = 0; i < obj->ChildCount(); ++i) {
    engine::SceneObject* child = obj->Child(i);
    if (logChildren) engine::Log::Info(child->Name());
    if (child->Name() != "IconButton") continue;
    if (auto* image = child->Get<engine::Image>()) image->SetSprite(sprite);
    break;
  }
}

void ShowArrivalBanners() {
  AchievementCanvasControl* banners = AchievementCanvasControl::Instance.Get();
  if (!banners) return;
  banners->ShowUserAchievement();
  if (Player::hasDailyTaskToShow) {
    // Cleared before the banner is shown, so one pending daily task gives one banner.
    Player::hasDailyTaskToShow = false;
    banners->ShowDailyProgressWithDownAnimation();
  }
}

engine::Routine RefreshUserInfoLater() {
  co_await engine::Wait(0.2);
  if (NetLobby::Instance) NetLobby::Instance->RefreshClientUserInfoUI();
}

// Shows the tickets without the compensation amount: with 500 tickets and 100 compensated, the
// display reads 400. Player::ticket itself is not changed.
void EndLoginRoadForCompensation() {
  Player::isFromLoginToHall = false;
  if (NetLobby::Instance)
    NetLobby::Instance->RefreshClientUserTicketAndItemUIWithOutRall(Player::ticket - Player::ShowTextCompensateNum,
                                                                     Player::GetItemTotalCount());
}

// Writes the amount, such as "x100", into the matching number texts and hooks collect to the
// matching buttons. owner is passed as the identity the listeners are registered under.
void FillCompensateNotice(engine::SceneObject* notice, bool includeInactive, const engine::Identity* owner,
                          std::function<void()> collect) {
  const std::string amount = engine::Format("x{0}", Player::ShowTextCompensateNum);
  ForEachNamed(notice, "NumText", includeInactive, [&](engine::SceneObject& o) { SetText(&o, amount); });
  ForEachNamed(notice, "CollectButton", includeInactive, [&](engine::SceneObject& o) {
    if (auto* button = o.Get<engine::Button>()) button->onClick.Add(owner, collect);
  });
}

// A null result has already been logged, so the caller just has to stop.
MidCanvasControl* RankViewLayer(const std::shared_ptr<Package>& pack) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  if (mid && pack) return mid;
  engine::Log::Error("ShowRankView: no pop-up layer or no message; the rank award is not shown");
  return nullptr;
}

// Shows the rank award on the pop-up background, which is switched on before the bundle is read.
// If no window can be built, the background is switched off again unless another window is using
// it.
engine::Routine AddRankAwardDirect(std::shared_ptr<Package> pack) {
  MidCanvasControl* mid = MidCanvasControl::Instance.Get();
  engine::Ref<engine::SceneObject> blackBg = mid ? mid->GetBlackBg() : engine::Ref<engine::SceneObject>{};
  if (!blackBg) {
    engine::Log::Error("AddPrefab: no pop-up background; the rank award is not shown");
    co_return;
  }
  blackBg->SetActive(true);
  std::shared_ptr<engine::TemplateAsset> prefab;
  const std::string address = LocalBundleAddress(kRankBundle, "AddPrefab");
  if (!address.empty()) {
    auto request = engine::Web::Get(address);
    co_await request;
    if (auto ab = OpenRead(*request, "AddPrefab")) {
      // As in ReadCachedBundle, a bundle cached during the wait is preferred and the second copy
      // is closed.
      if (auto cached = ABManager::GetABWithABName(ABName::UIRankList)) {
        ab->Close(false);
        ab = cached;
      } else {
        ABManager::SaveAB(ABName::UIRankList, ab);
      }
      prefab = ab->Load<engine::TemplateAsset>("Rankaward");
      if (!prefab) engine::Log::Warning("AddPrefab: no template \"Rankaward\" in \"" + std::string(kRankBundle) + "\"");
    }
  }
  // The pop-up layer can go away during the read, and then there is nothing left to fill or to
  // hide.
  if (!blackBg) co_return;
  if (!prefab) {
    // An empty dimmed background would block the screen with nothing to close; windows already
    // closed in this frame do not count.
    bool window = false;
    for (int i = 0; i < blackBg->ChildCount(); ++i) window |= !blackBg->Child(i)->IsMarkedForDestroy();
    if (!window) blackBg->SetActive(false);
    co_return;
  }
  engine::SceneObject* window = engine::Clone(prefab, blackBg.Get(), engine::Placement::KeepLocal);
  hall_links::UIOpenSwoosher(window);
  // The award data is handed over after the window has been created, so that the window is there
  // to receive it.
  if (NetLobby::Instance) NetLobby::Instance->PushRankAwardInfo(pack);
}

}  // namespace bingo::map_parts
