// The 5 x 5 path search: its lookups, its tie rule, and on random boards paths that are walkable and
// found exactly when a breadth-first search finds one.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "room/GridControl.h"
#include "support/EngineWorld.h"

namespace bingo {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Every test gets one GridControl on a fresh board object. Build may run many times on that grid:
// earlier cell objects stay under the board, so each new board relies on Init and SetIswall to
// replace the cells that the search sees.
class GridSearch : public testsupport::EngineWorld {
 protected:
  void SetUp() override {
    EngineWorld::SetUp();
    board = engine::SceneObject::Create("Board");
    grid = board->Add<GridControl>();
  }

  // Cells at their column and row (scaled), walls where the row string holds '#'; rows[y][x].
  void Build(const std::vector<std::string>& rows, float spacing = 1) {
    // Init has to come first, because SetIswall refuses cells on a board that was never made.
    grid->Init(5, 5);
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        auto* cell = engine::SceneObject::Create("cell", board);
        cell->GetTransform().SetLocalPosition({x * spacing, y * spacing, 0});
        // The row strings are indexed row first, while SetIswall takes the column first: '#' at
        // rows[3][1] makes a wall at x 1, y 3. ASSERT_TRUE returns from the enclosing function, so
        // Build must stay void.
        ASSERT_TRUE(grid->SetIswall(rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#', x, y, cell));
      }
    }
  }

  // No path and an empty path stay apart here: nullopt means that no route was found, while empty
  // Cells means that start and goal are the same cell.
  static std::optional<Cells> Of(const std::optional<GridControl::Path>& path) {
    if (!path) return std::nullopt;
    Cells out;
    for (const auto& cell : *path) out.emplace_back(cell->x, cell->y);
    return out;
  }

