// The ready room's world for tests: the hall-interface world with the shipped built-in resources (the
// "Ready" scene, the persistent canvases and their templates), the four persistent canvases built
// from their templates, a hall connection component (not connected) whose local events are
// dispatched, the sample tables loaded, every content bundle (level 1's included) in the persistent
// data folder, and the room's registration and process-wide state reset before and after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/Package.h"
#include "support/HallUiWorld.h"

namespace bingo {
class AchievementCanvasControl;
class CountDownToBegain;
class GuideCanvasControl;
}  // namespace bingo

namespace testsupport {

class RoomWorld : public HallUiWorld {
 public:
  // A client-built packet in the form the receive thread makes of a frame: header first, the read
  // cursor on the body.
  static std::shared_ptr<bingo::Package> Incoming(const bingo::Package& built);
  // The body (after the command) of a packet the client built.
  static std::vector<uint8_t> BodyOf(const bingo::Package& built);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads "Ready" from the built-in resources (as the hall does, the player coming from the hall) and
  // runs frames until its round clock has started; null when it did not.
  bingo::CountDownToBegain* EnterReady();
  // Puts the packet into the hall connection's queue and runs frames until the queue is empty.
  void Dispatch(const std::shared_ptr<bingo::Package>& pack);
  // The content bundle folder (relative to content/, "bundles/Common/Icon/icon.respak") written as a
  // bundle to the persistent data folder at target ("Common/Icon/icon.respak").
  void InstallContentBundle(const std::string& contentFolder, const std::string& target);
  // Every bundle folder below content/bundles and content/packs, at its resource path.
  void InstallAllContentBundles();
  // Removes a bundle file of the persistent data folder.
  void RemovePersistentFile(const std::string& relative);
  // The text of the object at that path (inactive ones included); "" when it has none.
  std::string TextOf(const std::string& path) const;

  bingo::NetLobby* lobby = nullptr;
  bingo::MidCanvasControl* mid = nullptr;
  bingo::TopUI* top = nullptr;
  bingo::GuideCanvasControl* guide = nullptr;
  bingo::AchievementCanvasControl* banners = nullptr;
};

}  // namespace testsupport
