// NodeItem: one cell of the path-search board.
#include "room/NodeItem.h"
#include "room/bind/RoomBinders.h"

namespace bingo::bind {

void BindNodeItem(Bindings& b) {
  // fCost is computed anew on each read and has no setter. parent is held weakly, so lock() gives
  // an empty pointer once that cell is gone.
  b.Class<NodeItem>("NodeItem")
      .Property("isWall", &NodeItem::isWall)
      .Property("pos", &NodeItem::pos)
      .Property("x", &NodeItem::x)
      .Property("y", &NodeItem::y)
      .Property("gCost", &NodeItem::gCost)
      .Property("hCost", &NodeItem::hCost)
      .ReadOnly("fCost", [](const NodeItem& n) { return n.fCost(); })
      .ReadOnly("parent", [](const NodeItem& n) { return n.parent.lock(); });
}

}  // namespace bingo::bind
