// Weak, checked handles to scene objects and components. The runtime owns every object; everybody
// else holds a Ref, which reads as null from the moment the runtime frees its target.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when a dead Ref is dereferenced; the frame loop's guard logs it with the place.
class DeadObject : public std::runtime_error {
 public:
  explicit DeadObject(const std::string& what) : std::runtime_error(what) {}
};

class Identity;

// Shared between an object and its Refs; the runtime clears `target` when it frees the object.
struct LifeToken {
  Identity* target = nullptr;
  uint64_t id = 0;
};

// Base of everything a Ref can point at: a run-unique id and the life token.
class Identity {
 public:
  Identity();
  virtual ~Identity();
  Identity(const Identity&) = delete;
  Identity& operator=(const Identity&) = delete;

  uint64_t Id() const { return token_->id; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // Looks a live object or component up by id; null when none.
  static Identity* FindById(uint64_t id);

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      ptr_ = target;
      token_ = target->Token();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {
    if (!other.Get() && other.Id()) id_ = other.Id();
  }

  // Null once the target is freed (destroyed objects stay readable until the end of their frame).
  T* Get() const { return token_ && token_->target ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  uint64_t Id() const { return token_ ? token_->id : id_; }

  // Refs compare by id, so a new object of the same name is never equal to an old one.
  template <class U>
  bool operator==(const Ref<U>& o) const { return Id() == o.Id(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  static Ref FromId(uint64_t id) { return Ref(dynamic_cast<T*>(Identity::FindById(id))); }

 private:
  T* Checked() const {
    T* p = Get();
    if (!p) throw DeadObject(Id() ? "access to a destroyed object (id " + std::to_string(Id()) + ")"
                                  : "access through an empty reference");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
  uint64_t id_ = 0;
};

}  // namespace engine
