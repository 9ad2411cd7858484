// The script API's world: the ready room's world (shipped built-in resources, the persistent canvases,
// the sample tables, every content bundle in the persistent data folder, every layer registered) with
// helpers that run Lua on the shared environment and read its globals.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Settings.h"
#include "engine/scene/Bundle.h"
#include "engine/scene/SceneObject.h"
#include "hall_map/HallMapRegistry.h"
#include "network/CryptologyHelper.h"
#include "network/NetEventHandler.h"
#include "scripting/Bindings.h"
#include "scripting/ScriptEnv.h"
#include "scripting/ScriptTrust.h"
#include "support/DigestSigner.h"
#include "support/RoomWorld.h"

namespace scriptapitest {

class ScriptApiWorld : public testsupport::RoomWorld {
 protected:
  void SetUp() override {
    savedSettings_ = engine::Settings::Current();
    engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
    RoomWorld::SetUp();
    // The hall map's types and binders, as the client's start-up registers them after the room's.
    bingo::RegisterHallMap();
    bingo::ResetHallMapForTests();
  }
  void TearDown() override {
    // Handlers a script added hold functions of the environment the world resets.
    bingo::NetEventHandler::ResetForTests();
    RoomWorld::TearDown();
    bingo::ResetHallMapForTests();
    engine::Settings::Current() = savedSettings_;
  }

  // Writes a file under the persistent folder (scrambled as a script file when asked) and lists its
  // stored bytes for the next Trust.
  void Plant(const std::string& relative, std::string_view text, bool scramble) {
    std::string stored(text);
    if (scramble)
      bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(stored.data()), stored.size()));
    const auto path = persistent / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << stored;
    signer.Add(relative, stored);
  }
  // Signs what was planted and makes the client read the list again.
  void Trust() {
    signer.WriteTo(persistent);
    bingo::ScriptTrust::Reload();
  }

  // Runs a chunk on the shared globals; the test fails with the script's error when it raises.
  void Run(const std::string& lua) {
    auto result = bingo::ScriptEnv::Shared().DoString(lua, "script-api-test", "script-api-test: ");
    ASSERT_TRUE(result) << result.error;
  }
  // The error a chunk raises ("" when it runs through).
  std::string ErrorOf(const std::string& lua) {
    auto result = bingo::ScriptEnv::Shared().DoString(lua, "script-api-test", "script-api-test: ");
    return result ? "" : result.error;
  }

  template <class T>
  T Global(const char* name) {
    lua_State* L = bingo::ScriptEnv::Shared().L();
    lua_getglobal(L, name);
    T value{};
    if (bingo::Conv<T>::Is(L, -1))
      value = bingo::Conv<T>::Get(L, -1);
    else
      ADD_FAILURE() << name << " is " << bingo::bridge::TypeNameAt(L, -1);
    lua_pop(L, 1);
    return value;
  }

  // Open bundles whose label ends in the path.
  static int OpenBundles(const std::string& path) {
    int n = 0;
    for (const auto& ab : engine::Bundle::AllOpen()) {
      const std::string& label = ab->Label();
      if (!ab->IsClosed() && label.size() >= path.size() && label.compare(label.size() - path.size(), path.size(), path) == 0)
        ++n;
    }
    return n;
  }

  testsupport::DigestSigner signer;

 private:
  engine::Settings savedSettings_;
};

}  // namespace scriptapitest
