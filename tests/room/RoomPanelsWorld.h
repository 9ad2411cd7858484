// The ready room's panels on the hall-interface world: the shipped built-in resources, the sample
// tables, the shipped persistent canvases (pop-up queue, top overlay with the busy overlay, guide
// layer), a hall connection whose local events are dispatched, the common bundles and level 1's
// resource bundle in the persistent folder, and the panels' templates loaded under a root canvas.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Bundle.h"
#include "engine/scene/SceneObject.h"
#include "network/Package.h"
#include "support/HallUiWorld.h"

namespace bingo {
class CardChooseClick;
class GuideCanvasControl;
class ShowPayOut;
class ShowReadyUserInfo;
}  // namespace bingo

namespace roomtest {

// A bundle built from its source folder under content/bundles (the index and the files it names).
std::string BundleBytesFromSource(const std::string& bundlePath);

class RoomPanelsWorld : public testsupport::HallUiWorld {
 public:
  // A server message as the receive thread makes it: the whole frame, cursor on the body.
  static std::shared_ptr<bingo::Package> Received(const bingo::Package& written);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The shipped template under the root canvas "Canvas", named as the template, through its first
  // frame (its components have started).
  engine::SceneObject* Load(const std::string& templateName);
  // Destroys a loaded template; its handlers go with it at the end of the frame.
  void Unload(engine::SceneObject* panel);
  bingo::CardChooseClick* CardChoose() const;
  bingo::ShowPayOut* PayOutPanel() const;
  bingo::ShowReadyUserInfo* PlayerBar() const;
  // An object of the lower half by its path below "Canvas/ReadyLowerHalf".
  engine::SceneObject* Lower(const std::string& path) const;

  // Through the hall connection's queue, then frames until it and what it posts are dispatched.
  void Deliver(const std::shared_ptr<bingo::Package>& pack, int frames = 4);
  // The recorded local events of one command, in order.
  std::vector<std::shared_ptr<bingo::Package>> Heard(bingo::PackCommand command) const;
  // The int32 fields of a local event's body.
  static std::vector<int32_t> Ints(const std::shared_ptr<bingo::Package>& pack, int count);
  // The toast's text while it shows, else "".
  std::string Toast() const;
  // The name of the image's sprite, or "" without one.
  static std::string SpriteName(const engine::SceneObject* obj);
  // Log lines of a type that contain the text.
  int LogCount(engine::LogType type, const std::string& text) const;

  // Writes the bundle at its path in the persistent folder.
  void PlaceBundle(const std::string& bundlePath, const std::string& bytes);

  engine::SceneObject* canvas = nullptr;
  bingo::NetLobby* lobby = nullptr;
  bingo::MidCanvasControl* mid = nullptr;
  bingo::TopUI* top = nullptr;
  bingo::GuideCanvasControl* guide = nullptr;
};

}  // namespace roomtest
