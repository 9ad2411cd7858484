// A scroll view over a grid layout: the list of items its owner hands it, the content sized to the
// shown items from the grid's cells, spacing and padding, the vertical scroll bar moved by a vertical
// drag over the list and, on Windows, by the mouse wheel, and a number roll for a text. Scripts and
// scenes drive it, starting with Init.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/MathTypes.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollPanel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace bingo {

class ScrollView : public engine::Behaviour {
 public:
  engine::Ref<engine::ScrollPanel> scrollRect;
  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::SceneObject> rect;
  engine::Ref<engine::SceneObject> content;
  engine::Ref<engine::GridLayout> layoutGroup;
  std::vector<engine::Ref<engine::SceneObject>> objList;
  bool isPressed = false;

  void Init();
  bool IsPositionInScrollRect(engine::Vector2 pos) const;
  void UpdateContentRect();
  int32_t GetCount() const;
  void SetRectOffset(int32_t left, int32_t right, int32_t top, int32_t bottom);
  void SetCellSize(engine::Vector2 size);
  void SetSpacing(engine::Vector2 size);
  engine::SceneObject* UpdateItem(engine::SceneObject* obj, int32_t index);
  bool Contains(int32_t index) const;
  void AddItem(engine::SceneObject* obj);
  void RemoveItem(engine::SceneObject* obj);
  void DeleteItem(engine::SceneObject*) {}
  engine::SceneObject* GetChild(int32_t index) const;
  void RemoveInHierarchy();
  void Clear();
  // The list itself, not a copy.
  std::vector<engine::Ref<engine::SceneObject>>& GetGameObjectList() { return objList; }
  // A 1 s roll of the text from original to info, kept after it completes; the text reads
  // original + info until the roll's first step, as the root object's roll does.
  engine::Sequence rank_num_roll(int32_t original, int32_t info, engine::Text* text);

  void OnFrame() override;

  static void Register();

 private:
  bool Ready(const char* operation) const;
  bool initialised_ = false;
};

}  // namespace bingo
