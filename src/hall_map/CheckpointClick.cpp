/*
 * Runs one point on the level map: its icon, its picture count badges, its click and its shrinking
 * at the edges of the view. SetUp hooks the buttons and network events, finds the scroll view and
 * records the rest position, which the per-frame edge effect depends on. A click passes the level
 * and event checks before it goes to the download manager, whose callbacks return to this object
 * to enter the game, note the bundle path or restore the download button. Progress and picture
 * counts are shared through Player's dictionaries, so one point's update can open another.
 */
#include "hall_map/CheckpointClick.h"

#include "core/Helper.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "hall_map/HallMapParts.h"
#include "hall_ui/GuideCanvasControl.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "resources/DownLoadManager.h"

namespace bingo {

namespace {

// An event row is open when the regular row it is linked to has reached 100. A missing link or a
// missing progress entry counts as closed, and unlike AddIcon this adds no entry.
bool OpenEventRow(const BigMapModel& row) {
  auto link = Player::halloweenId_gameIdDic.find(row.Id);
  if (link == Player::halloweenId_gameIdDic.end()) return false;
  auto progress = Player::gameId_HalloweenProgressDic.find(link->second);
  return progress != Player::gameId_HalloweenProgressDic.end() && progress->second >= 100;
}

}  // namespace

void CheckpointClick::OnStart() { SetUp(); }

void CheckpointClick::SetUp() {
  if (clickBtn) clickBtn->onClick.Add(this, [this] { BtnClick(); });
  if (BigMapModel && clickBtn) {
    engine::SceneObject& area = clickBtn->Object();
    // The click area depends on the row's type: type 2 follows the icon's current size, while
    // types 1 and 0 use fixed sizes, with type 0 rows that have hasHalloween set getting the
    // smaller square.
    switch (BigMapModel->Map_Type) {
      case 2:
        if (iconBtn) map_parts::SetRectSize(area, map_parts::RectSize(iconBtn->Object()));
        break;
      case 1:
        map_parts::SetRectSize(area, {129, 128});
        break;
      case 0:
        map_parts::SetRectSize(area, BigMapModel->hasHalloween ? engine::Vector2{190, 190} : engine::Vector2{210, 370});
        break;
      default:
        break;
    }
  }
  if (downLoadBtn) downLoadBtn->onClick.Add(this, [this] { downLoadBtnClick(); });
  isBeganDownload = false;
  beganDownloadTimer = downliadTimeOut;
  // A point placed by id alone finds its row here.
  if (!BigMapModel && gameId > 0) BigMapModel = csvBigMapModel::GetBigMapData(gameId);
  // OnDestroy builds these handlers again from the same owner, name and method to remove them, so
  // a change here has to be made there as well.
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshHallMapIsDownload,
                               PackageEventHandler::Of(this, "RefreshHallMapIsDownload",
                                                       &CheckpointClick::RefreshHallMapIsDownload));
  NetEventHandler::AddNetEvent(PackCommand::CC_RefreshHallMapPicProgress,
                               PackageEventHandler::Of(this, "RefreshHallMapPicProgress",
                                                       &CheckpointClick::RefreshHallMapPicProgress));
  handlersAdded_ = true;
  FindUpParent(&GetTransform());
  // EdgeEffect measures every shift from this position, so it has to be read before the effect
  // first moves the point.
  localDefPos = GetTransform().LocalPosition();
  AddIcon();
}

void CheckpointClick::OnDestroy() {
  // Nothing is removed unless SetUp got as far as adding the handlers.
  if (!handlersAdded_) return;
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshHallMapIsDownload,
                                  PackageEventHandler::Of(this, "RefreshHallMapIsDownload",
                                                          &CheckpointClick::RefreshHallMapIsDownload));
  NetEventHandler::RomoveNetEvent(PackCommand::CC_RefreshHallMapPicProgress,
                                  PackageEventHandler::Of(this, "RefreshHallMapPicProgress",
                                                          &CheckpointClick::RefreshHallMapPicProgress));
  handlersAdded_ = false;
}

void CheckpointClick::RefreshHallMapIsDownload(const std::shared_ptr<Package>&) {}

// AddIcon ends in DrawBadges, so new counts refresh both the icon and the badges.
void CheckpointClick::RefreshHallMapPicProgress(const std::shared_ptr<Package>&) { AddIcon(); }

