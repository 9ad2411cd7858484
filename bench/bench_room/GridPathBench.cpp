// The 5 x 5 path search against two floors. Ours: GridControl::FindingPath between every ordered pair
// of free cells, by position, the lookups included. The A* reference: flat arrays, a binary-heap open
// list, the same step cost and distance rule, positions turned into cells by rounding straight to an
// index. The breadth-first reference: the floor for unit steps. Every side runs the same boards and
// pairs; items processed counts searches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "room/GridControl.h"

namespace {

// Runs path searches over four small boards and counts each search as one item, so the three
// benchmarks compare by items per second. Boards gives the walls and Pairs turns each board into
// start and goal positions, which all sides receive in the same form. GridControl gets scene
// objects placed at those positions, while the references read the board directly and map
// positions through CellOf. Cells are numbered x * kSide + y throughout.
constexpr int kSide = 5;
// Cell (x, y) lies at (40x, 40y, 0), so cell (2, 3) is at (80, 120, 0).
constexpr float kSpacing = 40;

// rows[y][x], '#' a wall.
using Board = std::array<const char*, kSide>;

const std::vector<Board>& Boards() {
  // The boards have 25, 21, 17 and 23 free cells, which makes 625 + 441 + 289 + 529 = 1884
  // searches per iteration. On the second, going from (0, 0) to (4, 0) takes 12 unit steps instead
  // of 4. On the last, no unit step leads into (4, 4), so the references search until nothing is
  // left.
  static const std::vector<Board> boards = {
      Board{".....", ".....", ".....", ".....", "....."},  // no walls
      Board{"..#..", "..#..", "..#..", "..#..", "....."},  // a wall with one gap
      Board{".#...", ".#.#.", ".#.#.", ".#.#.", "...#."},  // winding
      Board{".....", ".....", ".....", "....#", "...#."},  // the corner goal walled in
  };
  return boards;
}

// The row comes first in the board, so y is the outer index. There is no range check; callers test
// the bounds before they ask.
bool Wall(const Board& b, int x, int y) { return b[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#'; }

struct Pair {
  engine::Vector3 from, to;
};

std::vector<Pair> Pairs(const Board& b) {
  std::vector<Pair> out;
  for (int a = 0; a < kSide * kSide; ++a)
    for (int c = 0; c < kSide * kSide; ++c) {
      const int ax = a / kSide, ay = a % kSide, cx = c / kSide, cy = c % kSide;
      // A start equal to its goal is kept; both references answer 0 steps for it.
      if (Wall(b, ax, ay) || Wall(b, cx, cy)) continue;
      out.push_back({{ax * kSpacing, ay * kSpacing, 0}, {cx * kSpacing, cy * kSpacing, 0}});
    }
  return out;
}

// From (0, 0) to (3, 1) this gives 10 * 3 + 4 * 1 = 34, below the 40 that four unit steps cost. It
// never exceeds the true cost, nor changes by more than 10 per step, so A* finds shortest paths
// without reopening closed cells.
int Distance(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
  return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
}

// Rounds to the nearest cell: (81, 118) becomes (2, 3), index 13. Positions off the board give -1.
int CellOf(engine::Vector3 p) {
  const int x = static_cast<int>(std::lround(p.x / kSpacing)), y = static_cast<int>(std::lround(p.y / kSpacing));
  return x < 0 || x >= kSide || y < 0 || y >= kSide ? -1 : x * kSide + y;
}

const int kSteps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// Textbook A*: the path's length in steps, -1 without one.
int ReferenceAStar(const Board& b, engine::Vector3 from, engine::Vector3 to) {
  const int start = CellOf(from), goal = CellOf(to);
  if (start < 0 || goal < 0) return -1;
  // parent starts unset, which is fine because a cell's entry is written before the cell is
  // pushed, and only pushed cells are followed back.
  std::array<int, kSide * kSide> g, parent;
  std::array<bool, kSide * kSide> closed{};
  // Stands for "not reached": far above any real path cost.
  g.fill(1 << 30);
  using Entry = std::pair<int, int>;  // f, cell
  // std::greater turns the heap around, so the smallest f is on top; ties go to the lower cell
  // index.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  g[static_cast<size_t>(start)] = 0;
  parent[static_cast<size_t>(start)] = -1;
  open.push({Distance(start / kSide, start % kSide, goal / kSide, goal % kSide), start});
  while (!open.empty()) {
    const int cell = open.top().second;
    open.pop();
    // A cell that was improved is pushed again rather than updated in place, so its older entries
    // turn up later and are dropped here.
    if (closed[static_cast<size_t>(cell)]) continue;
    closed[static_cast<size_t>(cell)] = true;
    // The goal is tested when popped, not when pushed, since only then is its cost final.
    if (cell == goal) {
      int steps = 0;
      for (int c = goal; c != start; c = parent[static_cast<size_t>(c)]) ++steps;
      return steps;
    }
    const int x = cell / kSide, y = cell % kSide;
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1];
      if (nx < 0 || nx >= kSide || ny < 0 || ny >= kSide || Wall(b, nx, ny)) continue;
      const int n = nx * kSide + ny;
      // Each step costs 10, the scale Distance uses; changing one without the other could break
      // the estimate.
      const int cost = g[static_cast<size_t>(cell)] + 10;
      if (closed[static_cast<size_t>(n)] || cost >= g[static_cast<size_t>(n)]) continue;
      g[static_cast<size_t>(n)] = cost;
      parent[static_cast<size_t>(n)] = cell;
      open.push({cost + Distance(nx, ny, goal / kSide, goal % kSide), n});
    }
  }
  return -1;
}

int ReferenceBfs(const Board& b, engine::Vector3 from, engine::Vector3 to) {
  const int start = CellOf(from), goal = CellOf(to);
  if (start < 0 || goal < 0) return -1;
  std::array<int, kSide * kSide> dist;
  dist.fill(-1);
  // A cell gets its distance as it is queued and is never queued again, so 25 slots are enough and
  // the indices need no wrapping.
  std::array<int, kSide * kSide> queue;
  int head = 0, tail = 0;
  queue[static_cast<size_t>(tail++)] = start;
  dist[static_cast<size_t>(start)] = 0;
  while (head < tail) {
    const int cell = queue[static_cast<size_t>(head++)];
    if (cell == goal) return dist[static_cast<size_t>(cell)];
    const int x = cell / kSide, y = cell % kSide;
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1];
      if (nx < 0 || nx >= kSide || ny < 0 || ny >= kSide || Wall(b, nx, ny)) continue;
      const int n = nx * kSide + ny;
      if (dist[static_cast<size_t>(n)] >= 0) continue;
      dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(cell)] + 1;
      queue[static_cast<size_t>(tail++)] = n;
    }
  }
  return -1;
}

