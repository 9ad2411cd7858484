// ScrollView: the grid scroll list. GetGameObjectList hands out the list itself.
#include "hall_map/ScrollView.h"
#include "hall_map/bind/HallMapBinders.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo::bind {

// Mixes three ways of handing things out. Scroll parts cross as read-only Component handles, rect
// and content as they are held, and objList by reference.
void BindScrollView(Bindings& b) {
  using C = ScrollView;
  // The "-> auto&" on objList and GetGameObjectList matters: without it the lambda would return a
  // copy, and what a script adds or removes would not reach the component. A script that edits the
  // list this way goes round AddItem and RemoveItem, so whatever else those do is not done.
  b.Class<C, engine::Behaviour>("ScrollView")
      .ReadOnly("scrollRect", [](C& c) { return engine::Ref<engine::Component>(c.scrollRect.Get()); })
      .ReadOnly("scrollbar", [](C& c) { return engine::Ref<engine::Component>(c.scrollbar.Get()); })
      .ReadOnly("rect", [](C& c) { return c.rect; })
      .ReadOnly("content", [](C& c) { return c.content; })
      .ReadOnly("layoutGroup", [](C& c) { return engine::Ref<engine::Component>(c.layoutGroup.Get()); })
      .ReadOnly("objList", [](C& c) -> auto& { return c.objList; })
      .Property("isPressed", &C::isPressed)
      .Method("Init", &C::Init)
      .Method("IsPositionInScrollRect", &C::IsPositionInScrollRect)
      .Method("UpdateContentRect", &C::UpdateContentRect)
      .Method("GetCount", &C::GetCount)
      .Method("SetRectOffset", &C::SetRectOffset)
      .Method("SetCellSize", &C::SetCellSize)
      .Method("SetSpacing", &C::SetSpacing)
      .Method("UpdateItem", &C::UpdateItem)
      .Method("Contains", &C::Contains)
      .Method("AddItem", &C::AddItem)
      .Method("RemoveItem", &C::RemoveItem)
      .Method("DeleteItem", &C::DeleteItem)
      .Method("GetChild", &C::GetChild)
      .Method("RemoveInHierarchy", &C::RemoveInHierarchy)
      .Method("Clear", &C::Clear)
      .Method("GetGameObjectList", [](C& c) -> auto& { return c.GetGameObjectList(); })
      .Method("rank_num_roll", &C::rank_num_roll);
}

}  // namespace bingo::bind