// Climbs to the topmost ancestor and returns it, noting the scroll panel of a "BgScrollView" on
// the way. The climb does not stop at a match, so with several the outermost one is kept. The
// start object itself is not tested, only its parents.
engine::Transform* CheckpointClick::FindUpParent(engine::Transform* transform) {
  if (!transform) return nullptr;
  engine::Transform* at = transform;
  while (engine::Transform* parent = at->Parent()) {
    if (parent->Object().Name() == "BgScrollView") {
      if (auto* scroll = parent->Object().Get<engine::ScrollPanel>()) parentScrollRect = scroll;
    }
    at = parent;
  }
  return at;
}

// Sets the icon and the open state of a linked event row, then redraws the badges for any row. A
// row without a link keeps its current icon and halloweenProgressAllowJoinGame value.
void CheckpointClick::AddIcon() {
  if (BigMapModel) {
    auto link = Player::halloweenId_gameIdDic.find(BigMapModel->Id);
    if (link != Player::halloweenId_gameIdDic.end()) {
      // An event row: its regular row's progress opens it.
      auto [entry, added] = Player::gameId_HalloweenProgressDic.try_emplace(link->second, 0);
      (void)added;
      const bool open = entry->second >= 100;
      halloweenProgressAllowJoinGame = open;
      // The last argument of IconName is true while the row is closed, so the sprite changes when
      // progress goes from 99 to 100.
      auto sprite = map_parts::PointSprite(BigMapModel->IconAndSuoLueABPath, map_parts::IconName(BigMapModel->Id, !open),
                                           "CheckpointClick");
      if (sprite && iconBtn) {
        if (auto* image = iconBtn->Object().Get<engine::Image>()) {
          image->SetSprite(sprite);
          // The new sprite may differ in size from the old one, so the rect is fitted to it each
          // time.
          image->SetNativeSize();
        }
      }
    }
  }
  DrawBadges();
}

// Shows the owned and total picture counts in the badge that suits the row's type, such as "5/20".
// Until the server has sent the counts, or when the row has no total, the badges stay as they are.
// A row absent from the count dictionary is taken as owning 0.
void CheckpointClick::DrawBadges() {
  if (!Player::hasGetPictrueCountFromServer || !BigMapModel) return;
  const auto* total = csvBigMapModel::scaleID.Find(BigMapModel->Id);
  if (!total) return;
  auto ownedAt = Player::pictureCountDict.find(BigMapModel->Id);
  const int32_t owned = ownedAt == Player::pictureCountDict.end() ? 0 : ownedAt->second;
  const std::string text = engine::Format("{0}/{1}", owned, *total);
  auto show = [](const engine::Ref<engine::SceneObject>& obj, bool active) { map_parts::SetActive(obj.Get(), active); };
  auto write = [&text](const engine::Ref<engine::Text>& t) {
    if (t) t->SetText(text);
  };

  switch (BigMapModel->Map_Type) {
    case 0:
      show(RightBottomProgressModel, false);
      // Below the unlock level the count is hidden whatever the player owns.
      if (Player::level < BigMapModel->Level_unlock) {
        show(RightTopProgressModel, false);
      } else if (*total > owned) {
        show(RightTopProgressModel, true);
        write(RightTopProgressText);
        show(finishProgressObj, false);
      } else if (*total == owned) {
        show(RightTopProgressModel, false);
        show(finishProgressObj, true);
      }
      break;
    case 1:
      show(RightTopProgressModel, false);
      // A closed event row shows no count; once open it follows the same count or mark rule as
      // type 0, in the lower badge.
      if (!OpenEventRow(*BigMapModel)) {
        show(RightBottomProgressModel, false);
      } else if (*total > owned) {
        show(RightBottomProgressModel, true);
        write(RightBottomProgressText);
        show(finishProgressObj, false);
      } else if (*total == owned) {
        show(RightBottomProgressModel, false);
        show(finishProgressObj, true);
      }
      break;
    case 2:
      show(RightTopProgressModel, false);
      show(RightBottomProgressModel, false);
      // This type has no swap to the finish mark, so a full 20/20 is still shown as a count.
      if (*total >= owned) {
        show(bottomPicHolidayObj, true);
        write(bottomPicHolidayProgressText);
      }
      break;
    default:
      break;
  }
  // This comes after the switch so that it overrides whatever the switch has just shown. The
  // finish mark is not affected.
  if (HiddenRightTopPictureProgress) {
    show(RightTopProgressModel, false);
    show(RightBottomProgressModel, false);
    show(bottomPicHolidayObj, false);
  }
}

