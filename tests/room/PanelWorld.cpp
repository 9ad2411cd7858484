/*
 * Prepares and clears the shared state that tests of the room's panels run on, and feeds them
 * content and messages. Templates and bundles are read from the source tree below BINGO_SOURCE_DIR
 * into a BundleBuilder, which becomes either the built-in resources or a file in the persistent
 * folder. Messages reach the same handler table in two ways: Post dispatches the package just as
 * it was written, while Receive turns it into bytes and builds a new package from them first.
 */
#include "PanelWorld.h"

#include <fstream>

#include "config/TableRegistry.h"
#include "core/GameManager.h"
#include "hall_ui/MidCanvasControl.h"
#include "network/NetEventHandler.h"
#include "room/RoomRegistry.h"

namespace testsupport {

namespace {

std::filesystem::path ShippedResources() { return std::filesystem::path(BINGO_SOURCE_DIR) / "content/resources"; }

}  // namespace

void PanelWorld::SetUp() {
  HallUiWorld::SetUp();
  // Registration and resets come before the pop-up layer is made, so the layer starts on clean
  // room state and empty tables.
  bingo::RegisterRoom();
  bingo::ResetRoomForTests();
  bingo::TableRegistry::ResetAll();
  mid = MakeMidCanvas();
}

void PanelWorld::TearDown() {
  // The engine is reset while the tables and room state are still in place, because live panels
  // may use them until then.
  engine::Runtime::Reset();
  bingo::TableRegistry::ResetAll();
  bingo::ResetRoomForTests();
  HallUiWorld::TearDown();
}

nlohmann::json PanelWorld::ShippedTemplate(const std::string& name) {
  std::ifstream in(ShippedResources() / "templates" / (name + ".json"));
  return nlohmann::json::parse(in);
}

void PanelWorld::Builtin(const std::vector<std::string>& shipped, const std::function<void(BundleBuilder&)>& more) {
  BundleBuilder builtin("resources");
  builtin.Clip("Audio/Hall/Click_effect", 0.2);
  builtin.AddTemplate(bingo::GameManager::kActiveProgressModel, ShippedTemplate(bingo::GameManager::kActiveProgressModel));
  for (int n = 1; n <= 10; ++n) builtin.Clip("Audio/Game/Bingo" + std::to_string(n) + "_effect", 0.5);
  for (const auto& name : shipped) builtin.AddTemplate(name, ShippedTemplate(name));
  // The test's own additions go in last but before SetBuiltin, which takes the finished builder.
  if (more) more(builtin);
  SetBuiltin(builtin);
}

void PanelWorld::Post(int32_t command, const std::function<void(bingo::Package&)>& body) {
  auto pack = std::make_shared<bingo::Package>(command);
  if (body) body(*pack);
  bingo::NetEventHandler::DispatchEvent(pack);
}

void PanelWorld::Receive(int32_t command, const std::function<void(bingo::Package&)>& body) {
  bingo::Package out(command);
  if (body) body(out);
  auto frame = out.GetBuffer();
  auto pack = std::make_shared<bingo::Package>(frame, static_cast<int>(frame.size()));
  bingo::NetEventHandler::DispatchEvent(pack);
}

BundleBuilder PanelWorld::ShippedBundle(const std::string& path) {
  const auto folder = std::filesystem::path(BINGO_SOURCE_DIR) / "content/bundles" / path;
  std::ifstream in(folder / "index.json");
  auto index = nlohmann::json::parse(in);
  BundleBuilder bundle(index.at("bundle").get<std::string>());
  for (const auto& asset : index.at("assets")) {
    // The three keys handled separately are removed, so what remains is passed on as the asset's
    // extra fields.
    nlohmann::json fields = asset;
    fields.erase("name");
    fields.erase("kind");
    fields.erase("file");
    const std::string file = asset.value("file", "");
    auto kind = engine::AssetKindFromName(asset.at("kind").get<std::string>());
    // An unknown kind is stored as Text instead of failing the load.
    bundle.AddAsset(asset.at("name").get<std::string>(), kind.value_or(engine::AssetKind::Text), file, fields);
    // Entries without a file have no bytes to copy and exist only through their index fields.
    if (!file.empty()) {
      std::ifstream data(folder / file, std::ios::binary);
      bundle.AddFile(file, std::string(std::istreambuf_iterator<char>(data), {}));
    }
  }
  return bundle;
}

void PanelWorld::PlaceBundle(const BundleBuilder& bundle, const std::string& relative) {
  auto path = persistent / relative;
  std::filesystem::create_directories(path.parent_path());
  bundle.WriteTo(path);
}

}  // namespace testsupport
