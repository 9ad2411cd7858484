/*
 * Keeps the board as columns of shared cells and runs a best-first search over them. Init must
 * come first, because until then the width and height are 0 and SetIswall refuses every cell. Both
 * FindingPath variants only choose the two end cells; Search does the walk, leaving costs and
 * parent links in the cells, and generatePath reads those links back from the goal. The grid owns
 * the cells, while the open list holds plain pointers that are used only inside one search.
 */
#include "room/GridControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace bingo {

namespace {

// Compares rounded values, not closeness: 2.4 and 2.6 differ (2 and 3), while 1.5 and 2.5 match,
// since both round to 2.
bool SameRounded(float a, float b) { return std::nearbyint(a) == std::nearbyint(b); }

float Distance(engine::Vector3 a, engine::Vector3 b) { return (a - b).Length(); }

std::string CellName(int32_t x, int32_t y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

}  // namespace

// Replaces every column, so cells set earlier leave the board and must be set again. The search
// counter is not reset.
void GridControl::Init(int32_t, int32_t) {
  w = kSide;
  h = kSide;
  grid.assign(static_cast<size_t>(w), std::vector<Cell>(static_cast<size_t>(h)));
}

bool GridControl::SetIswall(bool isWall, int32_t x, int32_t y, engine::SceneObject* grid_obj) {
  // The vector sizes are checked besides w and h because all three are public and w and h are also
  // registered fields, so they can disagree with the grid.
  if (x < 0 || x >= w || y < 0 || y >= h || static_cast<size_t>(x) >= grid.size() ||
      static_cast<size_t>(y) >= grid[static_cast<size_t>(x)].size()) {
    engine::Log::Warning("GridControl: cell " + CellName(x, y) + " is off the " + std::to_string(w) + " x " +
                         std::to_string(h) + " board; not set");
    return false;
  }
  if (!grid_obj) {
    engine::Log::Warning("GridControl: cell " + CellName(x, y) + " has no object; not set");
    return false;
  }
  // Setting a cell twice replaces the object: a path returned earlier still holds the old cell.
  // The position is taken now, so later moves of the scene object do not reach the board, and
  // searches must be asked in the same local space.
  grid[static_cast<size_t>(x)][static_cast<size_t>(y)] =
      std::make_shared<NodeItem>(isWall, grid_obj->GetTransform().LocalPosition(), x, y);
  return true;
}

// Two different misses for callers to check: a null pointer is off the board, a pointer to a null
// cell is a place not set yet. The pointer leads into the grid and must not be kept across Init.
const GridControl::Cell* GridControl::Slot(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= w || y >= h || static_cast<size_t>(x) >= grid.size()) return nullptr;
  const auto& column = grid[static_cast<size_t>(x)];
  return static_cast<size_t>(y) < column.size() ? &column[static_cast<size_t>(y)] : nullptr;
}

// Serves only the warning in Search; an incomplete board is still searched.
int GridControl::UnsetCells() const {
  int unset = 0;
  for (int32_t x = 0; x < w; ++x)
    for (int32_t y = 0; y < h; ++y)
      if (const Cell* slot = Slot(x, y); !slot || !*slot) ++unset;
  return unset;
}

GridControl::Cell GridControl::getItem(engine::Vector3 position) const {
  for (const auto& column : grid)
    for (const Cell& cell : column)
      if (cell && SameRounded(cell->pos.x, position.x) && SameRounded(cell->pos.y, position.y)) return cell;
  return nullptr;
}

// Unlike getItem it always finds something while one free cell exists, however far away the
// position is. Null means that the board has no free cell.
GridControl::Cell GridControl::getMostNearestItem(engine::Vector3 position) const {
  Cell best;
  // This 0 is never compared: the first free cell is taken because best is still null.
  float bestDistance = 0;
  for (const auto& column : grid) {
    for (const Cell& cell : column) {
      if (!cell || cell->isWall) continue;
      const float d = Distance(cell->pos, position);
      if (!best || d < bestDistance) {
        best = cell;
        bestDistance = d;
      }
    }
  }
  return best;
}

// Walls are included, so the caller has to filter them. Only the node's x and y are read. Search
// walks the same four steps itself and does not call this.
std::vector<GridControl::Cell> GridControl::getNeibourhood(const NodeItem& node) const {
  std::vector<Cell> out;
  const int32_t steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  for (const auto& step : steps) {
    if (const Cell* slot = Slot(node.x + step[0], node.y + step[1]); slot && *slot) out.push_back(*slot);
  }
  return out;
}