// Handles a tap from either button. Hiding the guide, the sound and the bounce come before the
// checks, so a locked point still responds to the touch. A locked level then ends quietly, a
// closed event row explains which level to play, and an open point goes to the download manager.
void CheckpointClick::BtnClick() {
  GuideCanvasControl* guide = GuideCanvasControl::Instance.Get();
  if (guide && guide->blackBg && guide->blackBg->ActiveSelf() && NetLobby::Instance) NetLobby::Instance->HideGuideToDefult();
  hall_links::PlayHallAudio(1, "Click_effect", false);
  Helper bounce;
  bounce.ButtonClickSwoosher(&GetTransform());
  if (!theLevelAllowToJoinGame) return;
  if (!halloweenProgressAllowJoinGame) {
    // The row is looked up by halloweenId to name the level that must be played first. A null
    // BigMapModel gives a null slot, so past the next check both rows can be read.
    auto slot = BigMapModel ? csvBigMapModel::GetModelWithNumber(BigMapModel->halloweenId) : nullptr;
    if (!slot) {
      engine::Log::Warning("CheckpointClick: no map row for the slot of event level " + std::to_string(gameId));
      return;
    }
    if (NetLobby::Instance) NetLobby::Instance->ShowHalloweenMsg("play in " + slot->Name + " to unlock " + BigMapModel->Name);
    return;
  }
  // Hidden before the request goes out; DownLoadFail shows it again.
  if (downLoadBtn) downLoadBtn->Object().SetActive(false);
  QueueCallbacks callbacks = MakeQueueCallbacks();
  DownLoadManager::DownLoadGame(gameId, &GetTransform(), {0, 0}, false, callbacks.DownLoadEnd, callbacks.DownLoadFail,
                                callbacks.EndWithOutDownLoad, 0);
}

void CheckpointClick::downLoadBtnClick() {
  engine::Log::Info("111");
  BtnClick();
}

// Wraps the three outcomes for the download manager. Each lambda holds a Ref instead of a bare
// this and tests it first, so a result that arrives after the point is gone does nothing.
CheckpointClick::QueueCallbacks CheckpointClick::MakeQueueCallbacks() {
  engine::Ref<CheckpointClick> self(this);
  QueueCallbacks callbacks;
  callbacks.DownLoadEnd = [self] {
    if (self) self->DownLoadEnd();
  };
  callbacks.DownLoadFail = [self] {
    if (self) self->DownLoadFail();
  };
  callbacks.EndWithOutDownLoad = [self] {
    if (self) self->EndWithOutDownLoad();
  };
  return callbacks;
}

std::string CheckpointClick::SceneBundlePath() const {
  const std::string id = std::to_string(gameId);
  // For gameId 7 this gives "Game/Game7/Game7Scene/" followed by SceneAssetName.
  return "Game/Game" + id + "/Game" + id + "Scene/" + SceneAssetName;
}

// Takes the player into the game: records which game and bundle to use, clears the hall's windows
// and loads the "Ready" scene. The Player fields are written before the load so that they are in
// place for the next scene.
void CheckpointClick::EndWithOutDownLoad() {
  // A late callback must not pull the player out of another scene. Since currentScene changes at
  // the end, a second point's callback also stops here.
  if (Player::currentScene != PlayerCurrentScene::PlayerAtHallScene) return;
  isBeganDownload = false;
  Player::gameSceneABLocalPath = SceneBundlePath();
  Player::isFromLoginToHall = false;
  Player::gameId = gameId;
  Player::gameSceneName = engine::Format("Game{0}", gameId);
  DownLoadManager::SaveDownloadObj();
  // The windows go, their queue entries stay: the next hall shows them again.
  if (MidCanvasControl::Instance) MidCanvasControl::Instance->DestroyAllAndHidden();
  engine::Scenes::Load("Ready");
  Player::currentScene = PlayerCurrentScene::PlayerAtReadyScene;
}

// Records the bundle path and leaves the player in the hall; unlike EndWithOutDownLoad, it neither
// sets Player::gameId nor loads a scene.
void CheckpointClick::DownLoadEnd() {
  if (Player::currentScene != PlayerCurrentScene::PlayerAtHallScene) return;
  isBeganDownload = false;
  Player::gameSceneABLocalPath = SceneBundlePath();
  Player::isFromLoginToHall = false;
}

