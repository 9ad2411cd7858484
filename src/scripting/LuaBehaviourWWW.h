// A scripted component whose script bytes come from memory (downLuaScriptDict under its key) or, when
// the map lacks the key, from a download of the key as an address. Both are checked by digest. Its
// commands are registered when it first becomes active, whether or not the script has run by then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Web.h"
#include "scripting/ScriptedBehaviour.h"

namespace bingo {

class LuaBehaviourWWW : public ScriptedBehaviour {
 public:
  // A downloaded script above this is refused unread.
  static constexpr std::uint64_t kMaxScriptBytes = 16ull << 20;

  std::string wwwluaUrl;
  std::string wwwluaFile;

  // The map key and the download address.
  std::string ScriptKey() const { return wwwluaUrl + wwwluaFile; }
  // Takes the bytes as the script: check, run, bind, "awake".
  void StartLua(const ByteArray& bytes);
  bool Downloading() const { return request_ && !request_->IsDone(); }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 protected:
  std::string Source() const override { return ScriptKey(); }
  void PushSelf(lua_State* L) override;

 private:
  std::shared_ptr<engine::WebRequest> request_;
};

}  // namespace bingo
