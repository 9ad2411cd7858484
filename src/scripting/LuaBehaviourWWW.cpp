/*
 * Finds the script bytes in the in-memory map or downloads them; both routes end in StartLua,
 * which runs them only after the digest check passes. OnCreate prepares the environment before
 * either route.
 */
#include "scripting/LuaBehaviourWWW.h"

#include "engine/base/Log.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"

namespace bingo {

void LuaBehaviourWWW::PushSelf(lua_State* L) { Conv<LuaBehaviourWWW*>::Push(L, this); }

void LuaBehaviourWWW::StartLua(const ByteArray& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ScriptTrust::AllowText(ScriptKey(), text)) return;
  RunScript(text);
}

void LuaBehaviourWWW::OnCreate() {
  PrepareEnvironment();
  const std::string key = ScriptKey();
  auto it = ScriptEnv::downLuaScriptDict.find(key);
  if (it != ScriptEnv::downLuaScriptDict.end()) {
    // A copy: the script may replace the map entry while it runs.
    ByteArray bytes = it->second;
    StartLua(bytes);
    return;
  }
  request_ = engine::Web::Get(key, engine::WebOptions{.maxBytes = kMaxScriptBytes});
  // The callback holds a bare this, which is why OnDestroy cancels a request that is still
  // pending.
  request_->OnDone([this](engine::WebRequest& r) {
    if (!r.Succeeded()) {
      engine::Log::Error("LuaBehaviourWWW: script download failed (" + r.Error() + "): " + ScriptKey());
      return;
    }
    engine::Log::Info("下载完成");
    ByteArray bytes(r.Bytes().begin(), r.Bytes().end());
    StartLua(bytes);
  });
}

void LuaBehaviourWWW::OnStart() {
  // The download may still be running at this point, so "start" depends on a script being in
  // place.
  if (HasScript()) CallStart();
  RegisterNetEvent();
}

void LuaBehaviourWWW::OnDestroy() {
  if (request_) {
    if (!request_->IsDone()) request_->Cancel();
    request_.reset();
  }
  ScriptedBehaviour::OnDestroy();
}

}  // namespace bingo