// Reached from the manager's failure callback and from the timeout in OnFrame. It brings back the
// button that BtnClick hid, so the player can try again.
void CheckpointClick::DownLoadFail() {
  if (progressModel) progressModel->SetActive(false);
  isBeganDownload = false;
  if (downLoadBtn) downLoadBtn->Object().SetActive(true);
}

// Only the picture changes; whether the point can be entered still rests on
// theLevelAllowToJoinGame.
void CheckpointClick::ShowComingSoonState() {
  if (comingSoonImg) comingSoonImg->SetActive(true);
}

void CheckpointClick::GetHalloweenProgress(const std::shared_ptr<Package>& pack) {
  // Only a regular row (gameType 0) with hasHalloween set takes the value; other points ignore the
  // packet.
  if (!pack || !BigMapModel || BigMapModel->gameType != 0 || !BigMapModel->hasHalloween) return;
  pack->Reset();
  HalloweenProgerss = pack->ReadShort();
  // Stored under the regular row's id, which is the key an event row's link leads to. The event
  // point's icon changes when its own AddIcon next runs.
  Player::gameId_HalloweenProgressDic[BigMapModel->Id] = HalloweenProgerss;
}

void CheckpointClick::OnFrame() {
  EdgeEffect();
  if (isBeganDownload) {
    beganDownloadTimer -= static_cast<float>(engine::Time::Delta());
    if (beganDownloadTimer <= 0) {
      isBeganDownload = false;
      // Refilled so that the next wait starts from the full limit.
      beganDownloadTimer = downliadTimeOut;
      if (progressText) progressText->SetText("Time Out");
      DownLoadFail();
    }
  }
}

// Shrinks and lowers the point as it nears either side of the visible map, and restores it in
// between. It needs the scroll panel found by FindUpParent and does nothing without one.
void CheckpointClick::EdgeEffect() {
  engine::ScrollPanel* scroll = parentScrollRect.Get();
  if (!scroll || !scroll->content) return;
  engine::Transform& t = GetTransform();
  const engine::Vector3 pos = t.LocalPosition();
  // c is the point's distance from the view's left side and a its distance from the right. Adding
  // the two local x values assumes the point's coordinates are those of the content.
  const float c = scroll->content->GetTransform().LocalPosition().x + pos.x;
  const float a = kVisibleMapWidth - c;
  float sink = 1.2f;
  if (BigMapModel && BigMapModel->gameType == 1) {
    sink = 0.5f;
  } else if (BigMapModel && BigMapModel->hasHalloween) {
    sink = 2.0f;
  }
  // Scale and drop both follow the distance: halfway into the band the scale is 0.5, and with a
  // sink of 1.2 the point sits 0.6 * kEdgeBand below its rest height. The drop is taken from
  // localDefPos.y, not from the current y, so it does not add up from frame to frame.
  if (c > 0 && c < kEdgeBand) {
    const float s = c / kEdgeBand;
    t.SetLocalScale({s, s, s});
    t.SetLocalPosition({pos.x, localDefPos.y - (kEdgeBand - c) * sink, pos.z});
  } else if (c >= kEdgeBand && a >= kEdgeBand) {
    // A point scaled above 1 (by a script or a tween) is left as it is.
    if (t.LocalScale().x <= 1) {
      t.SetLocalScale({1, 1, 1});
      t.SetLocalPosition(localDefPos);
    }
  } else if (a > 0 && a < kEdgeBand) {
    const float s = a / kEdgeBand;
    t.SetLocalScale({s, s, s});
    t.SetLocalPosition({pos.x, localDefPos.y - (kEdgeBand - a) * sink, pos.z});
  } else {
    // Outside the view the point is scaled to nothing but stays active, so OnFrame goes on running
    // and can grow it back when it scrolls in.
    t.SetLocalScale({0, 0, 0});
  }
}

// Adds a word for each thing that holds the point back, for example "point 12 locked soon"; a
// point free to enter gives just "point 12".
std::string CheckpointClick::Describe() const {
  std::string out = "point " + std::to_string(gameId);
  if (!theLevelAllowToJoinGame) out += " locked";
  if (comingSoonImg && comingSoonImg->ActiveSelf()) out += " soon";
  if (!halloweenProgressAllowJoinGame) out += " closed";
  return out;
}

