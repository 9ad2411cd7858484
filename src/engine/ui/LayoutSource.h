// What a component tells the automatic layout about its size. -1 means "not set"; among the
// sources on one object the highest priority that sets a value wins (see Layout.h).
#pragma once

namespace engine {

class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  virtual void CalculateHorizontal() {}
  virtual void CalculateVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
  // True skips the object in layout groups (LayoutElement's ignore flag).
  virtual bool IgnoreLayout() const { return false; }
};

}  // namespace engine
