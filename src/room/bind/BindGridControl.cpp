// GridControl: the 5 x 5 path search; paths come back as lists of cells, a missing path as nil.
#include "engine/scene/SceneObject.h"
#include "room/GridControl.h"
#include "room/bind/RoomBinders.h"
#include "scripting/Containers.h"

namespace bingo::bind {

void BindGridControl(Bindings& b) {
  using G = GridControl;
  using O = engine::Ref<engine::SceneObject>;
  // No constructor is bound, so calling the class table makes no GridControl.
  b.Class<G, engine::Component>("GridControl")
      .Property("grid", &G::grid)
      .Property("w", &G::w)
      .Property("h", &G::h)
      .Method("Init", &G::Init)
      .Method("SetIswall", [](G& g, bool isWall, int32_t x, int32_t y, O obj) { g.SetIswall(isWall, x, y, obj.Get()); })
      .Method("FindingPath", &G::FindingPath)
      .Method("FindingPath2", &G::FindingPath2)
      .Method("getItem", &G::getItem)
      .Method("getMostNearestItem", &G::getMostNearestItem)
      .Method("getNeibourhood", [](G& g, std::shared_ptr<NodeItem> node) {
        // getNeibourhood takes a reference, so an empty node must not be dereferenced; it yields a
        // default Path instead.
        return node ? g.getNeibourhood(*node) : G::Path{};
      })
      .Method("getDistanceNodes", [](G&, std::shared_ptr<NodeItem> a, std::shared_ptr<NodeItem> b) {
        // Either node missing gives 0 without calling the search. The parameter b is the second
        // node here and hides the binder's b.
        return a && b ? G::getDistanceNodes(*a, *b) : 0;
      })
      .Method("generatePath", [](G&, std::shared_ptr<NodeItem> start, std::shared_ptr<NodeItem> end) {
        // Both pointers go on unchecked, so generatePath itself has to deal with an empty one.
        return G::generatePath(start, end);
      });
}

}  // namespace bingo::bind
