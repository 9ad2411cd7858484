// One cell of the 5 x 5 path-search board. The search values stay in the cell after a search; the
// next search overwrites them as it reaches the cell.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/MathTypes.h"

namespace bingo {

class NodeItem {
 public:
  NodeItem() = default;
  NodeItem(bool wall, engine::Vector3 position, int32_t column, int32_t row)
      : isWall(wall), pos(position), x(column), y(row) {}

  bool isWall = false;
  engine::Vector3 pos{};
  int32_t x = 0;
  int32_t y = 0;
  int32_t gCost = 0;
  int32_t hCost = 0;
  // Weak: stale links of earlier searches may form cycles between cells.
  std::weak_ptr<NodeItem> parent;

  int32_t fCost() const { return gCost + hCost; }

 private:
  friend class GridControl;
  // The search that last put this cell on its open list or closed it; membership is a compare with
  // the running search's number, so no list is scanned and nothing is cleared between searches.
  uint64_t openSearch_ = 0;
  uint64_t closedSearch_ = 0;
};

}  // namespace bingo
