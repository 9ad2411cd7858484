// A resources test: the engine world with a persistent data folder of its own, the bundle cache, the
// player state and the map table emptied before and after.
#pragma once

#include <filesystem>
#include <string>

#include "support/EngineWorld.h"

namespace resourcestest {

class ResourcesWorld : public testsupport::EngineWorld {
 public:
  // A bundle named after the file holding sprites "pic" and "other" and a template "Panel", written
  // at persistent/relative.
  std::filesystem::path WritePersistentBundle(const std::string& relative);
  std::shared_ptr<engine::Bundle> OpenTestBundle(const std::string& name);

  std::filesystem::path persistent;

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::filesystem::path savedPersistent_;
};

}  // namespace resourcestest
