// The hall's level map: a horizontal strip of level points built in windows of ten slots around the
// player's level, growing to either side as the visible edge nears the last point placed there, with
// event points under their slots, reel strips behind, a dot under every point, lines between the dots
// and two step buttons that glide the strip by one slot. It also runs the hall's arrival tasks and
// handles the hall's compensation reply, rank award and three local events.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/base/MathTypes.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "network/MyFB.h"
#include "network/Package.h"

namespace bingo {

class ShowMapPoints3 : public engine::Behaviour, public engine::PointerHandler {
 public:
  using MapDict = engine::OrderedMap<std::int32_t, std::shared_ptr<BigMapModel>>;

  engine::Ref<engine::Scrollbar> bar;
  engine::Ref<engine::ScrollPanel> scrollRect;
  engine::Ref<engine::SceneObject> ReelImageObj;
  engine::Ref<engine::Button> LeftReelBtn;
  engine::Ref<engine::Button> RightReelBtn;
  engine::Ref<engine::SceneObject> grayPointObj;
  engine::Ref<engine::SceneObject> redPointObj;
  engine::Ref<engine::SceneObject> pointLine;
  std::vector<std::string> bgImageArr;
  std::vector<std::shared_ptr<BigMapModel>> pointArr;
  bool isBegainLoadNextMap = false;
  bool hasFindBgImage = false;
  bool isLoadPointOver = false;
  bool isLoadPointOverForLeft = false;
  bool isLoadActivePointOver = false;
  bool isLoadActivePointOverForLeft = false;
  bool isReadyPlayMainLineAB = false;
  bool isReadyBgMapAB = false;
  std::shared_ptr<engine::Bundle> bgMapAssetBundle;
  std::shared_ptr<engine::Bundle> playMainLineAssetBundle;
  float screenWid = 1280;
  float screenHeight = 720;
  float margin = 0;
  float midYPos = -320;
  float marginYForGamePoint = 0;
  int32_t currentAddIndex = 0;
  int32_t currentAddIndexForLeft = 0;
  float gamePointWid = 310;
  float gamePointHeight = 290;
  float activeGamePointWid = 220;
  float TotalWid = 0;
  int32_t ReelImageNum = 0;
  float lastOpenGameX = 0;
  std::vector<std::shared_ptr<BigMapModel>> activePointArr;
  float activePointTotileWid = 0;
  int32_t currentAddActiveIndex = 99;
  int32_t currentAddActiveIndexForLeft = 99;
  engine::Ref<engine::SceneObject> CompensateModel;
  MyFB::OnFBInvitedSucceed AAA;
  engine::Sequence NpcModelSq;
  float PointLineY = 50;
  float targetBgScrollContentPostionX = -160;
  bool isLeftClick = false;
  bool isRightClick = false;
  float MinLeftX = -1;
  bool isLoadLeftGamePoint = false;
  bool showReelMap = false;

  // ---- The map (ShowMapPoints3.cpp) ----
  void GetMidPosFromUserLevel();
  engine::Routine LoadPlayMainlineAB();
  engine::Routine LoadBgMapAB();
  void AddPointFromTable();
  void HandleDic(const MapDict& dic);
  bool isReadyToLoad(const std::shared_ptr<BigMapModel>& model);
  bool isReadyToLoadForActivePoint(const std::shared_ptr<BigMapModel>& model);
  void AddGamePoint();
  void AddActiveGamePoint();
  void AddReelImage(bool isResetScrollRect);
  void AddBgImage();
  void LeftReelBtnClick();
  void RightReelBtnClick();
  engine::Routine GuideAnimation();
  void TouchDown();
  // Starts the routine that puts "mainIcon" of the bundle at path on the point.
  void AddBtnImage(engine::SceneObject* obj, const std::string& path);
  void RefreshHallMapPicProgressFromPlayerData() {}

  // ---- Arrival tasks and handlers (ShowMapPoints3Arrival.cpp) ----
  void RefreshHallMapPicProgress(const std::shared_ptr<Package>& pack);
  void GetUserCompensateRet(const std::shared_ptr<Package>& pack);
  void HideGuideToDefult(const std::shared_ptr<Package>& pack);
  void GetRankAward(const std::shared_ptr<Package>& pack);
  void RefreshMapDownLoadProgressProgressWhenCloseMidCanvasPush(const std::shared_ptr<Package>& pack);
  engine::Routine PlayHallMusic();
  engine::Routine ShowPush();
  engine::Routine WaitToRef();
  void ShowCompensateModel();
  void CompensateButtonClick();
  void ShowRankView(const std::shared_ptr<Package>& pack);
  engine::Routine AddPrefab(std::shared_ptr<Package> pack);

  uint32_t HandledKinds() const override { return engine::KindBit(engine::PointerKind::Down); }
  void OnPointerDown(engine::PointerEventData&) override;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void Register();

 private:
  // The arrival sequence and the map start inside it.
  void Arrive();
  void StartMap();
  void TakeBundlesOrLoad();
  void AddHandlers();
  void RemoveHandlers();
  void EdgeLoading();
  void Glide();
  // The window bounds of one kind for this batch: whole windows beyond every row end the direction.
  struct WindowRange {
    bool any = false;
    int32_t low = 0, high = 0;
  };
  WindowRange RegularRange(const MapDict& dic) const;
  WindowRange EventRange(const MapDict& dic) const;
  float ReelWidth() const;
  engine::SceneObject* Content() const;

  bool handlersAdded_ = false;
  // Rows placed, per kind: every row is placed at most once as a regular and once as an event point.
  std::set<int32_t> placedRegular_;
  std::set<int32_t> placedEvent_;
  // The current batch's verdicts: its window lies wholly beyond the kind's rows.
  bool regularWindowBeyond_ = false;
  bool eventWindowBeyond_ = false;
  bool guideAnimationStarted_ = false;
};

}  // namespace bingo