// Columns 3 apart and rows 1 apart give 10 x 3 + 4 x 1 = 34. Side neighbours are 10 apart, so each
// step of a search costs 10, and the estimate of 34 stays below the 40 of the four side steps
// really needed.
int32_t GridControl::getDistanceNodes(const NodeItem& a, const NodeItem& b) {
  const int32_t dx = std::abs(a.x - b.x);
  const int32_t dy = std::abs(a.y - b.y);
  return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
}

// Cells are compared by identity, so equal ends give an empty path. A null parent ends the walk
// without a warning, and a loop ends it after 25 cells, which are still returned.
GridControl::Path GridControl::generatePath(const Cell& startNode, const Cell& endNode) {
  Path path;
  // A chain longer than the board can only be a loop of stale links from earlier searches.
  constexpr size_t kLongest = static_cast<size_t>(kSide) * kSide;
  for (Cell cell = endNode; cell && cell != startNode; cell = cell->parent.lock()) {
    if (path.size() == kLongest) {
      engine::Log::Warning("GridControl: the parent links from " + CellName(endNode->x, endNode->y) +
                           " do not lead to the start");
      break;
    }
    path.push_back(cell);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Walls count as ends here. A goal on a wall is never opened, so there is no path unless the start
// is that same cell, which gives an empty path. A start on a wall is searched from as usual.
std::optional<GridControl::Path> GridControl::FindingPath(engine::Vector3 s, engine::Vector3 e) {
  Cell start = getItem(s);
  Cell goal = getItem(e);
  if (!start || !goal) return std::nullopt;
  return Search(start, goal);
}

// Neither end can be a wall. Two positions nearest to the same cell give an empty path.
std::optional<GridControl::Path> GridControl::FindingPath2(engine::Vector3 s, engine::Vector3 e) {
  Cell start = getMostNearestItem(s);
  if (!start) return std::nullopt;
  Cell goal = getMostNearestItem(e);
  // Without a goal the open list would only run empty.
  if (!goal) return std::nullopt;
  return Search(start, goal);
}

std::optional<GridControl::Path> GridControl::Search(const Cell& start, const Cell& goal) {
  if (const int unset = UnsetCells(); unset > 0)
    engine::Log::Warning("GridControl: " + std::to_string(unset) + " cells of the board are not set; the search "
                         "leaves them out");
  // Counting starts at 1, so the 0 in a new cell's marks never equals a running search.
  const uint64_t search = ++searches_;
  open_.clear();
  // The start keeps the gCost of an earlier search. That amount is carried into every cost of this
  // search alike, so the comparisons come out the same.
  open_.push_back(start.get());
  start->openSearch_ = search;
  const int32_t steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  while (!open_.empty()) {
    size_t at = 0;
    NodeItem* current = open_[0];
    for (size_t i = 0; i < open_.size(); ++i) {
      NodeItem* candidate = open_[i];
      // The pick moves on only when the total is no higher and the distance to the goal is
      // strictly lower: from total 24 with 14 to go it moves to total 24 with 10 to go. On equal
      // values the earlier entry stays.
      if (candidate->fCost() <= current->fCost() && candidate->hCost < current->hCost) {
        current = candidate;
        at = i;
      }
    }
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(at));
    current->openSearch_ = 0;
    current->closedSearch_ = search;
    // The goal ends the search when it is taken from the open list, not when a neighbour first
    // reaches it, so its parent can still be improved while it waits.
    if (current == goal.get()) return generatePath(start, goal);

    // The open list has plain pointers, but a weak parent link needs the shared one, which is
    // fetched from the grid.
    const Cell* currentCell = Slot(current->x, current->y);
    for (const auto& step : steps) {
      const Cell* slot = Slot(current->x + step[0], current->y + step[1]);
      if (!slot || !*slot) continue;
      const Cell& neighbour = *slot;
      if (neighbour->isWall || neighbour->closedSearch_ == search) continue;
      const int32_t cost = current->gCost + getDistanceNodes(*current, *neighbour);
      const bool inOpen = neighbour->openSearch_ == search;
      // A cell not yet open is taken whatever its gCost says, since that value may be left from an
      // earlier search. An open cell is rewritten only for a cheaper way.
      if (cost < neighbour->gCost || !inOpen) {
        neighbour->gCost = cost;
        neighbour->hCost = getDistanceNodes(*neighbour, *goal);
        if (currentCell) neighbour->parent = *currentCell;
        if (!inOpen) {
          neighbour->openSearch_ = search;
          open_.push_back(neighbour.get());
        }
      }
    }
  }
  // Each reachable cell has been closed without meeting the goal.
  return std::nullopt;
}

// Further calls do nothing once the name is registered.
void GridControl::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("GridControl")) return;
  registry.Register<GridControl>("GridControl", "Component").Field("w", &GridControl::w).Field("h", &GridControl::h);
}

}  // namespace bingo