void CheckpointClick::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Makes repeated calls harmless. The strings below are the names the registry knows, separate
  // from the C++ members, so renaming a member does not require changing its string.
  if (registry.Find("CheckpointClick")) return;
  registry.Register<CheckpointClick>("CheckpointClick", "Behaviour")
      .Field("comingSoonImg", &CheckpointClick::comingSoonImg)
      .Field("iconBtn", &CheckpointClick::iconBtn)
      .Field("clickBtn", &CheckpointClick::clickBtn)
      .Field("progressModel", &CheckpointClick::progressModel)
      .Field("progressImg", &CheckpointClick::progressImg)
      .Field("progressText", &CheckpointClick::progressText)
      .Field("downLoadBtn", &CheckpointClick::downLoadBtn)
      .Field("RightTopProgressModel", &CheckpointClick::RightTopProgressModel)
      .Field("RightTopProgressText", &CheckpointClick::RightTopProgressText)
      .Field("RightBottomProgressModel", &CheckpointClick::RightBottomProgressModel)
      .Field("RightBottomProgressText", &CheckpointClick::RightBottomProgressText)
      .Field("finishProgressObj", &CheckpointClick::finishProgressObj)
      .Field("bottomPicHolidayObj", &CheckpointClick::bottomPicHolidayObj)
      .Field("bottomPicHolidayProgressText", &CheckpointClick::bottomPicHolidayProgressText)
      .Field("parentScrollRect", &CheckpointClick::parentScrollRect)
      .Field("gameId", &CheckpointClick::gameId)
      .Field("RootAssetName", &CheckpointClick::RootAssetName)
      .Field("SceneAssetName", &CheckpointClick::SceneAssetName)
      .Field("SceneName", &CheckpointClick::SceneName)
      .Field("isNeedUpdate", &CheckpointClick::isNeedUpdate)
      .Field("isBeganDownload", &CheckpointClick::isBeganDownload)
      .Field("beganDownloadTimer", &CheckpointClick::beganDownloadTimer)
      .Field("downliadTimeOut", &CheckpointClick::downliadTimeOut)
      .Field("hotfixLenght", &CheckpointClick::hotfixLenght)
      .Field("assetPath", &CheckpointClick::assetPath)
      .Field("theLevelAllowToJoinGame", &CheckpointClick::theLevelAllowToJoinGame)
      .Field("halloweenProgressAllowJoinGame", &CheckpointClick::halloweenProgressAllowJoinGame)
      .Field("localDefPos", &CheckpointClick::localDefPos)
      .Field("gameHost", &CheckpointClick::gameHost)
      .Field("gamePort", &CheckpointClick::gamePort)
      .Field("HalloweenProgerss", &CheckpointClick::HalloweenProgerss)
      .Field("downloadIndex", &CheckpointClick::downloadIndex)
      .Field("filesTotalProgress", &CheckpointClick::filesTotalProgress)
      .Field("showProgress", &CheckpointClick::showProgress)
      .Field("tempVersionByte", &CheckpointClick::tempVersionByte)
      .Field("versionLocalPath", &CheckpointClick::versionLocalPath)
      .Field("versionName", &CheckpointClick::versionName)
      .Field("HiddenRightTopPictureProgress", &CheckpointClick::HiddenRightTopPictureProgress)
      .Field("quilHotfix", &CheckpointClick::quilHotfix)
      .Field("gameName", &CheckpointClick::gameName)
      .Field("downloadUrl", &CheckpointClick::downloadUrl)
      .Field("RootAssetsName", &CheckpointClick::RootAssetsName)
      .Field("sceneName", &CheckpointClick::sceneName)
      .Operation("AddIcon", &CheckpointClick::AddIcon)
      .Operation("BtnClick", &CheckpointClick::BtnClick)
      .Operation("downLoadBtnClick", &CheckpointClick::downLoadBtnClick)
      .Operation("DownLoadEnd", &CheckpointClick::DownLoadEnd)
      .Operation("EndWithOutDownLoad", &CheckpointClick::EndWithOutDownLoad)
      .Operation("DownLoadFail", &CheckpointClick::DownLoadFail)
      .Operation("ShowComingSoonState", &CheckpointClick::ShowComingSoonState)
      .Operation("CheckGameResHasDownload", &CheckpointClick::CheckGameResHasDownload)
      .Operation("InitData", &CheckpointClick::InitData)
      .Operation("BegainDownLoadForIndex", &CheckpointClick::BegainDownLoadForIndex)
      .Operation("OneThingsHasDownload", &CheckpointClick::OneThingsHasDownload);
}

}  // namespace bingo
