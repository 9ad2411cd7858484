// The hall-interface world with the root object's component on its four-channel scene object, the
// root layer's component types registered and its statics reset around each test. The built-in
// resources always carry the activity updater's template, so the root object's frame step copies it
// quietly.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "engine/scene/Resources.h"
#include "support/HallUiWorld.h"
#include <nlohmann/json.hpp>

namespace testsupport {

class CoreWorld : public HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    bingo::GameManager::ResetForTests();
    bingo::GameManager::RegisterCoreComponents();
    bingo::GameManager::RegisterRootComponents();
    Builtin(BundleBuilder("resources").Clip("Audio/Hall/Click_effect", 0.2));
    // The hall world's root object may carry the component already.
    gm = root->Get<bingo::GameManager>();
    if (!gm) gm = root->Add<bingo::GameManager>();
  }
  void TearDown() override {
    HallUiWorld::TearDown();
    bingo::GameManager::ResetForTests();
  }

  // The built-in resources of the root layer's tests, with the updater's template unless told not to.
  void Builtin(const BundleBuilder& content, bool withUpdater = true) {
    BundleBuilder all = content;
    if (withUpdater) all.AddTemplate(bingo::GameManager::kActiveProgressModel, UpdaterTemplate());
    SetBuiltin(all);
    engine::Resources::Reload();
  }

  static nlohmann::json UpdaterTemplate() {
    return {{"name", bingo::GameManager::kActiveProgressModel},
            {"transform", {{"rect", {{"sizeDelta", {160, 160}}}}}},
            {"components", nlohmann::json::array({{{"type", "CheckActiveManager"}}})}};
  }

  // Log entries holding the text, without the error reporter's echo of each error.
  int Logged(std::string_view text) const {
    int n = 0;
    for (const auto& entry : log.Entries())
      n += entry.message.find(text) != std::string::npos && entry.message.rfind(kReporterEcho, 0) != 0;
    return n;
  }
  static constexpr std::string_view kReporterEcho = "290行";

  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  bingo::GameManager* gm = nullptr;
};

}  // namespace testsupport
