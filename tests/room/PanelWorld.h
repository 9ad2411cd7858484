// The room's panels on the hall-interface world: the room's types and binders registered, its
// process-wide state and the tables reset around each test, the pop-up layer in place, built-in
// resources taken from the shipped content, and helpers that post local events and hand the handler
// table messages as the server sends them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/Package.h"
#include "support/BundleBuilder.h"
#include "support/HallUiWorld.h"

namespace bingo {
class MidCanvasControl;
}

namespace testsupport {

class PanelWorld : public HallUiWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The built-in resources of the hall world, the named shipped templates and clips of
  // content/resources, and whatever the test adds.
  void Builtin(const std::vector<std::string>& shipped, const std::function<void(BundleBuilder&)>& more = {});
  // A shipped template as JSON.
  static nlohmann::json ShippedTemplate(const std::string& name);
  // A local event of the command whose body the writer fills, dispatched at once.
  static void Post(int32_t command, const std::function<void(bingo::Package&)>& body = {});
  // A server message as a received frame (its body read from cursor 8), dispatched at once.
  static void Receive(int32_t command, const std::function<void(bingo::Package&)>& body = {});
  // The bundle of content/bundles at that path, entry for entry.
  static BundleBuilder ShippedBundle(const std::string& path);
  // Writes a bundle at its path below the persistent folder.
  void PlaceBundle(const BundleBuilder& bundle, const std::string& relative);

  bingo::MidCanvasControl* mid = nullptr;
};

}  // namespace testsupport
