// The script world for tests: the engine world plus a persistent data folder of its own, a fresh
// shared script environment, a digest-list key pair made for the test (its public key in the
// settings), and the process-wide state that scripts touch reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Settings.h"
#include "scripting/Bindings.h"
#include "scripting/ScriptEnv.h"
#include "support/DigestSigner.h"
#include "support/EngineWorld.h"

namespace testsupport {

class ScriptWorld : public EngineWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // Public so that tables of cases can plant and trust from their own helpers.

  // Writes a script file under the persistent folder: scrambled with the script-file key when
  // scramble is set, and listed (over the stored bytes) when list is set. Returns the stored bytes.
  std::string PlantScript(const std::string& relative, std::string_view text, bool scramble = true, bool list = true);
  // Lists a text that has no path (checked by digest).
  void ListText(const std::string& key, std::string_view text) { signer.Add(key, text); }
  // Writes the signed list and makes the client load it again.
  void Trust();

  lua_State* L() const { return bingo::ScriptEnv::Shared().L(); }
  // Runs a chunk on the shared globals; errors are logged as script errors and returned.
  bingo::ScriptResult Run(std::string_view lua, const std::string& chunk = "test");
  // The value of a Lua expression; a failing expression fails the test and gives T{}.
  template <class T>
  T Eval(const std::string& expression) {
    lua_State* s = L();
    const int top = lua_gettop(s);
    auto r = bingo::ScriptEnv::Shared().Load("return " + expression, "eval");
    if (r) r = bingo::ScriptEnv::Shared().PCall(0, 1);
    if (!r) {
      ADD_FAILURE() << expression << ": " << r.error;
      lua_settop(s, top);
      return T{};
    }
    T out{};
    if (bingo::Conv<T>::Is(s, -1)) {
      out = bingo::Conv<T>::Get(s, -1);
    } else {
      ADD_FAILURE() << expression << " gave " << bingo::bridge::TypeNameAt(s, -1);
    }
    lua_settop(s, top);
    return out;
  }

  std::filesystem::path persistent;
  DigestSigner signer;

 private:
  engine::Settings savedSettings_;
};

}  // namespace testsupport
