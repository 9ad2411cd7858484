// The hall-interface world with the root object's component on its four-channel scene object, the
// root layer's component types registered and its statics reset around each test.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/GameManager.h"
#include "engine/scene/Resources.h"
#include "support/HallUiWorld.h"

namespace testsupport {

class CoreWorld : public HallUiWorld {
 protected:
  void SetUp() override {
    HallUiWorld::SetUp();
    bingo::GameManager::ResetCoreUiForTests();
    bingo::GameManager::RegisterCoreComponents();
    // The hall world's root object may carry the component already.
    gm = root->Get<bingo::GameManager>();
    if (!gm) gm = root->Add<bingo::GameManager>();
  }
  void TearDown() override {
    HallUiWorld::TearDown();
    bingo::GameManager::ResetCoreUiForTests();
  }

  // The built-in resources of the root layer's tests.
  void Builtin(const BundleBuilder& content) {
    SetBuiltin(content);
    engine::Resources::Reload();
  }

  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  bingo::GameManager* gm = nullptr;
};

}  // namespace testsupport
