// A* path search over a 5 x 5 board of cells with side steps only. The scripts set every cell
// (SetIswall) and ask for paths between two positions, by the exact cell under each position
// (FindingPath) or by the nearest free cell (FindingPath2). A path runs from the first step after the
// start to the goal; it is empty when both are one cell and absent when there is no path.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/scene/Component.h"
#include "room/NodeItem.h"

namespace engine {
class SceneObject;
}

namespace bingo {

class GridControl : public engine::Component {
 public:
  using Cell = std::shared_ptr<NodeItem>;
  using Path = std::vector<Cell>;

  static constexpr int32_t kSide = 5;

  // Indexed [x][y]; a cell that SetIswall has not set is null.
  std::vector<std::vector<Cell>> grid;
  int32_t w = 0;
  int32_t h = 0;

  // An empty 5 x 5 board whatever the arguments.
  void Init(int32_t x, int32_t y);
  // A new cell at [x, y] from the object's local position; refused (logged) off the board or without
  // an object.
  bool SetIswall(bool isWall, int32_t x, int32_t y, engine::SceneObject* grid_obj);

  std::optional<Path> FindingPath(engine::Vector3 s, engine::Vector3 e);
  std::optional<Path> FindingPath2(engine::Vector3 s, engine::Vector3 e);

  // The first cell, in [0,0], [0,1], ... [4,4] order, whose x and y round (halves to even) to the
  // position's; walls included, z ignored.
  Cell getItem(engine::Vector3 position) const;
  // The free cell nearest to the position; the earlier cell wins a tie.
  Cell getMostNearestItem(engine::Vector3 position) const;
  // [x-1, y], [x, y-1], [x, y+1], [x+1, y], those on the board and set.
  std::vector<Cell> getNeibourhood(const NodeItem& node) const;
  // 10 x max + 4 x min of the column and row differences.
  static int32_t getDistanceNodes(const NodeItem& a, const NodeItem& b);
  // From the goal's parent links back to (not including) the start, in walking order.
  static Path generatePath(const Cell& startNode, const Cell& endNode);

  static void Register();

 private:
  std::optional<Path> Search(const Cell& start, const Cell& goal);
  // The board's slot at [x, y] (maybe holding no cell), or null off the board.
  const Cell* Slot(int32_t x, int32_t y) const;
  int UnsetCells() const;

  uint64_t searches_ = 0;
  std::vector<NodeItem*> open_;  // reused between searches
};

}  // namespace bingo
