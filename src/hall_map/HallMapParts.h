// Pieces the map builders, the level point and the map-point script functions share: child lookups
// by name, the level icons, the point's names and server address, the lock marks, the guide figure's
// walk-in, the local bundle reads, the hidden background pages, the compensation reply's common
// steps and the windows that open straight under the pop-up background.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/csvBigMapModel.h"
#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/platform/Web.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "network/Package.h"
#include "resources/ABName.h"

namespace bingo {

class CheckpointClick;
class MidCanvasControl;

namespace map_parts {

// The level-point template of every builder.
inline constexpr const char* kPointTemplate = "GamePointModel";
inline constexpr const char* kLevelIconBundle = "PlayMainline/playmainline.respak";
inline constexpr const char* kMapBundle = "Common/Map/map.respak";
inline constexpr const char* kRankBundle = "UI/UIRank/uirank.respak";

// Whether the player has passed that tutorial step.
bool HasGuideStep(const std::string& step);

// The first direct child of that name, or null.
engine::SceneObject* DirectChild(const engine::SceneObject* parent, std::string_view name);
// Every descendant of that name, depth-first; inactive subtrees only when asked for.
void ForEachNamed(const engine::SceneObject* root, std::string_view name, bool includeInactive,
                  const std::function<void(engine::SceneObject&)>& fn);
void SetActive(engine::SceneObject* obj, bool active);
void SetText(engine::SceneObject* obj, const std::string& text);

// The rect's size; (0, 0) without a rect.
engine::Vector2 RectSize(const engine::SceneObject& obj);
// Sets the rect's size whatever its anchors span.
void SetRectSize(engine::SceneObject& obj, engine::Vector2 size);

// A built-in template, or null with a log line naming it.
std::shared_ptr<engine::TemplateAsset> BuiltinTemplate(const std::string& name, std::string_view caller);

// A level icon from the bundle at path through the bundle cache, or null with a log line naming the
// sprite and the bundle.
std::shared_ptr<engine::Sprite> PointSprite(const std::string& path, const std::string& name, std::string_view caller);
// Puts the sprite on the point's first direct child "IconButton"; false without one.
bool SetIconButtonSprite(engine::SceneObject& point, const std::shared_ptr<engine::Sprite>& sprite, bool nativeSize);
// "<Id>_icon_0" for the open look, "<Id>_icon_1" for the locked one.
std::string IconName(int32_t id, bool locked);

// The names a builder gives the point from its row ("Game{0}Scene", "game{0}scene.respak", "Game{0}").
void FillPointNames(CheckpointClick& point, const std::shared_ptr<BigMapModel>& row);
// gameHost and gamePort from the first server-address row by the row's Server_Type.
void ApplyServerAddress(CheckpointClick& point, const BigMapModel& row);
// Hides every active descendant named "PointNumImage".
void HidePointNumImages(engine::SceneObject& point);

// The guide figure's scale by screen width / 1280, when that is below 1.
void ScaleGuideFigure();
// The first tutorial step's walk-in of the guide figure, or an empty sequence without a guide layer.
engine::Sequence GuideWalkIn();

// Stops the walk-in where it is and hides the guide figure back at its start.
void StopGuideWalkIn(engine::Sequence& walkIn);

// "file://" address of a bundle below the persistent data folder; empty (logged) when the path would
// leave it.
std::string LocalBundleAddress(const std::string& localPath, std::string_view caller);
// The bundle of a finished read, or null with a log line naming the address.
std::shared_ptr<engine::Bundle> OpenRead(const engine::WebRequest& request, std::string_view caller);
// The fixed bundle from the bundle cache into bundle, ready set; false when it is not cached.
bool TakeCachedBundle(ABName name, std::shared_ptr<engine::Bundle>& bundle, bool& ready);
// Reads the local bundle and keeps it in the cache under name; a copy cached meanwhile wins and the
// fresh read is closed. *out is left alone when the read fails (logged under caller).
engine::Routine ReadCachedBundle(std::string localPath, ABName name, std::string caller,
                                 std::shared_ptr<engine::Bundle>* out);
// The next hidden background page "HallBg<maxMapPage>" of the map bundle at the end of the pages
// placed so far (totalWid, which grows by its width, as does the content); the page count goes on to
// the next. False, logged under owner, when the bundle has no such page.
bool AddHiddenBgPage(engine::SceneObject* content, const std::shared_ptr<engine::Bundle>& bundle, float& totalWid,
                     std::string_view owner);

// The icon of a bundle that a script names: "mainIcon" on the first direct child "IconButton", no
// native size. The path is relative to the persistent data folder and confined to it.
engine::Routine AddBtnImage(engine::Ref<engine::SceneObject> obj, std::string path, bool logChildren);
// The arrival's banners: the user's achievements, and the daily progress once when it is due.
void ShowArrivalBanners();
// The player's figures refreshed 0.2 s later, as a compensation reply off the road from the login
// asks.
engine::Routine RefreshUserInfoLater();
// A compensation reply on the road from the login ends that road and shows the player's figures
// without the compensation, which its notice then adds.
void EndLoginRoadForCompensation();
// The compensation notice's amount "x<n>" on every "NumText" under it and collect on every
// "CollectButton", for as long as owner lives; inactive parts only when asked for.
void FillCompensateNotice(engine::SceneObject* notice, bool includeInactive, const engine::Identity* owner,
                          std::function<void()> collect);
// The pop-up layer a rank award message is queued on; null, logged, without the layer or the message.
MidCanvasControl* RankViewLayer(const std::shared_ptr<Package>& pack);
// The rank award window opened straight under the pop-up background, the message handed on after it.
engine::Routine AddRankAwardDirect(std::shared_ptr<Package> pack);

}  // namespace map_parts
}  // namespace bingo
