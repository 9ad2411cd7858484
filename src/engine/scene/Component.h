// Components attached to scene objects and their lifecycle hooks. Only behaviours take part in the
// per-frame update, so passive components (widgets, data holders) cost nothing per frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class SceneObject;
class Transform;
struct WorldAccess;

class Component : public Identity {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not marked for destruction.
  bool IsActiveAndEnabled() const;
  bool IsMarkedForDestroy() const { return marked_; }
  // The registered type name, else the C++ class name.
  std::string TypeName() const;
  // A short text for the tree dump; empty prints nothing.
  virtual std::string Describe() const { return {}; }

  template <class T>
  T* Get() const;

  // Lifecycle hooks; see the frame-phase notes in README.md for the exact order.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnFocus(bool) {}
  virtual void OnPause(bool) {}
  virtual void OnQuit() {}

  // Runs the routine at once up to its first suspension; refused (logged, empty handle) when this
  // component's object is inactive or the component is marked for destruction.
  RoutineHandle StartRoutine(Routine routine);
  RoutineHandle StartRoutine(std::unique_ptr<RoutineStep> step);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  size_t RunningRoutineCount() const;

  // Delayed calls on scaled time; they run whether or not the owner is active or enabled, and are
  // dropped when the owner is destroyed.
  void CallLater(double seconds, std::function<void()> fn);
  // A registered named operation after a delay. An unknown name is logged and nothing is scheduled.
  bool CallNamedLater(std::string_view name, double seconds);
  void CancelNamed(std::string_view name);
  void CancelAllLater();
  bool IsPendingNamed(std::string_view name) const;

  // Calls a registered named operation now; unknown names are logged and false is returned.
  bool InvokeNamed(std::string_view name);
  bool InvokeNamed(std::string_view name, std::string_view arg);
  bool InvokeNamed(std::string_view name, int arg);
  bool InvokeNamed(std::string_view name, float arg);

  bool IsBehaviour() const { return behaviour_; }

 protected:
  bool behaviour_ = false;

 private:
  friend struct WorldAccess;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool marked_ = false;
  bool inWorld_ = false;
  bool startQueued_ = false;
  int updateSlot_ = -1;
  int liveSlot_ = -1;
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

class Behaviour : public Component {
 public:
  Behaviour() { behaviour_ = true; }
  // Once per frame in the update phase, after OnStart, while enabled and active in the hierarchy.
  virtual void OnFrame() {}
};

}  // namespace engine
