// The list of game variants at the hall's bottom edge. Its own button swaps the bottom bar for the
// list panel; it keeps the variants' pictures (the bottom-game bundle) loaded while the hall exists,
// and it builds one variant button per row it is handed: the hall's script hands it the variant
// table, nothing in the list reads a table itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "engine/base/Ref.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class ScrollPanel;
}

namespace bingo {

class ShowBottomGameList : public engine::Behaviour {
 public:
  static constexpr const char* kBundlePath = "BottomGame/Asset/asset.respak";
  static constexpr const char* kButtonTemplate = "BottomGameListBtn";
  // One variant row: column name -> cell text.
  using Row = std::map<std::string, std::string>;

  engine::Ref<engine::SceneObject> UIBottom;
  engine::Ref<engine::SceneObject> UIBottomGameList;
  std::shared_ptr<engine::Bundle> assetBundle;
  engine::Ref<engine::ScrollPanel> scrollRect;

  void ShowBottomGameListClick();
  // One button per row, in row order, into the scroll content. A row without an integer "Id", without
  // one of the five columns, or whose pack names are not safe file names stops the build there.
  void CreateActiveBtns(const CsvRows& activeTable);
  void CreateActiveBtns(const std::vector<Row>& activeTable);
  // Opens the bottom-game bundle from the persistent data folder and saves it in the bundle cache.
  engine::Routine LoadAB();

  void OnStart() override;
  void OnDestroy() override;

  static void Register();
};

}  // namespace bingo
