// The shipped content against the client's registry: every template and scene of content/ builds
// with the types, fields, operations and templates the client knows, and the scenes of the main road
// leave no reference of the client's own components unset.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ClientSetup.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/HallUiWorld.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(BINGO_SOURCE_DIR) / "content";

// The built-in resources and every bundle source folder: each holds an index.json.
std::vector<fs::path> AssetFolders() {
  std::vector<fs::path> folders = {kContent / "resources"};
  for (const char* top : {"bundles", "packs", "update"}) {
    if (!fs::exists(kContent / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kContent / top))
      if (entry.is_regular_file() && entry.path().filename() == "index.json" &&
          entry.path().parent_path().extension() == ".respak")
        folders.push_back(entry.path().parent_path());
  }
  return folders;
}

struct Shipped {
  fs::path folder;
  std::string name;
  std::string kind;
};

std::vector<Shipped> TemplatesAndScenes(const fs::path& folder) {
  std::vector<Shipped> out;
  auto text = engine::ReadFile(folder / "index.json");
  if (!text) return out;
  json index = json::parse(*text, nullptr, false);
  for (const json& asset : index.value("assets", json::array())) {
    const std::string kind = asset.value("kind", "");
    if (kind == "template" || kind == "scene") out.push_back({folder, asset.value("name", ""), kind});
  }
  return out;
}

std::string Problems(const testsupport::LogCapture& log) {
  std::string out;
  for (const auto& e : log.Entries())
    if (e.type != engine::LogType::Log) out += "  [" + std::string(engine::Log::TypeName(e.type)) + "] " + e.message + "\n";
  return out;
}

class ShippedContent : public testsupport::HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    app::RegisterAll();
    engine::Folders::SetBuiltinResources(kContent / "resources");
    engine::Resources::Reload();
  }
};

TEST_F(ShippedContent, EveryTemplateAndSceneBuildsWithoutALoggedProblem) {
  size_t built = 0;
  std::set<std::string> scenes;
  for (const fs::path& folder : AssetFolders()) {
    // A bundle's own templates come first, then the built-in resources, as at run time.
    std::shared_ptr<engine::Resources> source =
        folder == kContent / "resources" ? engine::Resources::Builtin() : engine::Resources::OpenFolder(folder);
    ASSERT_NE(source, nullptr) << folder;
    for (const Shipped& item : TemplatesAndScenes(folder)) {
      const std::string what = fs::relative(folder, kContent).generic_string() + " " + item.kind + " \"" + item.name + "\"";
      testsupport::LogCapture log;
      if (item.kind == "template") {
        auto asset = std::dynamic_pointer_cast<engine::TemplateAsset>(source->LoadAsset(item.name, engine::AssetKind::Template));
        ASSERT_NE(asset, nullptr) << what;
        EXPECT_NE(asset->Root(), nullptr) << what;
      } else {
        auto asset = std::dynamic_pointer_cast<engine::SceneAsset>(source->LoadAsset(item.name, engine::AssetKind::Scene));
        ASSERT_NE(asset, nullptr) << what;
        EXPECT_FALSE(asset->Build().empty()) << what;
        scenes.insert(item.name);
      }
      EXPECT_EQ(Problems(log), "") << what;
      ++built;
    }
  }
  EXPECT_GT(built, 20u);
  for (const char* road : {"Splash", "0Loading", "1Main"}) EXPECT_TRUE(scenes.count(road)) << road;
}

// Reference fields that their components never read, or that code sets at run time (the guide mask's
// target is each guide step's own; a level point finds its map's scroll view, none outside the map, and
// its script set when it runs; the activity column takes its progress views and first placeholder from
// the buttons it builds).
const std::set<std::string> kUnread = {"AchievementCanvasControl.showObj", "Guide.target",
                                       "HallComingClickControl.TestEditBtn", "CheckpointClick.parentScrollRect",
                                       "CheckpointClick.quilHotfix", "ShowActiveBtn.changleProgressText",
                                       "ShowActiveBtn.ProgressImage", "ShowActiveBtn.firstPosObj"};

// Each reference field of the client's own components (not the engine's widgets, whose references
// are optional) that the built scene leaves unset, as "object path: Type.field".
std::vector<std::string> UnsetReferences(const std::vector<std::unique_ptr<engine::SceneObject>>& roots) {
  auto& registry = engine::ComponentRegistry::Instance();
  std::vector<std::string> unset;
  auto visit = [&](engine::SceneObject& object) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
      engine::Component* component = object.ComponentAt(i);
      const engine::ClassInfo* info = component ? registry.FindByType(typeid(*component)) : nullptr;
      if (!info || std::string(info->type.name()).find("5bingo") == std::string::npos) continue;
      for (const engine::FieldInfo* field : registry.AllFields(*info)) {
        if (field->type.kind != engine::FieldKind::ObjectRef && field->type.kind != engine::FieldKind::ComponentRef) continue;
        if (kUnread.count(info->name + "." + field->name)) continue;
        engine::FieldValue value = field->get(component);
        bool set = false;
        if (auto* o = std::get_if<engine::Ref<engine::SceneObject>>(&value.v)) set = static_cast<bool>(*o);
        if (auto* c = std::get_if<engine::Ref<engine::Component>>(&value.v)) set = static_cast<bool>(*c);
        if (!set) unset.push_back(object.Path() + ": " + info->name + "." + field->name);
      }
    }
  };
  for (const auto& root : roots) {
    visit(*root);
    root->ForEachDescendant(visit, true);
  }
  return unset;
}

TEST_F(ShippedContent, RoadScenesLeaveNoReferenceOfTheClientsComponentsUnset) {
  for (const char* name : {"Splash", "0Loading", "1Main"}) {
    auto scene = engine::Resources::Load<engine::SceneAsset>(name);
    ASSERT_NE(scene, nullptr) << name;
    auto roots = scene->Build();
    EXPECT_EQ(UnsetReferences(roots), std::vector<std::string>{}) << name;
  }
}

}  // namespace
