// A widget's event as scripts hold it (button.onClick, toggle.onValueChanged, ...): listeners are Lua
// functions, removed by the same function, and live no longer than the widget. The handle checks the
// widget before every use, so a destroyed widget's event is never touched.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/base/Event.h"
#include "scripting/Bindings.h"

namespace bingo {

namespace bridge {
// (owner id, event address, function key) -> listener ids, for RemoveListener by function.
using ListenerKey = std::tuple<uint64_t, const void*, const void*>;
std::map<ListenerKey, std::vector<int>>& LuaListeners();
void SweepLuaListeners();
}  // namespace bridge

template <class... Args>
struct EventRef {
  engine::Ref<engine::Component> owner;
  engine::Event<Args...>* event = nullptr;

  engine::Event<Args...>& Get() const {
    if (!owner) throw ScriptError("the event's widget was destroyed");
    return *event;
  }
  void AddListener(const LuaFunction& fn) {
    if (fn.Empty()) throw ScriptError("AddListener takes a function");
    auto& ev = Get();
    const int id = ev.Add(owner.Get(), [fn](Args... args) {
      auto r = fn.Call<void>(args...);
      if (!r.ok) LuaEnv::LogScriptError("listener: ", r.error);
    });
    bridge::SweepLuaListeners();
    bridge::LuaListeners()[{owner.Id(), event, fn.Key()}].push_back(id);
  }
  void RemoveListener(const LuaFunction& fn) {
    auto& ev = Get();
    auto& all = bridge::LuaListeners();
    auto it = all.find({owner.Id(), event, fn.Key()});
    if (it == all.end() || it->second.empty()) return;
    ev.Remove(it->second.back());
    it->second.pop_back();
    if (it->second.empty()) all.erase(it);
  }
  void RemoveAllListeners() {
    Get().RemoveAll();
    auto& all = bridge::LuaListeners();
    for (auto it = all.begin(); it != all.end();)
      it = std::get<0>(it->first) == owner.Id() && std::get<1>(it->first) == event ? all.erase(it) : ++it;
  }
  void Invoke(Args... args) { Get().Invoke(args...); }
  int Count() { return Get().Count(); }
};

template <class... Args>
void BindEventRef(Bindings& b, const char* name) {
  using E = EventRef<Args...>;
  b.Class<E>(name)
      .Method("AddListener", [](E& e, LuaFunction fn) { e.AddListener(fn); })
      .Method("RemoveListener", [](E& e, LuaFunction fn) { e.RemoveListener(fn); })
      .Method("RemoveAllListeners", [](E& e) { e.RemoveAllListeners(); })
      .Method("Invoke", [](E& e, Args... args) { e.Invoke(args...); })
      .ReadOnly("Count", [](E& e) { return e.Count(); });
}

template <class C, class... Args>
EventRef<Args...> EventOf(C& owner, engine::Event<Args...>& event) {
  return EventRef<Args...>{engine::Ref<engine::Component>(&owner), &event};
}

}  // namespace bingo
