// Listener lists for widget events. Invoke runs over a snapshot, so a listener may add or remove
// listeners (its own included) or destroy the widget that fired; a listener that throws is logged
// and the others still run. Ids are stable integers so the script bridge can hand them back.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener fn) { return AddEntry(nullptr, std::move(fn)); }
  // Skipped, and dropped at the next Invoke, once the owner is dead.
  int Add(const Identity* owner, Listener fn) { return AddEntry(owner ? owner->Token() : nullptr, std::move(fn), owner != nullptr); }

  bool Remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAll() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  bool Has(int id) const {
    for (const auto& e : entries_)
      if (e->id == id) return true;
    return false;
  }
  // Listeners whose owner is alive (or who have none).
  int Count() const {
    int n = 0;
    for (const auto& e : entries_)
      if (!e->owned || (e->owner && e->owner->target)) ++n;
    return n;
  }

  void Invoke(Args... args) {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->owned && !(e->owner && e->owner->target); });
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->removed) continue;
      if (e->owned && !(e->owner && e->owner->target)) continue;
      try {
        e->fn(args...);
      } catch (const std::exception& ex) {
        Log::Exception(std::string("event listener ") + std::to_string(e->id) + " threw: " + ex.what());
      } catch (...) {
        Log::Exception("event listener " + std::to_string(e->id) + " threw a non-standard exception");
      }
    }
  }

 private:
  struct Entry {
    int id = 0;
    std::shared_ptr<LifeToken> owner;
    bool owned = false;
    bool removed = false;
    Listener fn;
  };
  int AddEntry(std::shared_ptr<LifeToken> owner, Listener fn, bool owned = false) {
    auto e = std::make_shared<Entry>();
    e->id = NextId();
    e->owner = std::move(owner);
    e->owned = owned;
    e->fn = std::move(fn);
    entries_.push_back(e);
    return e->id;
  }
  // One counter for every list, so an id names one listener in the whole run.
  static int NextId() {
    static int next = 0;
    return ++next;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
