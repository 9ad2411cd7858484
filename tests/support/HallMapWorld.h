// The hall-map world for tests: the hall-interface world with the content's built-in resources (plus
// a stub "Ready" scene), the map's types and binders registered, the tables reset, map tables and the
// two map bundles written on request, and the hall's map part built from the content's "HallMap"
// template under a 1280 x 720 canvas on the 1920 x 1080 screen, on the virtual clock.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "support/HallUiWorld.h"

namespace bingo {
class CheckpointClick;
class GuideCanvasControl;
class MidCanvasControl;
class ShowMapPoints3;
}  // namespace bingo

namespace testsupport {

// One row of a map table; the columns a test does not name get plain values.
struct MapRow {
  int id = 1;
  int number = 1;
  std::string unlock = "0#1#0";  // kind#value#flag
  int mapType = 0;
  int serverType = 1;
  int switchOn = 1;
  std::string name;
  std::string iconAnimation;
  std::string iconBundle;
  std::string scale = "1*3#4";
  int pictureRewards = 1;
};

MapRow Regular(int id, int number, int unlockLevel, bool hasEvent = false);
MapRow EventRow(int id, int slotNumber);

class HallMapWorld : public HallUiWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes config/Mod_BigMap.csv and loads it; false (with a failure) when the load fails.
  bool LoadMap(const std::vector<MapRow>& rows);
  // The content's sample map table.
  bool LoadSampleMap();
  // The content's server-address table.
  void LoadIpTable();
  // The level-icon bundle in the persistent folder: "<id>_icon_0" (230 x 210) and "_icon_1" (180 x 180) for every
  // id but those left out, and "mainIcon".
  void WriteLevelIconBundle(const std::vector<int>& ids, const std::vector<int>& leaveOut = {});
  // The map bundle: "HallBg1" to "HallBg<pages>" (1280 x 720).
  void WriteMapBundle(int pages);
  // Opens the written bundles into the bundle cache as start-up does.
  void CacheBundles(bool levelIcons, bool map);
  // A bundle of the content's sources (content/bundles/<relative>) written to the persistent folder
  // under the same path, as the content build and the download would leave it.
  void InstallContentBundle(const std::string& relative);

  // The persistent canvases from the content: the pop-up layer, the guide layer and the banners.
  void MakeLayers();
  // The map part under a hall canvas; its components start in the next frame.
  bingo::ShowMapPoints3* MakeHall();
  engine::SceneObject* Content() const;
  float ContentX() const;
  void SetContentX(float x);
  // The level points under the content in child order, split by kind.
  std::vector<bingo::CheckpointClick*> Points() const;
  std::vector<int> RegularIds() const;
  std::vector<int> EventIds() const;
  // Children of the content whose name starts with the prefix.
  std::vector<engine::SceneObject*> ContentChildren(const std::string& prefix) const;
  bingo::CheckpointClick* Point(int gameId) const;

  engine::SceneObject* hallCanvas = nullptr;
  engine::SceneObject* hall = nullptr;
  bingo::ShowMapPoints3* map = nullptr;
  bingo::MidCanvasControl* mid = nullptr;
  bingo::GuideCanvasControl* guide = nullptr;
};

}  // namespace testsupport
