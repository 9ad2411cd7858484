/*
 * Surrounds each hall-interface test with process-wide state that is reset on entry and put back
 * on exit. SetUp redirects the persistent folder, clears the statics, opens the preferences,
 * installs the built-in bundle and only then creates the root object, because later steps rely on
 * earlier ones. The Make functions assemble small scene trees and point component fields at them,
 * while Listen, SdkCalls and Channel let a test observe what happened. TearDown undoes the setup
 * and hands over to the base world last.
 */
#include "support/HallUiWorld.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "engine/media/Audio.h"
#include "engine/ui/Button.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/HallLinks.h"
#include "hall_ui/HallUiTypes.h"
#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/GameManagerStatics.h"
#include "network/NetEventHandler.h"
#include "network/NetLobby.h"
#include "network/NetToSever.h"
#include "network/Player.h"
#include "network/UiHooks.h"
#include "resources/ABManager.h"
#include "scripting/ScriptEnv.h"
#include "sdk/SdkScript.h"

namespace testsupport {

void HallUiWorld::ResetStatics() {
  bingo::ResetHallUiForTests();
  bingo::GameManager::ResetForTests();
  bingo::GameManager::Instance = nullptr;
  bingo::NetLobby::ResetForTests();
  bingo::NetEventHandler::ResetForTests();
  bingo::Player::ResetForTests();
  bingo::GameManagerStatics::ResetForTests();
  bingo::ABManager::ResetForTests();
  sdk::ResetForTests();
  bingo::ScriptEnv::ResetForTests();
}

void HallUiWorld::SetUp() {
  UiWorld::SetUp();
  savedTerminate_ = std::get_terminate();
  bingo::RegisterHallUi();
  savedPersistent_ = engine::Folders::Persistent();
  // temp is dereferenced here, so the base SetUp has to run first.
  persistent = temp->Path() / "persistent";
  std::filesystem::create_directories(persistent);
  engine::Folders::SetPersistent(persistent);
  ResetStatics();
  // The database file sits in the folder created above, so opening it comes after that folder
  // exists.
  engine::Prefs::Open(persistent / "prefs.db");
  BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  // The root object re-spawns the activity updater from the shipped template every frame it is gone.
  std::ifstream updater(std::filesystem::path(BINGO_SOURCE_DIR) / "content/resources/templates" /
                        (std::string(bingo::GameManager::kActiveProgressModel) + ".json"));
  // A missing or malformed template file makes parse throw, which ends SetUp here instead of
  // leaving a half-built world.
  builtin.AddTemplate(bingo::GameManager::kActiveProgressModel, nlohmann::json::parse(updater));
  SetBuiltin(builtin);

  root = engine::SceneObject::Create("GameManager");
  // These sources are attached before GameManager, so they are already on the object when that
  // component is added. Channel looks them up by index.
  for (int i = 0; i < 4; ++i) root->Add<engine::AudioSource>();
  root->Add<bingo::GameManager>();
  // Drops plays logged while the root object was being built, so a test starts from an empty log.
  engine::Audio::ClearPlayLog();
}

void HallUiWorld::TearDown() {
  // The removal passes no callback; the pair of this and "heard" matches the one used in Listen.
  // It runs first, while the fixture that the registered lambdas capture is still whole.
  for (int32_t command : listened_)
    bingo::NetEventHandler::RomoveNetEvent(command, bingo::PackageEventHandler{{this, "heard"}, nullptr});
  engine::Runtime::Reset();
  ResetStatics();
  // Closed before the persistent folder setting moves back, since the open database belongs to
  // this test's folder.
  engine::Prefs::Close();
  engine::Folders::SetPersistent(savedPersistent_);
  // The root object's start replaces the process's terminate handler.
  std::set_terminate(savedTerminate_);
  UiWorld::TearDown();
}

bingo::MidCanvasControl* HallUiWorld::MakeMidCanvas() {
  auto* canvas = MakeCanvas("MidCanvas");
  auto* bg = MakeImage("blackBg", canvas, {0, 0}, {1920, 1080});
  bg->Object().SetActive(false);
  auto* mid = canvas->Add<bingo::MidCanvasControl>();
  // The component gets the scene object, not the image, because visibility is switched on the
  // object.
  mid->blackBg = &bg->Object();
  return mid;
}

bingo::TopUI* HallUiWorld::MakeTopUI() {
  auto* canvas = MakeCanvas("TopCanvas");
  auto* panel = MakeRect("UIError", canvas, {0, 300}, {600, 80});
  auto* errorBg = MakeImage("ErrorBg", panel, {0, 0}, {600, 80});
  auto* text = MakeRect("ErrorText", &errorBg->Object(), {0, 0}, {580, 60})->Add<engine::Text>();
  // Only the outer panel is hidden. ErrorBg and its text stay active themselves, so activating
  // UIError is enough to show them.
  panel->SetActive(false);
  auto* progress = MakeImage("ProgressBg", canvas, {0, 0}, {1920, 1080});
  progress->Object().SetActive(false);
  auto* disconnect = MakeRect("Disconnect", canvas, {0, 0}, {800, 500});
  auto* quit = MakeButton("Btn_quit", disconnect, {-150, -50}, {200, 80});
  // Starts at the same place as MidPos, with the quit button 150 to its left and RightPos 150 to
  // its right.
  auto* reconn = MakeButton("Btn_reconn", disconnect, {0, -50}, {200, 80});
  auto* mid = MakeRect("MidPos", disconnect, {0, -50}, {10, 10});
  auto* right = MakeRect("RightPos", disconnect, {150, -50}, {10, 10});
  auto* dialog = disconnect->Add<bingo::UIDisconnect>();
  dialog->quitBtn = &quit->Object();
  dialog->recBtn = &reconn->Object();
  disconnect->SetActive(false);

  auto* top = canvas->Add<bingo::TopUI>();
  top->error_text = text;
  top->UIError = panel;
  top->disconnUI = dialog;
  top->quiteBtn = &quit->Object();
  top->reconnBtn = &reconn->Object();
  top->MidBtnPos = mid;
  top->RightBtnPos = right;
  top->progressBg = &progress->Object();
  return top;
}

bingo::NetLobby* HallUiWorld::MakeLobby() {
  auto* o = engine::SceneObject::Create("NetLobby");
  return o->Add<bingo::NetLobby>();
}

void HallUiWorld::Listen(int32_t command) {
  // Remembered so that TearDown can unregister the command.
  listened_.push_back(command);
  bingo::NetEventHandler::AddNetEvent(
      command, bingo::PackageEventHandler{{this, "heard"}, [this](const std::shared_ptr<bingo::Package>& pack) {
                                            // heard and heardFrames grow together: entry i of one
                                            // belongs to entry i of the other.
                                            heard.push_back(pack);
                                            heardFrames.push_back(engine::Time::FrameCount());
                                          }});
}

std::vector<nlohmann::json> HallUiWorld::SdkCalls(const std::string& sdkName) {
  std::vector<nlohmann::json> calls;
  for (const std::string& line : sdk::CallRecord::Lines()) {
    auto call = nlohmann::json::parse(line);
    // A record without an "sdk" key is skipped, since the lookup then yields null, which equals no
    // name. A line that is not valid JSON throws from parse.
    if (call["sdk"] == sdkName) calls.push_back(call);
  }
  return calls;
}

engine::AudioSource* HallUiWorld::Channel(int index) const {
  auto channels = root->GetAll<engine::AudioSource>();
  // An index outside the list gives nullptr: with four sources, 0 to 3 are valid and 4 or -1 is
  // not.
  return index >= 0 && index < static_cast<int>(channels.size()) ? channels[static_cast<size_t>(index)] : nullptr;
}

}  // namespace testsupport