  engine::SceneObject* board = nullptr;
  GridControl* grid = nullptr;
};

const std::vector<std::string> kOpen = {".....", ".....", ".....", ".....", "....."};

TEST_F(GridSearch, EdgeCasesOfTheSearch) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
    engine::Vector3 from, to;
    bool nearest;  // FindingPath2
    std::optional<Cells> path;
  };
  // A path leaves out the start and ends with the goal. In the detour case column 1 is closed in
  // rows 0 to 3, so the route goes four cells down, two across and four up, ten in all. In the
  // case with a wall under the start, (1,0) and (0,1) are equally near; the one-cell answer (0,2)
  // shows that the search began at (0,1).
  const Case cases[] = {
      {"same cell gives an empty path", kOpen, {2, 2, 0}, {2, 2, 0}, false, Cells{}},
      {"the tie rule picks this route", kOpen, {0, 0, 0}, {2, 2, 0}, false, Cells{{0, 1}, {1, 1}, {1, 2}, {2, 2}}},
      {"one straight step", kOpen, {0, 0, 0}, {1, 0, 0}, false, Cells{{1, 0}}},
      {"a walled-in goal has no path", {".....", "..#..", ".#.#.", "..#..", "....."}, {0, 0, 0}, {2, 2, 0}, false,
       std::nullopt},
      {"a position off every cell finds nothing", kOpen, {0, 0, 0}, {9, 9, 0}, false, std::nullopt},
      {"the exact lookup takes a wall as the goal, which no step enters", {"..#..", ".....", ".....", ".....", "....."},
       {0, 0, 0}, {2, 0, 0}, false, std::nullopt},
      {"the nearest free cell stands in for a wall under the start",
       {"#....", ".....", ".....", ".....", "....."}, {0, 0, 0}, {0, 2, 0}, true, Cells{{0, 2}}},
      {"the nearest free cell of a far position", kOpen, {0, 0, 0}, {0.2f, 7, 0}, true,
       Cells{{0, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {"a detour round a wall", {".#...", ".#...", ".#...", ".#...", "....."}, {0, 0, 0}, {2, 0, 0}, false,
       Cells{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Build(c.rows);
    auto path = c.nearest ? grid->FindingPath2(c.from, c.to) : grid->FindingPath(c.from, c.to);
    EXPECT_EQ(Of(path), c.path);
  }
}

TEST_F(GridSearch, LookupsRoundHalvesToEvenAndTheBoardIsAlwaysFiveByFive) {
  // The requested 7 and 9 are ignored, so code that sizes a loop by its own arguments instead of w
  // and h would run off the grid.
  grid->Init(7, 9);
  EXPECT_EQ(grid->w, 5);
  EXPECT_EQ(grid->h, 5);
  ASSERT_EQ(grid->grid.size(), 5u);
  EXPECT_EQ(grid->grid[4].size(), 5u);
  Build(kOpen);
  struct Lookup {
    engine::Vector3 at;
    std::pair<int, int> cell;
  };
  // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while 0.5 becomes 0 and
  // 1.5 becomes 2. Other values go to the nearest integer, as 1.49 to 1 and 2.51 to 3.
  const Lookup lookups[] = {
      {{2.5f, 0, 0}, {2, 0}}, {{3.5f, 0, 0}, {4, 0}}, {{0.5f, 1.5f, 0}, {0, 2}},
      {{1.49f, 2.51f, 9}, {1, 3}},  // z is not compared
  };
  for (const auto& l : lookups) {
    auto cell = grid->getItem(l.at);
    ASSERT_TRUE(cell);
    EXPECT_EQ(std::make_pair(cell->x, cell->y), l.cell);
  }
  // Columns end at 4, so a position at x 5 matches no cell and is not pulled back to the edge.
  EXPECT_FALSE(grid->getItem({5, 0, 0}));
  // The distance rule and the neighbour order.
  NodeItem a(false, {}, 0, 0), b(false, {}, 3, 1);
  // The offsets are 3 and 1, and 34 equals one diagonal at 14 plus two straight steps at 10.
  EXPECT_EQ(GridControl::getDistanceNodes(a, b), 34);
  Cells around;
  for (const auto& n : grid->getNeibourhood(*grid->grid[2][2])) around.emplace_back(n->x, n->y);
  // Neighbours come by rising x, then rising y, without diagonals. The order matters because
  // equally good routes are settled by it, so a change here can change the expected paths above.
  EXPECT_EQ(around, (Cells{{1, 2}, {2, 1}, {2, 3}, {3, 2}}));
  around.clear();
  // The grid is indexed by column, then row, so grid[0][4] is x 0, y 4; the neighbours at x -1 and
  // y 5 are dropped.
  for (const auto& n : grid->getNeibourhood(*grid->grid[0][4])) around.emplace_back(n->x, n->y);
  EXPECT_EQ(around, (Cells{{0, 3}, {1, 4}}));
}

// Shortest side-step distance, -1 when unreachable.
int Bfs(const std::vector<std::string>& rows, std::pair<int, int> from, std::pair<int, int> to) {
  // The index is x * 5 + y, so cell (2,3) is entry 13. A value of -1 also marks a cell as not yet
  // visited.
  std::vector<int> dist(25, -1);
  std::deque<std::pair<int, int>> queue{from};
  dist[static_cast<size_t>(from.first * 5 + from.second)] = 0;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    // The queue hands out cells by rising distance, so the value at the first arrival is already
    // the shortest.
    if (std::make_pair(x, y) == to) return dist[static_cast<size_t>(x * 5 + y)];
    const int steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (const auto& s : steps) {
      const int nx = x + s[0], ny = y + s[1];
      if (nx < 0 || nx > 4 || ny < 0 || ny > 4) continue;
      if (rows[static_cast<size_t>(ny)][static_cast<size_t>(nx)] == '#') continue;
      if (dist[static_cast<size_t>(nx * 5 + ny)] >= 0) continue;
      // The distance is written when a cell is queued, not when it is taken out, so no cell enters
      // the queue twice.
      dist[static_cast<size_t>(nx * 5 + ny)] = dist[static_cast<size_t>(x * 5 + y)] + 1;
      queue.emplace_back(nx, ny);
    }
  }
  return -1;
}

// The breadth-first search decides whether a path must exist and how short it can be at best. A
// longer path still passes, so this test does not promise shortest routes.
TEST_F(GridSearch, OnRandomBoardsEveryPathIsWalkableAndFoundExactlyWhenOneExists) {
  // The fixed seed makes a run repeatable with one standard library. The distribution's mapping is
  // left to the implementation, so another library may draw other boards.
  std::mt19937 random(20240607);
  int found = 0, missing = 0;
  // Inside the loop this counter hides the fixture's board pointer; Build still uses the member.
  for (int board = 0; board < 60; ++board) {
    std::vector<std::string> rows(5, std::string(5, '.'));
    for (auto& row : rows)
      for (char& c : row) c = std::uniform_int_distribution<int>(0, 99)(random) < 30 ? '#' : '.';
    Build(rows, 40);  // positions in board units, as a scene lays cells out
    // Every pair of free cells, with the search values left from the searches before.
    for (int sx = 0; sx < 5; ++sx)
      for (int sy = 0; sy < 5; ++sy)
        for (int ex = 0; ex < 5; ++ex)
          for (int ey = 0; ey < 5; ++ey) {
            // Walls are skipped as ends because Bfs never checks its start cell. Pairs with the
            // same start and goal stay in: Bfs gives 0 and the search an empty path.
            if (rows[static_cast<size_t>(sy)][static_cast<size_t>(sx)] == '#' ||
                rows[static_cast<size_t>(ey)][static_cast<size_t>(ex)] == '#')
              continue;
            SCOPED_TRACE("board " + std::to_string(board) + " from " + std::to_string(sx) + "," +
                         std::to_string(sy) + " to " + std::to_string(ex) + "," + std::to_string(ey));
            auto path = Of(grid->FindingPath({sx * 40.f, sy * 40.f, 0}, {ex * 40.f, ey * 40.f, 0}));
            const int shortest = Bfs(rows, {sx, sy}, {ex, ey});
            ASSERT_EQ(path.has_value(), shortest >= 0);
            if (!path) {
              ++missing;
              continue;
            }
            ++found;
            ASSERT_GE(static_cast<int>(path->size()), shortest);
            // The walk starts at the start cell, which the path itself leaves out. A jump from
            // (0,0) to (1,1) would sum to 2 and fail, and an empty path passes only if start and
            // goal are equal.
            std::pair<int, int> at{sx, sy};
            for (const auto& step : *path) {
              ASSERT_EQ(std::abs(step.first - at.first) + std::abs(step.second - at.second), 1);
              ASSERT_EQ(rows[static_cast<size_t>(step.second)][static_cast<size_t>(step.first)], '.');
              at = step;
            }
            ASSERT_EQ(at, std::make_pair(ex, ey));
          }
  }
  // The seed gives both kinds of pairs.
  EXPECT_GT(found, 1000);
  // Without enough unreachable pairs the comparison with Bfs would hardly test the case of no
  // path.
  EXPECT_GT(missing, 100);
}

TEST_F(GridSearch, UnsetCellsAndCallsOffTheBoardAreRefusedAndLeftOut) {
  grid->Init(5, 5);
  auto* cell = engine::SceneObject::Create("cell", board);
  EXPECT_FALSE(grid->SetIswall(false, 5, 0, cell));
  EXPECT_FALSE(grid->SetIswall(false, -1, 2, cell));
  EXPECT_FALSE(grid->SetIswall(false, 1, 1, nullptr));
  // Only the two calls with x 5 and x -1 count here; the null object at [1, 1] is on the board and
  // gets its own message.
  EXPECT_EQ(log.Count("is off the 5 x 5 board"), 2);
  EXPECT_TRUE(log.Contains("cell [1, 1] has no object"));
  // A row of cells along y = 0 only: the rest of the board is unset.
  for (int x = 0; x < 5; ++x) {
    auto* c = engine::SceneObject::Create("cell", board);
    c->GetTransform().SetLocalPosition({static_cast<float>(x), 0, 0});
    ASSERT_TRUE(grid->SetIswall(false, x, 0, c));
  }
  log.Clear();
  EXPECT_EQ(Of(grid->FindingPath({0, 0, 0}, {3, 0, 0})), (Cells{{1, 0}, {2, 0}, {3, 0}}));
  // Five of 25 cells are set, which leaves 20. The log was cleared just before, so the one line
  // belongs to this search.
  EXPECT_EQ(log.Count("20 cells of the board are not set"), 1);
  EXPECT_FALSE(grid->FindingPath({0, 0, 0}, {0, 1, 0}));
  // Only row 0 holds cells, so the column decides: x 2.2 is nearest to 2, even though y is three
  // rows away.
  auto nearest = grid->getMostNearestItem({2.2f, 3, 0});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->x, 2);
  // A board that was never made.
  auto* other = engine::SceneObject::Create("Other")->Add<GridControl>();
  EXPECT_FALSE(other->SetIswall(false, 0, 0, cell));
  // On a made board equal start and goal would give an empty path; here there is no cell to start
  // from, so the result is no path at all.
  EXPECT_FALSE(other->FindingPath({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(other->FindingPath2({0, 0, 0}, {0, 0, 0}));
}

}  // namespace
}  // namespace bingo
