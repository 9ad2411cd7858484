// The first hall level map: hidden background pages "HallBg" 1, 2, 3... along the hall's horizontal
// strip, one more whenever the player scrolls to the right end. Its row filter refuses every row, so
// it places no level point; a batch only records the first tutorial step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/csvBigMapModel.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"

namespace bingo {

class ShowMapPoints : public engine::Behaviour {
 public:
  using MapDict = engine::OrderedMap<std::int32_t, std::shared_ptr<BigMapModel>>;

  engine::Ref<engine::Scrollbar> bar;
  engine::Ref<engine::ScrollPanel> scrollRect;
  std::vector<std::string> bgImageArr;
  std::vector<std::shared_ptr<BigMapModel>> pointArr;
  bool isBegainLoadNextMap = false;
  bool hasFindBgImage = false;
  bool isReadyPlayMainLineAB = false;
  bool isReadyBgMapAB = false;
  std::shared_ptr<engine::Bundle> bgMapAssetBundle;
  std::shared_ptr<engine::Bundle> playMainLineAssetBundle;
  float screenWid = 1280;
  float screenHeight = 720;
  float margin = 60;
  float midYPos = -320;
  int32_t currentAddIndex = 0;
  float gamePointWid = 150;
  float gamePointHeight = 270;
  float maxGamePointPosX = 0;
  float maxPosxInThisTime = 0;
  float contentWid = 0;
  float TotalWid = 0;

  engine::Routine LoadPlayMainlineAB();
  engine::Routine LoadBgMapAB();
  void AddBgImage();
  void AddPointFromTable();
  void HandleDic(const MapDict& dic);
  // Refuses every row.
  bool isReadyToLoad(const std::shared_ptr<BigMapModel>&) { return false; }
  void AddGamePoint();
  // Starts the routine that puts "mainIcon" of the bundle at path on the point.
  void AddBtnImage(engine::SceneObject* obj, const std::string& path);
  void CreatePoint() {}

  void OnStart() override;
  void OnFrame() override;

  static void Register();

 private:
  engine::SceneObject* Content() const;
};

}  // namespace bingo
