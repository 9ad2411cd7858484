// The "a later copy destroys itself" pattern of process-wide components.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

template <class T>
class SingleInstance {
 public:
  // Call from OnCreate. With a live instance elsewhere, destroys the caller's own object and returns
  // false (the copy never starts; its OnDestroy still runs, so it must not tear down the live one).
  // Otherwise the caller becomes the instance and its tree survives scene loads.
  static bool Claim(T* self) {
    T* live = instance_.Get();
    if (live && live != self && !live->IsMarkedForDestroy()) {
      Destroy(&self->Object());
      return false;
    }
    instance_ = Ref<T>(self);
    MarkSurvivor(&self->Object());
    return true;
  }
  static T* Instance() { return instance_.Get(); }
  static bool Is(const T* self) { return self && instance_.Get() == self; }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
