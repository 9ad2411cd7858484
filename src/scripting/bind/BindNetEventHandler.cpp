// NetEventHandler with Lua functions as handlers. A handler's identity is its function, so the
// function that was added removes it. A Lua error in a handler goes to the dispatcher as an
// exception thrown after the protected call, so the message's later handlers do not run.
#include "network/NetEventHandler.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

namespace {

constexpr const char* kLuaOperation = "lua function";

PackageEventHandler LuaHandler(int32_t pid, const LuaFunction& fn) {
  PackageEventHandler h;
  h.key = HandlerKey{fn.Key(), kLuaOperation};
  h.call = [fn, pid](const std::shared_ptr<Package>& pack) {
    auto r = fn.Call<void>(pack);
    if (!r.ok) {
      throw ScriptError("LuaException: NetEventHandler handler of " + PackCommandText(pid) + ": " + r.error);
    }
  };
  return h;
}

}  // namespace

void BindNetEventHandler(Bindings& b) {
  b.Table("NetEventHandler")
      .Function("AddNetEvent",
                [](int32_t pid, LuaFunction fn) {
                  if (fn.Empty()) throw ScriptError("NetEventHandler.AddNetEvent: the handler is nil");
                  NetEventHandler::AddNetEvent(pid, LuaHandler(pid, fn));
                })
      .Function("RomoveNetEvent",
                [](int32_t pid, LuaFunction fn) {
                  if (fn.Empty()) return;
                  NetEventHandler::RomoveNetEvent(pid, PackageEventHandler{HandlerKey{fn.Key(), kLuaOperation}, {}});
                })
      .Function("DispatchEvent", [](std::shared_ptr<Package> pack) { NetEventHandler::DispatchEvent(pack); });
}

}  // namespace bingo::bind
