/*
 * Sets up and clears the script environment around each test and lets tests plant script files for
 * it. The folder and the public key are in place before the environment is initialised.
 * PlantScript() only writes the file and notes its digest; the client sees the signed list after
 * Trust(), so plant first, then trust, then run.
 */
#include "support/ScriptFixture.h"

#include <fstream>
#include <span>

#include "engine/platform/Folders.h"
#include "network/CryptologyHelper.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/Player.h"
#include "scripting/ScriptTrust.h"

namespace testsupport {

namespace {
void ResetProcessState() {
  bingo::NetEventHandler::ResetForTests();
  bingo::NetLobby::ResetForTests();
  bingo::Player::ResetForTests();
  bingo::Room::ResetForTests();
  bingo::GameManagerStatics::ResetForTests();
}
}  // namespace

void ScriptWorld::SetUp() {
  EngineWorld::SetUp();
  // Saved after the base set-up, so TearDown() puts back the settings as the engine world left
  // them.
  savedSettings_ = engine::Settings::Current();
  persistent = temp->Path() / "persistent";
  std::filesystem::create_directories(persistent);
  engine::Folders::SetPersistent(persistent);
  engine::Settings::Current().digestListPublicKey = signer.PublicKeyHex();
  ResetProcessState();
  bingo::ScriptEnv::ResetForTests();
  bingo::ScriptEnv::Init();
}

void ScriptWorld::TearDown() {
  // Handlers and delegates that hold script functions go before the state they point into.
  ResetProcessState();
  bingo::ScriptEnv::ResetForTests();
  engine::Settings::Current() = savedSettings_;
  EngineWorld::TearDown();
}

// Scrambling works in place and keeps the length. The digest is taken over the scrambled bytes, so
// it matches the file and not the readable text.
std::string ScriptWorld::PlantScript(const std::string& relative, std::string_view text, bool scramble, bool list) {
  std::string stored(text);
  if (scramble) {
    bingo::CryptologyHelper::LuaFileEncrypt(
        std::span<uint8_t>(reinterpret_cast<uint8_t*>(stored.data()), stored.size()));
  }
  const auto path = persistent / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  if (list) signer.Add(relative, stored);
  return stored;
}

// The file must be written before the reload, which would otherwise pick up the previous list.
void ScriptWorld::Trust() {
  signer.WriteTo(persistent);
  bingo::ScriptTrust::Reload();
}

bingo::ScriptResult ScriptWorld::Run(std::string_view lua, const std::string& chunk) {
  return bingo::ScriptEnv::Shared().DoString(lua, chunk, chunk + ": ");
}

}  // namespace testsupport
