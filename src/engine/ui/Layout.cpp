/*
 * Sizes and places the children of layout groups. Each group adds itself to a shared list when
 * constructed, and Layout::ApplyPending walks that list from the outermost group inwards,
 * comparing a numeric signature of each group's inputs with the one stored after its last run.
 * Where they differ, or the group is dirty, Apply reads the children's minimum, preferred and
 * flexible sizes and places them by inset from the left and top edges. The linear and grid groups
 * differ in how they divide the space and in what their signatures contain.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/FastCast.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Never destroyed: groups held by static caches (template roots) unregister during exit.
std::vector<LayoutGroup*>& Groups() {
  // Holds plain pointers that it doesn't own; the LayoutGroup constructor adds an entry and the
  // destructor takes it out.
  static auto* groups = new std::vector<LayoutGroup*>;
  return *groups;
}

enum class Which { Min, Preferred, Flexible };

// Gets one size from the enabled layout sources on the object. The highest priority wins, equal
// priorities take the larger value, and a negative value means the source has no opinion. Two
// sources of priority 0 giving 40 and 60 yield 60; adding one of priority 1 giving 30 yields 30,
// but if that one gives -1 the result stays 60. With no source the size is 0.
float Property(const SceneObject& o, int axis, Which which) {
  float value = 0;
  int priority = std::numeric_limits<int>::min();
  for (int i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    auto* s = FastCast<LayoutSource>(c);
    if (!s || !c->Enabled() || c->IsMarkedForDestroy()) continue;
    float v = axis == 0 ? (which == Which::Min ? s->MinWidth() : which == Which::Preferred ? s->PreferredWidth() : s->FlexibleWidth())
                        : (which == Which::Min ? s->MinHeight() : which == Which::Preferred ? s->PreferredHeight() : s->FlexibleHeight());
    if (v < 0) continue;
    int p = s->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority) {
      value = std::max(value, v);
    }
  }
  return value;
}

// All six sizes in one pass over the components (the per-frame change check reads them for every
// child); the same rules as Property.
struct Sizes {
  float v[6] = {0, 0, 0, 0, 0, 0};  // min, preferred, flexible width; then height
};

Sizes AllSizes(const SceneObject& o) {
  Sizes out;
  // Priority is tracked per size, so a source that sets just a minimum width doesn't hide a
  // lower-priority source's preferred width.
  int priority[6];
  for (int& p : priority) p = std::numeric_limits<int>::min();
  for (int i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    auto* s = FastCast<LayoutSource>(c);
    if (!s || !c->Enabled() || c->IsMarkedForDestroy()) continue;
    const int p = s->LayoutPriority();
    const float values[6] = {s->MinWidth(),  s->PreferredWidth(),  s->FlexibleWidth(),
                             s->MinHeight(), s->PreferredHeight(), s->FlexibleHeight()};
    for (int k = 0; k < 6; ++k) {
      if (values[k] < 0) continue;
      if (p > priority[k]) {
        priority[k] = p;
        out.v[k] = values[k];
      } else if (p == priority[k]) {
        out.v[k] = std::max(out.v[k], values[k]);
      }
    }
  }
  // Raises preferred to at least minimum, for width and then for height. Property leaves this out,
  // and Layout::PreferredSize does it for single queries.
  out.v[1] = std::max(out.v[0], out.v[1]);
  out.v[4] = std::max(out.v[3], out.v[4]);
  return out;
}

// Min, preferred (never below min) and flexible size along one axis in one pass over the components,
// by the rules of Property; the group's per-child queries would otherwise scan four times.
struct AxisSizes {
  float min = 0, pref = 0, flex = 0;
};

// Must stay in step with Property and AllSizes: if the rules drift apart, the signature could miss
// a change that affects the placement.
AxisSizes SizesAlong(const SceneObject& o, int axis) {
  float v[3] = {0, 0, 0};
  int priority[3];
  for (int& p : priority) p = std::numeric_limits<int>::min();
  for (int i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    auto* s = FastCast<LayoutSource>(c);
    if (!s || !c->Enabled() || c->IsMarkedForDestroy()) continue;
    const int p = s->LayoutPriority();
    const float values[3] = {axis == 0 ? s->MinWidth() : s->MinHeight(),
                             axis == 0 ? s->PreferredWidth() : s->PreferredHeight(),
                             axis == 0 ? s->FlexibleWidth() : s->FlexibleHeight()};
    for (int k = 0; k < 3; ++k) {
      if (values[k] < 0) continue;
      if (p > priority[k]) {
        priority[k] = p;
        v[k] = values[k];
      } else if (p == priority[k]) {
        v[k] = std::max(v[k], values[k]);
      }
    }
  }
  return {v[0], std::max(v[0], v[1]), v[2]};
}

// Relies on the anchors being numbered row by row, three to a row. Value 5 gives 5 % 3 = 2, so X
// is 1.0 (right), and 5 / 3 = 1, so Y is 0.5 (middle).
float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AlignY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }  // from the top

void Place(SceneObject& child, int axis, float pos, float size) {
  child.GetTransform().SetInsetAndSize(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

// Space left inside the padding along one axis. Without a UI rect the size counts as zero, so the
// result can be negative; callers have to cope with that.
float Inner(const LayoutGroup& g, int axis) {
  Vector2 size = g.GetTransform().HasUiRect() ? g.GetTransform().Size() : Vector2{};
  return axis == 0 ? size.x - static_cast<float>(g.padding.left + g.padding.right)
                   : size.y - static_cast<float>(g.padding.top + g.padding.bottom);
}

}  // namespace

float Layout::MinSize(const SceneObject& o, int axis) { return Property(o, axis, Which::Min); }
float Layout::PreferredSize(const SceneObject& o, int axis) {
  return std::max(Property(o, axis, Which::Min), Property(o, axis, Which::Preferred));
}
float Layout::FlexibleSize(const SceneObject& o, int axis) { return Property(o, axis, Which::Flexible); }
float Layout::MinWidth(const SceneObject& o) { return MinSize(o, 0); }
float Layout::PreferredWidth(const SceneObject& o) { return PreferredSize(o, 0); }
float Layout::FlexibleWidth(const SceneObject& o) { return FlexibleSize(o, 0); }
float Layout::MinHeight(const SceneObject& o) { return MinSize(o, 1); }
float Layout::PreferredHeight(const SceneObject& o) { return PreferredSize(o, 1); }
float Layout::FlexibleHeight(const SceneObject& o) { return FlexibleSize(o, 1); }

bool Layout::Ignored(const SceneObject& o) {
  for (int i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    auto* s = FastCast<LayoutSource>(c);
    if (s && c->Enabled() && s->IgnoreLayout()) return true;
  }
  return false;
}

// Reaches the groups on the object and on its direct parent, and no further up. Higher groups
// notice a change through their own signatures.
void Layout::MarkDirty(const SceneObject& o) {
  for (auto* g : o.GetAll<LayoutGroup>()) g->dirty = true;
  if (o.Parent())
    for (auto* g : o.Parent()->GetAll<LayoutGroup>()) g->dirty = true;
}

// Lays out each active group in the world whose inputs changed since its last run.
void Layout::ApplyPending() {
  std::vector<std::pair<int, LayoutGroup*>> order;
  for (auto* g : Groups()) {
    if (!g->IsActiveAndEnabled() || !g->Object().InWorld()) continue;
    int depth = 0;
    for (SceneObject* o = g->Object().Parent(); o; o = o->Parent()) ++depth;
    order.emplace_back(depth, g);
  }
  // Outer groups go first because they set the size of the inner ones, which then divide the space
  // they were just given. The stable sort keeps registration order among groups of equal depth.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<double> sig;
  for (auto& [depth, g] : order) {
    for (auto& s : g->Children())
      for (int i = 0; i < s->ComponentCount(); ++i)
        if (auto* src = FastCast<LayoutSource>(s->ComponentAt(i))) {
          // Sources refresh their sizes before the signature is read, otherwise it would compare
          // stale values.
          src->CalculateHorizontal();
          src->CalculateVertical();
        }
    sig.clear();
    g->Signature(sig);
    // Compares exact values, so any difference in a recorded number triggers a new layout. The
    // dirty flag forces one even when the numbers match.
    if (!g->dirty && sig == g->applied) continue;
    g->Apply();
    std::vector<double> after;
    g->Signature(after);
    // A child whose preferred height follows its width (a wrapping text) needs a second pass.
    if (after != sig) {
      g->Apply();
      after.clear();
      g->Signature(after);
    }
    // Stores the signature taken after Apply, since Apply resizes children and their sizes are
    // part of it. Keeping the earlier one would make the group look changed again on the next run.
    g->applied = std::move(after);
    g->dirty = false;
  }
}

// --- LayoutElement ---

void LayoutElement::Register() {
  ComponentRegistry::Instance()
      .Register<LayoutElement>("LayoutElement", "Component")
      .Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight)
      .Field("layoutPriority", &LayoutElement::layoutPriority);
}

// --- LayoutGroup ---

std::vector<SceneObject*> LayoutGroup::Children() const {
  std::vector<SceneObject*> out;
  const SceneObject& self = Object();
  for (int i = 0; i < self.ChildCount(); ++i) {
    SceneObject* c = self.Child(i);
    // Inactive, dying or ignored children, and those without a UI rect, take no slot and no
    // spacing.
    if (!c->ActiveSelf() || c->IsMarkedForDestroy() || !c->GetTransform().HasUiRect() || Layout::Ignored(*c)) continue;
    out.push_back(c);
  }
  return out;
}

LayoutGroup::LayoutGroup() { Groups().push_back(this); }
LayoutGroup::~LayoutGroup() { std::erase(Groups(), this); }

// Lists the numbers the layout depends on. A new input to Apply in a derived group has to be added
// to its signature as well, or changing it won't trigger a layout by itself.
void LayoutGroup::Signature(std::vector<double>& out) const {
  Vector2 size = GetTransform().HasUiRect() ? GetTransform().Size() : Vector2{};
  out.insert(out.end(), {size.x, size.y, double(padding.left), double(padding.right), double(padding.top),
                         double(padding.bottom), double(static_cast<int>(childAlignment))});
  for (SceneObject* c : Children()) {
    Vector2 cs = c->GetTransform().Size();
    Sizes z = AllSizes(*c);
    // The id comes first for each child, so reordering or swapping children of equal size still
    // counts as a change.
    out.insert(out.end(), {double(c->Id()), z.v[0], z.v[1], z.v[2], z.v[3], z.v[4], z.v[5], cs.x, cs.y});
  }
}

void LayoutGroup::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterRecord<Padding>("Padding")
      .Field("left", &Padding::left)
      .Field("right", &Padding::right)
      .Field("top", &Padding::top)
      .Field("bottom", &Padding::bottom);
  r.Register<LayoutGroup>("LayoutGroup", "Component")
      .Field("padding", &LayoutGroup::padding)
      .Field("childAlignment", &LayoutGroup::childAlignment);
  // Base types are registered ahead of the types that name them as their parent: LayoutGroup, then
  // LinearLayout, then the column, row and grid.
  r.Register<LinearLayout>("LinearLayout", "LayoutGroup")
      .Field("spacing", &LinearLayout::spacing)
      .Field("childControlWidth", &LinearLayout::childControlWidth)
      .Field("childControlHeight", &LinearLayout::childControlHeight)
      .Field("childForceExpandWidth", &LinearLayout::childForceExpandWidth)
      .Field("childForceExpandHeight", &LinearLayout::childForceExpandHeight);
  ColumnLayout::Register();
  RowLayout::Register();
  GridLayout::Register();
}

// --- LinearLayout ---

void LinearLayout::ChildSizes(SceneObject& child, int axis, float& min, float& pref, float& flex) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    const AxisSizes z = SizesAlong(child, axis);
    min = z.min;
    pref = z.pref;
    flex = z.flex;
  } else {
    // A child whose size isn't controlled counts with its current size as both minimum and
    // preferred, so it can't be squeezed.
    min = pref = child.GetTransform().Size()[axis];
    flex = 0;
  }
  // Force expand gives a weight of at least 1, so children with no flexible size of their own
  // still share the spare space.
  if (expand) flex = std::max(flex, 1.0f);
}

// The group's own size along an axis, where which is 0 for minimum, 1 for preferred and otherwise
// flexible. Children add up along the layout direction, and the largest counts across it. Children
// of 30 and 50 with spacing 10 and padding 5 on each side give 30 + 50 + 10 + 10 = 100 along and
// 50 + 10 = 60 across.
float LinearLayout::Total(int axis, int which) const {
  auto children = Children();
  const bool along = (axis == 1) == vertical_;
  float pad = axis == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
  float total = 0;
  for (SceneObject* c : children) {
    float mn, pf, fx;
    ChildSizes(*c, axis, mn, pf, fx);
    float v = which == 0 ? mn : which == 1 ? std::max(mn, pf) : fx;
    total = along ? total + v : std::max(total, v);
  }
  // Flexible sizes are weights, not pixels, so spacing and padding don't apply.
  if (which == 2) return total;
  if (along && !children.empty()) total += spacing * float(children.size() - 1);
  return total + pad;
}

void LinearLayout::Apply() {
  auto children = Children();
  // Width is placed before height, so heights that depend on width are read after the new width is
  // set.
  for (int axis = 0; axis < 2; ++axis) {
    const bool along = (axis == 1) == vertical_;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float inner = Inner(*this, axis);
    const float start = axis == 0 ? float(padding.left) : float(padding.top);
    const float align = axis == 0 ? AlignX(childAlignment) : AlignY(childAlignment);
    if (!along) {
      for (SceneObject* c : children) {
        float mn, pf, fx;
        ChildSizes(*c, axis, mn, pf, fx);
        // Across the layout direction a controlled child fills the inner space if flexible and
        // otherwise stops at its preferred size, but it doesn't go below its minimum. With inner
        // 100, minimum 20 and preferred 60 it gets 60, or 100 when flexible; with inner 10 it gets
        // 20 and overflows. The max calls keep the upper bound from falling below the lower one,
        // which std::clamp requires.
        float size = control ? std::clamp(inner, mn, fx > 0 ? std::max(inner, mn) : std::max(mn, pf)) : pf;
        Place(*c, axis, start + (inner - size) * align, size);
      }
      continue;
    }
    float totalMin = 0, totalPref = 0, totalFlex = 0;
    std::vector<float> mins, prefs, flexes;
    for (SceneObject* c : children) {
      float mn, pf, fx;
      ChildSizes(*c, axis, mn, pf, fx);
      pf = std::max(mn, pf);
      mins.push_back(mn);
      prefs.push_back(pf);
      flexes.push_back(fx);
      totalMin += mn;
      totalPref += pf;
      totalFlex += fx;
    }
    const float gaps = children.empty() ? 0 : spacing * float(children.size() - 1);
    const float avail = inner - gaps;
    // Moves all children from minimum towards preferred by the same fraction. Minimums of 20 and
    // 20 and preferred sizes of 60 and 100 with 100 available give (100 - 40) / (160 - 40) = 0.5,
    // so the sizes are 40 and 60. When both totals are equal it is 1, which avoids dividing by
    // zero.
    float lerp = totalPref > totalMin ? std::clamp((avail - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 1.0f;
    // Space beyond the preferred total is shared by weight. With 200 available, 160 preferred and
    // weights 1 and 3, one unit is 10, so those same children get 70 and 130.
    float flexUnit = avail > totalPref && totalFlex > 0 ? (avail - totalPref) / totalFlex : 0;
    float used = 0;
    std::vector<float> sizes;
    for (size_t i = 0; i < children.size(); ++i) {
      float s = mins[i] + (prefs[i] - mins[i]) * lerp;
      float slot = s + flexes[i] * flexUnit;
      sizes.push_back(slot);
      used += slot;
    }
    // With any flexible weight the slots take up the spare space themselves, so the alignment
    // shifts the row or column as a whole just when the total weight is 0.
    float pos = start + (totalFlex == 0 ? std::max(0.0f, avail - used) * align : 0);
    for (size_t i = 0; i < children.size(); ++i) {
      if (control) {
        Place(*children[i], axis, pos, sizes[i]);
      } else {
        float own = children[i]->GetTransform().Size()[axis];
        // An uncontrolled child keeps its own size and is aligned within its slot. A child of 50
        // in a slot of 80, centered, starts 15 into it.
        Place(*children[i], axis, pos + (sizes[i] - own) * align, own);
      }
      // Advances by the slot and not by the child's own size, so neighbours keep their places.
      pos += sizes[i] + spacing;
    }
  }
}

void LinearLayout::Signature(std::vector<double>& out) const {
  // Extends the base signature, which already covers the children's layout sizes that Apply reads.
  LayoutGroup::Signature(out);
  out.insert(out.end(), {spacing, double(childControlWidth), double(childControlHeight), double(childForceExpandWidth),
                         double(childForceExpandHeight)});
}

void ColumnLayout::Register() { ComponentRegistry::Instance().Register<ColumnLayout>("ColumnLayout", "LinearLayout"); }
void RowLayout::Register() { ComponentRegistry::Instance().Register<RowLayout>("RowLayout", "LinearLayout"); }

// --- GridLayout ---

void GridLayout::Grid(int n, int& columns, int& rows) const {
  // A constraint count of zero or less acts as 1, which keeps the divisions below valid.
  int count = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = count;
    // Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    rows = n > 0 ? (n + columns - 1) / columns : 0;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = count;
    columns = n > 0 ? (n + rows - 1) / rows : 0;
  } else {
    float width = Inner(*this, 0);
    // One spacing is added to the width because a row has one gap fewer than it has cells. A width
    // of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 stops float
    // rounding from losing a column that fits exactly, and a width too small for one cell still
    // gives one column.
    columns = std::max(1, int(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    if (startAxis == GridAxis::Vertical) {
      float height = Inner(*this, 1);
      rows = std::max(1, int(std::floor((height + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
      // When filling vertically, the height fixes the rows, and the columns computed from the
      // width are replaced by as many as the children need.
      columns = n > 0 ? (n + rows - 1) / rows : 0;
    } else {
      rows = n > 0 ? (n + columns - 1) / columns : 0;
    }
  }
}

float GridLayout::PreferredWidth() const {
  int n = int(Children().size()), columns = 0, rows = 0;
  Grid(n, columns, rows);
  // The flexible count is how many columns would fit, so it is cut to the number of children. With
  // room for 5 and 2 children, the grid asks for the width of 2.
  if (constraint == GridConstraint::Flexible) columns = std::min(columns, n);
  float pad = float(padding.left + padding.right);
  return columns > 0 ? pad + cellSize.x * float(columns) + spacing.x * float(columns - 1) : pad;
}

// In flexible mode with a horizontal start axis the row count follows from the current width, so
// this height changes when the width does.
float GridLayout::PreferredHeight() const {
  int n = int(Children().size()), columns = 0, rows = 0;
  Grid(n, columns, rows);
  float pad = float(padding.top + padding.bottom);
  return rows > 0 ? pad + cellSize.y * float(rows) + spacing.y * float(rows - 1) : pad;
}

// Places the children cell by cell. The main axis is the one filled first, perMain is how many
// cells it holds, and countX and countY are the cells actually used. Five children with 3 per row
// use 3 by 2 cells.
void GridLayout::Apply() {
  auto children = Children();
  int n = int(children.size());
  if (n == 0) return;
  int columns = 0, rows = 0;
  Grid(n, columns, rows);
  int perMain = startAxis == GridAxis::Horizontal ? columns : rows;
  perMain = std::max(1, perMain);
  int countX = startAxis == GridAxis::Horizontal ? std::min(perMain, n) : (n + perMain - 1) / perMain;
  int countY = startAxis == GridAxis::Horizontal ? (n + perMain - 1) / perMain : std::min(perMain, n);
  float needX = cellSize.x * float(countX) + spacing.x * float(countX - 1);
  float needY = cellSize.y * float(countY) + spacing.y * float(countY - 1);
  // Aligns the used block as a whole. If it is larger than the inner space the difference is
  // negative, so a centered block sticks out equally on both sides.
  float startX = float(padding.left) + (Inner(*this, 0) - needX) * AlignX(childAlignment);
  float startY = float(padding.top) + (Inner(*this, 1) - needY) * AlignY(childAlignment);
  bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool bottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With 3 per line, child 3 gets x 0, y 1 when filling horizontally and x 1, y 0 when filling
    // vertically.
    int x = startAxis == GridAxis::Horizontal ? i % perMain : i / perMain;
    int y = startAxis == GridAxis::Horizontal ? i / perMain : i % perMain;
    // Mirrors the index within the used cells, so with 3 columns x 0 becomes 2 and filling starts
    // at the right edge of the block.
    if (right) x = countX - 1 - x;
    if (bottom) y = countY - 1 - y;
    Place(*children[i], 0, startX + (cellSize.x + spacing.x) * float(x), cellSize.x);
    Place(*children[i], 1, startY + (cellSize.y + spacing.y) * float(y), cellSize.y);
  }
}

// Builds its list without the base version, because Apply gives each child the cell size and
// doesn't read its minimum, preferred or flexible sizes. Changes to those sizes therefore don't
// cause a new grid layout.
void GridLayout::Signature(std::vector<double>& out) const {
  Vector2 size = GetTransform().HasUiRect() ? GetTransform().Size() : Vector2{};
  out.insert(out.end(), {size.x, size.y, double(padding.left), double(padding.right), double(padding.top),
                         double(padding.bottom), double(static_cast<int>(childAlignment)), cellSize.x, cellSize.y,
                         spacing.x, spacing.y, double(static_cast<int>(startCorner)), double(static_cast<int>(startAxis)),
                         double(static_cast<int>(constraint)), double(constraintCount)});
  for (SceneObject* c : Children()) {
    Vector2 cs = c->GetTransform().Size();
    out.insert(out.end(), {double(c->Id()), cs.x, cs.y});
  }
}

void GridLayout::Register() {
  auto& r = ComponentRegistry::Instance();
  r.RegisterEnum<GridCorner>({{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
  r.RegisterEnum<GridAxis>({{"Horizontal", 0}, {"Vertical", 1}});
  r.RegisterEnum<GridConstraint>({{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
  r.Register<GridLayout>("GridLayout", "LayoutGroup")
      .Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("startCorner", &GridLayout::startCorner)
      .Field("startAxis", &GridLayout::startAxis)
      .Field("constraint", &GridLayout::constraint)
      .Field("constraintCount", &GridLayout::constraintCount);
}

}  // namespace engine