void BM_GridPath_Ours(benchmark::State& state) {
  engine::Runtime::Reset();
  std::vector<bingo::GridControl*> grids;
  std::vector<std::vector<Pair>> pairs;
  for (const Board& b : Boards()) {
    auto* board = engine::SceneObject::Create("Board");
    auto* grid = board->Add<bingo::GridControl>();
    grid->Init(kSide, kSide);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) {
        auto* cell = engine::SceneObject::Create("cell", board);
        // The same formula as in Pairs, so a search position matches a cell object exactly.
        cell->GetTransform().SetLocalPosition({x * kSpacing, y * kSpacing, 0});
        grid->SetIswall(Wall(b, x, y), x, y, cell);
      }
    grids.push_back(grid);
    pairs.push_back(Pairs(b));
  }
  int64_t searches = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < grids.size(); ++i)
      for (const Pair& p : pairs[i]) {
        auto path = grids[i]->FindingPath(p.from, p.to);
        benchmark::DoNotOptimize(path);
        ++searches;
      }
  }
  state.SetItemsProcessed(searches);
  engine::Runtime::Reset();
}
BENCHMARK(BM_GridPath_Ours);

// The search is a template argument rather than a run-time pointer, so the compiler can call it
// directly or inline it.
template <int (*Search)(const Board&, engine::Vector3, engine::Vector3)>
void RunReference(benchmark::State& state) {
  std::vector<std::vector<Pair>> pairs;
  for (const Board& b : Boards()) pairs.push_back(Pairs(b));
  int64_t searches = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < pairs.size(); ++i)
      for (const Pair& p : pairs[i]) {
        benchmark::DoNotOptimize(Search(Boards()[i], p.from, p.to));
        ++searches;
      }
  }
  state.SetItemsProcessed(searches);
}

void BM_GridPath_Reference(benchmark::State& state) { RunReference<ReferenceAStar>(state); }
BENCHMARK(BM_GridPath_Reference);

void BM_GridPathBfs_Reference(benchmark::State& state) { RunReference<ReferenceBfs>(state); }
BENCHMARK(BM_GridPathBfs_Reference);

}  // namespace
