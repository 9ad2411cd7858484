/*
 * Queues text events and hands them to the current listeners one event at a time. Deliver appends
 * a post and, unless a delivery is already running further up the stack, drains the queue through
 * DeliverOne. The subscriber list, the queue and the owner thread live in one shared state without
 * a lock, so subscribing and unsubscribing belong on the owner thread just as posting does.
 */
#include "engine/base/PlayEvents.h"

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct Subscriber {
  int id = 0;
  PlayEvents::Listener fn;
  bool removed = false;
};

struct ChannelState {
  std::vector<std::shared_ptr<Subscriber>> subscribers;
  std::deque<std::pair<std::string, std::string>> queued;  // posts made while delivering
  std::thread::id owner;  // the thread of the first subscription: the main thread
  int nextId = 1;
  bool delivering = false;
};

ChannelState& State() {
  static ChannelState* state = new ChannelState();
  return *state;
}

void DeliverOne(const std::string& kind, const std::string& detail) {
  // The copy keeps the iteration valid and each Subscriber alive while a listener changes the
  // list. The removed flag then stops one that was unsubscribed mid-event, and a new one first
  // hears the next event.
  auto snapshot = State().subscribers;
  for (const auto& s : snapshot) {
    if (s->removed) continue;
    try {
      s->fn(kind, detail);
    } catch (const std::exception& e) {
      Log::Exception("play event listener (" + kind + "): " + e.what());
    } catch (...) {
      Log::Exception("play event listener (" + kind + "): unknown exception");
    }
  }
}

}  // namespace

int PlayEvents::Subscribe(Listener listener) {
  auto& s = State();
  // An empty list takes its owner anew, so after the last Unsubscribe another thread may become
  // the owner.
  if (s.subscribers.empty()) s.owner = std::this_thread::get_id();
  auto entry = std::make_shared<Subscriber>();
  entry->id = s.nextId++;
  entry->fn = std::move(listener);
  s.subscribers.push_back(std::move(entry));
  active_ = true;
  return s.subscribers.back()->id;
}

void PlayEvents::Unsubscribe(int id) {
  auto& s = State();
  std::erase_if(s.subscribers, [&](const std::shared_ptr<Subscriber>& e) {
    if (e->id != id) return false;
    e->removed = true;
    return true;
  });
  active_ = !s.subscribers.empty();
}

void PlayEvents::ResetForTests() {
  auto& s = State();
  for (auto& e : s.subscribers) e->removed = true;
  s.subscribers.clear();
  s.queued.clear();
  s.delivering = false;
  active_ = false;
}

void PlayEvents::Deliver(std::string_view kind, std::string_view detail) {
  auto& s = State();
  // Listeners are main-thread code; a post from a worker is a bug of the poster, never a data race.
  if (std::this_thread::get_id() != s.owner) {
    Log::Error("PlayEvents::Post(" + std::string(kind) + ") off the main thread; dropped");
    return;
  }
  s.queued.emplace_back(kind, detail);
  if (s.delivering) return;
  s.delivering = true;
  while (!s.queued.empty()) {
    // Moved out before the pop, since listeners get views into these strings and may append to the
    // queue meanwhile.
    auto [k, d] = std::move(s.queued.front());
    s.queued.pop_front();
    DeliverOne(k, d);
  }
  s.delivering = false;
}

}  // namespace engine
